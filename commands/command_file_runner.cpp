#include "commands/command_file_runner.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "commands/arg_store.h"
#include "commands/command_executor.h"
#include "commands/decoder_definitions.h"
#include "core/input_files.h"
#include "core/messages.h"
#include "core/tarq_core_exception.h"

namespace {

constexpr int kCommandEcho = 1001;
constexpr int kCommandDecodeFailed = 1406;
constexpr int kReadCommandFile = 1049;
constexpr int kCommandFileNotFound = 1403;
constexpr int kOutOfMemory = 1409;
constexpr int kProgramAborted = 1210;
constexpr int kRunnerExtraDataPoint = 3;
// Longest part of a text the runner's messages quote: a message holds at
// most 999 characters, and an echo must never fail because a line is long.
constexpr std::size_t kQuotedTextMax = 900;

std::string quoted(std::string_view text, std::size_t max = kQuotedTextMax) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max)) + "...";
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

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
      if (file != nullptr) Adopt(file);
    } else if (file == nullptr) {
      const std::string_view name = path == nullptr ? std::string_view() : std::string_view(path);
      if (!Open(name)) {
        status_ = TARQ_worst_status(status_, TARQ_mess_print_mess(sys_, kCommandFileNotFound, quoted(name).c_str()));
        return status_;
      }
      TARQ_mess_print_mess(sys_, kReadCommandFile, path);
    } else {
      Adopt(file);
      console_allowed_ = true;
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
          CloseFile();
          if (interactive_ == 0 || batch_ != 0) return status_;
          continue;
        }
      } else {
        if (!console_allowed_) return status_;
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
    TARQ_mess_print_mess(sys_, kCommandEcho, quoted(line).c_str());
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
    return Judge(TARQ_mess_set_mess(sys_, kCommandDecodeFailed, quoted(line).c_str(), 0));
  }

  // Combines the status of one line and decides how the run goes on.
  Next Judge(int status) {
    status_ = TARQ_worst_status(status_, status);
    if (status == 2 || status == 3) {
      TARQ_mess_flush(sys_);
    } else if (status != 0) {
      if (batch_ != 0 || interactive_ == 0 || TARQ_mess_pending_number(sys_) == kOutOfMemory) {
        TARQ_mess_prepend_mess(sys_, kProgramAborted);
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
    if (Open(name)) return Next::kGoOn;
    if (interactive_ != 0 && batch_ == 0) {
      TARQ_mess_print_mess(sys_, kCommandFileNotFound, quoted(name).c_str());
      return Next::kGoOn;
    }
    const int kind = TARQ_mess_set_mess(sys_, kCommandFileNotFound, quoted(name).c_str());
    TARQ_mess_prepend_mess(sys_, kProgramAborted);
    TARQ_mess_flush(sys_);
    status_ = TARQ_worst_status(status_, kind);
    return Next::kStop;
  }

  // Opens the named file as the current one; false for an empty or
  // over-long name and for a file that does not open.
  bool Open(std::string_view name) {
    if (name.empty() || name.size() > kCommandFileNameMax) return false;
    const std::string path(name);
    int error = 0;
    file_ = TARQ_open_input_file(sys_, path.c_str(), "r", error);
    if (file_ == nullptr) return false;
    SkipByteOrderMark();
    return true;
  }

  // A file the caller opened: read from where it stands, closed by the runner.
  void Adopt(std::FILE* file) {
    if (TARQ_find_input_file(sys_, file) == nullptr) TARQ_register_input_file(sys_, file, nullptr);
    file_ = file;
    SkipByteOrderMark();
  }

  // A file that starts with the UTF-8 byte-order mark is read after it.
  // Only a file at its start is tested, and only when it can seek back.
  void SkipByteOrderMark() {
    if (std::ftell(file_) != 0) return;
    unsigned char bytes[3] = {};
    const std::size_t count = std::fread(bytes, 1, sizeof bytes, file_);
    if (count == 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) return;
    std::fseek(file_, 0, SEEK_SET);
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
  CommandFileRunner runner(sys, interactive, batch, extra_data);
  return runner.Run(file, path);
}

void TARQ_cmd_set_extra_data_runner(ExtraDataRunner runner) { extra_data_runner() = runner; }
