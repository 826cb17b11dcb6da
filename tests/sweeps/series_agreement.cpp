#include "tests/sweeps/series_agreement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

namespace sweeps {
namespace fs = std::filesystem;

// The scenario (from 0) of a file written per scenario ("series_0002.ser"),
// 0 for a file of a model of one scenario.
int scenario_of_series_file(const std::string& file) {
  const std::string stem = fs::path(file).stem().string();
  const std::size_t mark = stem.rfind('_');
  if (mark == std::string::npos || stem.size() - mark != 5) return 0;
  const std::string digits = stem.substr(mark + 1);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::max(std::atoi(digits.c_str()) - 1, 0);
}

namespace {

std::string lower_kind(std::string object) {
  std::transform(object.begin(), object.end(), object.begin(), [](unsigned char c) {
    return c == ' ' ? '_' : static_cast<char>(std::tolower(c));
  });
  return object == "multi_market" ? "market" : object;
}

// The attribute of the results document that a series section writes.
struct DocumentPlace {
  std::string kind;
  std::string name;
  std::string attribute;
};

// The labels of the series files that differ from the attribute names.
std::string attribute_of_label(const std::string& kind, const std::string& label) {
  struct Alias {
    const char* kind;
    const char* label;
    const char* attribute;
  };
  static const Alias kAliases[] = {
      {"reservoir", "volume", "storage"},
      {"reservoir", "incr_cost", "water_value_local_result"},
      // A junction's "incr_cost" section writes its value referred to the
      // next reservoir below, not the one referred to sea level.
      {"junction", "incr_cost", "local_incr_cost"},
      {"river", "upstream_flow", "flow"},
      {"contract", "volume", "trade"},
      // The plant's "production" and "discharge" sections are net of its
      // pumps; the gross ones are the attributes.
      {"plant", "production", ""},
      {"plant", "discharge", ""},
      {"plant", "gross_production", "production"},
      {"plant", "gross_discharge", "discharge"},
  };
  for (const Alias& alias : kAliases) {
    if (kind == alias.kind && label == alias.label) return alias.attribute;
  }
  return label;
}

// The place of a section in the document: generator and pump sections are
// named by their plant and numbered from 1 in the plant's order.
// Simulated sections write the simulator's own attributes ("sim_storage").
std::optional<DocumentPlace> place_of(const SeriesSection& section, const DocumentFigures& document, bool simulated) {
  DocumentPlace place{lower_kind(section.object), section.name, {}};
  if (place.kind == "generator" || place.kind == "pump") {
    const std::vector<std::string> units = document.units_of(section.name, place.kind);
    if (section.index < 1 || section.index > static_cast<int>(units.size())) return std::nullopt;
    place.name = units[static_cast<std::size_t>(section.index - 1)];
  }
  place.attribute = attribute_of_label(place.kind, section.label);
  if (place.attribute.empty()) return std::nullopt;
  if (simulated) place.attribute = "sim_" + place.attribute;
  if (!document.has(place.kind, place.name, place.attribute)) return std::nullopt;
  return place;
}

bool same_figure(double written, double held) {
  if (std::isnan(written) || std::isnan(held)) return std::isnan(written) && std::isnan(held);
  return std::abs(written - held) <= 1e-9 * std::max(1.0, std::abs(held));
}

}  // namespace

SeriesAgreement series_agreement(const std::string& file, const std::vector<SeriesSection>& sections,
                                 const DocumentFigures& document, int scenario, bool simulated) {
  SeriesAgreement agreement;
  int& compared = agreement.compared;
  for (const SeriesSection& section : sections) {
    // The plant sections of the simulated XML file put the simulator's
    // output steps on the model's steps (left as found; see the closing
    // note of the sweep): they are not held against the document.
    if (simulated && section.object == "PLANT") continue;
    const std::optional<DocumentPlace> place = place_of(section, document, simulated);
    if (!place) continue;
    ++compared;
    for (const auto& [time, value] : section.points) {
      // Simulated series are held at the document's own points: the
      // simulated unit sections end with a point at the horizon's end that
      // the simulator has no value for.
      if (simulated && !document.has_point(place->kind, place->name, place->attribute, time)) continue;
      const std::optional<double> held = document.value_at(place->kind, place->name, place->attribute, time, scenario);
      if (!held) continue;
      if (!same_figure(value, *held)) {
        std::ostringstream text;
        text.precision(15);
        text << file << ": " << section.object << ";" << section.label << ";" << section.name << " at " << time
             << " is " << value << ", the results document's " << place->kind << " " << place->name << " "
             << place->attribute << " is " << *held;
        agreement.faults.push_back(text.str());
        break;
      }
    }
  }
  return agreement;
}


}  // namespace sweeps
