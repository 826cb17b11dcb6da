// The model section: object type -> object name -> attribute -> value. All
// objects are created in a first pass, so that attribute values may refer to
// any of them; the values are set in a second pass in document order.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "api/object_names.h"
#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_loader_sections.h"
#include "formats/yaml/yaml_validation.h"
#include "formats/yaml/yaml_values.h"
#include "include/tarq_lib_interface.h"
#include "records/scenario.h"

namespace TarqYamlLoader {

namespace {

namespace doc = TarqYamlDocument;
namespace check = TarqYamlValidation;

// A scenario to create once every other new object of the section exists.
struct NewScenario {
  int id = 0;
  std::string name;  // ISO-8859-1
};

// Objects of a type whose input flag is false (settings, objectives, ...)
// are created only while the handle is in online-optimisation mode, the one
// field of the handle the loader reads beside the interface.
bool TypeCreatesObjects(tarq_lib_system* handle, int type_index) {
  return TarqGetObjectTypeIsInput(handle, type_index) || handle->online_optimization;
}

// The object name a key of the section gives, in the library's 8-bit text;
// a key that would not come through unchanged (null, empty, a NUL inside, a
// character the conversion drops) is refused with the name as written.
std::string ObjectName(const std::string& type, const YAML::Node& key) {
  const std::string text = key.IsNull() ? std::string() : key.as<std::string>();
  TARQ_check_utf8_object_name(type, text, key.IsNull());
  return UTF8toISO8859_1(text);
}

// The scenarios of the section: those to create, and whether the section
// names one that exists already.
struct SectionScenarios {
  std::vector<NewScenario> created;
  bool names_existing = false;
};

void CreateObjectsOfType(tarq_lib_system* handle, const std::string& type, const YAML::Node& objects,
                         SectionScenarios& section_scenarios) {
  check::CheckNodeType(objects, YAML::NodeType::Map, type, check::KeyPath{});
  const bool scenarios = type == doc::kScenarioType;
  for (const auto& object : objects) {
    const std::string name = check::AtPlace(object.first.Mark(), [&] { return ObjectName(type, object.first); });
    if (TarqObjectIsDefined(handle, type.c_str(), name.c_str())) {
      if (scenarios) section_scenarios.names_existing = true;
      continue;
    }
    if (!scenarios) {
      TarqAddObject(handle, type.c_str(), name.c_str());
      continue;
    }
    const int id = check::AtPlace(object.first.Mark(), [&] {
      return check::ReadKey<int>(object.second, std::string(doc::kScenarioId), check::KeyPath{type, name});
    });
    section_scenarios.created.push_back({id, name});
  }
}

// New scenarios in ascending "scenario_id", equal ids in byte order of
// their names, so that scenario numbers do not depend on the text's order.
// A model whose first scenario has a name of its own (and that does not
// name the handle's own first scenario) gives the handle's untouched first
// scenario that name, rather than making a scenario beside it.
void CreateScenarios(tarq_lib_system* handle, SectionScenarios& section_scenarios) {
  std::vector<NewScenario>& scenarios = section_scenarios.created;
  std::sort(scenarios.begin(), scenarios.end(), [](const NewScenario& a, const NewScenario& b) {
    return a.id != b.id ? a.id < b.id : a.name < b.name;
  });
  const std::string type(doc::kScenarioType);
  for (const NewScenario& scenario : scenarios) {
    // A name written twice in the section is created once.
    if (TarqObjectIsDefined(handle, type.c_str(), scenario.name.c_str())) continue;
    if (scenario.id == kInitialScenarioId && !section_scenarios.names_existing &&
        TARQ_name_initial_scenario(handle->core.get(), scenario.name)) {
      continue;
    }
    TarqAddObject(handle, type.c_str(), scenario.name.c_str());
  }
}

// The output attributes a model section gives: results, which a model does
// not read. A document written with results ("print yaml" without
// "/input_only") holds them by the hundred, so they are named once.
struct PassedOverResults {
  int count = 0;
  std::string first;  // the first one, named with its place

  void Note(const std::string& type, const std::string& name, const std::string& attribute, const YAML::Mark& mark) {
    if (count++ == 0) {
      first = fmt::format("\"{:s}\" of {:s} \"{:s}\"{:s}", attribute, type, ISO8859_1toUTF8(name),
                          check::PlaceText(mark));
    }
  }
  void Report(tarq_lib_system* handle) const {
    if (count == 0) return;
    const std::string text = fmt::format(
        "The model section gives {:d} value{:s} of output attributes, the first {:s}: results are not read into a "
        "model, so {:s} passed over.",
        count, count == 1 ? "" : "s", first, count == 1 ? "it is" : "they are");
    TARQ_mess_print_mess(handle->core.get(), kMessageWarningText, text.c_str());
  }
};

void LoadAttributesOfObject(tarq_lib_system* handle, const std::string& type, const std::string& name,
                            const YAML::Node& attributes, PassedOverResults& results) {
  check::CheckNodeType(attributes, YAML::NodeType::Map, name, check::KeyPath{type});
  for (const auto& attribute : attributes) {
    const YAML::Mark mark = attribute.first.Mark();
    const std::string attribute_name = attribute.first.as<std::string>();
    const bool read = check::AtPlace(mark, [&] {
      return TarqYaml::ReadAttributeValue(handle, type, name, attribute_name, attribute.second);
    });
    if (!read) results.Note(type, name, attribute_name, mark);
  }
}

}  // namespace

void CreateModelObjects(tarq_lib_system* handle, const YAML::Node& section) {
  doc::RequireModelSectionMap(section);
  SectionScenarios new_scenarios;
  for (const auto& type_entry : section) {
    check::AtPlace(type_entry.first.Mark(), [&] {
      const std::string type = type_entry.first.as<std::string>();
      const int type_index = TarqGetObjectTypeIndex(handle, type.c_str());
      if (type_index == -1) throw TarqCoreException(R"(Invalid object type "{:s}" found in yaml model)", type);
      if (TypeCreatesObjects(handle, type_index)) CreateObjectsOfType(handle, type, type_entry.second, new_scenarios);
    });
  }
  CreateScenarios(handle, new_scenarios);
}

void LoadModelAttributes(tarq_lib_system* handle, const YAML::Node& section) {
  doc::RequireModelSectionMap(section);
  PassedOverResults results;
  for (const auto& type_entry : section) {
    const std::string type = type_entry.first.as<std::string>();
    check::AtPlace(type_entry.first.Mark(), [&] {
      check::CheckNodeType(type_entry.second, YAML::NodeType::Map, type, check::KeyPath{});
    });
    for (const auto& object : type_entry.second) {
      check::AtPlace(object.first.Mark(), [&] {
        LoadAttributesOfObject(handle, type, ObjectName(type, object.first), object.second, results);
      });
    }
  }
  results.Report(handle);
}

}  // namespace TarqYamlLoader
