// tarq: the command-line host of libtarq. It reads its own command line into
// the library's option store, creates a handle, and runs each positional
// argument in order: a YAML model file (a word without blanks ending in
// ".yaml" or ".yml") is loaded with its commands, an ASCII model file (ending
// in ".ascii") is read by the command "read model", a command file (a word
// without blanks that ends in ".cmd" or names an existing file) runs through
// the library's command-file runner in batch use, a word that looks like a
// file name (it has a folder or an extension) but names no file is reported
// as missing, anything else runs as one command line through the exported
// interface. The library prints the messages. The host stops at the first
// model, command or command file that fails (refused, reported an error
// status, printed an error message, or threw: then "Program aborted." and
// the reason are printed and logged) and then exits with status 1.
//
//   tarq model.yaml "set timelimit 60" "print yaml result.yaml"
//   tarq run.cmd -silent
//
// Given only options, it reads commands typed on standard input after the
// prompt "Enter : ", which the option -silent leaves out; there a command
// that throws is reported and the console goes on. -logfile NAME writes the
// message log to NAME instead of tarq.log. -h or --help prints the usage and
// exits 0; any other option, or -logfile without its name (or with an empty
// one), prints the usage and exits 2, and so does a log name that cannot be
// opened, after message 3267 with the reason.
//
// The library finds its solver plug-in beside itself (the build tree) or in
// its plug-in folder (an installed tree), so that "start sim" finds it from
// any working folder; a folder named by TARQ_BINARY_PATH or HKW_COMMAND_PATH
// is searched instead.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "freed_memory.h"
#include "tarq_command_file.h"
#include "tarq_lib_interface.h"
#include "tarq_options.h"
#include "tarq_yaml.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarq [options] argument ...\n"
    "Runs each argument in order against one model and stops at the first that fails:\n"
    "  model.yaml, model.yml  a YAML model file, loaded with its commands\n"
    "  model.ascii            an ASCII model file, read with \"read model\"\n"
    "  file.cmd               a command file (or any other existing file), run line by line\n"
    "  \"command line\"         one command, for example \"set timelimit 60\"\n"
    "Given only options, tarq reads commands typed at the console.\n"
    "Options:\n"
    "  -silent                no prompt before console input\n"
    "  -logfile NAME          write the message log to the file NAME instead of tarq.log\n"
    "  -h, --help             print this text\n"
    "Exit status: 0 when everything ran, 1 when something failed, 2 for a wrong command line.\n";

// The options the host serves, with the number of values each takes.
struct HostOption {
  std::string_view word;
  int values;
};
constexpr HostOption kHostOptions[] = {{"silent", 0}, {"logfile", 1}};

// The library's message of a log file that cannot be opened, and the length
// of a file name it cites.
constexpr int kLogOpenFailed = 3267;
constexpr std::size_t kCitedNameMax = 900;

bool error_printed = false;

void note_error(char* /*text*/) { error_printed = true; }

bool ends_with(std::string_view word, std::string_view ending) {
  return word.size() >= ending.size() && word.substr(word.size() - ending.size()) == ending;
}

bool is_single_word(std::string_view word) {
  return !word.empty() && word.find_first_of(" \t") == std::string_view::npos;
}

bool is_yaml_model(std::string_view word) {
  return is_single_word(word) && (ends_with(word, ".yaml") || ends_with(word, ".yml"));
}

// An ASCII model file is read by the command "read model".
bool is_ascii_model(std::string_view word) {
  return is_single_word(word) && ends_with(word, ".ascii");
}

// A word with a folder or an extension names a file; when it names none it
// is a mistyped file name, not a command.
bool looks_like_file_name(std::string_view word) {
  if (!is_single_word(word)) return false;
  if (word.find('/') != std::string_view::npos) return true;
  const size_t dot = word.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < word.size();
}

bool is_command_file(std::string_view word) {
  if (!is_single_word(word)) return false;
  if (ends_with(word, ".cmd")) return true;
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(word), error);
}

// Runs one command line; false when it failed.
bool run_command(TarqSystem* lib, const char* line) {
  const bool ran = TarqExecuteCommand(lib, line);
  return ran && !error_printed;
}

// Prints, and writes to the log, why a run ended by an exception:
// "Program aborted." and the exception's text, after any message the failed
// operation left pending.
void report_abort(TarqSystem* lib, const std::exception& error) {
  if (lib == nullptr) {
    std::fflush(stdout);
    std::fprintf(stderr, "Program aborted.\n%s\n", error.what());
    return;
  }
  TarqReportAbort(lib, error.what());
  error_printed = true;
}

// Runs the commands of a file; false when one of them failed.
bool run_command_file(TarqSystem* lib, const char* path) {
  return TarqRunCommandFile(lib, path) < 4 && !error_printed;
}

// Reads an ASCII model file with the command "read model"; false when that
// failed. The name goes as the command's value word, so that a path that
// begins with '/' is not taken for an option.
bool read_ascii_model(TarqSystem* lib, const char* path) {
  const char* values[] = {path};
  const bool ran = TarqExecuteCommand(lib, "read model", 0, nullptr, 1, values);
  return ran && !error_printed;
}

// Runs the commands typed at the console until its input ends; a command
// that throws is reported and the console goes on. False when anything
// failed.
bool run_console(TarqSystem* lib) {
  bool failed = false;
  while (true) {
    try {
      const int status = TarqRunCommandFile(lib, nullptr);
      return status < 4 && !error_printed && !failed;
    } catch (const std::exception& error) {
      report_abort(lib, error);
      failed = true;
      if (std::feof(stdin) != 0 || std::ferror(stdin) != 0) return false;
    }
  }
}

// Loads a YAML model and runs its commands; false when that failed. The
// loader reports faults of the document by exception.
bool load_yaml_model(TarqSystem* lib, const char* path) {
  TarqYaml::LoadFromFile(lib, path, false);
  return !error_printed;
}

bool run_argument(TarqSystem* lib, const char* argument) {
  if (is_yaml_model(argument)) return load_yaml_model(lib, argument);
  if (is_ascii_model(argument)) return read_ascii_model(lib, argument);
  if (is_command_file(argument)) return run_command_file(lib, argument);
  if (looks_like_file_name(argument)) {
    std::fflush(stdout);  // in order with the messages before it in a capture of both streams
    std::fprintf(stderr, "ERROR: File not found: %s\n", argument);
    return false;
  }
  return run_command(lib, argument);
}

int run(TarqSystem* lib) {
  const int count = arg_positional_count();
  if (count == 0) return run_console(lib) ? 0 : 1;
  for (int i = 0; i < count; ++i) {
    const char* argument = arg_option_value(0, i);
    if (!run_argument(lib, argument)) return 1;
  }
  return 0;
}

bool is_help(std::string_view argument) { return argument == "-h" || argument == "--help"; }

// The option of the word after its '-', or null when the host serves none
// by that word.
const HostOption* host_option(std::string_view word) {
  for (const HostOption& option : kHostOptions) {
    if (option.word == word) return &option;
  }
  return nullptr;
}

// What is wrong with the options of the command line, or an empty text: an
// argument '-' word that names no option of the host (and is not a value of
// the option before it), or an option without the value it needs.
std::string option_fault(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument.empty() || argument.front() != '-') continue;
    const HostOption* option = host_option(argument.substr(1));
    if (option == nullptr) return "unknown option " + std::string(argument);
    // Its values are words that do not begin with '-'.
    for (int taken = 0; taken < option->values; ++taken) {
      if (i + 1 >= argc || argv[i + 1][0] == '-') return "option " + std::string(argument) + " needs a value";
      if (argv[i + 1][0] == '\0') return "option " + std::string(argument) + " needs a value, not an empty word";
      ++i;
    }
  }
  return {};
}

// -logfile NAME: the message log takes that name before the first message
// opens it. A name that cannot be opened for writing (no such folder, a
// folder, too long) is the command line's fault: it is reported as the
// library reports a log it cannot open, message 3267 with the system's
// reason, before anything runs; false then.
bool name_log_file(TarqSystem* lib) {
  const char* name = arg_option_value(kArgOptionLogfile, 0);
  if (name == nullptr) return true;
  errno = 0;
  std::FILE* file = std::fopen(name, "a");
  if (file == nullptr) {
    const int error = errno;
    const char* format = TarqGetMessageText(lib, kLogOpenFailed);
    std::string text = format != nullptr ? format : "Opening of log file %s failed with error: %s\n";
    std::string cited(name);
    if (cited.size() > kCitedNameMax) cited = cited.substr(0, kCitedNameMax) + "...";
    std::size_t from = 0;
    for (const std::string& value : {cited, std::string(std::strerror(error))}) {
      const std::size_t slot = text.find("%s", from);
      if (slot == std::string::npos) break;
      text.replace(slot, 2, value);
      from = slot + value.size();
    }
    std::fflush(stdout);
    std::fprintf(stderr, "ERROR: %d\n%s", kLogOpenFailed, text.c_str());
    return false;
  }
  std::fclose(file);
  const int settings = TarqGetObjectIndex(lib, "global_settings", "global_settings");
  TarqSetStringAttribute(lib, settings, TarqGetAttributeIndex(lib, "global_settings", "tarq_log_name"), name);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The solver allocates its work arrays anew at every solve and frees them
  // at its end; without this every iteration faulted their pages in again.
  tarq_host::keep_freed_memory();
  for (int i = 1; i < argc; ++i) {
    if (is_help(argv[i])) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (const std::string fault = option_fault(argc, argv); !fault.empty()) {
    std::fprintf(stderr, "tarq: %s\n%s", fault.c_str(), kUsage);
    return 2;
  }
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  arg_parse(argc, argv);
  TarqRegisterErrorCallback(&note_error);
  TarqSystem* lib = nullptr;
  int status = 1;
  try {
    lib = TarqInit();
    status = name_log_file(lib) ? run(lib) : 2;
  } catch (const std::exception& error) {
    report_abort(lib, error);
    status = 1;
  }
  if (lib != nullptr) TarqFree(lib);
  return status;
}
