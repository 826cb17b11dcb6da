// A host program as a tool builder writes one against an installed libtarq:
// the public headers and tarq::tarq, nothing else. It loads a YAML model,
// runs a command file and prints the run's objective, and names no folder
// for the solver plug-in: the library finds it where it was installed. Then
// it calls one function of each family of exported utilities (time texts,
// time stamps, text encodings, text and file functions, the command
// decoder), as a host that only has the installed headers would.
//
//   tarq_consumer model.yaml commands.cmd
//
// Prints "objective = <value>" and "utilities = ok" and exits 0, or exits 1
// when the run failed or a utility answered wrong (naming it).
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tarq_command_decoder.h"
#include "tarq_command_file.h"
#include "tarq_lib_interface.h"
#include "tarq_text.h"
#include "tarq_time.h"
#include "tarq_yaml.h"

namespace {

// The name of the first utility that answered wrong, or null.
const char* failed_utility(const char* model) {
  char shifted[TIME_TEXT_BUFFER_SIZE] = {};
  TIME_timeadd("20240131120000000", shifted, 7, 1);  // one month on: 29 February of a leap year
  if (std::strcmp(shifted, "20240229120000000") != 0) return "TIME_timeadd";
  if (TIME_timediff("20240101", "2024010206", 4) != 30.0) return "TIME_timediff";

  const TarqTimeDetail::TimePoint noon = TarqTimeDetail::parse_tarq_timeformat("20240229120000500");
  if (TarqTimeDetail::to_json_timeformat(noon) != "2024-02-29T12:00:00.500Z") return "TarqTimeDetail";
  try {
    TarqTimeDetail::parse_tarq_timeformat("20230229120000000");
    return "TarqTimeDetail::ParseTimeException";
  } catch (const TarqTimeDetail::ParseTimeException&) {
  }

  if (UTF8toISO8859_1("\xC3\xB8") != "\xF8" || ISO8859_1toUTF8("\xF8") != "\xC3\xB8") return "UTF8toISO8859_1";

  char text[16] = "abc";
  if (std::strcmp(STR_rjus(text, 5), "  abc") != 0) return "STR_rjus";
  char decimals[16] = "1,5 2,5";
  if (string_all_substitute(decimals, ",", ".", 15) != 2 || std::strcmp(decimals, "1.5 2.5") != 0) {
    return "string_all_substitute";
  }
  if (findfile(model, nullptr) != model) return "findfile";
  std::string contents = AsciiToString(model);
  if (contents.empty()) return "AsciiToString";
  char* copy = AllocateCharPointerFromString(contents);
  const bool copied = std::strcmp(copy, contents.c_str()) == 0;
  delete[] copy;
  if (!copied) return "AllocateCharPointerFromString";

  const char* definitions = "/* HKW cd_file v1.0 */\n#if 0\n1 4711 0\n2 HELLO 0\n2 WORLD 0\n3 LOUD 7 1\n#endif\n";
  if (cd_init_text(definitions, 0) != 0 || cd_decode("hello world /loud") != 0) return "cd_decode";
  if (cd_q_cmnd() != 4711 || cd_q_option(7) != 1) return "cd_q_cmnd";
  return nullptr;
}

constexpr int kFailedStatus = 4;  // a command file's worst status from here on means it failed

int run(TarqSystem* lib, const char* model, const char* commands) {
  TarqYaml::LoadFromFile(lib, model, true);
  if (TarqRunCommandFile(lib, commands) >= kFailedStatus) {
    std::fprintf(stderr, "tarq_consumer: the command file %s failed\n", commands);
    return 1;
  }
  const int objective = TarqGetObjectIndex(lib, "objective", "average_objective");
  double value = 0.0;
  if (objective < 0 || !TarqGetDoubleAttribute(lib, objective, TarqGetAttributeIndex(lib, objective, "grand_total"), value)) {
    std::fprintf(stderr, "tarq_consumer: the run left no objective\n");
    return 1;
  }
  std::printf("objective = %.17g\n", value);
  if (const char* failed = failed_utility(model)) {
    std::fprintf(stderr, "tarq_consumer: the exported utility %s answered wrong\n", failed);
    return 1;
  }
  std::printf("utilities = ok\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: tarq_consumer model.yaml commands.cmd\n");
    return 2;
  }
  TarqSystem* lib = TarqInit(false, true);
  int status = 1;
  try {
    status = run(lib, argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tarq_consumer: %s\n", error.what());
  }
  TarqFree(lib);
  return status;
}
