// The YAML model writer: the model held by a handle as one document with the
// sections "time", "model", "connections" and "commands". It reads the model
// through the exported interface only and changes nothing in it. The exported
// entry points TarqYaml::EmitToFile and TarqYaml::EmitToString are declared
// in include/tarq_yaml.h; the operations below are their parts, shared with
// the loader (which names objects through AllObjects) and with the command
// "print yaml".
#pragma once

#include <yaml-cpp/yaml.h>

#include <string>
#include <tuple>
#include <vector>

#include "include/tarq_yaml.h"

class tarq_lib_system;

namespace TarqYaml {

// (object name as the interface gives it (ISO-8859-1), object-type name,
// object index).
using ObjectTriple = std::tuple<std::string, std::string, int>;
using ObjectList = std::vector<ObjectTriple>;
// (attribute name, data-type name, attribute index).
using AttributeTriple = std::tuple<std::string, std::string, int>;

// The flags that choose what a document holds.
struct EmitFlags {
  bool input_only = false;           // only input attributes
  bool output_only = false;          // only output attributes
  bool compress_txy = false;         // leave out series values that repeat the previous one
  bool compress_connection = false;  // connection entries carry only the keys a loader needs
};

// Every registered object, in index order.
ObjectList AllObjects(tarq_lib_system* handle);
// The same, keeping the objects whose type is an input type.
ObjectList InputTypeObjects(tarq_lib_system* handle);
// The attributes of the type that a document holds: by the flags, and never
// a hidden one; in the registry order of the type.
std::vector<AttributeTriple> EmittedAttributes(tarq_lib_system* handle, const std::string& type_name, bool input_only,
                                               bool output_only);
// The relation-type names of the object type, in the interface's order.
std::vector<std::string> RelationTypesOf(tarq_lib_system* handle, const std::string& type_name);

// The document tree. A section without content is left out, except "model",
// which every handle has.
YAML::Node EmitDocument(tarq_lib_system* handle, const EmitFlags& flags);
// Each section fills `node`, or leaves it null when there is nothing to write.
void EmitTimeSection(tarq_lib_system* handle, YAML::Node& node, bool compress_txy);
void EmitModelSection(tarq_lib_system* handle, YAML::Node& node, bool compress_txy, bool input_only, bool output_only);
void EmitConnectionsSection(tarq_lib_system* handle, YAML::Node& node, bool compress_connection);
void EmitCommandsSection(tarq_lib_system* handle, YAML::Node& node);

// The document as text: its series written directly as blocks (see
// yaml_series_blocks.h), the same text as the emitter writes for the whole
// tree. With report_fault an emitter fault throws std::runtime_error, else
// the text is what the emitter wrote.
std::string EmitDocumentText(tarq_lib_system* handle, const EmitFlags& flags, bool escape_non_ascii,
                             bool report_fault);

// Builds the document, then writes it to the file (an existing file is
// replaced). A file that cannot be opened or written is reported by message
// 3460 and the answer is that message's kind (4); 0 when written. The file is
// opened only after the document is complete, so an exception while building
// it leaves the file untouched.
int WriteYamlFile(tarq_lib_system* handle, const char* file_name, const EmitFlags& flags);

}  // namespace TarqYaml
