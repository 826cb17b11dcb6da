// The message writer and the channel, log-file and XML-log operations.
#include "core/messages/message_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

#include <fmt/core.h>

#include "core/messages/message_callbacks.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_system_access.h"
#include "core/messages/messages.h"
#include "core/messages/report_file_io.h"
#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "core/version_info.h"

using namespace tarq_messages;

namespace {

std::FILE*& slot_file(tarq_sys* sys, int slot) { return output_channels(sys).slots[static_cast<std::size_t>(slot)]; }

std::FILE* log_file(tarq_sys* sys) { return slot_file(sys, kLogSlot); }

bool is_console(const std::FILE* file) { return file == stdout || file == stderr; }

// The error number of the last write that did not reach its file, for the
// report of a log that fails.
thread_local int last_write_error = 0;

void write_text(std::FILE* file, std::string_view text) {
  if (text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size()) return;
  last_write_error = errno;
}

// Information goes to standard output, which is buffered when it is not a
// terminal, and warnings and errors to standard error: before a text goes to
// one of the two, what waits in the other is written out, so that a capture
// of both into one file (`> run.log 2>&1`) holds the lines in the order in
// which they were printed.
void write_channel(std::FILE* file, std::string_view text) {
  if (file == stderr) std::fflush(stdout);
  if (file == stdout) std::fflush(stderr);
  write_text(file, text);
}

// Whether writing to `file` is allowed by the silence flags: the console
// flag governs standard output and standard error, the log flag every other
// file.
bool channel_open_for_writing(const tarq_sys* sys, const std::FILE* file) {
  return is_console(file) ? !sys->silent_console : !sys->silent_log;
}

const char* callback_level(int slot) {
  if (slot <= 1) return "INFO";
  if (slot <= 3) return "WARN";
  return "ERROR";
}

// The log file is opened by the first message of a system object, unless
// the log is silenced or could not be opened or written; the diagnosis
// channels then write into it.
void open_log_on_first_use(tarq_sys* sys) {
  if (log_file(sys) != nullptr || sys->silent_log || output_channels(sys).log_unavailable) return;
  const tarq_global_settings* config = settings(sys);
  const bool named = config != nullptr && !config->tarq_log_name.empty();
  if (TARQ_mess_open_log(sys, named ? std::string_view(config->tarq_log_name) : kDefaultLogName) == 0) {
    TARQ_mess_diagnostics_to_log(sys);
  }
}

// A log name too long for message 3267 is cited by its beginning.
std::string cited_log_name(const std::string& name) {
  constexpr std::size_t kCitedNameMax = 900;
  return name.size() > kCitedNameMax ? name.substr(0, kCitedNameMax) + "..." : name;
}

// The console channel a slot has before any log: information and plain
// text on standard output, the others on standard error.
std::FILE* console_of(int slot) { return slot <= 1 ? stdout : stderr; }

// A log that could not take a line (a full disk) is closed; the channels
// that wrote into it write to the console again, no log is opened any more
// (until a command opens one), and message 3460 says which file failed and
// why: a run must not lose its messages without saying so.
void check_log(tarq_sys* sys) {
  std::FILE* log = log_file(sys);
  if (log == nullptr || std::ferror(log) == 0) return;
  OutputChannels& channels = output_channels(sys);
  const std::string name = channels.log_name;
  const int error = last_write_error;
  for (int slot = 0; slot < kMessageKindCount; ++slot) {
    if (slot_file(sys, slot) == log) slot_file(sys, slot) = console_of(slot);
  }
  channels.close_log();
  channels.log_unavailable = true;
  TARQ_report_unwritten_file(sys, name, error);
}

// An empty channel is reported with message 1427 on its own channel
// (slot 5). When that report finds its channel empty too, it goes to
// standard error once instead of reporting itself again; returns whether the
// report was handed to message 1427.
bool report_empty_channel(tarq_sys* sys, const std::string& text, int number) {
  if (number == kMessageInvalidMessageCode) {
    if (!sys->silent_console) write_channel(stderr, TARQ_mess_kind_prefix(sys, number) + text);
    return false;
  }
  TARQ_mess_print_mess(sys, kMessageInvalidMessageCode, "TARQ_mess_print_mess", number);
  return true;
}

void run_callbacks(tarq_sys* sys, const char* text, int number, int slot) {
  HostCallback& host = host_callback(sys);
  if (host.function) host.function(ISO8859_1toUTF8(text), callback_level(slot), host.tag);
  if (slot <= 1) {
    TARQ_run_info_callbacks(text);
  } else if (slot <= 3) {
    TARQ_run_warning_callbacks(text);
  } else {
    TARQ_run_error_callbacks(text);
  }
  progress_push(sys, 0, std::strlen(text), text, number, slot);
}

// The prefix printed before a message of the catalogue record `type` that
// is printed as a message of kind `kind`: its catalogue kind, or the kind
// the pending message was given before it was printed, so that a message
// printed as a warning says WARNING and only a message printed as an error
// says ERROR.
std::string kind_prefix(const tarq_sys* sys, const MessageTypeDescriptor* type, int number, int kind) {
  if (type == nullptr) return {};
  switch (kind) {
    case 0: return fmt::format("INFORMATION: {:d}\n", number);
    case 2: return fmt::format("DIAGNOSIS WARNING: {:d}\n", number) + input_location(sys);
    case 3: return fmt::format("WARNING: {:d}\n", number) + input_location(sys);
    case 4: return fmt::format("DIAGNOSIS ERROR: {:d}\n", number) + input_location(sys);
    case 5: return fmt::format("ERROR: {:d}\n", number) + input_location(sys);
    default: return {};
  }
}

// The kind of the catalogue record; 1 (no prefix) without one.
int catalogue_kind(const MessageTypeDescriptor* type) { return type == nullptr ? 1 : type->kind; }

// A diagnosis (kind 2 or 4) whose channel is the log file is shown where
// the messages of its weight are shown, the warnings' channel (3) or the
// errors' channel (5), besides its copy in the log: a warning of model
// testing, of the simulator or of a skipped command is a reason the user of
// the console needs. Returns whether it was shown on the console.
bool show_diagnosis(tarq_sys* sys, int slot, const std::FILE* channel, std::string_view printed) {
  if ((slot != 2 && slot != 4) || channel == nullptr || channel != log_file(sys)) return false;
  std::FILE* shown = slot_file(sys, slot + 1);
  if (shown == nullptr || shown == channel || !channel_open_for_writing(sys, shown)) return false;
  write_channel(shown, printed);
  return is_console(shown);
}

// The XML log element of a message whose catalogue record is `type`,
// printed as kind `kind`.
void xml_write(tarq_sys* sys, int number, const MessageTypeDescriptor* type, int kind, std::string_view line) {
  std::FILE* log = log_file(sys);
  if (log == nullptr) return;
  std::string text = kind_prefix(sys, type, number, kind);
  text += line;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t first = text.find_first_not_of('\n');
  text.erase(0, first == std::string::npos ? text.size() : first);

  const bool has_value = TARQ_mess_is_value_message(number);
  double value = 0.0;
  if (has_value) {
    std::string value_text;
    TARQ_mess_value_text(type != nullptr ? type->format : std::string_view(), line, value_text);
    value = std::strtod(value_text.c_str(), nullptr);
  }
  const double time_diff = static_cast<double>(std::clock() - creation_clock(sys)) / 1000000.0;
  TARQ_mess_xml_element(log, number, std::move(text), has_value, time_diff, value);
}

}  // namespace

void TARQ_mess_init_channels(tarq_sys* sys) {
  OutputChannels& channels = output_channels(sys);
  channels.close_log();
  channels.slots = {stdout, stdout, stderr, stderr, stderr, stderr, nullptr};
}

std::string TARQ_mess_kind_prefix(const tarq_sys* sys, int number) {
  const MessageTypeDescriptor* type = TARQ_mess_find_type(sys, number);
  return kind_prefix(sys, type, number, catalogue_kind(type));
}

int TARQ_mess_write(tarq_sys* sys, const char* text, int number, int slot, int separator) {
  return TARQ_mess_write_type(sys, text, number, TARQ_mess_find_type(sys, number), slot, separator);
}

int TARQ_mess_write_type(tarq_sys* sys, const char* text, int number, const MessageTypeDescriptor* type, int slot,
                         int separator) {
  if (text == nullptr) text = "";
  open_log_on_first_use(sys);
  TARQ_mess_log_header(sys);
  std::string line(text);
  if (slot < 0 || slot >= kMessageKindCount || slot_file(sys, slot) == nullptr) {
    if (!report_empty_channel(sys, line, number)) run_callbacks(sys, text, number, 5);
    return 5;
  }
  if (separator != 0) line += kMessageSeparatorLine;
  // The kind the message is printed as: its slot, which is its catalogue
  // kind unless the pending message was given another one.
  const int kind = type == nullptr ? 5 : slot;
  const bool xml = TARQ_xml_log_flag(sys) != 0;
  bool on_console = false;
  if (!xml || slot < 2) {
    std::FILE* channel = slot_file(sys, slot);
    const std::string printed = kind_prefix(sys, type, number, kind) + line;
    if (channel_open_for_writing(sys, channel)) {
      write_channel(channel, printed);
      on_console = is_console(channel);
    }
    std::FILE* log = log_file(sys);
    if (log != nullptr && !sys->silent_log) {
      if (xml) {
        xml_write(sys, number, type, kind, line);
      } else if (log != channel) {
        write_text(log, printed);
      }
    }
    on_console = show_diagnosis(sys, slot, channel, printed) || on_console;
  }
  // Errors reach the screen whatever channel or log took them: a run that
  // fails must say why where its user looks.
  if (kind >= kMessageKindDiagnosisError) {
    MessageState& state = message_state(sys);
    if (state.errors_printed == state.first_error_mark) {
      std::string location = input_location(sys);
      while (!location.empty() && location.back() == '\n') location.pop_back();
      state.first_error_text = (location.empty() ? std::string() : location + ": ") + line;
    }
    ++state.errors_printed;
  }
  if (kind >= kMessageKindDiagnosisError && !on_console && !sys->silent_console) {
    write_channel(stderr, kind_prefix(sys, type, number, kind) + line);
  }
  run_callbacks(sys, text, number, slot);
  check_log(sys);
  return type == nullptr ? 5 : type->kind;
}

int TARQ_mess_open_log(tarq_sys* sys, std::string_view name) {
  if (sys->silent_log) return 0;
  if (name.empty()) throw TarqCoreException("Log file name is empty, cannot open file");
  const std::string path(name);
  OutputChannels& channels = output_channels(sys);
  errno = 0;
  std::FILE* opened = std::fopen(path.c_str(), "w");
  if (opened == nullptr) {
    const std::string reason = std::strerror(errno);
    // Without a log of its own the report goes to the console, and no
    // message tries this name again.
    if (log_file(sys) == nullptr) channels.log_unavailable = true;
    return TARQ_mess_print_mess(sys, kMessageLogOpenFailed, cited_log_name(path).c_str(),
                                reason.c_str());
  }
  std::setvbuf(opened, nullptr, _IONBF, 0);
  std::FILE* previous = channels.slots[kLogSlot];
  if (previous != nullptr) {
    for (std::FILE*& slot : channels.slots) {
      if (slot == previous) slot = opened;
    }
    if (!is_console(previous)) std::fclose(previous);
  }
  channels.slots[kLogSlot] = opened;
  channels.log_name = path;
  channels.log_unavailable = false;
  return 0;
}

void TARQ_mess_log_header(tarq_sys* sys) {
  OutputChannels& channels = output_channels(sys);
  const bool print_version = channels.version_header_written == 0;
  const bool print_time = channels.time_header_written == 0;
  if (!print_version && !print_time) return;
  // Both flags are set before either message is printed: the header's own
  // messages pass through the writer and must not print a header again.
  channels.version_header_written = 1;
  channels.time_header_written = 1;
  if (print_version) TARQ_mess_print_mess(sys, kMessageVersionSummary, tarq_version::summary().c_str());
  if (print_time) {
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    const char* formatted = ctime_r(&now, buffer);
    TARQ_mess_print_mess(sys, kMessageCurrentTime, formatted != nullptr ? formatted : "");
  }
}

void TARQ_mess_separator_line(tarq_sys* sys, int slot) {
  std::FILE* channel = (slot >= 0 && slot < kMessageKindCount) ? slot_file(sys, slot) : nullptr;
  if (channel != nullptr) {
    const bool to_channel = (!sys->silent_console && channel == stdout) || !sys->silent_log;
    if (to_channel) write_text(channel, kMessageSeparatorLine);
  }
  std::FILE* log = log_file(sys);
  if (log != nullptr && log != channel && !sys->silent_log) write_text(log, kMessageSeparatorLine);
  check_log(sys);
}

int TARQ_mess_set_output_channel(tarq_sys* sys, int slot, std::FILE* file) {
  if (slot < 0 || slot >= kMessageKindCount) {
    return TARQ_report_invalid_index(sys, "TARQ_mess_set_output_file", slot);
  }
  slot_file(sys, slot) = file;
  return 0;
}

int TARQ_mess_set_output_file(tarq_sys* sys, int first_slot, std::FILE* file) {
  if (first_slot < 0 || first_slot >= kMessageKindCount) {
    return TARQ_report_invalid_index(sys, "TARQ_mess_set_output_file", first_slot);
  }
  for (int slot = first_slot; slot < kMessageKindCount; ++slot) slot_file(sys, slot) = file;
  return 0;
}

void TARQ_mess_diagnostics_to_log(tarq_sys* sys) {
  std::FILE* log = log_file(sys);
  for (int slot : {1, 2, 4}) slot_file(sys, slot) = log;
}

void TARQ_mess_channel_to_log(tarq_sys* sys, int slot) {
  if (slot < 0 || slot >= kMessageKindCount) return;
  slot_file(sys, slot) = log_file(sys);
}

int TARQ_mess_set_log_handle(tarq_sys* sys, std::FILE* file) {
  slot_file(sys, kLogSlot) = file;
  return 0;
}

void TARQ_mess_xml_log_begin(tarq_sys* sys) {
  std::FILE* log = log_file(sys);
  if (log == nullptr) return;
  write_text(log, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");
  write_text(log, "<LOG>\n");
  check_log(sys);
}

void TARQ_mess_xml_log_end(tarq_sys* sys) {
  std::FILE* log = log_file(sys);
  if (log != nullptr) write_text(log, "</LOG>\n");
  check_log(sys);
}

int TARQ_xml_log_flag(const tarq_sys* sys) {
  const tarq_global_settings* config = settings(sys);
  return config == nullptr ? 0 : config->tarq_xmllog;
}

bool TARQ_mess_is_value_message(int number) {
  static constexpr int kValueMessages[] = {kMessageObjectiveWithoutPenalties,
                                           kMessageObjectiveWithPenalties,
                                           kMessageSumBuySaleCost,
                                           kMessageSumStartupCosts,
                                           kMessageEndReservoirValue,
                                           kMessageSumPenalties,
                                           kMessageSumMinorPenalties,
                                           kMessageSumMajorPenalties,
                                           kMessageSumContractCosts,
                                           kMessageSumFeedingFee,
                                           kMessageSumReserveBuySaleCost,
                                           kMessageSumUnaccountedStartupCosts,
                                           kMessageChangeInEndReservoirValue};
  return std::ranges::find(kValueMessages, number) != std::end(kValueMessages);
}

int TARQ_mess_value_text(std::string_view format, std::string_view text, std::string& result) {
  result.clear();
  const std::size_t percent = format.find('%');
  if (percent == std::string_view::npos) return 0;
  const std::string_view beginning = format.substr(0, percent);
  const std::size_t found = text.find(beginning);
  if (found != std::string_view::npos) result.assign(text.substr(found + beginning.size()));
  return 1;
}

void TARQ_mess_xml_write(tarq_sys* sys, int number, std::string_view line) {
  const MessageTypeDescriptor* type = TARQ_mess_find_type(sys, number);
  xml_write(sys, number, type, catalogue_kind(type), line);
}

std::string TARQ_mess_xml_escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += " &amp; "; break;
      case '<': escaped += " &lt; "; break;
      case '>': escaped += " &gt; "; break;
      case '"': escaped += " &quot; "; break;
      case '\'': escaped += " &apos; "; break;
      case '\t': escaped += ' '; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

void TARQ_mess_xml_element(std::FILE* file, int number, std::string text, bool has_value, double time_diff,
                           double value) {
  if (file == nullptr) return;
  std::string element = "<new_message>\n<Mess_number>\n";
  element += fmt::format("{:d}\n", number);
  element += "</Mess_number>\n<Time_diff>\n";
  element += fmt::format("{:10.2f}\n", time_diff);
  element += "</Time_diff>\n<Message>\n";
  element += TARQ_mess_xml_escape(text);
  element += "\n</Message>\n<Value>\n";
  if (has_value) element += fmt::format("{:10.2f}\n", value);
  element += "</Value>\n</new_message>\n";
  write_text(file, element);
}
