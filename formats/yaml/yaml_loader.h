// The YAML loader: reads a YAML model document into a handle through the
// exported interface. Sections are applied in a fixed order: the time axis,
// the objects (all created first, new scenarios last, then every attribute
// value), the connections, and finally the commands. A fault ends the load
// with an exception, and a document is applied whole or not at all: a
// trial on a copy of the model must take it first.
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

// Reads the whole file and parses it as yaml-cpp's file loader would,
// refusing a text of more than one document. A
// file that cannot be read throws TarqYamlException "Could not read the YAML
// file \"<path>\": <reason>", the reason one of "it does not exist", "it is
// a folder", "it is not a regular file" (a device or a pipe), "it cannot be
// opened" and "it cannot be read".
YAML::Node ReadYamlFile(const char* path);

// Applies a parsed document to the handle whole or not at all: a trial on a
// handle that stands for this one (its model read from the document "print
// yaml /input_only" writes of it, silent) must take the document without a
// fault before the handle is changed. skip_commands leaves the "commands"
// section unexamined; the commands run after the rest is applied. Throws
// TarqYamlValidation::TarqYamlException when documents nest deeper than
// kMaxDocumentNesting.
void LoadDocument(tarq_lib_system* handle, const YAML::Node& document, bool skip_commands);
// Applies the document section by section, with no trial: a fault leaves
// what was applied before it.
void ApplyDocument(tarq_lib_system* handle, const YAML::Node& document, bool skip_commands);

// The action of the command "read yaml": reads the whole named file as text
// and loads it with its commands; true when each of its commands worked.
// Throws TarqYamlException for a missing file name, for a file that cannot
// be read (as ReadYamlFile), and for a file that is already being loaded
// further up the chain of "read yaml" commands (a document that reads
// itself), and what the load throws.
bool ReadYamlCommandFile(tarq_lib_system* handle, const char* file_name);

}  // namespace TarqYaml
