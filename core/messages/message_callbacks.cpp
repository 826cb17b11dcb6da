// The process-wide callback lists. A host may register a callback on one
// thread while another handle writes messages on another, so each list is
// read and appended under its own lock; the callbacks themselves run outside
// it (a callback may register another one without deadlock).
#include "core/messages/message_callbacks.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

template <typename Callback>
class CallbackList {
 public:
  void add(Callback callback) {
    if (callback == nullptr) return;
    std::lock_guard<std::mutex> guard(lock_);
    entries_.push_back(callback);
  }

  std::vector<Callback> snapshot() const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<Callback> entries_;
};

CallbackList<TarqTextCallback>& info_list() {
  static CallbackList<TarqTextCallback> list;
  return list;
}

CallbackList<TarqTextCallback>& warning_list() {
  static CallbackList<TarqTextCallback> list;
  return list;
}

CallbackList<TarqTextCallback>& error_list() {
  static CallbackList<TarqTextCallback> list;
  return list;
}

CallbackList<TarqExitCallback>& exit_list() {
  static CallbackList<TarqExitCallback> list;
  return list;
}

void run_text_callbacks(const CallbackList<TarqTextCallback>& list, const char* text) {
  const std::string original = (text == nullptr) ? std::string() : std::string(text);
  for (TarqTextCallback callback : list.snapshot()) {
    std::string copy = original;
    callback(copy.data());
  }
}

}  // namespace

void TARQ_add_info_callback(TarqTextCallback callback) { info_list().add(callback); }
void TARQ_add_warning_callback(TarqTextCallback callback) { warning_list().add(callback); }
void TARQ_add_error_callback(TarqTextCallback callback) { error_list().add(callback); }
void TARQ_add_exit_callback(TarqExitCallback callback) { exit_list().add(callback); }

void TARQ_run_info_callbacks(const char* text) { run_text_callbacks(info_list(), text); }
void TARQ_run_warning_callbacks(const char* text) { run_text_callbacks(warning_list(), text); }
void TARQ_run_error_callbacks(const char* text) { run_text_callbacks(error_list(), text); }

void TARQ_run_exit_callbacks(void* system) {
  for (TarqExitCallback callback : exit_list().snapshot()) callback(system);
}
