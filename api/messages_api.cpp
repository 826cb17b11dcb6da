// Messages, progress and callbacks through the interface: queries of the
// message catalogue and of what has been printed, polling of the progress
// ring, and the registration of the host's callbacks.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/messages/message_callbacks.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/progress_ring.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"

namespace {

// The replay program polls this many entries in buffers of these sizes.
constexpr int kReplayProgressEntries = 1024;
// Leaves room for the longest progress text, 999 characters, and its terminator.
constexpr int kReplayProgressTextSize = 1024;
constexpr int kReplaySeveritySize = 32;
// A progress text holds at most this many characters.
constexpr size_t kProgressTextMax = 999;

// Searches in catalogue order and returns the first entry with the number. A null handle finds
// nothing, so the single-message queries built on this answer it as they do an unknown number.
const MessageTypeDescriptor* find_message(const tarq_lib_system* lib, int number) {
  if (lib == nullptr) return nullptr;
  for (const auto& message : lib->message_types) {
    if (message->number == number) return message.get();
  }
  return nullptr;
}

// The target must have room for text.size() + 1 bytes; nothing here checks it.
void copy_text(char* target, std::string_view text) {
  std::memcpy(target, text.data(), text.size());
  target[text.size()] = '\0';
}

// The largest value of `field` over the catalogue; 0 for a null handle.
template <typename Field>
int catalogue_maximum(const tarq_lib_system* lib, Field field) {
  // Starting from 0 makes an empty catalogue give 0 as well.
  int largest = 0;
  if (lib == nullptr) return 0;
  for (const auto& message : lib->message_types) largest = std::max(largest, field(*message));
  return largest;
}

// Writes the source text of a complete poll: declare the buffers, allocate the texts, call
// TarqGetProgress, free the texts. The number k is part of each array name, so that several polls
// can stand in one replay program; it moves on only after the last line that uses it. Doubled
// braces in the formats come out as single ones.
void write_progress_replay(tarq_lib_system* lib) {
  const int k = TARQ_replay_variable(lib);
  const int n = kReplayProgressEntries;
  TARQ_replay_write(lib, "\n  int nProgress{:d};\n", k);
  TARQ_replay_write(lib, "  char* descriptionList{:d}[{:d}];\n", k, n);
  TARQ_replay_write(lib, "  char* severityList{:d}[{:d}];\n", k, n);
  TARQ_replay_write(lib, "  for (int i = 0; i < {:d}; i++)\n  {{\n", n);
  TARQ_replay_write(lib, "    descriptionList{:d}[i] = new char[{:d}];\n", k, kReplayProgressTextSize);
  TARQ_replay_write(lib, "    severityList{:d}[i] = new char[{:d}];\n  }}\n", k, kReplaySeveritySize);
  TARQ_replay_write(lib, "  int percentList{:d}[{:d}];\n", k, n);
  TARQ_replay_write(lib, "  int timestampList{:d}[{:d}];\n", k, n);
  TARQ_replay_write(lib, "  int codeList{:d}[{:d}];\n", k, n);
  TARQ_replay_write(lib,
                    "  TarqGetProgress(libSys, nProgress{0:d}, descriptionList{0:d}, percentList{0:d}, "
                    "timestampList{0:d}, severityList{0:d}, codeList{0:d}, {1:d});\n",
                    k, n);
  TARQ_replay_write(lib, "  for (int i = 0; i < {:d}; i++)\n  {{\n", n);
  TARQ_replay_write(lib, "    delete[] descriptionList{:d}[i];\n", k);
  TARQ_replay_write(lib, "    delete[] severityList{:d}[i];\n  }}\n\n", k);
  TARQ_replay_next_variable(lib);
}

// Every array is given, and so is every text buffer of the first n entries.
bool progress_buffers_given(size_t n, char** texts, const int* values, const int* times, char** severities,
                            const int* numbers) {
  // With no entries nothing will be written, so the arrays may all be null.
  if (n == 0) return true;
  if (texts == nullptr || values == nullptr || times == nullptr || severities == nullptr || numbers == nullptr) {
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (texts[i] == nullptr || severities[i] == nullptr) return false;
  }
  return true;
}

}  // namespace

int TarqGetMessageCallCount(TarqSystem* libSys, int number) {
  const MessageTypeDescriptor* message = find_message(libSys, number);
  return message == nullptr ? 0 : message->use_count;
}

// Returns the entry's own format text, not a copy, so the caller must not free or change it.
const char* TarqGetMessageText(TarqSystem* libSys, int number) {
  const MessageTypeDescriptor* message = find_message(libSys, number);
  return message == nullptr ? nullptr : message->format.data();
}

int TarqGetMessageType(TarqSystem* libSys, int number) {
  const MessageTypeDescriptor* message = find_message(libSys, number);
  // An unknown number gives -1, because 0 is a real kind, "OK".
  return message == nullptr ? -1 : message->kind;
}

const char* TarqGetMessageTypeString(TarqSystem* libSys, int number) {
  const MessageTypeDescriptor* message = find_message(libSys, number);
  return message == nullptr ? nullptr : TarqMessageTypeToString(message->kind);
}

const char* TarqMessageTypeToString(int kind) {
  // The kind is the index into this list, so the order matters: 3 gives "WARNING", while 6 or -1
  // gives null.
  static constexpr const char* kKindTexts[] = {"OK", "DIAG OK", "DIAG WARNING", "WARNING", "DIAG ERROR", "ERROR"};
  return kind >= 0 && kind < 6 ? kKindTexts[kind] : nullptr;
}

// Trusts the caller to bring one buffer per printed text, each with room for its terminator. The
// overload with count and text_size tells how many and how large.
void TarqGetPrintedMessagesForCode(TarqSystem* libSys, int number, char** texts) {
  const MessageTypeDescriptor* message = find_message(libSys, number);
  if (message == nullptr || texts == nullptr) return;
  for (size_t i = 0; i < message->printed_texts.size(); ++i) copy_text(texts[i], message->printed_texts[i]);
}

// Meant to be called twice. With null texts it returns true and sets count and text_size to what
// is needed; with buffers at least that large it copies. If either is too small, it copies
// nothing, reports the needed sizes and returns false. For printed texts of 10 and 24 characters
// the needs are count 2 and text_size 25.
bool TarqGetPrintedMessagesForCode(TarqSystem* libSys, int number, char** texts, int& count, int& text_size) {
  const MessageTypeDescriptor* message = find_message(libSys, number);
  if (message == nullptr) {
    count = 0;
    return false;
  }
  // At least 1, the room for a terminator, even when nothing has been printed.
  int needed_size = 1;
  for (const std::string& text : message->printed_texts) needed_size = std::max(needed_size, static_cast<int>(text.size()) + 1);
  const int needed_count = static_cast<int>(message->printed_texts.size());
  if (texts == nullptr || count < needed_count || text_size < needed_size) {
    const bool query = texts == nullptr;
    count = needed_count;
    text_size = needed_size;
    return query;
  }
  count = needed_count;
  for (int i = 0; i < needed_count; ++i) copy_text(texts[i], message->printed_texts[static_cast<size_t>(i)]);
  return true;
}

int TarqGetNumMessages(const TarqSystem* libSys) {
  return libSys == nullptr ? 0 : static_cast<int>(libSys->message_types.size());
}

// The four TarqGetAll functions share the catalogue order, so index i means the same message in
// each of their arrays. Each array needs TarqGetNumMessages elements.
void TarqGetAllMessageCodes(const TarqSystem* libSys, int* numbers) {
  if (libSys == nullptr || numbers == nullptr) return;
  for (size_t i = 0; i < libSys->message_types.size(); ++i) numbers[i] = libSys->message_types[i]->number;
}

// A buffer of TarqGetLongestMessageLen + 1 characters is enough for any of these texts.
void TarqGetAllMessageTexts(const TarqSystem* libSys, char** texts) {
  if (libSys == nullptr || texts == nullptr) return;
  for (size_t i = 0; i < libSys->message_types.size(); ++i) copy_text(texts[i], libSys->message_types[i]->format);
}

void TarqGetAllMessageTypes(const TarqSystem* libSys, int* kinds) {
  if (libSys == nullptr || kinds == nullptr) return;
  for (size_t i = 0; i < libSys->message_types.size(); ++i) kinds[i] = libSys->message_types[i]->kind;
}

void TarqGetAllMessageCallCounts(const TarqSystem* libSys, int* counts) {
  if (libSys == nullptr || counts == nullptr) return;
  for (size_t i = 0; i < libSys->message_types.size(); ++i) counts[i] = libSys->message_types[i]->use_count;
}

// Counts characters without the terminator.
int TarqGetLongestMessageLen(const TarqSystem* libSys) {
  return catalogue_maximum(libSys, [](const MessageTypeDescriptor& m) { return static_cast<int>(m.format.size()); });
}

int TarqGetMaxMessageCallCount(const TarqSystem* libSys) {
  return catalogue_maximum(libSys, [](const MessageTypeDescriptor& m) { return m.use_count; });
}

// Covers the texts printed so far, so the result can grow as more messages are printed.
int TarqGetLongestPrintedMessageLen(const TarqSystem* libSys) {
  return catalogue_maximum(libSys, [](const MessageTypeDescriptor& m) {
    size_t longest = 0;
    for (const std::string& text : m.printed_texts) longest = std::max(longest, text.size());
    return static_cast<int>(longest);
  });
}

// Moves up to max entries from the progress ring into the caller's parallel arrays, where index i
// describes one entry. The replay is written before the arguments are checked, so a refused call
// is recorded too. A refusal sets count to 0 and leaves dropped as it was.
bool TarqGetProgress(TarqSystem* libSys, int& count, char** texts, int* values, int* times, char** severities,
                     int* numbers, int max, int& dropped) {
  TARQ_check_handle(libSys);
  write_progress_replay(libSys);
  if (max < 0) {
    count = 0;
    return false;
  }
  // More room than the ring holds is never used, so a larger max needs no buffers beyond
  // ProgressRing::kSize. A max of 0 passes the check below even with null arrays.
  std::vector<ProgressEntry> entries(static_cast<size_t>(std::clamp(max, 0, ProgressRing::kSize)));
  // Entries leave the ring when they are read: a call without room for them
  // is refused before anything is taken.
  if (!progress_buffers_given(entries.size(), texts, values, times, severities, numbers)) {
    count = 0;
    return false;
  }
  count = static_cast<int>(entries.size());
  progress_pop(libSys->core.get(), count, entries.data(), &dropped);
  for (int i = 0; i < count; ++i) {
    const ProgressEntry& entry = entries[static_cast<size_t>(i)];
    // Longer descriptions are cut, so a buffer of 1000 characters is enough: one of 1200
    // characters loses its last 201.
    copy_text(texts[i], std::string_view(entry.description).substr(0, kProgressTextMax));
    values[i] = entry.percent;
    times[i] = static_cast<int>(entry.timestamp);
    // The severity is copied whole, so its buffer must hold the full text and a terminator.
    copy_text(severities[i], entry.severity);
    numbers[i] = entry.code;
  }
  return true;
}

// For callers that do not need to know how many entries were dropped; the number is discarded.
bool TarqGetProgress(TarqSystem* libSys, int& count, char** texts, int* values, int* times, char** severities,
                     int* numbers, int max) {
  int dropped = 0;
  return TarqGetProgress(libSys, count, texts, values, times, severities, numbers, max, dropped);
}

// These four take no handle, so their callbacks are not tied to one model, unlike the callback
// registered below.
void TarqRegisterInfoCallback(void (*callback)(char*)) { TARQ_add_info_callback(callback); }
void TarqRegisterWarnCallback(void (*callback)(char*)) { TARQ_add_warning_callback(callback); }
void TarqRegisterErrorCallback(void (*callback)(char*)) { TARQ_add_error_callback(callback); }
void TarqRegisterExitCallback(void (*callback)(void*)) { TARQ_add_exit_callback(callback); }

// Replaces the function and tag held by the handle's core. They belong to that core, which
// TarqInitPSys and TarqFlushObjects exchange for a new one.
void TarqRegisterPythonCallback(TarqSystem* libSys, const std::function<void(std::string, std::string, std::string)>& callback,
                                const std::string& text) {
  TARQ_check_handle(libSys);
  libSys->core->host_callback.function = callback;
  libSys->core->host_callback.tag = text;
}
