// The progress ring: a fixed ring of 1024 entries under one mutex.
#include "core/messages/progress_ring.h"

#include <array>

#include "core/messages/message_system_access.h"

namespace {

// clang-format off
constexpr std::array<std::string_view, 6> kSeverityTexts = {
    "OK",                 // 0 information
    "Diagnosis OK",       // 1 plain text
    "Diagnosis warning",  // 2
    "Warning",            // 3
    "Diagnosis error",    // 4
    "Error",              // 5
};
// clang-format on

}  // namespace

std::string_view progress_severity_text(int severity) {
  // The empty view for a severity outside the table is what push tests before it touches the
  // slot's severity text.
  if (severity < 0 || severity >= static_cast<int>(kSeverityTexts.size())) return {};
  return kSeverityTexts[static_cast<std::size_t>(severity)];
}

void ProgressRing::push(int percent, std::string_view text, int code, int severity) {
  if (text.empty()) return;
  std::lock_guard<std::mutex> guard(lock_);
  ProgressEntry& slot = entries_[static_cast<std::size_t>(write_position_)];
  slot.timestamp = std::time(nullptr);
  slot.percent = percent;
  slot.code = code;
  // Copies the characters, so the entry does not depend on the caller's buffer after the call.
  slot.description.assign(text);
  const std::string_view severity_text = progress_severity_text(severity);
  if (!severity_text.empty()) slot.severity.assign(severity_text);
  slot.read = false;
  write_position_ = (write_position_ + 1) % kSize;
  // After 1024 pushes without a pop, the write position is back at 0 and the read position still
  // -1; the next push overwrites slot 0 and moves the read position to 0, so pop starts at slot 1.
  if (unread_ < kSize) {
    ++unread_;
  } else {
    // The slot held the oldest unread entry: the next pop starts after it.
    read_position_ = (read_position_ + 1) % kSize;
    ++dropped_;
  }
}

int ProgressRing::pop(int count, ProgressEntry* out, int* dropped) {
  std::lock_guard<std::mutex> guard(lock_);
  int delivered = 0;
  // A count of zero or less delivers nothing; otherwise `out` needs room for the smaller of
  // `count` and the unread entries.
  while (delivered < count && delivered < unread_) {
    const int slot_index = (read_position_ + delivered + 1) % kSize;
    ProgressEntry& slot = entries_[static_cast<std::size_t>(slot_index)];
    ProgressEntry& target = out[delivered];
    target.description = slot.description;
    target.percent = slot.percent;
    target.timestamp = slot.timestamp;
    target.code = slot.code;
    target.severity = slot.severity;
    slot.read = true;
    ++delivered;
  }
  // Three entries delivered from -1 leave 2, the last slot read. With nothing delivered the
  // position stays as it was, even -1, because the C++ remainder keeps the sign of the dividend.
  read_position_ = (read_position_ + delivered) % kSize;
  unread_ -= delivered;
  if (dropped != nullptr) *dropped = dropped_;
  dropped_ = 0;
  return delivered;
}

int ProgressRing::read_position() const {
  std::lock_guard<std::mutex> guard(lock_);
  return read_position_;
}

int ProgressRing::write_position() const {
  std::lock_guard<std::mutex> guard(lock_);
  return write_position_;
}

void progress_push(tarq_sys* sys, int percent, std::size_t length, const char* text, int code, int severity) {
  if (length == 0 || text == nullptr) return;
  // The view carries the length, so `text` need not be zero-terminated.
  tarq_messages::progress_ring(sys).push(percent, std::string_view(text, length), code, severity);
}

void progress_pop(tarq_sys* sys, int& count, ProgressEntry* out, int* dropped) {
  count = tarq_messages::progress_ring(sys).pop(count, out, dropped);
}
