// The steps of LoadDocument, one per section of the document. Each takes the
// section's node as the document holds it and applies it through the
// exported interface.
#pragma once

#include <yaml-cpp/yaml.h>

class tarq_lib_system;

namespace TarqYamlLoader {

// The horizon and its change points of step length.
void LoadTimeSection(tarq_lib_system* handle, const YAML::Node& section);
// First pass over the model: creates the objects that do not exist yet, new
// scenarios last in ascending "scenario_id".
void CreateModelObjects(tarq_lib_system* handle, const YAML::Node& section);
// Second pass over the model: hands every attribute value to the value
// reader, in document order.
void LoadModelAttributes(tarq_lib_system* handle, const YAML::Node& section);
// Connects the objects: entries without "order" at once, the others after
// the last entry, in ascending "order".
void LoadConnections(tarq_lib_system* handle, const YAML::Node& section);
// Runs the command lines in list order; each that fails (or is refused)
// adds one to FailedCommands().
void RunCommandSection(tarq_lib_system* handle, const YAML::Node& section);
// The commands of documents that failed on this thread, counted while a
// "read yaml" reads its document: that command fails when one of them did.
int& FailedCommands();

}  // namespace TarqYamlLoader
