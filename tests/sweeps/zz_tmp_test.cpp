/*
 * Replays the commands in ZZ_CMDS, split at '|', on the YAML model named by ZZ_MODEL, printing
 * each result and the count of message 3460 to stderr; it is skipped without ZZ_MODEL.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include <filesystem>
TEST(ZzTmp, Dump) {
  const char* model = std::getenv("ZZ_MODEL");
  const char* cmds = std::getenv("ZZ_CMDS");
  if (!model) GTEST_SKIP();
  TarqSystem* lib = TarqInit(false, true);
  TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
  TarqYaml::LoadFromFile(lib, model, true);
  std::string all = cmds;
  size_t at = 0;
  while (at < all.size()) {
    // The last command has no bar after it and runs to the end of the text.
    size_t end = all.find('|', at); if (end == std::string::npos) end = all.size();
    std::string line = all.substr(at, end - at);
    bool ok = TarqExecuteCommand(lib, line.c_str());
    fprintf(stderr, "CMD %s -> %d (3460: %d)\n", line.c_str(), ok, TarqGetMessageCallCount(lib, 3460));
    at = end + 1;
  }
  TarqFree(lib);
}
