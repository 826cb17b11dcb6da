/*
 * Turns YAML files into sweep models. The text of a file is kept unchanged in the model and also
 * parsed, to fill in the step length, the number of steps, the scenarios and the objects that the
 * checks use. A file that cannot be opened or parsed ends in an exception, not in a half-filled
 * model.
 */
#include "tests/sweeps/example_models.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/sweeps/results_document.h"

namespace sweeps {
namespace {

std::string whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The step length (of the first change point; every generated model and
// example has one length) and the number of steps, walking the change
// points of "timeresolution" in the unit of "timeunit".
void read_time_axis(const YAML::Node& time, SweepModel& model) {
  // Without a time section the model keeps the axis values it was constructed with.
  if (!time) return;
  const int unit_minutes = time_unit_minutes(time["timeunit"].as<std::string>("hour"));
  const long long start = document_seconds(time["starttime"].as<std::string>());
  const long long end = document_seconds(time["endtime"].as<std::string>());
  std::vector<std::pair<long long, double>> points;  // from (seconds), step length in units
  for (const auto& entry : time["timeresolution"]) {
    points.emplace_back(document_seconds(entry.first.as<std::string>()), entry.second.as<double>());
  }
  // The stretch from the start to the first change point, or the whole axis when there is none,
  // has steps of one unit.
  if (points.empty() || points.front().first > start) points.insert(points.begin(), {start, 1.0});
  model.step_minutes = static_cast<int>(points.front().second * unit_minutes);
  model.steps = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Each length holds until the next change point, the last one until the end. With a unit of 60
    // minutes, length 1 from hour 0 and length 2 from hour 24 to 48 give 24 + 12 = 36 steps.
    const long long until = i + 1 < points.size() ? points[i + 1].first : end;
    const long long step_seconds = static_cast<long long>(points[i].second * unit_minutes * 60);
    model.steps += static_cast<int>((until - points[i].first) / step_seconds);
  }
}

void read_objects(const YAML::Node& objects, SweepModel& model) {
  for (const auto& kind : objects) {
    const std::string kind_name = kind.first.as<std::string>();
    for (const auto& object : kind.second) {
      const std::string name = object.first.as<std::string>();
      model.objects.push_back({kind_name, name});
      // A scenario is listed twice, as an object and by name.
      if (kind_name == "scenario") model.scenarios.push_back(name);
    }
  }
  // A document that names no scenario counts as having one, so the list is never empty.
  if (model.scenarios.empty()) model.scenarios.push_back("S1");
}

}  // namespace

SweepModel sweep_model_from_file(const std::string& path) {
  SweepModel model;
  model.origin = std::filesystem::path(path).filename().string();
  model.yaml = whole_file(path);
  const YAML::Node document = YAML::Load(model.yaml);
  read_time_axis(document["time"], model);
  read_objects(document["model"], model);
  return model;
}

std::vector<SweepModel> example_sweep_models() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(TARQ_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".yaml") paths.push_back(entry.path().string());
  }
  // The directory is walked in no specified order; sorting gives the models the same order on
  // every run.
  std::sort(paths.begin(), paths.end());
  std::vector<SweepModel> models;
  for (const std::string& path : paths) models.push_back(sweep_model_from_file(path));
  return models;
}

}  // namespace sweeps
