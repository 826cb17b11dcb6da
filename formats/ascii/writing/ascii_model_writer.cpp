// The model in the attribute form: time section, objects by type and
// connections composed as texts, then written to one file or split by part.
#include "formats/ascii/writing/ascii_model_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/messages/report_file_io.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "formats/ascii/reading/ascii_object_names.h"
#include "formats/ascii/sections/ascii_restriction_sections.h"
#include "records/scenario.h"

namespace {

std::string upper(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string written_name(std::string_view name, std::string_view type_name) {
  return ascii_sub_object_name(name, type_name, "", "");
}

std::string type_name_of(const tarq_lib_system& lib, std::size_t type) {
  return lib.GetObjectTypeName(type).value_or("");
}

// The system itself makes these objects or keeps them apart from the model:
// the LP model is never written, the scenarios only when there are several
// or the only one has a name of the model's own.
bool type_is_written(const tarq_sys* sys, const std::string& type_name) {
  if (type_name == "lp_model") return false;
  if (type_name == "scenario") return TARQ_scenarios_written(sys);
  return true;
}

std::string relation_to_word(const ObjectRelation& relation) {
  if (relation.kind == RELATION_BYPASS) return "BYPASS";
  if (relation.kind == RELATION_SPILL) return "SPILL";
  return upper(relation.to_type);
}

// The attribute-line reader takes input attributes only, and every
// attribute while the handle is in online-optimisation mode.
bool reader_takes(const tarq_lib_system& lib, std::size_t attribute) {
  const int32_t kind = lib.attribute_types[attribute]->io_kind;
  return (kind != ATTRIBUTE_INTERNAL && kind != ATTRIBUTE_OUTPUT) || lib.online_optimization;
}

// Turns the lines of `text` from `from` on into comment lines, which every
// reader passes by; blank lines and comment lines stay as they are.
void comment_out(std::string& text, std::size_t from) {
  std::string commented;
  std::size_t start = from;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size() - 1;
    if (end > start && text[start] != '#') commented += "# ";
    commented.append(text, start, end - start + 1);
    start = end + 1;
  }
  text.resize(from);
  text += commented;
}

struct ModelTexts {
  std::string time;
  std::vector<std::pair<std::string, std::string>> objects_by_type;  // type name, text
  std::string connections;
};

// The multi-object restrictions, which no registry holds, in the
// MULTI_OBJECT_DATA sections that the model reader reads in either form.
std::string multi_object_data_text(tarq_sys* sys) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return {};
  TARQ_write_multi_object_data(sys, stream, " ", 0);
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

ModelTexts compose(tarq_sys* sys, bool input_only, bool compress) {
  ModelTexts texts;
  write_ascii_time_section(sys, texts.time, compress);
  const tarq_lib_system& lib = *sys->lib_system;
  for (const std::size_t type : TARQ_ascii_written_type_order(lib)) {
    std::string text;
    write_ascii_objects_of_type(sys, text, type, input_only, compress);
    texts.objects_by_type.emplace_back(type_name_of(lib, type), std::move(text));
  }
  texts.objects_by_type.emplace_back("multi_object_data", multi_object_data_text(sys));
  write_ascii_connections(sys, texts.connections);
  return texts;
}

// Writes the texts in order; 0, or the kind of message 3460 with the reason
// when the file cannot be opened, written whole or closed.
int write_file(tarq_sys* sys, const std::string& file_name, const std::vector<const std::string*>& texts) {
  int status = 0;
  ReportFile file = TARQ_open_report_file(sys, file_name, status, "wb");
  if (!file) return status;
  for (const std::string* text : texts) std::fwrite(text->data(), 1, text->size(), file.get());
  return TARQ_close_report_file(sys, file, file_name);
}

// The name split at the first '.' of the file's own name; a '.' in a folder
// name does not count. A name without one gets the parts inserted at its end.
std::pair<std::string, std::string> split_at_first_dot(const std::string& file_name) {
  const size_t folder_end = file_name.find_last_of('/');
  const size_t name_start = folder_end == std::string::npos ? 0 : folder_end + 1;
  const size_t dot = file_name.find('.', name_start);
  if (dot == std::string::npos) return {file_name, ""};
  return {file_name.substr(0, dot), file_name.substr(dot)};
}

// The keyword and the written name that open an object's lines, and whether
// its type is declared before its attributes.
struct ObjectHeading {
  std::string keyword;
  std::string name;
  bool is_input;
};

// Every handle has its first scenario "S1" from the start: a declaration
// would make it a second time. A first scenario of another name is declared;
// numbered as the first it takes the place of "S1" when read back.
bool made_with_the_handle(const tarq_sys* sys, const tarq_lib_system& lib, std::size_t object) {
  return !sys->scenarios.empty() && lib.objects[object]->object == sys->scenarios.front().get() &&
         sys->scenarios.front()->name == kInitialScenarioName;
}

// Whether objects of the type are declared in a model file: the types the
// system makes itself are not.
bool declared_type(const tarq_lib_system& lib, const std::string& type_name) {
  const std::optional<std::size_t> type = lib.FindObjectTypeIndex(type_name);
  return !type || lib.object_types[*type]->is_input;
}

ObjectHeading object_heading(const tarq_lib_system& lib, std::size_t object) {
  const ObjectEntry& entry = *lib.objects[object];
  const ObjectTypeDescriptor& type = *lib.object_types[entry.object_type];
  return {upper(type.name), written_name(entry.name, type.name), type.is_input};
}

}  // namespace

TimeSeries TARQ_time_resolution_as_read(const TimeSeries& resolution) {
  TimeSeries written(resolution);
  if (written.y_unit == unit::NONE) written.y_unit = written.time_unit;
  return written;
}

// Without a time-resolution series no time definition has been given yet,
// and there is nothing the reader could rebuild the axis from: the section
// is left out.
void write_ascii_time_section(const tarq_sys* sys, std::string& text, bool compress) {
  const tarq_global_settings* settings = sys->settings.get();
  if (settings == nullptr || settings->time_resolution == nullptr) return;
  const TimeSeries resolution = TARQ_time_resolution_as_read(*settings->time_resolution);
  char unit[32] = {};
  TARQ_unit_name(resolution.time_unit, unit);
  text += "OPTIMIZATION time\n#Start_time End_time Time_unit\n";
  text += settings->start_time + " " + settings->end_time + " " + unit + "\n\n";
  text += "OPTIMIZATION time_resolution\n";
  write_ascii_txy_block(resolution, text, compress, true);
}

std::vector<std::size_t> TARQ_ascii_written_type_order(const tarq_lib_system& lib) {
  std::vector<std::size_t> order;
  const std::optional<std::size_t> scenario = lib.FindObjectTypeIndex("scenario");
  if (scenario) order.push_back(*scenario);
  for (std::size_t type = 0; type < lib.object_types.size(); ++type) {
    if (type != scenario) order.push_back(type);
  }
  return order;
}

void write_ascii_objects_of_type(tarq_sys* sys, std::string& text, std::size_t object_type, bool input_only,
                                 bool compress) {
  const tarq_lib_system& lib = *sys->lib_system;
  if (!type_is_written(sys, type_name_of(lib, object_type))) return;
  const std::vector<std::size_t> attributes = lib.GetAttributeIndices(object_type, input_only, false);
  for (const auto& entry : lib.objects) {
    // Entries left without their object (renamed away) have nothing to write.
    if (entry == nullptr || entry->object == nullptr || entry->object_type != object_type) continue;
    write_ascii_object(sys, text, attributes, entry->index, compress);
  }
}

void write_ascii_object(tarq_sys* sys, std::string& text, const std::vector<std::size_t>& attributes,
                        std::size_t object, bool compress) {
  const ObjectHeading heading = object_heading(*sys->lib_system, object);
  if (heading.is_input && !made_with_the_handle(sys, *sys->lib_system, object)) {
    text += heading.keyword + " declaration " + heading.name + "\n\n";
  }
  write_ascii_attribute_lines(sys, text, attributes, object, compress);
}

void write_ascii_attribute_lines(tarq_sys* sys, std::string& text, const std::vector<std::size_t>& attributes,
                                 std::size_t object, bool compress) {
  tarq_lib_system& lib = *sys->lib_system;
  const ObjectHeading heading = object_heading(lib, object);
  const std::string& keyword = heading.keyword;
  const std::string& name = heading.name;
  for (const std::size_t attribute : attributes) {
    if (lib.IsDefaultValue(object, attribute)) continue;
    const std::size_t from = text.size();
    write_attribute_value(sys, text, keyword + " " + lib.GetAttributeName(attribute) + " " + name + "\n", object,
                          attribute, compress);
    // Results and internal values are shown, not read back.
    if (!reader_takes(lib, attribute)) comment_out(text, from);
  }
}

void write_ascii_connections(const tarq_sys* sys, std::string& text) {
  if (sys->relations.empty()) return;
  text += "# From_type/To_type from_name To_name\n";
  for (const auto& relation : sys->relations) text += ascii_connection_line(*sys->lib_system, *relation);
  text += "\n";
}

std::string ascii_connection_line(const tarq_lib_system& lib, const ObjectRelation& relation) {
  const bool declared = declared_type(lib, relation.from_type) && declared_type(lib, relation.to_type);
  return std::string(declared ? "" : "# ") + "CONNECT " + upper(relation.from_type) + "/" +
         relation_to_word(relation) + " " + written_name(relation.from_name, relation.from_type) + " " +
         written_name(relation.to_name, relation.to_type) + "\n";
}

int write_ascii_model(tarq_sys* sys, const std::string& file_name, bool input_only, bool compress) {
  const ModelTexts texts = compose(sys, input_only, compress);
  std::vector<const std::string*> parts{&texts.time};
  for (const auto& [type_name, text] : texts.objects_by_type) parts.push_back(&text);
  parts.push_back(&texts.connections);
  return write_file(sys, file_name, parts);
}

int write_ascii_model_split(tarq_sys* sys, const std::string& file_name, bool input_only, bool compress) {
  const ModelTexts texts = compose(sys, input_only, compress);
  const auto [base, rest] = split_at_first_dot(file_name);
  int status = write_file(sys, base + "_time" + rest, {&texts.time});
  for (const auto& [type_name, text] : texts.objects_by_type) {
    if (text.empty()) continue;
    status = TARQ_worst_status(status, write_file(sys, base + "_" + type_name + rest, {&text}));
  }
  return TARQ_worst_status(status, write_file(sys, base + "_connect" + rest, {&texts.connections}));
}
