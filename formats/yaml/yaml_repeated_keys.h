// A map of a YAML document may hold each key once. The parser keeps both
// entries of a repeated key, and a lookup finds only one of them, so the
// other (a second "max_vol", a second "Plant" block with its own
// connections) would be dropped without a word.
#pragma once

#include <yaml-cpp/yaml.h>

namespace TarqYamlValidation {

// Throws TarqYamlException at the first key that a map of the document
// holds twice, with the key path from the top of the document down to that
// map and the line and column of both places. Keys that are not scalars are
// not compared. Each node is visited once, however often aliases name it.
void CheckNoRepeatedKeys(const YAML::Node& document);

}  // namespace TarqYamlValidation
