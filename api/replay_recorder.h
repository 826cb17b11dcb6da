// The API-call recorder: while a handle records, every exported function
// writes the statements that repeat its call into a C++ program (the replay
// program), which includes the public header, opens main, creates a handle
// and repeats the calls in order. Results are not captured.
//
// Every text that enters the program goes through replay_literal, which
// escapes quotes, backslashes, control characters and bytes of 0x80 and
// above, so no recorded text can end a literal early or become code.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "api/tarq_lib_system.h"

// Opens `path` for writing (unbuffered), writes the opening text and starts
// recording with variable number 0. When the file cannot be opened nothing is
// recorded and the answer is false.
bool TARQ_replay_start(tarq_lib_system* lib, const std::string& path);

// Writes the closing text, closes the file and stops recording.
void TARQ_replay_end(tarq_lib_system* lib, std::string_view closing_text);

// Writes formatted text to the replay file while the handle records.
template <typename... Args>
void TARQ_replay_write(tarq_lib_system* lib, fmt::format_string<Args...> format, Args&&... args) {
  if (lib == nullptr || !lib->recording || lib->record_file == nullptr) return;
  fmt::print(lib->record_file, format, std::forward<Args>(args)...);
}

// The number for the variables of the next recorded call; the call that uses
// it raises it with TARQ_replay_next_variable.
// Both accept a null handle, which the exported function refuses after its
// replay lines.
inline int TARQ_replay_variable(const tarq_lib_system* lib) { return lib == nullptr ? 0 : lib->record_counter; }
inline void TARQ_replay_next_variable(tarq_lib_system* lib) {
  if (lib != nullptr && lib->recording) ++lib->record_counter;
}

// Turns recording off for the calls an exported function makes itself, so
// that only the outer call is written, and gives it back on every way out.
class ReplaySuspend {
 public:
  // The flag is written only while recording, so that a second thread may
  // poll the progress of a handle that does not record.
  explicit ReplaySuspend(tarq_lib_system* lib) : lib_(lib), was_recording_(lib != nullptr && lib->recording) {
    if (was_recording_) lib_->recording = false;
  }
  ~ReplaySuspend() {
    if (was_recording_) lib_->recording = true;
  }
  ReplaySuspend(const ReplaySuspend&) = delete;
  ReplaySuspend& operator=(const ReplaySuspend&) = delete;

 private:
  tarq_lib_system* lib_;
  bool was_recording_;
};

// A C++ string literal, quotes included, that stands for `text` byte for
// byte. A null text gives nullptr.
std::string replay_literal(const char* text);
std::string replay_literal(std::string_view text);
// The same, except that each newline also continues the literal on the next
// source line, so a multi-line text keeps its lines in the program.
std::string replay_literal_keeping_lines(std::string_view text);

// A double in the general format with 17 significant digits (0.5, 3, 1e+40),
// as array elements are written; NaN and the infinities as constant
// expressions.
std::string replay_double(double value);
// The same as a literal of type double ("3.0" rather than "3"), for a double
// argument that must not pick an integer overload.
std::string replay_double_literal(double value);
inline std::string replay_bool(bool value) { return value ? "true" : "false"; }

// The brace initialiser of an array: "{ 1, 2, 3 }". Callers write arrays of
// at least one element; an empty array gives "{ }".
std::string replay_array_text(std::span<const int> values);
std::string replay_array_text(std::span<const double> values);
std::string replay_array_text(std::span<const char* const> values);
