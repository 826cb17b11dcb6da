#include "tests/sweeps/bad_value_variants.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdlib>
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

 private:
  std::uint64_t state_;
};

const std::vector<BadValue> kNumberFaults{BadValue::kNotANumber, BadValue::kNegative, BadValue::kHuge, BadValue::kText,
                                          BadValue::kListForValue};
// Texts where a number belongs: none reads as a number.
const char* const kTexts[] = {"abc", "yes", "high"};

// A place in an attribute's value where a bad value can go.
struct Place {
  YAML::Node node;    // the value node to change
  std::string where;  // the place, after the attribute's name
  int word = -1;      // a word of a series line, or -1 for the whole node
  std::vector<BadValue> kinds;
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

void add_number(std::vector<Place>& places, const YAML::Node& node, const std::string& where) {
  if (node.IsScalar() && is_number_text(node.Scalar())) places.push_back({node, where, -1, kNumberFaults});
}

// The points (and reference) of a curve map {ref, x, y} or of a names map
// {s, y}.
void add_curve_points(std::vector<Place>& places, const YAML::Node& curve, const std::string& where) {
  for (const char* key : {"ref", "x", "y"}) {
    const YAML::Node part = curve[key];
    if (!part) continue;
    if (part.IsScalar()) add_number(places, part, where + "." + key);
    if (!part.IsSequence()) continue;
    for (std::size_t i = 0; i < part.size(); ++i) {
      add_number(places, part[i], where + "." + key + "[" + std::to_string(i) + "]");
    }
  }
}

bool is_curve_map(const YAML::Node& map) { return map["x"] || map["y"] || map["ref"] || map["s"]; }

// The entries of a series (or of a names map): each point's value, or each
// word of a scenario table's row; the header row is left alone.
void add_series_points(std::vector<Place>& places, const YAML::Node& map, const std::string& where) {
  for (auto entry = map.begin(); entry != map.end(); ++entry) {
    const std::string key = entry->first.as<std::string>();
    if (key.find("cenario") != std::string::npos || !entry->second.IsScalar()) continue;
    const std::string at = where + "[\"" + key + "\"]";
    const std::vector<std::string> words = words_of(entry->second.Scalar());
    if (words.size() == 1) {
      add_number(places, entry->second, at);
      continue;
    }
    for (std::size_t w = 0; w < words.size(); ++w) {
      if (!is_number_text(words[w])) continue;
      places.push_back({entry->second,
                        at + " word " + std::to_string(w + 1),
                        static_cast<int>(w),
                        {BadValue::kNotANumber, BadValue::kNegative, BadValue::kHuge, BadValue::kText}});
    }
    places.push_back({entry->second, at, -1, {BadValue::kListForValue}});
  }
}

void add_map_places(std::vector<Place>& places, const YAML::Node& map, const std::string& where) {
  if (is_curve_map(map)) {
    add_curve_points(places, map, where);
  } else {
    add_series_points(places, map, where);
  }
}

// Every place of one attribute's value where a bad value can go.
std::vector<Place> places_of(const YAML::Node& value) {
  std::vector<Place> places;
  if (value.IsScalar()) {
    if (is_number_text(value.Scalar())) {
      add_number(places, value, "");
    } else {
      places.push_back({value, "", -1, {BadValue::kListForValue}});  // a text attribute
    }
    return places;
  }
  if (value.IsMap()) {
    add_map_places(places, value, "");
  } else if (value.IsSequence()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      const YAML::Node element = value[i];
      const std::string at = "[" + std::to_string(i) + "]";
      if (element.IsMap()) {
        add_map_places(places, element, at);
        places.push_back({element, at, -1, {BadValue::kNumberForCurve}});
      } else {
        add_number(places, element, at);
      }
    }
  }
  places.push_back({value, "", -1, {BadValue::kNumberForCurve}});
  return places;
}

std::string negative_of(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  if (value > 0) return "-" + text;
  std::ostringstream out;
  out.precision(15);
  out << value - 1000;
  return out.str();
}

std::string bad_text(BadValue kind, const std::string& original, Draws& draws) {
  switch (kind) {
    case BadValue::kNotANumber: return ".nan";
    case BadValue::kNegative: return negative_of(original);
    case BadValue::kHuge: return "1e300";
    case BadValue::kText: return kTexts[draws.below(std::size(kTexts))];
    case BadValue::kListForValue: return "[1, 2]";
    case BadValue::kNumberForCurve: return "5";
  }
  return "";
}

// Puts the bad text at the place: a word of a row is replaced in the row's
// text, a list becomes a YAML list, anything else a plain scalar.
void put(const Place& place, BadValue kind, const std::string& text) {
  YAML::Node node = place.node;
  if (place.word >= 0) {
    std::vector<std::string> words = words_of(node.Scalar());
    words[static_cast<std::size_t>(place.word)] = text;
    std::string row;
    for (const std::string& word : words) row += " " + word;
    node = row;
    return;
  }
  if (kind == BadValue::kListForValue) {
    YAML::Node list(YAML::NodeType::Sequence);
    list.push_back(1);
    list.push_back(2);
    node = list;
    return;
  }
  node = text;
}

struct AttributeKey {
  std::string type;
  std::string object;
  std::string attribute;
};

std::vector<AttributeKey> attributes_of(const YAML::Node& document) {
  std::vector<AttributeKey> keys;
  const YAML::Node model = document["model"];
  if (!model || !model.IsMap()) return keys;
  for (const auto& type : model) {
    if (!type.second.IsMap()) continue;
    for (const auto& object : type.second) {
      if (!object.second.IsMap()) continue;
      for (const auto& attribute : object.second) {
        keys.push_back(
            {type.first.as<std::string>(), object.first.as<std::string>(), attribute.first.as<std::string>()});
      }
    }
  }
  return keys;
}

std::string place_text(const Place& place) {
  if (!place.node.IsScalar()) return "";
  if (place.word < 0) return place.node.Scalar();
  return words_of(place.node.Scalar())[static_cast<std::size_t>(place.word)];
}

// One variant: an attribute, then a kind of fault the attribute's value can
// take (each kind as likely), then a place that takes it.
BadValueVariant make_variant(const std::string& yaml, const std::vector<AttributeKey>& keys, Draws& draws) {
  YAML::Node document = YAML::Load(yaml);
  const AttributeKey& key = keys[draws.below(keys.size())];
  const YAML::Node value = document["model"][key.type][key.object][key.attribute];
  const std::vector<Place> places = places_of(value);
  std::vector<BadValue> kinds;
  for (const Place& place : places) {
    for (BadValue kind : place.kinds) {
      if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
    }
  }
  const BadValue kind = kinds[draws.below(kinds.size())];
  std::vector<const Place*> takers;
  for (const Place& place : places) {
    if (std::find(place.kinds.begin(), place.kinds.end(), kind) != place.kinds.end()) takers.push_back(&place);
  }
  const Place& place = *takers[draws.below(takers.size())];
  BadValueVariant variant;
  variant.kind = kind;
  variant.type = key.type;
  variant.attribute = key.attribute;
  variant.where = key.type + " " + key.object + " " + key.attribute + place.where;
  variant.original = place_text(place);
  variant.bad = bad_text(kind, variant.original, draws);
  put(place, kind, variant.bad);
  YAML::Emitter out;
  out << document;
  variant.yaml = std::string(out.c_str()) + "\n";
  return variant;
}

}  // namespace bad_value_drawing

const char* bad_value_name(BadValue kind) {
  switch (kind) {
    case BadValue::kNotANumber: return "NaN";
    case BadValue::kNegative: return "negative";
    case BadValue::kHuge: return "huge";
    case BadValue::kText: return "text for a number";
    case BadValue::kListForValue: return "list for a single value";
    case BadValue::kNumberForCurve: return "number for a curve, series or list";
  }
  return "?";
}

bool is_wrong_type(BadValue kind) {
  return kind == BadValue::kText || kind == BadValue::kListForValue || kind == BadValue::kNumberForCurve;
}

std::vector<BadValueVariant> bad_value_variants(const std::string& yaml, std::uint64_t seed, int count) {
  const std::vector<bad_value_drawing::AttributeKey> keys = bad_value_drawing::attributes_of(YAML::Load(yaml));
  std::vector<BadValueVariant> variants;
  if (keys.empty()) return variants;
  bad_value_drawing::Draws draws(seed);
  for (int i = 0; i < count; ++i) variants.push_back(bad_value_drawing::make_variant(yaml, keys, draws));
  return variants;
}

std::uint64_t variant_seed(const SweepModel& model) {
  if (model.seed != 0) return model.seed;
  std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a of the name
  for (unsigned char c : model.origin) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

}  // namespace sweeps
