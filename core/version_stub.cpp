// Keeps the library non-empty while the subsystems fill in.
namespace tarq_detail { int library_linked() { return 1; } }
