// YAML model documents: a whole model (time axis, objects with their attribute
// values, connections and executed commands) as one YAML text. The functions
// read and change the model only through the exported interface of
// tarq_lib_interface.h. Every failure is thrown (std::invalid_argument for
// faults of a document, TarqCoreException from the interface, yaml-cpp's own
// errors for text that is not YAML).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class tarq_lib_system;

namespace TarqYaml {

// Writes the model as a YAML document to the file. input_only / output_only
// keep only input / output attributes; compress_txy leaves out time-series
// values that repeat the previous one; compress_connection writes only the
// connection keys a loader needs.
void EmitToFile(tarq_lib_system* handle, const char* file_name, bool input_only, bool output_only,
                bool compress_txy, bool compress_connection);
// The same document as text; escape_non_ascii writes every character outside
// ASCII as an escape sequence.
std::string EmitToString(tarq_lib_system* handle, bool input_only, bool output_only, bool compress_txy,
                         bool compress_connection, bool escape_non_ascii);
// Loads a document into the handle. The text ends at its first NUL character.
// With skip_commands the "commands" section is neither examined nor run.
void LoadFromString(tarq_lib_system* handle, std::string_view text, bool skip_commands);
// The same for the text of a file. A file that cannot be read throws
// TarqYamlValidation::TarqYamlException (a std::invalid_argument) "Could not
// read the YAML file \"<path>\": <reason>", such as "it does not exist";
// the handle is unchanged.
void LoadFromFile(tarq_lib_system* handle, const char* path, bool skip_commands);

}  // namespace TarqYaml

namespace TarqYamlApiHelper {

// Seconds in one time unit of the model.
std::int64_t GetTimeIncrementSeconds(tarq_lib_system* handle);
// Seconds in one time unit of a time-series attribute of an object.
std::int64_t GetTxyTimeIncrementSeconds(tarq_lib_system* handle, int object_index, int attribute_index);
// The objects related to an object as its inputs by relations of one type:
// (object name, object-type name, object index).
std::vector<std::tuple<std::string, std::string, int>> GetConnectedFromObjects(
    tarq_lib_system* handle, int object_index, const std::string& relation_type);

}  // namespace TarqYamlApiHelper
