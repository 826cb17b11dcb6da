#include "formats/yaml/yaml_repeated_keys.h"

#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/yaml/yaml_validation.h"

namespace TarqYamlValidation {

namespace {

// Line and column as a reader counts them (yaml-cpp counts from 0).
std::string place_text(const YAML::Mark& mark) {
  return "line " + std::to_string(mark.line + 1) + ", column " + std::to_string(mark.column + 1);
}

[[noreturn]] void throw_repeated(const std::string& key, const KeyPath& path, const YAML::Mark& first,
                                 const YAML::Mark& again) {
  std::ostringstream where;
  PrintKeyPath(where, path);
  throw TarqYamlException("YAML model issue: The key \"{:s}\"{:s} is given twice ({:s}, and before at {:s}); a map "
                          "may hold each key once",
                          key, where.str(), place_text(again), place_text(first));
}

// A collection still to be checked, with the keys that lead to it.
struct Pending {
  YAML::Node node;
  KeyPath path;
};

class RepeatedKeyWalk {
 public:
  void run(const YAML::Node& document) {
    visit(document, {});
    while (!pending_.empty()) {
      Pending next = std::move(pending_.back());
      pending_.pop_back();
      check(next);
    }
  }

 private:
  // Collections only; an alias names a node already seen at the same place
  // of the text, which is checked once.
  void visit(const YAML::Node& node, KeyPath path) {
    if (!node.IsMap() && !node.IsSequence()) return;
    if (!seen_.insert(node.Mark().pos).second) return;
    pending_.push_back({node, std::move(path)});
  }

  void check(const Pending& item) {
    if (item.node.IsSequence()) {
      int k = 0;
      for (const YAML::Node& element : item.node) visit(element, extended(item.path, std::to_string(k++)));
      return;
    }
    std::unordered_map<std::string, YAML::Mark> keys;
    for (const auto& entry : item.node) {
      if (entry.first.IsScalar()) {
        const std::string& key = entry.first.Scalar();
        const auto [found, added] = keys.emplace(key, entry.first.Mark());
        if (!added) throw_repeated(key, item.path, found->second, entry.first.Mark());
        visit(entry.second, extended(item.path, key));
      } else {
        visit(entry.second, item.path);
      }
    }
  }

  static KeyPath extended(const KeyPath& path, const std::string& key) {
    KeyPath longer = path;
    longer.push_back(key);
    return longer;
  }

  std::set<int> seen_;
  std::vector<Pending> pending_;
};

}  // namespace

void CheckNoRepeatedKeys(const YAML::Node& document) { RepeatedKeyWalk().run(document); }

}  // namespace TarqYamlValidation
