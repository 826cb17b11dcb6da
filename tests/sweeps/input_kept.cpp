/*
 * Parses two input documents and pairs up their values, by key in the model section and by
 * position in the lists. Each pair goes to one shared collector, which compares the two as text,
 * keeps a line for each difference up to a limit and counts the rest.
 */
#include "tests/sweeps/input_kept.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <set>
#include <string_view>

namespace sweeps {
namespace {

// The text of a node as the document wrote it, whatever its form.
std::string text_of(const YAML::Node& node) {
  // An absent value and an explicit null give the same text, so a change from one to the other is
  // not reported.
  if (!node.IsDefined() || node.IsNull()) return "(none)";
  // The comparison is of text, not of numbers: 1 and 1.0 count as different.
  if (node.IsScalar()) return node.Scalar();
  YAML::Emitter out;
  out << YAML::Flow << node;
  return out.c_str();
}

class Changes {
 public:
  explicit Changes(std::size_t listed) : listed_(listed) {}

  void add(const std::string& where, const YAML::Node& before, const YAML::Node& after) {
    if (text_of(before) == text_of(after)) return;
    // The count goes on past the limit, since lines() needs it: 11 changes with a limit of 8 give
    // 8 lines and one that says 3 more.
    if (++count_ > listed_) return;
    std::string a = text_of(before);
    std::string b = text_of(after);
    constexpr std::size_t kShown = 160;
    // Only the shown text is cut. The comparison above used the full text, so two long values that
    // differ late can look alike in the message.
    if (a.size() > kShown) a = a.substr(0, kShown) + "...";
    if (b.size() > kShown) b = b.substr(0, kShown) + "...";
    lines_.push_back(where + ": " + a + " before the run, " + b + " after it");
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> all = lines_;
    if (count_ > listed_) all.push_back("and " + std::to_string(count_ - listed_) + " more changes of the input");
    return all;
  }

 private:
  std::size_t listed_;
  std::size_t count_ = 0;
  std::vector<std::string> lines_;
};

// The keys of both maps, those of `a` first in its order.
std::vector<std::string> keys_of(const YAML::Node& a, const YAML::Node& b) {
  std::vector<std::string> keys;
  std::set<std::string> seen;
  for (const YAML::Node* map : {&a, &b}) {
    if (!map->IsMap()) continue;
    for (const auto& entry : *map) {
      if (seen.insert(entry.first.Scalar()).second) keys.push_back(entry.first.Scalar());
    }
  }
  return keys;
}

// The value of a key, or a null node when there is none (yaml-cpp's lookup
// of an absent key gives a node that throws at its first use).
YAML::Node at(const YAML::Node& map, const std::string& key) {
  if (!map.IsMap()) return YAML::Node();
  const YAML::Node value = map[key];
  return value.IsDefined() ? value : YAML::Node();
}

// Types, objects and attributes are matched by key, so their order in the document does not
// matter. An attribute's value is compared whole: one changed point of a curve reports the entire
// curve.
void compare_model(const YAML::Node& before, const YAML::Node& after, Changes& changes) {
  for (const std::string& type : keys_of(before, after)) {
    const YAML::Node a = at(before, type);
    const YAML::Node b = at(after, type);
    for (const std::string& object : keys_of(a, b)) {
      const YAML::Node x = at(a, object);
      const YAML::Node y = at(b, object);
      if (!x.IsDefined() || !y.IsDefined()) {
        changes.add(type + " " + object, x, y);
        continue;
      }
      for (const std::string& attribute : keys_of(x, y)) {
        changes.add(type + " " + object + " " + attribute, at(x, attribute), at(y, attribute));
      }
    }
  }
}

void compare_list(const std::string& section, const YAML::Node& before, const YAML::Node& after, Changes& changes) {
  // The longer list sets the count, so entries beyond the end of the shorter one are compared with
  // a null node. Pairing is by position: an entry inserted at the front shifts the later ones,
  // which can then be reported too.
  const std::size_t n = std::max(before.IsSequence() ? before.size() : 0, after.IsSequence() ? after.size() : 0);
  for (std::size_t i = 0; i < n; ++i) {
    const YAML::Node a = before.IsSequence() && i < before.size() ? before[i] : YAML::Node();
    const YAML::Node b = after.IsSequence() && i < after.size() ? after[i] : YAML::Node();
    changes.add("the " + section + " entry " + std::to_string(i + 1), a, b);
  }
}

}  // namespace

std::vector<std::string> input_changes(const std::string& before, const std::string& after, std::size_t listed) {
  const YAML::Node a = YAML::Load(before);
  const YAML::Node b = YAML::Load(after);
  // All sections share one limit, so their order here decides which changes are spelled out and
  // which are only counted.
  Changes changes(listed);
  changes.add("the time section", at(a, "time"), at(b, "time"));
  compare_model(at(a, "model"), at(b, "model"), changes);
  compare_list("connections", at(a, "connections"), at(b, "connections"), changes);
  compare_list("multi_object_restrictions", at(a, "multi_object_restrictions"), at(b, "multi_object_restrictions"),
               changes);
  return changes.lines();
}

}  // namespace sweeps
