// ObjectEntry: the registration of one model object in the interface handle.
// The handle owns the entry; the object itself belongs to the system object.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CoreObject;
struct ObjectRecord;

struct ObjectEntry {
  size_t index = 0;                 // position in the handle's object list
  size_t object_type = 0;           // id of the object's type
  std::string name;                 // the bytes the caller gave
  int id = -1;                      // the host's own id; 0 for objects filed by RegisterObject
  ObjectRecord* record = nullptr;   // hydraulic record of the kinds that have one
  CoreObject* object = nullptr;     // not owned
  // By attribute index: the int and double values set through the handle.
  // A value given equal to its default (a level of 0 m) is still given;
  // only this tells it from one never set.
  std::vector<bool> scalars_given;
};
