// The progress ring: the last 1024 message texts, pushed by the message
// writer on the handle's thread and popped by a host thread that polls for
// progress while a command runs. It is the one structure of the system
// object guarded by a lock.
#pragma once

#include <array>
#include <cstddef>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

class tarq_sys;

struct ProgressEntry {
  // Progress in percent; every producer passes 0.
  int percent = 0;
  // Message number; 0 for the warnings of the attribute access.
  int code = 0;
  // The message text (ISO-8859-1, without prefix or separator line).
  std::string description;
  // time() when the entry was pushed.
  std::time_t timestamp = 0;
  // True once a pop has delivered the entry.
  bool read = false;
  // "OK", "Diagnosis OK", "Diagnosis warning", "Warning", "Diagnosis error"
  // or "Error".
  std::string severity;
};

// The severity text of a message kind 0-5; empty for any other value.
std::string_view progress_severity_text(int severity);

class ProgressRing {
 public:
  static constexpr int kSize = 1024;

  // Adds one entry at the write position. When the ring holds kSize unread
  // entries, the push overwrites the oldest of them: the read position moves
  // past it and the entry counts as dropped. An empty text is not pushed. A
  // severity outside 0-5 keeps the slot's earlier severity text.
  void push(int percent, std::string_view text, int code, int severity);

  // Delivers at most `count` unread entries into `out`, oldest first, and
  // returns how many were delivered: after any number of pushes since the
  // last pop, the newest (at most kSize) are there to deliver. `dropped`,
  // when given, receives the number of unread entries that pushes overwrote
  // since the previous pop; every pop starts that count again.
  int pop(int count, ProgressEntry* out, int* dropped = nullptr);

  int read_position() const;
  int write_position() const;

 private:
  mutable std::mutex lock_;
  std::array<ProgressEntry, kSize> entries_{};
  // The slot last delivered (or dropped); -1 before the first.
  int read_position_ = -1;
  // The slot the next push fills.
  int write_position_ = 0;
  // Entries pushed and not yet delivered (0 to kSize): with it a full ring
  // is told from an empty one, where both positions stand alike.
  int unread_ = 0;
  // Unread entries overwritten since the last pop.
  int dropped_ = 0;
};

// The system object's ring: push one message text (`length` characters of
// `text`), and pop into the caller's array (count in: room, out: delivered;
// dropped, when given: the entries lost since the previous pop).
void progress_push(tarq_sys* sys, int percent, std::size_t length, const char* text, int code,
                   int severity);
void progress_pop(tarq_sys* sys, int& count, ProgressEntry* out, int* dropped = nullptr);
