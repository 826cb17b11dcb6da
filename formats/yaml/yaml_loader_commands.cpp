// The commands section: command lines run in list order after everything
// else of the document is applied.
#include <string>

#include "core/text_encoding.h"
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_loader_sections.h"
#include "formats/yaml/yaml_validation.h"
#include "include/tarq_lib_interface.h"

namespace TarqYamlLoader {

void RunCommandSection(tarq_lib_system* handle, const YAML::Node& section) {
  TarqYamlDocument::RequireCommandsList(section);
  int position = 0;
  for (const YAML::Node& element : section) {
    // A fault is named by the element's position in the list.
    const std::string line = TarqYamlValidation::ReadValue<std::string>(element, std::to_string(position),
                                                                       TarqYamlValidation::KeyPath{});
    TarqExecuteCommand(handle, UTF8toISO8859_1(line).c_str());
    ++position;
  }
}

}  // namespace TarqYamlLoader
