#include "tests/sweeps/segment_order_check.h"

#include <fmt/format.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/messages/message_numbers.h"

namespace sweeps {
namespace {

// A reserve group asks for upward reserve when it has an upward obligation
// above zero at some time: units that serve it keep room below their
// largest production.
bool asks_upward_reserve(const ResultsDocument& document, const std::string& group) {
  const YAML::Node attributes = document.object("reserve_group", group);
  if (!attributes || !attributes.IsMap()) return false;
  for (const auto& attribute : attributes) {
    const std::string name = attribute.first.as<std::string>();
    if (!name.ends_with("_up_obligation")) continue;
    const std::optional<std::vector<double>> values =
        document.series("reserve_group", group, name, 0, document.steps());
    if (!values) continue;
    for (double v : *values) {
      if (v > 0.0) return true;
    }
  }
  return false;
}

// A busbar whose power reaches a market only over lines: what the lines
// cannot carry away, beyond the busbar's own load, is worth nothing.
bool reaches_market_over_lines_only(const ResultsDocument& document, const std::string& busbar) {
  if (!document.connected(busbar, "market").empty()) return false;
  return !document.connected(busbar, "ac_line").empty() || !document.connected(busbar, "dc_line").empty();
}

bool names_plant(const YAML::Node& restriction, const std::string& plant) {
  const YAML::Node objects = restriction["objects"];
  if (!objects || !objects.IsSequence()) return false;
  for (const auto& object : objects) {
    if (object["type"] && object["type"].as<std::string>() == "plant" && object["name"] &&
        object["name"].as<std::string>() == plant) {
      return true;
    }
  }
  return false;
}

// A restriction that bounds the power of the plants it names from above:
// a sum of production or a power ramping limit.
bool caps_power(const YAML::Node& restriction) {
  const std::string kind = restriction["kind"] ? restriction["kind"].as<std::string>() : "";
  const std::string sense = restriction["sense"] ? restriction["sense"].as<std::string>() : "";
  const bool power = kind.rfind("sum_production", 0) == 0 || kind == "power_ramping";
  return power && (sense == "L" || sense == "E");
}

// The plant named by the text of the warning ("... at plant NAME starting
// at ..."), or "".
std::string warned_plant(const std::string& text) {
  const std::string before = " at plant ";
  const std::string after = " starting at ";
  const std::size_t from = text.find(before);
  if (from == std::string::npos) return "";
  const std::size_t start = from + before.size();
  const std::size_t end = text.find(after, start);
  return end == std::string::npos ? "" : text.substr(start, end - start);
}

}  // namespace

std::string power_limit_of(const ResultsDocument& document, const std::string& plant) {
  for (const std::string& generator : document.connected(plant, "generator")) {
    for (const std::string& group : document.connected(generator, "reserve_group")) {
      if (asks_upward_reserve(document, group)) {
        return fmt::format("its unit {:s} keeps room for the upward reserve of {:s}", generator, group);
      }
    }
  }
  for (const std::string& generator : document.connected(plant, "generator")) {
    for (const std::string& busbar : document.connected(generator, "busbar")) {
      if (reaches_market_over_lines_only(document, busbar)) {
        return fmt::format("its unit {:s} feeds busbar {:s}, whose power reaches a market only over lines", generator,
                           busbar);
      }
    }
  }
  for (const std::string& group : document.connected(plant, "production_group")) {
    if (document.has("production_group", group, "max_p_limit")) {
      return fmt::format("production group {:s} caps its power", group);
    }
  }
  const YAML::Node restrictions = document.section("multi_object_restrictions");
  if (restrictions && restrictions.IsSequence()) {
    for (const auto& restriction : restrictions) {
      if (caps_power(restriction) && names_plant(restriction, plant)) {
        const std::string name = restriction["name"] ? restriction["name"].as<std::string>() : "";
        return fmt::format("restriction {:s} caps its power", name);
      }
    }
  }
  return "";
}

SweepFaults segment_order_faults(const ResultsDocument& document, const std::vector<std::string>& console) {
  SweepFaults faults;
  const std::string number = "WARNING: " + std::to_string(kMessageIncorrectPqCurveUpload);
  for (std::size_t i = 0; i < console.size(); ++i) {
    if (console[i].find(number) == std::string::npos) continue;
    const std::string text = i + 1 < console.size() ? console[i + 1] : "";
    const std::string plant = warned_plant(text);
    if (!plant.empty() && !power_limit_of(document, plant).empty()) continue;
    faults.push_back(fmt::format(
        "the run warned of segments filled out of order at a plant whose power nothing holds down: {:s} {:s}", number,
        text));
  }
  return faults;
}

}  // namespace sweeps
