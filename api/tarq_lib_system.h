// tarq_lib_system: the interface handle. It owns the registries that describe
// what the system knows (the type registries of object, data and attribute
// types, the commands and messages, ...), the list of registered objects and
// the state of the interface itself.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "api/object_entry.h"
#include "api/object_name_index.h"
#include "attributes/attribute_descriptor.h"
#include "attributes/object_type_descriptor.h"
#include "attributes/type_registries.h"
#include "commands/command_descriptor.h"
#include "core/messages/message_type_list.h"

// One registered ordered pair of object types that may be related.
struct RelationTypeEntry {
  std::string from_type;
  std::string to_type;
  std::string category;  // "physical" or "logical"
};

class CoreObject;
struct ObjectRecord;
class TimeSeries;
class XY;
class XYN;
class XYT;
class SY;
class tarq_sys;

class tarq_lib_system : public TypeRegistries {
 public:
  // Builds every registry; an exception of any registration leaves the
  // constructor with nothing kept.
  tarq_lib_system();
  ~tarq_lib_system();
  tarq_lib_system(const tarq_lib_system&) = delete;
  tarq_lib_system& operator=(const tarq_lib_system&) = delete;

  // Lookups (and FindObjectTypeIndex of the registries). Names compare byte
  // for byte; none of them throws or prints.
  // First attribute of the object type whose name or second name equals
  // `name`; an empty name is never found.
  std::optional<size_t> FindAttributeTypeIndex(size_t object_type, std::string_view name) const;
  // The first entry of the type with the name, in list order, through the
  // name index; remembers it as the entry found last.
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

  // ---- Typed attribute storage ----
  // Every operation below takes an object index (position in `objects`) and
  // an attribute index (position in `attribute_types`). None throws for a bad
  // index or a wrong data type: they answer false, null or empty. Owned
  // values are moved out of the caller's pointer only when a setter takes
  // them; a refused value stays with the caller.

  // The storage of the attribute inside the object; empty (monostate) for
  // indices out of range, an attribute of another object type (reported on
  // the progress ring) or an attribute whose value lives outside the object.
  AttributeStorage GetAttributeStorage(size_t object_index, size_t attribute_index);
  // Whether both indices are in range and the object is of the attribute's
  // object type; the reason of a refusal goes to the progress ring (except
  // for an index out of range).
  bool ObjectTakesAttribute(size_t object_index, size_t attribute_index);
  // The attribute exists and its data-type name is exactly `data_type`.
  bool AttributeHasDataType(size_t attribute_index, std::string_view data_type) const;
  std::optional<std::pair<int32_t, int32_t>> GetAttributeUnits(size_t attribute_index) const;
  std::optional<size_t> GetObjectTypeIndexOfObject(size_t object_index) const;

  bool SetIntValue(size_t object_index, size_t attribute_index, int value);
  bool SetDoubleValue(size_t object_index, size_t attribute_index, double value);
  bool SetStringValue(size_t object_index, size_t attribute_index, std::string_view value);
  bool SetIntArrayValue(size_t object_index, size_t attribute_index, size_t n, const int* values);
  bool SetDoubleArrayValue(size_t object_index, size_t attribute_index, size_t n, const double* values);
  bool SetStringArrayValue(size_t object_index, size_t attribute_index, size_t n, const std::string* values);
  bool SetXyValue(size_t object_index, size_t attribute_index, std::unique_ptr<XY>& value);
  bool SetXyArrayValue(size_t object_index, size_t attribute_index, std::unique_ptr<XYN>& value);
  bool AddXyToXyArray(size_t object_index, size_t attribute_index, std::unique_ptr<XY>& curve);
  bool SetSyValue(size_t object_index, size_t attribute_index, std::unique_ptr<SY>& value);
  // Also rebuilds the companion flag series from a series holding 1e40.
  bool SetTxyValue(size_t object_index, size_t attribute_index, std::unique_ptr<TimeSeries>& value);
  bool SetXytValue(size_t object_index, size_t attribute_index, std::unique_ptr<XYT>& value);

  std::optional<int> GetIntValue(size_t object_index, size_t attribute_index);
  std::optional<double> GetDoubleValue(size_t object_index, size_t attribute_index);
  std::optional<std::string_view> GetStringValue(size_t object_index, size_t attribute_index);
  std::optional<std::span<const int>> GetIntArrayValue(size_t object_index, size_t attribute_index);
  std::optional<std::span<const double>> GetDoubleArrayValue(size_t object_index, size_t attribute_index);
  std::optional<std::span<const std::string>> GetStringArrayValue(size_t object_index, size_t attribute_index);
  // The held value (owned by the object) or null; `found` tells whether the
  // object has a place for it.
  XY* GetXyValue(size_t object_index, size_t attribute_index, bool& found);
  XYN* GetXyArrayValue(size_t object_index, size_t attribute_index, bool& found);
  SY* GetSyValue(size_t object_index, size_t attribute_index, bool& found);
  TimeSeries* GetTxyValue(size_t object_index, size_t attribute_index, bool& found);
  XYT* GetXytValue(size_t object_index, size_t attribute_index, bool& found);

  // Values kept outside the object: the gate's schedule series and curve
  // list, the market's load and load penalty in the network area table.
  TimeSeries* GetSpecialTxyValue(size_t object_index, size_t attribute_index, bool& found);
  bool SetSpecialTxyValue(size_t object_index, size_t attribute_index, std::unique_ptr<TimeSeries>& value);
  XYN* GetGateCurveList(size_t object_index, size_t attribute_index, bool& found);
  bool SetGateCurveList(size_t object_index, size_t attribute_index, std::unique_ptr<XYN>& value);
  bool AddXyToGateCurveList(size_t object_index, size_t attribute_index, std::unique_ptr<XY>& curve,
                            bool clear_first);
  void EnsureNetworkAreaTable();
  void ResetNetworkAreaTable();
  void ResizeNetworkAreaTable(size_t slots);

  bool IsDefaultValue(size_t object_index, size_t attribute_index);
  // An object added, a relation made or an input set by the host (the
  // exported setters and the model readers call it; the library's own
  // writes of its output series do not): the next run checks the model's
  // input again before it builds.
  void MarkModelChanged();
  // Whether an int or double value of the object was set through the
  // handle, whatever the value.
  bool IsScalarGiven(size_t object_index, size_t attribute_index) const;
  std::vector<size_t> GetAttributeIndices(size_t object_type, bool input_only, bool output_only) const;
  std::vector<size_t> GetOutputAttributesOfDataType(std::string_view type_name, std::string_view data_type) const;
  // Series of these attributes hold one point more than the horizon's steps.
  bool IsEndStateAttribute(size_t attribute_index) const;
  // A copy of the attribute's name; empty for a bad index.
  std::string GetAttributeName(size_t attribute_index) const;
  // For each object type id, its attributes in registry order.
  std::unordered_map<size_t, std::vector<const AttributeDescriptor*>> GetAttributesByObjectType() const;

  // ---- Relations ----
  // The three ways of TarqAddRelation; 1 when made and linked, else 0 with
  // nothing kept.
  int AddStandardRelation(size_t from_index, size_t to_index);
  int AddBypassRelation(size_t from_index, size_t to_index);
  int AddSpillRelation(size_t from_index, size_t to_index);
  // Object indices related to the object, in relation-list order.
  std::vector<size_t> GetOutputRelationsOfKind(size_t object_index, int32_t kind) const;
  std::vector<size_t> GetInputRelationsOfKind(size_t object_index, int32_t kind) const;
  std::vector<size_t> GetAssociatedRelations(size_t object_index) const;

  // Notes a command line about to run and answers its position in
  // executed_commands; ForgetExecutedCommand takes the line at that position
  // out again when the command failed (lines its own run added stay).
  size_t NoteExecutedCommand(std::string line);
  void ForgetExecutedCommand(size_t position);

  // Appends an entry to `objects`, keeping the name index in step; the list
  // changes only through this and DropEntriesFrom.
  ObjectEntry* FileEntry(std::unique_ptr<ObjectEntry> entry);
  // Shortens `objects` to its first n entries (0 empties it).
  void DropEntriesFrom(size_t n);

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
  std::vector<std::unique_ptr<CommandDescriptor>> command_types;
  // One entry per registered object; an object's index is its position.
  std::vector<std::unique_ptr<ObjectEntry>> objects;
  MessageTypeList message_types;
  // The entry found last by FindObjectIndex or TarqGetObjectIndex.
  size_t last_object_index = 0;
  // Positions of the entries by object type and name.
  ObjectNameIndex object_names;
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
  // The registered relation types: from-type name, to-type name, entry.
  std::unordered_map<std::string, std::unordered_map<std::string, RelationTypeEntry>> relation_types;
  // Command lines executed through the interface, in order; a command that
  // fails or is refused leaves no line (ForgetExecutedCommand), so that a
  // written model that runs them again runs only what worked.
  std::vector<std::string> executed_commands;
  // Where the buffer form of TarqGetExecutedCommands goes on reading; the
  // list itself is never shortened (the YAML writer reads it whole).
  size_t executed_commands_read = 0;
  std::string example_url_prefix;
  // While on, the factory also makes unit combinations and per-scenario
  // objectives, and output attributes may be set.
  bool online_optimization = false;
  // The reason of the last call refused for its arguments
  // (TARQ_refuse_call) or value (a NaN or an infinity), for a reader that
  // must say why a value was refused.
  std::string last_refusal;
};

// Entry points check their handle first: a null handle, or one without a
// model, is misuse and throws TarqCoreException.
void TARQ_check_handle(const tarq_lib_system* lib);

// A call refused for its arguments, as the host should see it: a warning on
// the progress ring, then message 3336 with the same text. The entry point
// then answers false (or its failure value) and has changed nothing.
void TARQ_refuse_call(tarq_lib_system* lib, const std::string& text);
