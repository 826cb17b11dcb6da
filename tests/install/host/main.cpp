// A host program as a tool builder writes one against an installed libtarq:
// the public headers and tarq::tarq, nothing else. It loads a YAML model,
// runs a command file and prints the run's objective, and names no folder
// for the solver plug-in: the library finds it where it was installed.
//
//   tarq_consumer model.yaml commands.cmd
//
// Prints "objective = <value>" and exits 0, or exits 1 when the run failed.
#include <cstdio>
#include <exception>

#include "tarq_command_file.h"
#include "tarq_lib_interface.h"
#include "tarq_yaml.h"

namespace {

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
