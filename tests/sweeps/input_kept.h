// A run never changes its input: the document "print yaml /input_only"
// writes of a model is the same before and after any run (iterations of
// both descriptions, a simulation, every writer). The documents are held
// against each other section by section: the time axis, every object's
// input values, the connections and the multi-object restrictions (the
// executed commands grow with every command and are no input of the model).
#pragma once

#include <string>
#include <vector>

namespace sweeps {

// One line per value that differs, naming the section and its place
// (reservoir Lake max_vol, the connection 3, ...) and both texts; at most
// `listed` lines, then one that counts the rest. Empty when the two hold
// the same input.
std::vector<std::string> input_changes(const std::string& before, const std::string& after, std::size_t listed = 8);

}  // namespace sweeps
