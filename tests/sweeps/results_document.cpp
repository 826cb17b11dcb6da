/*
 * Parses a results document once into its time axis and connection list, and answers later
 * questions from the YAML tree kept beside them. from_text stores the tree first, because kind_of
 * searches it while the connections are read, and then the start, step length and step count, on
 * which point_at and node_series rely. A series query goes from has through object to node_series,
 * which turns dated values into one value per time point. Gaps travel as NaN until series_or_zero
 * replaces them.
 */
#include "tests/sweeps/results_document.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace sweeps {
namespace {

// NaN compares unequal to everything, itself included, so a gap has to be tested with std::isnan.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

// The numbers of one cell: a plain number, or the text of a scenario table's
// row ("    30    10    60").
std::vector<double> cell_numbers(const YAML::Node& cell) {
  std::vector<double> values;
  std::istringstream words(cell.as<std::string>());
  std::string word;
  while (words >> word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // A word that does not start with a number still takes its place, so the later scenarios keep
    // their columns: "30 x 60" gives 30, NaN, 60.
    values.push_back(end != word.c_str() ? value : kMissing);
  }
  return values;
}

// Tells times from other keys by whether document_seconds throws; `seconds` keeps its old value
// when the answer is false.
bool is_time(const std::string& text, long long& seconds) {
  try {
    seconds = document_seconds(text);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

}  // namespace

int time_unit_minutes(const std::string& unit) {
  if (unit == "minute") return 1;
  if (unit == "hour") return 60;
  if (unit == "day") return 1440;
  if (unit == "week") return 10080;
  throw std::runtime_error("unknown time unit: " + unit);
}

long long document_seconds(const std::string& text) {
  std::tm parts{};
  std::istringstream in(text);
  in >> std::get_time(&parts, "%Y-%m-%d %H:%M:%S");
  if (in.fail()) throw std::runtime_error("not a time: " + text);
  // timegm reads the parts as UTC whatever the machine's time zone, so no daylight saving shift
  // can make a step longer or shorter.
  return static_cast<long long>(timegm(&parts));
}

ResultsDocument ResultsDocument::from_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return from_text(text.str());
}

ResultsDocument ResultsDocument::from_text(const std::string& text) {
  ResultsDocument document;
  document.root_ = YAML::Load(text);
  const YAML::Node time = document.root_["time"];
  if (!time) throw std::runtime_error("the results document has no time axis");
  document.start_ = document_seconds(time["starttime"].as<std::string>());
  const long long end = document_seconds(time["endtime"].as<std::string>());
  const int unit_minutes = time_unit_minutes(time["timeunit"].as<std::string>("hour"));
  double length = 1.0;  // every model the sweeps run has one step length
  if (time["timeresolution"] && time["timeresolution"].size() > 0) {
    length = time["timeresolution"].begin()->second.as<double>();
  }
  // Rounded to whole seconds because the length may be a fraction: 0.25 with unit hour gives 900.
  document.step_seconds_ = static_cast<long long>(std::llround(length * unit_minutes * 60));
  // Whole steps only; a remainder shorter than a step at the end is dropped.
  document.steps_ = static_cast<int>((end - document.start_) / document.step_seconds_);
  for (const auto& entry : document.root_["connections"]) {
    // Both ends must be named, as a missing one throws; the other fields have fallbacks.
    DocumentConnection c{entry["from"].as<std::string>(), entry["to"].as<std::string>(),
                         entry["connection_type"].as<std::string>("connection_standard"),
                         entry["from_type"].as<std::string>(""), entry["to_type"].as<std::string>("")};
    c.order = entry["order"].as<int>(-1);
    if (c.from_kind.empty()) c.from_kind = document.kind_of(c.from);
    if (c.to_kind.empty()) c.to_kind = document.kind_of(c.to);
    document.connections_.push_back(std::move(c));
  }
  return document;
}

std::vector<std::string> ResultsDocument::names(const std::string& kind) const {
  std::vector<std::string> found;
  const YAML::Node objects = root_["model"][kind];
  if (!objects || !objects.IsMap()) return found;
  for (const auto& entry : objects) found.push_back(entry.first.as<std::string>());
  return found;
}

const YAML::Node ResultsDocument::object(const std::string& kind, const std::string& name) const {
  const YAML::Node objects = root_["model"][kind];
  if (!objects || !objects.IsMap()) return YAML::Node();
  return objects[name];
}

bool ResultsDocument::has(const std::string& kind, const std::string& name, const std::string& attribute) const {
  const YAML::Node found = object(kind, name);
  // The map test comes before the lookup because yaml-cpp throws when a scalar is indexed by a
  // key.
  return found && found.IsMap() && found[attribute];
}

std::optional<std::vector<double>> ResultsDocument::series(const std::string& kind, const std::string& name,
                                                           const std::string& attribute, int scenario,
                                                           int points) const {
  if (!has(kind, name, attribute)) return std::nullopt;
  return node_series(object(kind, name)[attribute], scenario, points);
}

int ResultsDocument::point_at(const std::string& text) const {
  long long seconds = 0;
  // Times before the start are refused before the remainder is taken, since a whole number of
  // steps earlier would pass that test and give a negative point.
  if (!is_time(text, seconds) || seconds < start_ || (seconds - start_) % step_seconds_ != 0) return -1;
  const long long point = (seconds - start_) / step_seconds_;
  // The end of the horizon counts as a point: with two hourly steps from 00:00, 02:00 gives 2,
  // while 01:30 and 03:00 give -1.
  return point <= steps_ ? static_cast<int>(point) : -1;
}

// Treats the series as a step function: each value holds from its time until the next one. Hourly
// points over {00:00: 5, 02:00: 7} read 5, 5, 7.
std::optional<std::vector<double>> ResultsDocument::node_series(const YAML::Node& node, int scenario,
                                                                int points) const {
  if (!node) return std::nullopt;
  std::vector<std::pair<long long, double>> changes;  // time, value, in the document's order
  if (node.IsScalar()) {
    const std::vector<double> values = cell_numbers(node);
    // A plain number becomes one change at the start, so it holds at every point and for every
    // scenario.
    changes.emplace_back(start_, values.empty() ? kMissing : values.front());
  } else if (node.IsMap()) {
    for (const auto& entry : node) {
      long long seconds = 0;
      if (!is_time(entry.first.as<std::string>(), seconds)) continue;  // the scenario table's header
      const std::vector<double> values = cell_numbers(entry.second);
      const auto at = static_cast<std::size_t>(scenario);
      // A row with a single number serves all scenarios; a row of several that is too short for
      // this scenario gives a gap rather than a neighbour's value.
      changes.emplace_back(seconds, at < values.size() ? values[at] : (values.size() == 1 ? values[0] : kMissing));
    }
  } else {
    return std::nullopt;
  }
  // The walk below only moves forward, so the changes must be in time order even where the
  // document lists them otherwise.
  std::sort(changes.begin(), changes.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // A negative count is raised to zero before the cast, which would otherwise turn it into a huge
  // size.
  std::vector<double> values(static_cast<std::size_t>(std::max(points, 0)), kMissing);
  std::size_t next = 0;
  double current = kMissing;
  // Each point takes up all changes at or before it, so a value dated before the start is already
  // in force at point 0, and points ahead of the first change stay NaN.
  for (int i = 0; i < points; ++i) {
    const long long at = start_ + step_seconds_ * i;
    while (next < changes.size() && changes[next].first <= at) current = changes[next++].second;
    values[static_cast<std::size_t>(i)] = current;
  }
  return values;
}

std::vector<double> ResultsDocument::series_or_zero(const std::string& kind, const std::string& name,
                                                    const std::string& attribute, int scenario) const {
  std::optional<std::vector<double>> found = series(kind, name, attribute, scenario, steps_);
  if (!found) return std::vector<double>(static_cast<std::size_t>(steps_), 0.0);
  for (double& value : *found) {
    // Gaps inside a series that exists become zero too, as do values of 1e39 and above; a single
    // NaN would spread through any sum.
    if (std::isnan(value) || value >= 1e39) value = 0.0;
  }
  return *found;
}

std::optional<double> ResultsDocument::number(const std::string& kind, const std::string& name,
                                              const std::string& attribute) const {
  if (!has(kind, name, attribute)) return std::nullopt;
  const YAML::Node node = object(kind, name)[attribute];
  // A series written as a map of times is no single number and gives none, whereas a scalar that
  // is not numeric gives NaN.
  if (!node.IsScalar()) return std::nullopt;
  const std::vector<double> values = cell_numbers(node);
  if (values.empty()) return std::nullopt;
  return values.front();
}

// Compares the kinds that from_text settled for both ends. The result follows the order of the
// connections, and an object connected twice is listed twice.
std::vector<std::string> ResultsDocument::connected(const std::string& name, const std::string& kind) const {
  std::vector<std::string> found;
  for (const DocumentConnection& c : connections_) {
    if (c.from == name && c.to_kind == kind) found.push_back(c.to);
    if (c.to == name && c.from_kind == kind) found.push_back(c.from);
  }
  return found;
}

// Returns the first kind in document order that holds the name; from_text asks only for ends whose
// kind the connection leaves out.
std::string ResultsDocument::kind_of(const std::string& name) const {
  for (const auto& kind : root_["model"]) {
    if (!kind.second.IsMap()) continue;
    if (kind.second[name]) return kind.first.as<std::string>();
  }
  return "";
}

}  // namespace sweeps
