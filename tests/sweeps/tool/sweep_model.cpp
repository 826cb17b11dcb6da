// sweep_model SEED [FILE]: writes the model the sweeps generate from SEED as
// a YAML document to FILE, or to standard output without one, so that a
// seed a sweep names can be run by hand ("tarq FILE commands.cmd").
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/sweeps/model_generator.h"

namespace {

int usage() {
  std::cerr << "usage: sweep_model SEED [FILE]\n"
               "  writes the sweeps' generated model of SEED (a whole number) as YAML to FILE,\n"
               "  or to standard output\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return usage();
  const std::string seed_text = argv[1];
  if (seed_text.empty() || seed_text.find_first_not_of("0123456789") != std::string::npos) return usage();
  std::uint64_t seed = 0;
  try {
    seed = std::stoull(seed_text);
  } catch (const std::exception&) {
    return usage();
  }
  const std::string yaml = sweeps::generate_model(seed).yaml;
  if (argc == 2) {
    std::cout << yaml;
    return std::cout ? 0 : 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << yaml;
  if (!out) {
    std::cerr << "sweep_model: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
