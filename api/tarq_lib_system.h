// tarq_lib_system: the interface handle. It owns the registries that describe
// what the system knows (object types, data types, attribute types, ...), the
// list of registered objects and the state of the interface itself.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "api/object_entry.h"
#include "attributes/attribute_descriptor.h"
#include "attributes/object_type_descriptor.h"
#include "commands/command_descriptor.h"
#include "core/message_type_descriptor.h"

class CoreObject;
struct ObjectRecord;
class TimeSeries;
class tarq_sys;

class tarq_lib_system {
 public:
  // Builds every registry; an exception of any registration leaves the
  // constructor with nothing kept.
  tarq_lib_system();
  ~tarq_lib_system();
  tarq_lib_system(const tarq_lib_system&) = delete;
  tarq_lib_system& operator=(const tarq_lib_system&) = delete;

  // Lookups. Names compare byte for byte; none of them throws or prints.
  std::optional<size_t> FindObjectTypeIndex(std::string_view type_name) const;
  // First attribute of the object type whose name or second name equals `name`.
  std::optional<size_t> FindAttributeTypeIndex(size_t object_type, std::string_view name) const;
  // Tries the entry found last first.
  std::optional<size_t> FindObjectIndex(size_t object_type, std::string_view name);
  CoreObject* FindObject(std::string_view type_name, std::string_view name);
  // The first registered command whose name equals the text; no abbreviation.
  const CommandDescriptor* FindCommandType(std::string_view name) const;
  std::optional<std::string> GetObjectTypeName(size_t object_type) const;
  std::optional<std::string_view> GetAttributeDataTypeName(size_t attribute_index) const;
  bool IsInputAttribute(size_t attribute_index) const;
  // The registered default as it is shown: "1e40" (not given) as "NaN"; an
  // empty default by data type ("0", "0.0", "Empty", else "None/null"); ""
  // for an index out of range.
  std::string_view GetAttributeDefaultText(size_t attribute_index) const;
  // The slot of the companion flag series of an attribute inside an object;
  // null when either index is out of range, the attribute belongs to another
  // object type or has no flag series.
  std::unique_ptr<TimeSeries>* GetFlagSeriesStorage(size_t object_index, size_t attribute_index);

  // Files an object that other code made; throws TarqCoreException when the
  // object is filed already, the handle holds one of the same type and name,
  // or its type is not registered.
  ObjectEntry* RegisterObject(CoreObject* object, ObjectRecord* record);
  // The object factory: makes an object of a registered type with its
  // type's creator and files it. Empty when the type is not registered, has
  // no creator or its creator's condition does not hold. Does not look for an
  // existing object of the same type and name; its callers do.
  std::optional<size_t> CreateObject(std::string_view type_name, std::string_view name);

  // Documentation tables written from the registries to the file at `path`:
  // CSV tables of the attributes, object types, commands and messages, and a
  // plain listing of the messages. Each text is built whole first; a
  // TarqCoreException while building (undocumentable units) leaves the file
  // untouched. A file that cannot be written throws TarqCoreException.
  void TARQ_write_attribute_doc(std::string_view path) const;
  void TARQ_write_object_type_doc(std::string_view path) const;
  void TARQ_write_command_doc(std::string_view path) const;
  void TARQ_write_message_doc(std::string_view path) const;
  void TARQ_write_message_text(std::string_view path) const;

  // Drawing positions (vertical level, horizontal slot) of the object at
  // `object_index`; false when there is none. Computes the positions of all
  // objects when none are computed or the number of objects has changed.
  bool GetPosition(size_t object_index, int& vertical, int& horizontal);
  void ComputePositions();
  void ComputeVerticalLevels();
  void ComputeHorizontalSlots();
  // The first entry whose record is `record`, or null.
  const ObjectEntry* FindEntryByRecord(const ObjectRecord* record) const;

  // Appends one message to the catalogue (format referred to, not copied).
  // A format byte of 0x80 or above throws std::runtime_error and adds
  // nothing; a number registered twice is not refused.
  void AddMessageType(int separator, int kind, int code, const char* format);

  // The current model; null only while TarqFlushObjects replaces it.
  std::unique_ptr<tarq_sys> core;
  std::vector<std::unique_ptr<ObjectTypeDescriptor>> object_types;
  std::vector<std::string> data_types;
  std::vector<std::unique_ptr<CommandDescriptor>> command_types;
  std::vector<std::unique_ptr<AttributeDescriptor>> attribute_types;
  // One entry per registered object; an object's index is its position.
  std::vector<std::unique_ptr<ObjectEntry>> objects;
  std::vector<std::unique_ptr<MessageTypeDescriptor>> message_types;
  // The entry found last by FindObjectIndex, tried first by the next lookup.
  size_t last_object_index = 0;
  // Drawing levels and slots, one per object; empty until computed.
  std::vector<int> vertical_positions;
  std::vector<int> horizontal_positions;
  // The time texts given through the interface.
  std::string start_time;
  std::string end_time;
  std::string time_unit;
  std::string time_zone;
  // The API-call recorder: calls are written to record_file while recording.
  bool recording = false;
  std::FILE* record_file = nullptr;
  int record_counter = 0;
  // The relation kinds each object type accepts.
  std::unordered_map<std::string, std::vector<std::string>> relation_kinds;
  // Command lines executed through the interface, in order.
  std::vector<std::string> executed_commands;
  // Where the buffer form of TarqGetExecutedCommands goes on reading; the
  // list itself is never shortened (the YAML writer reads it whole).
  size_t executed_commands_read = 0;
  // For each object type, its attributes with a default text, in registration order.
  std::unordered_map<std::string, std::vector<size_t>> default_attributes;
  std::string example_url_prefix;
  // While on, the factory also makes unit combinations and per-scenario
  // objectives, and output attributes may be set.
  bool online_optimization = false;
};

// Entry points check their handle first: a null handle, or one without a
// model, is misuse and throws TarqCoreException.
void TARQ_check_handle(const tarq_lib_system* lib);
