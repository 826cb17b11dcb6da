// CoreObject: the base of every model object class. An object holds its name
// and a pointer to its registration in the interface handle (null until the
// object is filed). Virtual operations in slot order: type_name(), connect(),
// destructor.
#pragma once

#include <string>
#include <string_view>

struct ObjectEntry;
class ObjectRelation;

class CoreObject {
 public:
  explicit CoreObject(std::string object_name) : name(std::move(object_name)) {}
  CoreObject(const CoreObject&) = delete;
  CoreObject& operator=(const CoreObject&) = delete;

  // The object-type name ("reservoir", "system", ...).
  virtual std::string_view type_name() const = 0;
  // Links the other end of a relation whose `from` is this object; returns
  // whether the relation was accepted. Objects that take no relation refuse.
  virtual bool connect(ObjectRelation& /*relation*/) { return false; }
  virtual ~CoreObject() = default;

  std::string name;
  ObjectEntry* entry = nullptr;
};
