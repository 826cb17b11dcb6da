// Number, time and header texts of attribute values in YAML documents.
#include <fmt/format.h>

#include <cmath>

#include "core/time/time_detail.h"
#include "formats/yaml/yaml_values.h"

namespace TarqYaml {

std::string YamlNumberText(double value, int precision, double missing) {
  if (std::isnan(value) || value == missing) return ".nan";
  // Infinities in YAML's own spelling, which the readers take back.
  if (std::isinf(value)) return value > 0 ? ".inf" : "-.inf";
  // The general form of printf "%g"; fmt writes it without a locale, so the
  // decimal point is '.' whatever the process locale says, and without the
  // cost of a stream per number.
  return fmt::format("{:.{}g}", value, precision);
}

std::string YamlIntegerText(long long value) { return std::to_string(value); }

std::string ToYamlTimeText(std::string_view tarq_time) {
  return TarqTimeDetail::to_yaml_timeformat(TarqTimeDetail::parse_tarq_timeformat(tarq_time));
}

std::string FromYamlTimeText(std::string_view yaml_time) {
  return TarqTimeDetail::to_tarq_timeformat(TarqTimeDetail::parse_yaml_timeformat(yaml_time));
}

std::string ScenarioHeaderKey() { return "         Scenario #"; }

}  // namespace TarqYaml
