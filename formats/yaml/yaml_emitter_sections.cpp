// The "time", "model" and "commands" sections of a YAML model document.
#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "api/tarq_lib_system.h"
#include "commands/command_descriptor.h"
#include "commands/command_executor.h"
#include "core/text_encoding.h"
#include "core/time/time_detail.h"
#include "formats/yaml/yaml_api_helper.h"
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_emitter.h"
#include "formats/yaml/yaml_validation.h"
#include "formats/yaml/yaml_values.h"
#include "include/tarq_lib_interface.h"
#include "records/scenario.h"

namespace TarqYaml {

namespace {

// The buffers of TarqGetTimeResolution hold a 17-digit time text or a unit.
using TimeText = std::array<char, 18>;

std::string yaml_time_of(const TimeText& text) {
  return ToYamlTimeText(TarqTimeDetail::normalize_tarq_time_string(text.data()));
}

bool is_input_type(tarq_lib_system* handle, const std::string& type) {
  return TarqGetObjectTypeIsInput(handle, TarqGetObjectTypeIndex(handle, type.c_str()));
}

// What the model section knows of one object type while it is built.
struct TypeEntry {
  std::string type;
  bool input_type = false;
  std::vector<AttributeTriple> attributes;
  YAML::Node objects{YAML::NodeType::Map};
  bool written = false;  // holds at least one object
};

// The entries in the order their types first occur among the objects.
class TypeEntries {
 public:
  TypeEntries(tarq_lib_system* handle, bool input_only, bool output_only)
      : handle_(handle), input_only_(input_only), output_only_(output_only) {}

  TypeEntry& of(const std::string& type) {
    const auto found = position_.find(type);
    if (found != position_.end()) return entries_[found->second];
    position_.emplace(type, entries_.size());
    TypeEntry& entry = entries_.emplace_back();
    entry.type = type;
    entry.input_type = is_input_type(handle_, type);
    entry.attributes = EmittedAttributes(handle_, type, input_only_, output_only_);
    return entry;
  }

  const std::vector<TypeEntry>& in_order() const { return entries_; }

 private:
  tarq_lib_system* handle_;
  bool input_only_;
  bool output_only_;
  std::vector<TypeEntry> entries_;
  std::unordered_map<std::string, size_t> position_;
};

// The command lines a document keeps: those that change settings alone
// (TARQ_cmd_only_sets). The document holds the model and results those
// lines were run on; a line that reads a model, runs it, writes files or
// reports would, run again by the loader, read the model a second time on
// top of the document's own, run a copy that is meant to run as the
// original, or write over files written since. A line is resolved as the
// interface resolves it: its first two words name the command, else its
// first word; the words after '/' are its options.
bool only_sets(tarq_lib_system* handle, const std::string& line) {
  std::vector<std::string> words = TarqYamlValidation::SplitWords(line);
  for (std::string& word : words) {
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  }
  if (words.empty()) return false;
  const CommandDescriptor* command = words.size() > 1 ? handle->FindCommandType(words[0] + " " + words[1]) : nullptr;
  if (command == nullptr) command = handle->FindCommandType(words[0]);
  if (command == nullptr) return false;
  const auto option_given = [&words, command](int32_t code) {
    return std::any_of(words.begin(), words.end(), [code, command](const std::string& word) {
      return word.size() > 1 && word[0] == '/' && command->FindOption(std::string_view(word).substr(1)) == code;
    });
  };
  return TARQ_cmd_only_sets(command->id, option_given);
}

bool left_out_of_model(const std::string& type, bool single_scenario) {
  return type == "lp_model" || (single_scenario && type == "scenario");
}

}  // namespace

void EmitTimeSection(tarq_lib_system* handle, YAML::Node& node, bool compress_txy) {
  int n = 0;
  TimeText ignored{};
  if (!GetTimeResolutionDimensions(handle, ignored.data(), n)) return;
  n = std::max(n, 0);
  std::vector<int> offsets(static_cast<size_t>(n));
  std::vector<double> lengths(static_cast<size_t>(n));
  TimeText start{};
  TimeText end{};
  TimeText unit{};
  if (!TarqGetTimeResolution(handle, start.data(), end.data(), unit.data(), n, offsets.data(), lengths.data())) {
    return;
  }
  YAML::Node section(YAML::NodeType::Map);
  section[std::string(TarqYamlDocument::kStartTime)] = yaml_time_of(start);
  section[std::string(TarqYamlDocument::kEndTime)] = yaml_time_of(end);
  section[std::string(TarqYamlDocument::kTimeUnit)] = std::string(unit.data());
  if (n > 0) {
    YAML::Node steps(YAML::NodeType::Map);
    EmitTimeValueMap(handle, steps, n, offsets.data(), lengths.data(),
                     TarqYamlApiHelper::GetTimeIncrementSeconds(handle), compress_txy);
    section[std::string(TarqYamlDocument::kTimeResolution)] = steps;
  }
  node = section;
}

void EmitModelSection(tarq_lib_system* handle, YAML::Node& node, bool compress_txy, bool input_only, bool output_only) {
  const ObjectList objects = AllObjects(handle);
  if (objects.empty()) return;
  // The handle's own first scenario is left out when it is the only one and
  // keeps its name "S1"; a scenario the model named is written.
  const auto is_scenario = [](const ObjectTriple& o) { return std::get<1>(o) == "scenario"; };
  const auto scenario = std::find_if(objects.begin(), objects.end(), is_scenario);
  const bool single_scenario = std::count_if(objects.begin(), objects.end(), is_scenario) == 1 &&
                               std::get<0>(*scenario) == kInitialScenarioName;

  TypeEntries types(handle, input_only, output_only);
  for (const auto& [name, type, index] : objects) {
    if (left_out_of_model(type, single_scenario)) continue;
    TypeEntry& entry = types.of(type);
    YAML::Node object(YAML::NodeType::Map);
    for (const auto& [attribute_name, data_type, attribute] : entry.attributes) {
      if (TarqAttributeIsDefault(handle, index, attribute)) continue;
      EmitAttributeValue(handle, object, attribute_name, data_type, index, attribute, compress_txy);
    }
    // An object of a type that is not an input type is written only with
    // values: the loader creates no such object outside online mode, and an
    // entry without a map would make it refuse the whole document.
    if (!entry.input_type && object.size() == 0) continue;
    // Names are unique within a type, so no lookup is needed.
    entry.objects.force_insert(ISO8859_1toUTF8(name), object);
    entry.written = true;
  }

  YAML::Node section(YAML::NodeType::Map);
  for (const TypeEntry& entry : types.in_order()) {
    if (entry.written) section.force_insert(entry.type, entry.objects);
  }
  node = section;
}

void EmitCommandsSection(tarq_lib_system* handle, YAML::Node& node) {
  // The form that reads every executed line and leaves the host's read
  // cursor of the buffer forms where it is.
  std::vector<std::string> lines;
  if (!TarqGetExecutedCommands(handle, lines)) return;
  YAML::Node list(YAML::NodeType::Sequence);
  for (const std::string& line : lines) {
    if (only_sets(handle, line)) list.push_back(ISO8859_1toUTF8(line));
  }
  if (list.size() > 0) node = list;
}

}  // namespace TarqYaml
