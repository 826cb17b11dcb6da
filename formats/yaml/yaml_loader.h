// The YAML loader: reads a YAML model document into a handle through the
// exported interface. Sections are applied in a fixed order: the time axis,
// the objects (all created first, new scenarios last, then every attribute
// value), the connections, and finally the commands. A fault ends the load
// with an exception; whatever was applied before it stays in the handle.
//
// The exported entry points TarqYaml::LoadFromString and LoadFromFile are
// declared in include/tarq_yaml.h.
#pragma once

#include <yaml-cpp/yaml.h>

class tarq_lib_system;

namespace TarqYaml {

// How many documents may be loading at once on one thread: a document's
// commands may load another document ("read yaml"), which may load another,
// but not without end.
inline constexpr int kMaxDocumentNesting = 16;

// Reads the whole file and parses it as yaml-cpp's file loader would. A
// file that cannot be read throws TarqYamlException "Could not read the YAML
// file \"<path>\": <reason>", the reason one of "it does not exist", "it is
// a folder", "it is not a regular file" (a device or a pipe), "it cannot be
// opened" and "it cannot be read".
YAML::Node ReadYamlFile(const char* path);

// Applies a parsed document to the handle; skip_commands leaves the
// "commands" section unexamined. Throws TarqYamlValidation::TarqYamlException
// when documents nest deeper than kMaxDocumentNesting.
void LoadDocument(tarq_lib_system* handle, const YAML::Node& document, bool skip_commands);

// The action of the command "read yaml": reads the whole named file as text
// and loads it with its commands. Throws TarqYamlException for a missing file
// name, for a file that cannot be read (as ReadYamlFile), and for a file that
// is already being loaded further up the chain of "read yaml" commands (a
// document that reads itself).
void ReadYamlCommandFile(tarq_lib_system* handle, const char* file_name);

}  // namespace TarqYaml
