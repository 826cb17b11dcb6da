// Whether a system object is in use: a command of it runs, or a callback is
// called for one of its messages. Its handle refuses to free or replace it
// meanwhile (the running code would go on in freed memory), and a message
// printed by a callback's own calls reaches the channels, the log and the
// progress ring but no callback again (a callback that calls what prints
// would call itself without end).
#pragma once

#include <atomic>
#include <thread>

struct SystemUse {
  std::atomic<int> depth{0};      // commands and callback calls running
  std::atomic<int> callbacks{0};  // callback calls running
  // The thread that runs them; another thread may ask while they run.
  std::atomic<std::thread::id> thread{};

  bool in_use() const { return depth.load() > 0; }
  bool in_callback() const { return callbacks.load() > 0; }
  bool used_by_this_thread() const { return thread.load() == std::this_thread::get_id(); }
};

// Marks the system in use for the scope's life; a callback scope marks the
// callback calls too.
class SystemInUse {
 public:
  explicit SystemInUse(SystemUse& use, bool callback = false) : use_(use), callback_(callback) {
    if (use_.depth.fetch_add(1) == 0) use_.thread.store(std::this_thread::get_id());
    if (callback_) use_.callbacks.fetch_add(1);
  }
  ~SystemInUse() {
    if (callback_) use_.callbacks.fetch_sub(1);
    use_.depth.fetch_sub(1);
  }
  SystemInUse(const SystemInUse&) = delete;
  SystemInUse& operator=(const SystemInUse&) = delete;

 private:
  SystemUse& use_;
  bool callback_;
};
