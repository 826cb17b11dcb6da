#include "commands/command_file_runner.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "commands/arg_store.h"
#include "commands/command_executor.h"
#include "commands/command_file_text.h"
#include "commands/decoder_definitions.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/input_files.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"

namespace {

constexpr int kRunnerExtraDataPoint = 3;
// Longest part of a text the runner's messages quote: a message holds at
// most 999 characters, and an echo must never fail because a line is long.
constexpr std::size_t kQuotedTextMax = 900;

std::string quoted(std::string_view text, std::size_t max = kQuotedTextMax) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max)) + "...";
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_blank_line(const char* line) {
  while (is_blank(*line)) ++line;
  return *line == '\0';
}

// Why a command file does not become the current one: the message and its
// text, and for 1403 the reason when the file exists but is refused.
struct FileRefusal {
  int message = kMessageCommandFileNotFound;
  std::string text;
  std::string reason;
};

// One file however its path names it.
using FileIdentity = std::pair<dev_t, ino_t>;

// The first blank-free word of the text.
std::string_view first_word(const char* text) {
  while (is_blank(*text)) ++text;
  std::size_t length = 0;
  while (text[length] != '\0' && !is_blank(text[length]) && text[length] != '\n') ++length;
  return {text, length};
}

ExtraDataRunner& extra_data_runner() {
  static ExtraDataRunner runner = nullptr;
  return runner;
}

int run_extra_data(tarq_sys* sys, int interactive, int batch, int point) {
  const ExtraDataRunner runner = extra_data_runner();
  if (runner == nullptr) throw TarqCoreException("The extra-data points are not available");
  return runner(sys, interactive, batch, point);
}

class CommandFileRunner {
 public:
  CommandFileRunner(tarq_sys* sys, int interactive, int batch, int extra_data)
      : sys_(sys), interactive_(interactive), batch_(batch), extra_data_(extra_data) {}
  ~CommandFileRunner() { CloseFile(); }
  CommandFileRunner(const CommandFileRunner&) = delete;
  CommandFileRunner& operator=(const CommandFileRunner&) = delete;

  int Run(std::FILE* file, const char* path) {
    if (extra_data_ != 0) {
      if (std::getenv("TARQ_EXTRA_DATA") != nullptr) {
        status_ = run_extra_data(sys_, interactive_, batch_, kRunnerExtraDataPoint);
      }
      console_allowed_ = true;
      if (file != nullptr && !Adopt(file)) return status_;
    } else if (file == nullptr) {
      const std::string_view name = path == nullptr ? std::string_view() : std::string_view(path);
      if (const std::optional<FileRefusal> refusal = Open(name)) {
        TARQ_set_input_location(sys_, nullptr);  // no line of a file is at fault
        PrintRefusal(*refusal);
        return status_;
      }
      TARQ_mess_print_mess(sys_, kMessageReadCommandFile, path);
    } else {
      console_allowed_ = true;
      if (!Adopt(file)) return status_;
    }
    return Loop();
  }

 private:
  enum class Next { kGoOn, kStop };

  int Loop() {
    char line[kInputLineSize];
    while (true) {
      std::FILE* input = file_;
      if (input != nullptr) {
        if (read_input_line(sys_, line, input) == nullptr) {
          const std::optional<FileRefusal> failure = ReadFailure(input);
          CloseFile();
          if (failure && RefuseFile(*failure) == Next::kStop) return status_;
          if (interactive_ == 0 || batch_ != 0) return status_;
          continue;
        }
      } else {
        if (!console_allowed_) return status_;
        chain_.clear();  // a '<' typed at the console starts a new chain
        if (arg_has_option(kArgOptionSilent) == 0) {
          std::fputs("\nEnter : ", stdout);
          std::fflush(stdout);
        }
        input = stdin;
        if (read_input_line(sys_, line, input) == nullptr) return status_;
      }
      const bool whole = SkipRestOfLongLine(line, input);
      if (HandleLine(line, whole) == Next::kStop) return status_;
    }
  }

  // The line reader hands out a longer line in pieces; run as commands, the
  // later pieces would be commands nobody wrote. Drops the rest of such a
  // line and answers whether the line came whole.
  static bool SkipRestOfLongLine(const char* line, std::FILE* input) {
    const std::size_t length = std::strlen(line);
    if (length < kInputLineSize - 1 || line[length - 1] == '\n') return true;
    int c = std::fgetc(input);
    if (c == EOF || c == '\n') return true;
    while (c != EOF && c != '\n') c = std::fgetc(input);
    return false;
  }

  // Echoes the line and runs it; a line that did not come whole is refused
  // like a line that does not decode.
  Next HandleLine(char* line, bool whole) {
    RemoveLineEnd(line);
    // A line that held only a line end the reader did not know ("\r\n" typed
    // at the console) is blank like the lines the reader skips.
    if (whole && is_blank_line(line)) return Next::kGoOn;
    TARQ_mess_print_mess(sys_, kMessageCommandEcho, quoted(line).c_str());
    if (!whole) return Refuse(line);
    if (line[0] == '<') return SwitchFile(first_word(line + 1));
    return Judge(TARQ_execute_command(sys_, line, &quit_, interactive_, batch_, extra_data_, nullptr));
  }

  // One line end, "\n" or the "\r\n" of files written on Windows (whose
  // "\n" may already have been taken after a line of the reader's length).
  static void RemoveLineEnd(char* line) {
    std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
  }

  Next Refuse(const char* line) {
    return Judge(TARQ_mess_set_mess(sys_, kMessageCommandDecodeFailed, quoted(line).c_str(), 0));
  }

  // Combines the status of one line and decides how the run goes on.
  Next Judge(int status) {
    status_ = TARQ_worst_status(status_, status);
    if (status == 2 || status == 3) {
      TARQ_mess_flush(sys_);
    } else if (status != 0) {
      if (batch_ != 0 || interactive_ == 0 || TARQ_mess_pending_number(sys_) == kMessageOutOfMemory) {
        TARQ_mess_prepend_mess(sys_, kMessageProgramAborted);
        TARQ_mess_flush(sys_);
        return Next::kStop;
      }
      TARQ_mess_flush(sys_);
      CloseFile();
    }
    return quit_ != 0 ? Next::kStop : Next::kGoOn;
  }

  // A line '<' name: the named file replaces the current one.
  Next SwitchFile(std::string_view name) {
    CloseFile();
    const std::optional<FileRefusal> refusal = Open(name);
    return refusal ? RefuseFile(*refusal) : Next::kGoOn;
  }

  // A file that did not become the current one, or failed while it was
  // read: printed when the run goes on at the console, else the error that
  // ends the run with "Program aborted." in front of it.
  Next RefuseFile(const FileRefusal& refusal) {
    if (interactive_ != 0 && batch_ == 0) {
      PrintRefusal(refusal);
      return Next::kGoOn;
    }
    if (!refusal.reason.empty()) TARQ_mess_print_mess(sys_, kMessageInputErrorText, refusal.reason.c_str());
    const int kind = TARQ_mess_set_mess(sys_, refusal.message, refusal.text.c_str());
    TARQ_mess_prepend_mess(sys_, kMessageProgramAborted);
    TARQ_mess_flush(sys_);
    status_ = TARQ_worst_status(status_, kind);
    return Next::kStop;
  }

  // A file read line by line that stopped on an error rather than at its
  // end (a folder, a device that fails).
  std::optional<FileRefusal> ReadFailure(std::FILE* file) const {
    if (std::ferror(file) == 0) return std::nullopt;
    const int error = errno;
    const InputFileRecord* record = TARQ_find_input_file(sys_, file);
    CommandFileText failed;
    failed.problem = CommandFileProblem::kReadError;
    failed.error = error != 0 ? std::strerror(error) : "read error";
    const std::string name = record != nullptr && record->name.has_value() ? quoted(*record->name) : std::string();
    return FileRefusal{kMessageInputErrorText, TARQ_command_file_problem_text(failed, name), {}};
  }

  void PrintRefusal(const FileRefusal& refusal) {
    if (!refusal.reason.empty()) TARQ_mess_print_mess(sys_, kMessageInputErrorText, refusal.reason.c_str());
    status_ = TARQ_worst_status(status_, TARQ_mess_print_mess(sys_, refusal.message, refusal.text.c_str()));
  }

  // Makes the named file the current one, or says why not: an empty or
  // over-long name and a file that does not open are not found; a name that
  // is no regular file (a folder, a device, a pipe) or a file of the current
  // '<' chain (which would run again from its start without end) is
  // refused as not found with the reason; a file that is no text or cannot
  // be read to its end is refused before any of its lines runs.
  std::optional<FileRefusal> Open(std::string_view name) {
    const std::string shown = quoted(name);
    if (name.empty() || name.size() > kCommandFileNameMax) return FileRefusal{kMessageCommandFileNotFound, shown, {}};
    const std::string path(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return FileRefusal{kMessageCommandFileNotFound, shown, {}};
    if (!S_ISREG(info.st_mode)) {
      return FileRefusal{kMessageCommandFileNotFound, shown, "Command file " + shown + " is not a regular file"};
    }
    const FileIdentity identity{info.st_dev, info.st_ino};
    if (chain_.contains(identity)) {
      return FileRefusal{kMessageCommandFileNotFound, shown,
                         "Command file " + shown + " is already being read: a '<' line may not return to a file " +
                             "of its own chain"};
    }
    int error = 0;
    std::FILE* file = TARQ_fopen(path.c_str(), "rb", error);
    if (file == nullptr) return FileRefusal{kMessageCommandFileNotFound, shown, {}};
    CommandFileText text = TARQ_read_command_file_text(file);
    std::fclose(file);
    if (text.problem != CommandFileProblem::kNone) {
      return FileRefusal{kMessageInputErrorText, TARQ_command_file_problem_text(text, shown), {}};
    }
    chain_.insert(identity);
    return UseText(std::move(text.text), path.c_str());
  }

  // A file the caller opened: read from where it stands, closed by the
  // runner. A regular file is read whole like a named one; a pipe or a
  // terminal is read line by line as it comes. False, after the message,
  // when a regular file is no text.
  bool Adopt(std::FILE* file) {
    const InputFileRecord* record = TARQ_find_input_file(sys_, file);
    const std::string name = record != nullptr && record->name.has_value() ? *record->name : std::string();
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
      if (record == nullptr) TARQ_register_input_file(sys_, file, nullptr);
      file_ = file;
      return true;
    }
    chain_.insert({info.st_dev, info.st_ino});
    CommandFileText text = TARQ_read_command_file_text(file);
    TARQ_close_input_file(sys_, file);
    std::optional<FileRefusal> refusal;
    if (text.problem != CommandFileProblem::kNone) {
      refusal = FileRefusal{kMessageInputErrorText, TARQ_command_file_problem_text(text, quoted(name)), {}};
    } else {
      refusal = UseText(std::move(text.text), name.empty() ? nullptr : name.c_str());
    }
    if (refusal) PrintRefusal(*refusal);
    return !refusal;
  }

  // The lines of a file, read whole, become the current file: the line
  // reader reads them from memory, under the file's name.
  std::optional<FileRefusal> UseText(std::string text, const char* name) {
    CloseFile();
    // An empty text reads as one blank line, which the reader skips: an
    // in-memory file needs at least one byte.
    text_ = text.empty() ? std::string("\n") : std::move(text);
    file_ = ::fmemopen(text_.data(), text_.size(), "r");
    if (file_ == nullptr) {
      const std::string shown = quoted(name == nullptr ? "" : name);
      return FileRefusal{kMessageInputErrorText, "Command file " + shown + " could not be read: out of memory", {}};
    }
    TARQ_register_input_file(sys_, file_, name);
    return std::nullopt;
  }

  void CloseFile() {
    if (file_ == nullptr) return;
    TARQ_close_input_file(sys_, file_);
    file_ = nullptr;
  }

  tarq_sys* sys_;
  int interactive_;
  int batch_;
  int extra_data_;
  std::FILE* file_ = nullptr;
  std::string text_;                  // the lines file_ reads
  std::set<FileIdentity> chain_;      // files opened since the runner last read the console
  int status_ = 0;
  int quit_ = 0;
  bool console_allowed_ = false;
};

}  // namespace

int TARQ_read_command_file(tarq_sys* sys, std::FILE* file, const char* path, int interactive, int batch,
                           int extra_data) {
  // The lines decode against the command table unless definitions of their
  // own were loaded first.
  const int definitions = TARQ_cmd_ensure_decoder_definitions();
  if (definitions != 0) throw TarqCoreException("The command definitions could not be set up ({:d})", definitions);
  // Messages of the lines name their file and line; once the run ends, a
  // message names the place it names before the run (none for a command
  // given afterwards through the interface).
  struct LocationRestorer {
    tarq_sys* sys;
    std::string saved;
    ~LocationRestorer() { sys->input_location = std::move(saved); }
  } restorer{sys, sys->input_location};
  CommandFileRunner runner(sys, interactive, batch, extra_data);
  return runner.Run(file, path);
}

void TARQ_cmd_set_extra_data_runner(ExtraDataRunner runner) { extra_data_runner() = runner; }

int TARQ_cmd_run_extra_data(tarq_sys* sys, int interactive, int batch, int point) {
  return run_extra_data(sys, interactive, batch, point);
}
