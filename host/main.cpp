// tarq: the command-line host of libtarq. It reads its own command line into
// the library's option store, creates a handle, and runs each positional
// argument in order: a YAML model file (a word without blanks ending in
// ".yaml" or ".yml") is loaded with its commands, an ASCII model file (ending
// in ".ascii") is read by the command "read model", a command file (a word
// without blanks that ends in ".cmd" or names an existing file) runs through
// the library's command-file runner in batch use, anything else runs as one
// command line through the exported interface. The library prints the
// messages. The host stops at the first model, command or command file that
// fails (refused, reported an error status, or printed an error message) and
// then exits with status 1.
//
//   tarq model.yaml "set timelimit 60" "print yaml result.yaml"
//   tarq run.cmd -silent
//
// Given only options, it reads commands typed on standard input after the
// prompt "Enter : ", which the option -silent leaves out.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "tarq_command_file.h"
#include "tarq_lib_interface.h"
#include "tarq_options.h"
#include "tarq_yaml.h"

namespace {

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

// Runs the commands of a file, or of the console without a file; false when
// one of them failed.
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

// Loads a YAML model and runs its commands; false when that failed. The
// loader reports faults of the document by exception.
bool load_yaml_model(TarqSystem* lib, const char* path) {
  TarqYaml::LoadFromFile(lib, path, false);
  return !error_printed;
}

bool run_argument(TarqSystem* lib, const char* argument) {
  if (is_yaml_model(argument)) return load_yaml_model(lib, argument);
  if (is_ascii_model(argument)) return read_ascii_model(lib, argument);
  return is_command_file(argument) ? run_command_file(lib, argument) : run_command(lib, argument);
}

int run(TarqSystem* lib) {
  const int count = arg_positional_count();
  if (count == 0) return run_command_file(lib, nullptr) ? 0 : 1;
  for (int i = 0; i < count; ++i) {
    const char* argument = arg_option_value(0, i);
    if (!run_argument(lib, argument)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Usage: %s model.yaml | \"command line\" | file.cmd ... [-silent]\n", argv[0]);
    return 2;
  }
  arg_parse(argc, argv);
  TarqRegisterErrorCallback(&note_error);
  TarqSystem* lib = nullptr;
  int status = 1;
  try {
    lib = TarqInit();
    status = run(lib);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ERROR: %s\n", error.what());
    status = 1;
  }
  if (lib != nullptr) TarqFree(lib);
  return status;
}
