// The benchmark's cascade run as a user runs it, every step in one process:
// three full and two incremental iterations, the simulator, the report
// writers, the best-profit curves of every hour, their bid matrices and the
// results document. Each step's CPU time and the process's peak memory after it go to
// standard output as a table row; the files go to the working folder.
//
//   bench_cascade_chain <weeks> [<step>...]
//
// With step names only those steps run after the iterations (the
// iterations always run: every later step needs their results). Run it
// under /usr/bin/time -v for the whole process's figures.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/run/cascade_model.h"
#include "host/freed_memory.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"

namespace {

struct Step {
  std::string name;
  std::vector<std::string> commands;
};

// The best-profit steps cover every hour of the horizon.
std::vector<Step> chain(int weeks) {
  const std::string hours = "0 " + std::to_string(168 * weeks - 1);
  return {
      {"optimisation", {"start sim 3", "set code /incremental", "start sim 2"}},
      {"simulator", {"start tarqsim"}},
      {"reports",
       {"save series chain_series.txt", "save xmlseries chain_series.xml", "save tables chain_tables /all",
        "return simres chain_simres.txt", "save tarqsimseries chain_sim_series.txt",
        "save optres_for_tarqsim chain_optres.txt"}},
      {"bp_curves", {"create bp_curves " + hours}},
      {"bp_bid_matrix", {"print bp_bid_matrix " + hours}},
      {"print_yaml", {"print yaml chain_results.yaml"}},
  };
}

double cpu_seconds() {
  std::timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool wanted(const Step& step, int argc, char** argv) {
  if (argc <= 2 || step.name == "optimisation") return true;
  for (int i = 2; i < argc; ++i) {
    if (step.name == argv[i]) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const int weeks = argc > 1 ? std::atoi(argv[1]) : 1;
  if (weeks < 1) {
    std::fprintf(stderr, "usage: bench_cascade_chain <weeks> [<step>...]\n");
    return 2;
  }
  // As the tarq host does: the solves' freed work arrays stay for the next.
  tarq_host::keep_freed_memory();
  TarqSystem* lib = TarqInit(true, true);
  TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
  double at = cpu_seconds();
  TarqYaml::LoadFromString(lib, tarq_bench::cascade_yaml({weeks, 60, true}), false);
  std::printf("| weeks | step | CPU s | peak MB after it |\n");
  std::printf("| %d | load | %.2f | %.0f |\n", weeks, cpu_seconds() - at, peak_megabytes());
  int status = 0;
  for (const Step& step : chain(weeks)) {
    if (!wanted(step, argc, argv)) continue;
    at = cpu_seconds();
    for (const std::string& command : step.commands) {
      if (!TarqExecuteCommand(lib, command.c_str())) {
        std::fprintf(stderr, "the command \"%s\" failed\n", command.c_str());
        status = 1;
      }
    }
    std::printf("| %d | %s | %.2f | %.0f |\n", weeks, step.name.c_str(), cpu_seconds() - at, peak_megabytes());
    std::fflush(stdout);
  }
  if (std::filesystem::exists("chain_results.yaml")) {
    std::printf("results document: %.1f MB\n",
                static_cast<double>(std::filesystem::file_size("chain_results.yaml")) / 1e6);
  }
  TarqFree(lib);
  return status;
}
