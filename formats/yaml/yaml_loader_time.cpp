// The time section: the horizon, its time unit and the change points of the
// step length.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/time_detail.h"
#include "formats/yaml/yaml_api_helper.h"
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_loader_sections.h"
#include "formats/yaml/yaml_step_grid.h"
#include "formats/yaml/yaml_validation.h"
#include "formats/yaml/yaml_values.h"
#include "include/tarq_lib_interface.h"

namespace TarqYamlLoader {

namespace {

namespace doc = TarqYamlDocument;
namespace check = TarqYamlValidation;

// Change points: from offsets[i] model time units after the start on,
// steps are lengths[i] units long.
struct ChangePoints {
  std::vector<int> offsets;
  std::vector<double> lengths;
};

// The entries of "timeresolution" in document order. Each key is a YAML
// time text measured from the start in the section's unit; a bad length is
// reported under the key "timeresolution", not under its time.
ChangePoints ReadChangePoints(tarq_lib_system* handle, const YAML::Node& resolution, const std::string& start,
                              const std::string& unit) {
  doc::RequireTimeResolutionMap(resolution);
  ChangePoints points;
  const TarqTimeDetail::TimePoint start_time = TarqTimeDetail::parse_tarq_timeformat(start);
  for (const auto& entry : resolution) {
    check::AtPlace(entry.first.Mark(), [&] {
      const std::string text = entry.first.as<std::string>();
      const std::string time = TarqYaml::FromYamlTimeText(text);
      const std::chrono::seconds between = TarqTimeDetail::diff_tarq_timeformats(start, time);
      const int offset = TarqYaml::IncrementsIn(between, TarqYaml::UnitIncrementSeconds(unit), start, time);
      TarqYaml::WarnChangePointMoved(handle, text, entry.first.Mark(), start_time, unit, between.count(), offset);
      points.offsets.push_back(offset);
      points.lengths.push_back(
          check::ReadValue<double>(entry.second, std::string(doc::kTimeResolution), check::KeyPath{}));
    });
  }
  return points;
}

// A time of the section read by its key, refused with the key's place when
// it is no YAML time text.
std::string SectionTime(const YAML::Node& section, std::string_view key) {
  const std::string text = doc::ReadTextKey(section, key);
  return check::AtPlace(section[std::string(key)].Mark(), [&] { return TarqYaml::FromYamlTimeText(text); });
}

}  // namespace

void LoadTimeSection(tarq_lib_system* handle, const YAML::Node& section) {
  doc::RequireTimeSectionMap(section);
  check::CheckAllowedKeysAtPlace(section, doc::TimeSectionKeys());
  const std::string start = SectionTime(section, doc::kStartTime);
  const std::string end = SectionTime(section, doc::kEndTime);
  const std::string unit = doc::ReadTextKey(section, doc::kTimeUnit);
  // The axis is set once, whole: an axis set on the way (the horizon alone,
  // then its change points) would be another axis for a moment, and another
  // axis starts the next run afresh.
  if (!doc::HasKey(section, doc::kTimeResolution)) {
    TarqSetTimeResolution(handle, start.c_str(), end.c_str(), unit.c_str());
    return;
  }
  const ChangePoints points = ReadChangePoints(handle, section[std::string(doc::kTimeResolution)], start, unit);
  TarqSetTimeResolution(handle, start.c_str(), end.c_str(), unit.c_str(), static_cast<int>(points.offsets.size()),
                        points.offsets.data(), points.lengths.data());
}

}  // namespace TarqYamlLoader
