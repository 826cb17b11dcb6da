// Message state of the system object: the one pending message, the seven
// output channels with the log header's flags, and the host's callback
// object. The system object embeds these records; the message functions own
// their meaning.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <string>

// Longest formatted message text, without its terminating zero.
inline constexpr int kMessageTextLimit = 999;

// The pending message: prepared by TARQ_mess_set_mess, printed later by
// TARQ_mess_flush. A pending number of 0 means that nothing is pending.
struct MessageState {
  // Formatted text, at most kMessageTextLimit characters and a zero.
  char pending_text[kMessageTextLimit + 1] = {};
  // Kind under which the pending message will be printed.
  int pending_kind = 0;
  int pending_number = 0;
  // 1: nothing waits to be printed; 0: the pending text has not been printed.
  int printed = 1;
  int pending_separator = 0;
  // Messages of kinds 4 and 5 printed so far: a run that fails tells by it
  // whether it has said why.
  int errors_printed = 0;
  // The count of errors_printed at which the next error is kept (-1: none
  // is kept), and that error's location and text: a reader's summary names
  // its first error.
  int first_error_mark = -1;
  std::string first_error_text;
};

// Slots of the output-channel table: one per message kind, then the log file.
inline constexpr int kMessageKindCount = 6;
inline constexpr int kLogSlot = 6;
inline constexpr int kOutputSlotCount = 7;

struct OutputChannels {
  OutputChannels() = default;
  OutputChannels(const OutputChannels&) = delete;
  OutputChannels& operator=(const OutputChannels&) = delete;
  // Closes the log file and the run log when open.
  ~OutputChannels() {
    close_log();
    replace_run_log(nullptr);
  }

  // Closes the log file and empties every slot that held it.
  void close_log() {
    std::FILE* log = slots[kLogSlot];
    if (log == nullptr) return;
    for (std::FILE*& slot : slots) {
      if (slot == log) slot = nullptr;
    }
    if (log != stdout && log != stderr) std::fclose(log);
  }

  // Makes `file` the owned run log (the quiet channels' file), closing the
  // one it replaces.
  void replace_run_log(std::FILE* file) {
    if (run_log != nullptr && run_log != file) std::fclose(run_log);
    run_log = file;
  }

  // Slots 0-5 take the messages of that kind, slot 6 is the log file; a slot
  // may be empty. The log file is owned (closed when replaced or when the
  // system object goes); the other files are not.
  std::array<std::FILE*, kOutputSlotCount> slots{};
  // The name the log file was opened with, for the report of a log that
  // cannot be written.
  std::string log_name;
  // Set when the log could not be opened or written: messages go to the
  // console alone until a command opens a log again.
  bool log_unavailable = false;
  // The log header's flags: each is set once its line has been printed.
  int version_header_written = 0;
  int time_header_written = 0;
  // The file the information, warning and error channels write to while the
  // console is quiet; owned, closed when replaced or when the system goes.
  std::FILE* run_log = nullptr;
};

// The host's callback object and the tag passed back with every call: text
// (UTF-8), level ("INFO", "WARN" or "ERROR") and the tag.
using TarqHostCallbackFunction = std::function<void(std::string, std::string, std::string)>;

struct HostCallback {
  TarqHostCallbackFunction function;
  std::string tag;
};
