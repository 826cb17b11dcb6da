// The commands section: command lines run in list order after everything
// else of the document is applied.
#include <string>

#include "core/text_encoding.h"
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_loader_sections.h"
#include "formats/yaml/yaml_validation.h"
#include "include/tarq_lib_interface.h"

namespace TarqYamlLoader {

int& FailedCommands() {
  thread_local int failed = 0;
  return failed;
}

void RunCommandSection(tarq_lib_system* handle, const YAML::Node& section) {
  TarqYamlDocument::RequireCommandsList(section);
  int position = 0;
  for (const YAML::Node& element : section) {
    // A fault is named by the element's position in the list.
    const std::string line = TarqYamlValidation::AtPlace(element.Mark(), [&] {
      const std::string text = TarqYamlValidation::ReadValue<std::string>(element, std::to_string(position),
                                                                         TarqYamlValidation::KeyPath{});
      return TarqYamlValidation::LibraryText(text, "of command " + std::to_string(position));
    });
    if (!TarqExecuteCommand(handle, line.c_str())) ++FailedCommands();
    ++position;
  }
}

}  // namespace TarqYamlLoader
