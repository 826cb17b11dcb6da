#include "tests/sweeps/bad_value_variants.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sweeps {
// Named, not anonymous: the sweep program is compiled as one unit.
namespace bad_value_drawing {

// Draws of a variant: splitmix64, the same sequence on every platform.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // One of n choices, n > 0.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  template <typename T>
  const T& pick(const std::vector<T>& choices) {
    return choices[below(choices.size())];
  }

 private:
  std::uint64_t state_;
};

// Texts where a number belongs: none reads as a number.
const char* const kTexts[] = {"abc", "yes", "high"};

// A place in an attribute's value where a bad value can go.
struct Place {
  YAML::Node node;    // the value node to change
  std::string where;  // the place, after the attribute's name
  int word = -1;      // a word of a series line, or -1 for the whole node
  ValueAxis axis;     // which numbers of the value the place holds
  bool whole = false; // the whole value (for a number where a curve, series or list stands)
};

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

bool is_number_text(const std::string& text) {
  if (text == ".nan" || text == ".NaN" || text == ".NAN") return true;
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

void add_number(std::vector<Place>& places, const YAML::Node& node, const std::string& where, ValueAxis axis) {
  if (node.IsScalar() && is_number_text(node.Scalar())) places.push_back({node, where, -1, axis});
}

// The points of a curve map {ref, x, y} (or of a time table's curve).
void add_curve_points(std::vector<Place>& places, const YAML::Node& curve, const std::string& where) {
  for (const auto& [key, axis] : {std::pair{"x", ValueAxis::kX}, std::pair{"y", ValueAxis::kY}}) {
    const YAML::Node part = curve[key];
    if (!part || !part.IsSequence()) continue;
    for (std::size_t i = 0; i < part.size(); ++i) {
      add_number(places, part[i], where + "." + key + "[" + std::to_string(i) + "]", axis);
    }
  }
}

bool is_curve_map(const YAML::Node& map) { return map["x"] || map["y"]; }

// The entries of a series or of a table of names: each point's value, or
// each word of a scenario table's row; the header row is left alone.
void add_series_points(std::vector<Place>& places, const YAML::Node& map, const std::string& where) {
  for (auto entry = map.begin(); entry != map.end(); ++entry) {
    const std::string key = entry->first.as<std::string>();
    if (key.find("cenario") != std::string::npos || !entry->second.IsScalar()) continue;
    const std::string at = where + "[\"" + key + "\"]";
    const std::vector<std::string> words = words_of(entry->second.Scalar());
    if (words.size() == 1) {
      add_number(places, entry->second, at, ValueAxis::kValue);
      continue;
    }
    for (std::size_t w = 0; w < words.size(); ++w) {
      if (!is_number_text(words[w])) continue;
      places.push_back({entry->second, at + " word " + std::to_string(w + 1), static_cast<int>(w), ValueAxis::kValue});
    }
  }
}

// Every place of one attribute's value where a number can go, and the
// whole value.
std::vector<Place> places_of(const YAML::Node& value) {
  std::vector<Place> places;
  if (value.IsScalar()) {
    add_number(places, value, "", ValueAxis::kValue);
  } else if (value.IsMap()) {
    if (is_curve_map(value)) {
      add_curve_points(places, value, "");
    } else {
      add_series_points(places, value, "");
    }
  } else if (value.IsSequence()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      const YAML::Node element = value[i];
      const std::string at = "[" + std::to_string(i) + "]";
      if (element.IsMap()) {
        add_curve_points(places, element, at);
      } else {
        add_number(places, element, at, ValueAxis::kValue);
      }
    }
  }
  // A number where a curve, a series or a list stands.
  if (!value.IsScalar()) places.push_back({value, "", -1, ValueAxis::kValue, true});
  return places;
}

// ---- Values for an attribute the object does not hold ----

// The model's start as a series key ("2024-03-04 00:00:00").
std::string start_key(const YAML::Node& document) { return document["time"]["starttime"].as<std::string>(); }

// The start as the digits of a time stamp (for the keys of a table of
// names).
std::string start_digits(const YAML::Node& document) {
  std::string digits;
  for (char c : start_key(document)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits + "000";
}

// A number of the kind that lies within its range, beside the bad one.
const char* plain_number(ValueKind kind) {
  switch (kind) {
    case ValueKind::kEfficiency: return "90";
    case ValueKind::kLoss: return "0.0001";
    case ValueKind::kTime: return "60";
    case ValueKind::kCount: return "2";
    default: return "10";
  }
}

// A fresh value of the attribute's data type with the bad text at a place
// of the kind's numbers; the place names where it stands.
std::pair<YAML::Node, std::string> fresh_value(const YAML::Node& document, const KindedAttribute& attribute,
                                               const std::string& bad) {
  const std::string plain = plain_number(attribute.kind);
  const std::string& type = attribute.data_type;
  if (type == "double" || type == "int") return {YAML::Load(bad), ""};
  if (type == "double_array") return {YAML::Load("[" + bad + "]"), "[0]"};
  if (type == "txy") return {YAML::Load("{\"" + start_key(document) + "\": " + bad + "}"), "[\"" + start_key(document) + "\"]"};
  if (type == "sy") return {YAML::Load("{\"" + start_digits(document) + "\": " + bad + "}"), "[\"" + start_digits(document) + "\"]"};
  const bool on_x = attribute.axis == ValueAxis::kX;
  const std::string x = on_x ? "[" + plain + ", " + bad + "]" : "[0, 10]";
  const std::string y = on_x ? "[1, 2]" : "[" + plain + ", " + bad + "]";
  const std::string where = on_x ? ".x[1]" : ".y[1]";
  if (type == "xy") return {YAML::Load("{ref: 0, x: " + x + ", y: " + y + "}"), where};
  if (type == "xy_array") return {YAML::Load("[{ref: 0, x: " + x + ", y: " + y + "}]"), "[0]" + where};
  return {YAML::Load("[{time: \"" + start_key(document) + "\", x: " + x + ", y: " + y + "}]"), "[0]" + where};
}

// ---- The bad value ----

// A value outside the kind's range where the kind has one; the volumes,
// levels and flows only exclude numbers no program can carry.
std::string out_of_range(ValueKind kind, const KindedAttribute& attribute, Draws& draws) {
  switch (kind) {
    case ValueKind::kEfficiency: return draws.below(2) == 0 ? "250" : "-5";
    case ValueKind::kLoss: return "-0.001";
    case ValueKind::kCost: return "-100";
    case ValueKind::kTime:
      // A window or period of minutes also lasts no longer than a program can count.
      return attribute.axis == ValueAxis::kX && draws.below(2) == 0 ? "1e12" : "-30";
    case ValueKind::kCount: return attribute.data_type == "txy" && draws.below(2) == 0 ? "2.5" : "-3";
    default: return draws.below(2) == 0 ? "1e30" : "-1e30";
  }
}

// The faults the place can take, each as often as its weight says: mostly a
// value outside the range.
std::vector<BadValue> faults_for(const Place& place, bool added) {
  if (place.whole && !added) return {BadValue::kNumberForCurve};
  std::vector<BadValue> faults = {BadValue::kOutOfRange, BadValue::kOutOfRange, BadValue::kOutOfRange,
                                  BadValue::kHuge,       BadValue::kNotANumber, BadValue::kText};
  if (place.word < 0) faults.push_back(BadValue::kListForValue);
  return faults;
}

std::string bad_text(BadValue fault, const KindedAttribute& attribute, Draws& draws) {
  switch (fault) {
    case BadValue::kOutOfRange: return out_of_range(attribute.kind, attribute, draws);
    case BadValue::kHuge: return draws.below(2) == 0 ? "1e30" : "-1e30";
    case BadValue::kNotANumber: return ".nan";
    case BadValue::kText: return kTexts[draws.below(std::size(kTexts))];
    case BadValue::kListForValue: return "[1, 2]";
    case BadValue::kNumberForCurve: return "5";
  }
  return "";
}

// Puts the bad text at the place: a word of a row is replaced in the row's
// text, a list becomes a YAML list, anything else a plain scalar.
void put(const Place& place, BadValue fault, const std::string& text) {
  YAML::Node node = place.node;
  if (place.word >= 0) {
    std::vector<std::string> words = words_of(node.Scalar());
    words[static_cast<std::size_t>(place.word)] = text;
    std::string row;
    for (const std::string& word : words) row += " " + word;
    node = row;
    return;
  }
  if (fault == BadValue::kListForValue) {
    node = YAML::Load("[1, 2]");
    return;
  }
  node = text;
}

std::string place_text(const Place& place) {
  if (!place.node.IsScalar()) return "";
  if (place.word < 0) return place.node.Scalar();
  return words_of(place.node.Scalar())[static_cast<std::size_t>(place.word)];
}

// The objects of each type of the model; global_settings is always there.
std::vector<std::string> objects_of(const YAML::Node& document, const std::string& type) {
  std::vector<std::string> names;
  if (type == "global_settings") return {"global_settings"};
  const YAML::Node objects = document["model"][type];
  if (!objects || !objects.IsMap()) return names;
  for (const auto& object : objects) names.push_back(object.first.as<std::string>());
  return names;
}

// One variant of the kind, or none when the model has no object of the
// kind's types.
std::optional<BadValueVariant> make_variant(const std::string& yaml, ValueKind kind, Draws& draws) {
  YAML::Node document = YAML::Load(yaml);
  std::vector<KindedAttribute> candidates;
  for (const KindedAttribute& attribute : kinded_input_attributes()) {
    if (attribute.kind == kind && !objects_of(document, attribute.type).empty()) candidates.push_back(attribute);
  }
  if (candidates.empty()) return std::nullopt;
  const KindedAttribute attribute = draws.pick(candidates);
  const std::string object = draws.pick(objects_of(document, attribute.type));
  YAML::Node value = document["model"][attribute.type][object][attribute.name];
  const bool added = !value;

  BadValueVariant variant;
  variant.value_kind = kind;
  variant.type = attribute.type;
  variant.object = object;
  variant.attribute = attribute.name;
  std::string where;
  // Puts 0 where the bad number stands, once the variant is written.
  std::function<void()> put_zero;
  if (added) {
    const Place place{YAML::Node(), "", -1, attribute.axis};
    variant.kind = draws.pick(faults_for(place, true));
    variant.bad = bad_text(variant.kind, attribute, draws);
    auto [fresh, at] = fresh_value(document, attribute, variant.kind == BadValue::kListForValue ? "[1, 2]" : variant.bad);
    document["model"][attribute.type][object][attribute.name] = fresh;
    where = at + " (added)";
    put_zero = [&document, attribute, object] {
      document["model"][attribute.type][object][attribute.name] = fresh_value(document, attribute, "0").first;
    };
  } else {
    std::vector<Place> places;
    for (const Place& place : places_of(value)) {
      if (place.whole || place.axis == attribute.axis) places.push_back(place);
    }
    const Place& place = places[draws.below(places.size())];
    variant.kind = draws.pick(faults_for(place, false));
    variant.original = place_text(place);
    variant.bad = bad_text(variant.kind, attribute, draws);
    put(place, variant.kind, variant.bad);
    where = place.where;
    put_zero = [place] { put(place, BadValue::kOutOfRange, "0"); };
  }
  variant.where = attribute.type + " " + object + " " + attribute.name + where;
  variant.outside_range = variant.kind == BadValue::kHuge || variant.kind == BadValue::kOutOfRange;
  const auto emitted = [&document] {
    YAML::Emitter out;
    out << document;
    return std::string(out.c_str()) + "\n";
  };
  variant.yaml = emitted();
  if (variant.outside_range) {
    put_zero();
    variant.zero_yaml = emitted();
  }
  return variant;
}

}  // namespace bad_value_drawing

const char* bad_value_name(BadValue kind) {
  switch (kind) {
    case BadValue::kOutOfRange: return "outside the physical range";
    case BadValue::kHuge: return "huge";
    case BadValue::kNotANumber: return "NaN";
    case BadValue::kText: return "text for a number";
    case BadValue::kListForValue: return "list for a single value";
    case BadValue::kNumberForCurve: return "number for a curve, series or list";
  }
  return "?";
}

bool is_wrong_type(BadValue kind) {
  return kind == BadValue::kText || kind == BadValue::kListForValue || kind == BadValue::kNumberForCurve;
}

std::vector<BadValueVariant> bad_value_variants(const std::string& yaml, std::uint64_t seed, int rounds) {
  std::vector<BadValueVariant> variants;
  if (!YAML::Load(yaml)["model"]) return variants;
  bad_value_drawing::Draws draws(seed);
  for (int round = 0; round < rounds; ++round) {
    for (ValueKind kind : kValueKinds) {
      if (auto variant = bad_value_drawing::make_variant(yaml, kind, draws)) variants.push_back(std::move(*variant));
    }
  }
  return variants;
}

std::uint64_t variant_seed(const SweepModel& model) {
  if (model.seed != 0) return model.seed;
  std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a of the name
  for (unsigned char c : model.origin) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

}  // namespace sweeps
