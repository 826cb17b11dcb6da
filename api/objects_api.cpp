// The exported functions that add objects and find them by name.
#include <string>

#include "api/object_names.h"
#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "include/tarq_lib_interface.h"

namespace {

// A null text is looked up, and shown in messages, like an empty one.
const char* text_or_empty(const char* text) { return text == nullptr ? "" : text; }

// Adds an object of a registered type id; the checks of the id form.
int add_object(tarq_lib_system* lib, int object_type, const char* given_name) {
  TARQ_check_handle(lib);
  if (object_type < 0 || static_cast<size_t>(object_type) >= lib->object_types.size()) {
    throw TarqCoreException("Unknown object type index: {:d}", object_type);
  }
  const std::string& type_name = lib->object_types[static_cast<size_t>(object_type)]->name;
  TARQ_check_object_name(type_name, given_name);
  // Built only after the name check has refused null, which std::string cannot take.
  const std::string name(given_name);
  if (lib->FindObjectIndex(static_cast<size_t>(object_type), name)) {
    // The scenario "S1" exists on every handle; asking for it again is no conflict.
    if (type_name == "scenario" && name == "S1") return -2;
    // Names are held as 8-bit text, so the message needs the name converted to UTF-8.
    throw TarqCoreException("Object name conflict: there is already a/an {:s} (object type index={:d}) named: \"{:s}\"",
                            type_name, object_type, ISO8859_1toUTF8(name));
  }
  const auto index = lib->CreateObject(type_name, name);
  return index ? static_cast<int>(*index) : -1;
}

// Stores the host's id only on a newly created object. The codes -1 and -2 pass through untouched,
// so asking again for the scenario "S1" with an id leaves the existing object's id as it was.
int set_host_id(tarq_lib_system* lib, int index, int id) {
  if (index >= 0) lib->objects[static_cast<size_t>(index)]->id = id;
  return index;
}

// Takes the object name only to show it in the refusal, next to the type that was not found.
size_t object_type_or_throw(tarq_lib_system* lib, const char* object_type, const std::string& name) {
  const auto type = lib->FindObjectTypeIndex(text_or_empty(object_type));
  if (!type) {
    throw TarqCoreException("Unknown object type: \"{:s}\" (name \"{:s}\")", text_or_empty(object_type),
                            ISO8859_1toUTF8(name));
  }
  return *type;
}

}  // namespace

// The replay line is written before add_object checks its arguments, so a call that is then
// refused has already been passed to the recorder.
int TarqAddObject(TarqSystem* libSys, int object_type, const char* name) {
  TARQ_replay_write(libSys, "  TarqAddObject(libSys, {:d}, {});\n", object_type, replay_literal(name));
  return add_object(libSys, object_type, name);
}

int TarqAddObject(TarqSystem* libSys, const char* object_type, const char* name) {
  TARQ_replay_write(libSys, "  TarqAddObject(libSys, {}, {});\n", replay_literal(object_type), replay_literal(name));
  // The overload called at the end writes a replay line of its own. Suspending here keeps one host
  // call from being recorded twice.
  ReplaySuspend suspend(libSys);
  TARQ_check_handle(libSys);
  const auto type = libSys->FindObjectTypeIndex(text_or_empty(object_type));
  // An unknown type name gives -1, while an unknown type index throws in add_object.
  if (!type) return -1;
  return TarqAddObject(libSys, static_cast<int>(*type), name);
}

int TarqAddObject(TarqSystem* libSys, const char* object_type, const char* name, int id) {
  TARQ_replay_write(libSys, "  TarqAddObject(libSys, {}, {}, {:d});\n", replay_literal(object_type),
                    replay_literal(name), id);
  ReplaySuspend suspend(libSys);
  // The inner call settles the type and the name; its result is either an index to give the id to
  // or a negative code to hand back.
  return set_host_id(libSys, TarqAddObject(libSys, object_type, name), id);
}

int TarqAddObject(TarqSystem* libSys, int object_type, const char* name, int id) {
  TARQ_replay_write(libSys, "  TarqAddObject(libSys, {:d}, {}, {:d});\n", object_type, replay_literal(name), id);
  ReplaySuspend suspend(libSys);
  return set_host_id(libSys, TarqAddObject(libSys, object_type, name), id);
}

// An unknown type throws, but an unknown name of a known type is an ordinary false.
bool TarqObjectIsDefined(TarqSystem* libSys, const char* object_type, const char* name) {
  TARQ_replay_write(libSys, "  TarqObjectIsDefined(libSys, {}, {});\n", replay_literal(object_type),
                    replay_literal(name));
  TARQ_check_handle(libSys);
  const auto type = libSys->FindObjectTypeIndex(text_or_empty(object_type));
  if (!type) throw TarqCoreException("Unknown object type: \"{:s}\"", text_or_empty(object_type));
  return libSys->FindObjectIndex(*type, text_or_empty(name)).has_value();
}

int TarqGetObjectIndex(TarqSystem* libSys, const char* object_type, const char* name) {
  TARQ_replay_write(libSys, "  TarqGetObjectIndex(libSys, {}, {});\n", replay_literal(object_type),
                    replay_literal(name));
  TARQ_check_handle(libSys);
  // Copied before the type lookup because the refusal of an unknown type shows the name too.
  const std::string object_name = text_or_empty(name);
  const size_t type = object_type_or_throw(libSys, object_type, object_name);
  const auto index = libSys->FindObjectIndex(type, object_name);
  if (!index) {
    throw TarqCoreException("Unknown object: \"{:s}\" (type \"{:s}\")", ISO8859_1toUTF8(object_name),
                            text_or_empty(object_type));
  }
  return static_cast<int>(*index);
}
