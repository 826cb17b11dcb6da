// The sections of a series text file ("save series"), for tests that read
// back what a run wrote.
#pragma once

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarq_test {

// A series text file by section: the header line ("RESERVOIR;volume;Lake;")
// to the values of its block, one per point.
inline std::map<std::string, std::vector<double>> series_sections(const std::string& text) {
  std::map<std::string, std::vector<double>> sections;
  std::istringstream lines(text);
  std::string line;
  std::string header;
  bool in_values = false;
  std::string previous = "-";
  while (std::getline(lines, line)) {
    if (previous.empty() && !line.empty() && line[0] != '#') {
      header = line;
      sections[header];
      in_values = false;
    } else if (line.rfind("#            Time;", 0) == 0) {
      in_values = true;
    } else if (in_values && !line.empty()) {
      const std::size_t first = line.find(';');
      sections[header].push_back(std::strtod(line.c_str() + first + 1, nullptr));
    }
    previous = line;
  }
  return sections;
}

}  // namespace tarq_test
