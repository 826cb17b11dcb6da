// A whole model that the sweeps take through the library's paths: the YAML
// document, and what a check needs to know of it without parsing it again.
// Generated models carry the seed they were made from; the examples and
// fixtures carry seed 0 and their file's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sweeps {

struct SweepObject {
  std::string kind;  // the YAML kind key: "reservoir", "plant", "generator", ...
  std::string name;
};

struct SweepModel {
  std::uint64_t seed = 0;
  std::string origin;                  // "seed N", or the file the model came from
  std::string yaml;                    // the whole model as a YAML document
  int step_minutes = 60;               // length of every time step
  int steps = 0;                       // number of time steps
  std::vector<std::string> scenarios;  // scenario names in order (one entry for a model of one scenario)
  std::vector<SweepObject> objects;    // every object, by kind and name, in the order written
};

}  // namespace sweeps
