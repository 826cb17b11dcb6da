// tarq: the command-line host of libtarq. It reads its own command line into
// the library's option store, creates a handle, and runs each positional
// argument in order: a command file (a word without blanks that ends in
// ".cmd" or names an existing file) through the library's command-file
// runner in batch use, anything else as one command line through the
// exported interface. The library prints the messages. The host stops at the
// first command or command file that fails (refused, reported an error
// status, or printed an error message) and then exits with status 1.
//
//   tarq "set timelimit 60" "set mipgap 0.01"
//   tarq run.cmd -silent
//
// Given only options, it reads commands typed on standard input after the
// prompt "Enter : ", which the option -silent leaves out.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "api/tarq_lib_system.h"
#include "commands/arg_store.h"
#include "commands/command_file_runner.h"
#include "host/decoder_definitions.h"
#include "include/tarq_lib_interface.h"

namespace {

bool error_printed = false;

void note_error(char* /*text*/) { error_printed = true; }

bool is_command_file(std::string_view word) {
  if (word.empty() || word.find_first_of(" \t") != std::string_view::npos) return false;
  if (word.size() >= 4 && word.substr(word.size() - 4) == ".cmd") return true;
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(word), error);
}

// Runs one command line; false when it failed.
bool run_command(TarqSystem* lib, const char* line) {
  const bool ran = TarqExecuteCommand(lib, line);
  return ran && !error_printed;
}

// Command files and the console decode their lines with the command decoder,
// which learns the commands of the table once.
bool ensure_decoder_definitions(const TarqSystem* lib) {
  static int status = -1;
  if (status < 0) status = load_decoder_definitions(*lib);
  if (status != 0) std::fprintf(stderr, "ERROR: the command definitions could not be loaded (%d)\n", status);
  return status == 0;
}

// Runs the commands of a file, or of the console without a file; false when
// one of them failed.
bool run_command_file(TarqSystem* lib, const char* path) {
  if (!ensure_decoder_definitions(lib)) return false;
  const int status = path != nullptr ? TARQ_read_command_file(lib->core.get(), nullptr, path, 0, 1, 0)
                                     : TARQ_read_command_file(lib->core.get(), nullptr, nullptr, 1, 0, 1);
  return status < 4 && !error_printed;
}

int run(TarqSystem* lib) {
  const int count = arg_positional_count();
  if (count == 0) return run_command_file(lib, nullptr) ? 0 : 1;
  for (int i = 0; i < count; ++i) {
    const char* argument = arg_option_value(0, i);
    const bool ok = is_command_file(argument) ? run_command_file(lib, argument) : run_command(lib, argument);
    if (!ok) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Usage: %s \"command line\" | file.cmd ... [-silent]\n", argv[0]);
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
