/*
 * Builds the registries of the interface handle, answers lookups in them and files objects.
 * Registry lookups scan in registration order, so the first match wins, while objects are found
 * through object_names. That index has to follow each change of `objects`, which is why entries
 * are added through FileEntry and removed through DropEntriesFrom. RegisterObject makes all its
 * checks before it files anything. An object's index is its position in the list.
 */
#include "api/tarq_lib_system.h"

#include <stdexcept>

#include "api/message_registration.h"
#include "api/relation_types.h"
#include "attributes/catalogue/attribute_catalogue.h"
#include "attributes/documentation_address.h"
#include "attributes/type_registries.h"
#include "commands/command_table.h"
#include "core/core_object.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/messages/progress_ring.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"

// The null test has to come first, since the second test reads through the pointer.
void TARQ_check_handle(const tarq_lib_system* lib) {
  if (lib == nullptr) throw TarqCoreException("The library system handle is null");
  if (lib->core == nullptr) throw TarqCoreException("The library system handle has no model");
}

// Uses lib without testing it, so TARQ_check_handle has to come first. The text replaces the
// reason of any earlier refusal in last_refusal.
void TARQ_refuse_call(tarq_lib_system* lib, const std::string& text) {
  lib->last_refusal = text;
  progress_push(lib->core.get(), 0, text.size(), text.c_str(), 0, kMessageKindWarning);
  TARQ_mess_print_mess(lib->core.get(), kMessageDiagnosisWarningText, text.c_str());
}

// When a registration throws, the members are destroyed but the destructor below does not run. A
// registration must therefore not leave behind something that only the destructor releases, such
// as an open record_file.
tarq_lib_system::tarq_lib_system() : example_url_prefix(TARQ_DOCUMENTATION_BASE_ADDRESS) {
  TARQ_lib_init_object_types(this);
  TARQ_lib_init_data_types(this);
  TARQ_lib_init_command_types(this);
  TARQ_lib_init_attribute_types(this);
  TARQ_register_relation_types(this);
  TARQ_register_messages(this);
  TARQ_register_relation_kinds(this);
}

// Left to themselves, members are destroyed in reverse order of declaration; message_types is
// declared after core and would go first. The explicit reset turns that order round.
tarq_lib_system::~tarq_lib_system() {
  // The model goes first, while the message catalogue still exists: closing
  // a solver plug-in may print a numbered message.
  core.reset();
  // A handle deleted without TarqFree still closes its recording.
  if (record_file != nullptr) std::fclose(record_file);
}

// The index returned counts over the whole registry, not within the object type, so it can be used
// directly on attribute_types.
std::optional<size_t> tarq_lib_system::FindAttributeTypeIndex(size_t object_type, std::string_view name) const {
  // Most attributes have no second name: an empty name would match the first of them.
  if (name.empty()) return std::nullopt;
  for (const auto& attribute : attribute_types) {
    if (attribute->object_type_index != object_type) continue;
    if (attribute->name == name || attribute->data_func_name == name) return attribute->attribute_index;
  }
  return std::nullopt;
}

std::optional<size_t> tarq_lib_system::FindObjectIndex(size_t object_type, std::string_view name) {
  const auto index = object_names.Find(objects, object_type, name);
  // A failed search leaves last_object_index at the entry found before.
  if (index) last_object_index = *index;
  return index;
}

// The entry is appended before Filed is called, because the index is handed the list itself. The
// returned pointer stays valid when the vector grows, as the entries live on the heap; it ends
// when the entry is dropped.
ObjectEntry* tarq_lib_system::FileEntry(std::unique_ptr<ObjectEntry> entry) {
  objects.push_back(std::move(entry));
  object_names.Filed(objects);
  return objects.back().get();
}

void tarq_lib_system::DropEntriesFrom(size_t n) {
  // Without this test a larger n would make resize append null entries.
  if (n < objects.size()) objects.resize(n);
  object_names.Rebuild(objects);
}

// The position holds only until a line before it is forgotten, which moves the later lines down by
// one.
size_t tarq_lib_system::NoteExecutedCommand(std::string line) {
  executed_commands.push_back(std::move(line));
  return executed_commands.size() - 1;
}

void tarq_lib_system::ForgetExecutedCommand(size_t position) {
  if (position >= executed_commands.size()) return;
  // With 5 lines of which 3 are read, erasing position 1 lowers the read mark to 2, so reading
  // goes on at the same line as before. Erasing position 4 leaves the mark at 3.
  executed_commands.erase(executed_commands.begin() + static_cast<std::ptrdiff_t>(position));
  // Lines already handed out stay handed out.
  if (executed_commands_read > position) --executed_commands_read;
}

const CommandDescriptor* tarq_lib_system::FindCommandType(std::string_view name) const {
  for (const auto& command : command_types) {
    if (command->name == name) return command.get();
  }
  return nullptr;
}

// Null stands for an unknown type, an unknown name or an entry without an object. A hit also moves
// last_object_index.
CoreObject* tarq_lib_system::FindObject(std::string_view type_name, std::string_view name) {
  const auto type = FindObjectTypeIndex(type_name);
  if (!type) return nullptr;
  const auto index = FindObjectIndex(*type, name);
  return index ? objects[*index]->object : nullptr;
}

std::optional<std::string> tarq_lib_system::GetObjectTypeName(size_t object_type) const {
  if (object_type >= object_types.size()) return std::nullopt;
  return object_types[object_type]->name;
}

std::optional<std::string_view> tarq_lib_system::GetAttributeDataTypeName(size_t attribute_index) const {
  if (attribute_index >= attribute_types.size()) return std::nullopt;
  return std::string_view(data_types[attribute_types[attribute_index]->data_type_index]);
}

std::string_view tarq_lib_system::GetAttributeDefaultText(size_t attribute_index) const {
  if (attribute_index >= attribute_types.size() || attribute_types[attribute_index] == nullptr) return "";
  const AttributeDescriptor& attribute = *attribute_types[attribute_index];
  // This test precedes the general one, which would otherwise show the text 1e40 as it stands.
  if (attribute.default_value == "1e40") return "NaN";
  if (!attribute.default_value.empty()) return attribute.default_value;
  const std::string_view data_type = data_types[attribute.data_type_index];
  if (data_type == "int") return "0";
  if (data_type == "double") return "0.0";
  if (data_type == "string") return "Empty";
  return "None/null";
}

bool tarq_lib_system::IsInputAttribute(size_t attribute_index) const {
  return attribute_index < attribute_types.size() &&
         attribute_types[attribute_index]->io_kind == ATTRIBUTE_INPUT;
}

std::unique_ptr<TimeSeries>* tarq_lib_system::GetFlagSeriesStorage(size_t object_index, size_t attribute_index) {
  if (object_index >= objects.size() || attribute_index >= attribute_types.size()) return nullptr;
  const ObjectEntry* entry = objects[object_index].get();
  const AttributeDescriptor* attribute = attribute_types[attribute_index].get();
  if (entry == nullptr || entry->object == nullptr || attribute == nullptr) return nullptr;
  // The accessor called next belongs to the attribute's own object type, so an object of another
  // type must be turned away before it.
  if (attribute->object_type_index != entry->object_type) return nullptr;
  return attribute->flag_storage(*entry->object);
}

ObjectEntry* tarq_lib_system::RegisterObject(CoreObject* object, ObjectRecord* record) {
  const std::string_view type_name = object->type_name();
  // Catches the same object filed twice, whichever handle holds it; the name search further down
  // catches a different object with the same type and name.
  if (object->entry != nullptr) {
    throw TarqCoreException("Object {:s} of type {:s} is already added", object->name, type_name);
  }
  const auto type = FindObjectTypeIndex(type_name);
  if (!type) throw TarqCoreException("Object type {:s} not recognized", type_name);
  if (FindObjectIndex(*type, object->name)) {
    throw TarqCoreException("Object {:s} of type {:s} is already added", object->name, type_name);
  }
  auto entry = std::make_unique<ObjectEntry>();
  // Read before FileEntry appends, so it equals the position the entry will get: with 3 objects
  // registered, the new one has index 3.
  entry->index = objects.size();
  entry->object_type = *type;
  entry->name = object->name;
  entry->id = 0;
  entry->record = record;
  entry->object = object;
  // The link back to the entry is what makes a second registration of this object fail.
  object->entry = FileEntry(std::move(entry));
  return object->entry;
}

void tarq_lib_system::AddMessageType(int separator, int kind, int code, const char* format) {
  const std::string_view text(format == nullptr ? "" : format);
  for (const char c : text) {
    // Where char is signed, a byte such as 0xC3 reads as -61 and would slip past the comparison
    // without the cast.
    if (static_cast<unsigned char>(c) >= 0x80) {
      throw std::runtime_error(fmt::format("Got ASCII code-point over 0x7F in message text for message {:d}", code));
    }
  }
  auto message = std::make_unique<MessageTypeDescriptor>();
  message->separator = separator;
  message->number = code;
  message->kind = kind;
  message->format = text;
  message_types.add(std::move(message));
}
