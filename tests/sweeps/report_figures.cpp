/*
 * Reads written reports back into figures: series sections from their text and XML forms, and a
 * results document into series, objects and connections that can be looked up. The small helpers
 * at the top trim, split and convert words for both section readers and the document's
 * constructor. The constructor fills the three containers once and the const queries only read
 * them. Times are compared as digit strings, so a time handed to a query must have the form that
 * time_digits gives.
 */
#include "tests/sweeps/report_figures.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace sweeps {
namespace {

constexpr std::size_t kTimeDigits = 17;

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// An empty field between separators is kept, but nothing follows a final separator: "A;;2;" gives
// "A", "" and "2".
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(trimmed(part));
  return parts;
}

// A "NaN" value reads as NaN, which agrees with nothing.
double number(const std::string& word) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  return end == word.c_str() ? std::nan("") : value;
}

// The text between <tag> and </tag> from `from` on, lines trimmed.
std::string element(const std::string& text, const std::string& tag, std::size_t from, std::size_t until) {
  const std::size_t open = text.find("<" + tag + ">", from);
  // An opening tag beyond the limit belongs to a later element, so the field counts as absent from
  // this one.
  if (open == std::string::npos || open > until) return {};
  const std::size_t start = open + tag.size() + 2;
  const std::size_t close = text.find("</" + tag + ">", start);
  return trimmed(text.substr(start, close - start));
}

std::string attribute_text(const std::string& tag, const std::string& attribute) {
  const std::size_t at = tag.find(attribute + "=\"");
  if (at == std::string::npos) return {};
  const std::size_t start = at + attribute.size() + 2;
  return tag.substr(start, tag.find('"', start) - start);
}

std::string key_of(const std::string& kind, const std::string& name, const std::string& attribute) {
  return kind + "/" + name + "/" + attribute;
}

}  // namespace

// Keeps the digits and pads with zeros on the right: "2024-03-04 01:30:00" has 14 digits and
// becomes "20240304013000000". With equal lengths, the order of the strings is the order of the
// times, which the searches below depend on. A longer key keeps all its digits.
std::string time_digits(const std::string& key) {
  std::string digits;
  for (const char c : key) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) digits.push_back(c);
  }
  digits.resize(std::max(digits.size(), kTimeDigits), '0');
  return digits;
}

// A section begins with its header after an empty line: "TYPE;label;name;index;"
// (the name and index where the section has them), then the block's two
// header lines and the "Time; f(t);" line, then one "time;value;" line per
// point.
std::vector<SeriesSection> text_series_sections(const std::string& text) {
  std::vector<SeriesSection> sections;
  std::istringstream lines(text);
  // A value that is not empty, so that the first line of the text is not taken for a section
  // header.
  std::string previous = "-";
  bool in_values = false;
  for (std::string line; std::getline(lines, line); previous = line) {
    if (previous.empty() && !line.empty() && line[0] != '#') {
      std::vector<std::string> fields = split(line, ';');
      SeriesSection section;
      section.object = fields.size() > 0 ? fields[0] : "";
      section.label = fields.size() > 1 ? fields[1] : "";
      if (fields.size() > 2) {
        // The third field is an index when it is all digits and a name otherwise.
        // "PLANT;production;3;" gives index 3 and no name.
        const bool numeric = !fields[2].empty() && fields[2].find_first_not_of("0123456789") == std::string::npos;
        if (numeric) {
          section.index = std::atoi(fields[2].c_str());
        } else {
          section.name = fields[2];
        }
      }
      if (fields.size() > 3 && !fields[3].empty()) section.index = std::atoi(fields[3].c_str());
      sections.push_back(section);
      in_values = false;
    } else if (line.rfind("#            Time;", 0) == 0) {
      // Points are read only after this heading; before it, a block's own "0;
      // 0;20240304000000000;..." line would pass for a point.
      in_values = true;
    } else if (in_values && !line.empty() && !sections.empty()) {
      const std::vector<std::string> fields = split(line, ';');
      if (fields.size() >= 2) sections.back().points.emplace_back(fields[0], number(fields[1]));
    }
  }
  return sections;
}

std::vector<SeriesSection> xml_series_sections(const std::string& text) {
  std::vector<SeriesSection> sections;
  for (std::size_t at = text.find("<element>"); at != std::string::npos; at = text.find("<element>", at + 1)) {
    // The closing tag bounds the searches below, so that fields and points of the next element are
    // not read into this one.
    const std::size_t end = text.find("</element>", at);
    SeriesSection section;
    section.object = element(text, "Object", at, end);
    section.name = element(text, "Name", at, end);
    section.label = element(text, "Keyword", at, end);
    const std::string index = element(text, "ObjectNumber", at, end);
    if (!index.empty()) section.index = std::atoi(index.c_str());
    // The space after "ty" keeps the enclosing "<ty_pairs>" tag from matching.
    for (std::size_t ty = text.find("<ty ", at); ty != std::string::npos && ty < end; ty = text.find("<ty ", ty + 1)) {
      const std::string tag = text.substr(ty, text.find('>', ty) - ty);
      section.points.emplace_back(attribute_text(tag, "tval"), number(attribute_text(tag, "yval")));
    }
    sections.push_back(section);
  }
  return sections;
}

// Walks kind, object, attribute and point of the document. An attribute is kept as a series only
// when it is a map of scalars; objects are recorded even without any series.
DocumentFigures::DocumentFigures(const std::string& text, const std::string& model) {
  const YAML::Node document = YAML::Load(text);
  for (const auto& kind : document["model"]) {
    const std::string kind_name = kind.first.as<std::string>();
    for (const auto& object : kind.second) {
      const std::string name = object.first.as<std::string>();
      objects_.emplace(kind_name, name);
      if (!object.second.IsMap()) continue;
      for (const auto& attribute : object.second) {
        if (!attribute.second.IsMap()) continue;
        Series series;
        bool is_series = true;
        for (const auto& point : attribute.second) {
          if (!point.second.IsScalar()) {
            // One nested value means the attribute is no time series, and the points gathered so
            // far are dropped with it.
            is_series = false;
            break;
          }
          const std::string key = point.first.as<std::string>();
          // This row numbers the scenario columns. Its key has no digits, so it would otherwise
          // become a point at a time of seventeen zeros.
          if (trimmed(key) == "Scenario #") continue;
          std::vector<double> row;
          std::istringstream words(point.second.as<std::string>());
          for (std::string word; words >> word;) row.push_back(word == ".nan" ? std::nan("") : number(word));
          // Points are stored in document order without sorting; the binary searches in has_point
          // and value_at need them to ascend in time.
          series.times.push_back(time_digits(key));
          series.values.push_back(row);
        }
        if (is_series && !series.times.empty()) {
          series_[key_of(kind_name, name, attribute.first.as<std::string>())] = std::move(series);
        }
      }
    }
  }
  // The model is tried first, and the results text only when the model gives no connections. The
  // two are not mixed, since the loop stops at the first source with any. That source's objects
  // are added too, so a unit without results can still be found by its kind.
  for (const std::string& source : {model, text}) {
    const YAML::Node connections = YAML::Load(source)["connections"];
    for (const auto& connection : connections) {
      connections_.emplace_back(connection["from"].as<std::string>(""), connection["to"].as<std::string>(""));
    }
    if (connections_.empty()) continue;
    const YAML::Node objects = YAML::Load(source)["model"];
    for (const auto& kind : objects) {
      for (const auto& object : kind.second) objects_.emplace(kind.first.as<std::string>(), object.first.as<std::string>());
    }
    break;
  }
}

bool DocumentFigures::has(const std::string& kind, const std::string& name, const std::string& attribute) const {
  return series_.count(key_of(kind, name, attribute)) != 0;
}

bool DocumentFigures::has_point(const std::string& kind, const std::string& name, const std::string& attribute,
                                const std::string& time) const {
  const auto found = series_.find(key_of(kind, name, attribute));
  return found != series_.end() &&
         std::binary_search(found->second.times.begin(), found->second.times.end(), time);
}

std::optional<double> DocumentFigures::value_at(const std::string& kind, const std::string& name,
                                                const std::string& attribute, const std::string& time,
                                                int scenario) const {
  const auto found = series_.find(key_of(kind, name, attribute));
  if (found == series_.end()) return std::nullopt;
  const Series& series = found->second;
  // This finds the first point later than the time, so the one before it is the point in force.
  // With points at 00:00 and 02:00, a query for 01:00 lands on 02:00 and steps back to 00:00.
  // Landing on the first point means that nothing was written yet.
  const auto after = std::upper_bound(series.times.begin(), series.times.end(), time);
  if (after == series.times.begin()) return std::nullopt;
  const std::vector<double>& row = series.values[static_cast<std::size_t>(after - series.times.begin() - 1)];
  // An empty value leaves a row without columns, and the row.size() - 1 below would wrap around.
  if (row.empty()) return std::nullopt;
  // A series the same in every scenario is written with one column.
  return row[std::min(static_cast<std::size_t>(std::max(scenario, 0)), row.size() - 1)];
}

std::vector<std::string> DocumentFigures::units_of(const std::string& plant, const std::string& kind) const {
  std::vector<std::string> units;
  for (const auto& [from, to] : connections_) {
    // The kind is checked together with the name, so a name shared by a generator and a unit
    // combination counts for whichever kind is asked for.
    if (from == plant && objects_.count({kind, to}) != 0) units.push_back(to);
  }
  return units;
}

}  // namespace sweeps
