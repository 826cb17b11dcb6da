// The exported entry points of the YAML model writer and the document frame.
#include "formats/yaml/yaml_document.h"
#include "formats/yaml/yaml_emitter.h"
#include "formats/yaml/yaml_restrictions.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/messages/report_file_io.h"
#include "core/tarq_core_exception.h"
#include "formats/yaml/yaml_series_blocks.h"
#include "include/tarq_lib_interface.h"

namespace TarqYaml {

namespace {

// A message holds at most 999 characters: a longer file name is cited by its
// beginning, so that the report itself cannot fail.
constexpr size_t kCitedNameMax = 900;

std::string cited_name(const char* file_name) {
  std::string cited(file_name);
  if (cited.size() > kCitedNameMax) cited = cited.substr(0, kCitedNameMax) + "...";
  return cited;
}

// The emitter's text of a document tree; with report_fault an emitter fault
// is thrown, else the text as far as the emitter wrote it.
std::string emitted_text(const YAML::Node& document, bool escape_non_ascii, bool report_fault) {
  YAML::Emitter emitter;
  if (escape_non_ascii) emitter.SetOutputCharset(YAML::EscapeNonAscii);
  emitter << document;
  if (report_fault && !emitter.good()) throw std::runtime_error("YAML export issue: " + emitter.GetLastError());
  return std::string(emitter.c_str(), emitter.size());
}

}  // namespace

YAML::Node EmitDocument(tarq_lib_system* handle, const EmitFlags& flags) {
  YAML::Node document(YAML::NodeType::Map);
  const auto add_section = [&document](std::string_view key, const YAML::Node& section) {
    if (!section.IsNull()) document[std::string(key)] = section;
  };
  YAML::Node time;
  EmitTimeSection(handle, time, flags.compress_txy);
  add_section(TarqYamlDocument::kTimeSection, time);
  YAML::Node model;
  EmitModelSection(handle, model, flags.compress_txy, flags.input_only, flags.output_only);
  add_section(TarqYamlDocument::kModelSection, model);
  YAML::Node connections;
  EmitConnectionsSection(handle, connections, flags.compress_connection);
  add_section(TarqYamlDocument::kConnectionsSection, connections);
  // The restrictions are input only.
  if (!flags.output_only) {
    YAML::Node restrictions;
    EmitRestrictionsSection(handle, restrictions);
    add_section(TarqYamlDocument::kRestrictionsSection, restrictions);
  }
  YAML::Node commands;
  EmitCommandsSection(handle, commands);
  add_section(TarqYamlDocument::kCommandsSection, commands);
  return document;
}

std::string EmitDocumentText(tarq_lib_system* handle, const EmitFlags& flags, bool escape_non_ascii,
                             bool report_fault) {
  {
    SeriesBlocks blocks;
    const YAML::Node document = EmitDocument(handle, flags);
    std::optional<std::string> text = blocks.Splice(emitted_text(document, escape_non_ascii, report_fault));
    if (text) return std::move(*text);
  }
  // The model's own texts hold a series block's marker: the whole tree is emitted in full, slowly.
  return emitted_text(EmitDocument(handle, flags), escape_non_ascii, report_fault);
}

int WriteYamlFile(tarq_lib_system* handle, const char* file_name, const EmitFlags& flags) {
  // The getters the writer calls are its own business, not calls of the host.
  ReplaySuspend suspend(handle);
  tarq_sys* system = handle->core.get();
  int status = 0;
  {
    // The blocks go from the collection into the file as the skeleton
    // reaches them: the document's text is never held whole beside them.
    SeriesBlocks blocks;
    const std::string skeleton = emitted_text(EmitDocument(handle, flags), false, false);
    ReportFile file = TARQ_open_report_file(system, file_name, status, "wb");
    if (!file) return status;
    const auto write = [&file](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), file.get()); };
    if (blocks.SpliceTo(skeleton, write)) return TARQ_close_report_file(system, file, file_name);
  }
  // The model's own texts hold a series block's marker: the whole tree is emitted in full, slowly.
  return TARQ_write_report_text(system, file_name, emitted_text(EmitDocument(handle, flags), false, false));
}

void EmitToFile(tarq_lib_system* handle, const char* file_name, bool input_only, bool output_only, bool compress_txy,
                bool compress_connection) {
  if (file_name == nullptr) throw std::logic_error("TarqYaml::EmitToFile: the file name is null");
  TARQ_check_handle(handle);
  // The command prints the refusal and carries on; a host that asked for the
  // file learns that it was not written.
  if (WriteYamlFile(handle, file_name, {input_only, output_only, compress_txy, compress_connection}) != 0) {
    throw TarqCoreException("The YAML document could not be written to the file \"{:s}\"", cited_name(file_name));
  }
}

std::string EmitToString(tarq_lib_system* handle, bool input_only, bool output_only, bool compress_txy,
                         bool compress_connection, bool escape_non_ascii) {
  TARQ_check_handle(handle);
  ReplaySuspend suspend(handle);
  return EmitDocumentText(handle, {input_only, output_only, compress_txy, compress_connection}, escape_non_ascii,
                          true);
}

}  // namespace TarqYaml
