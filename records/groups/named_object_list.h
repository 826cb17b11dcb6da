// NamedObjectList: a set of model objects under a name. Multi-object
// restrictions refer to the objects they constrain through the position of
// such a list in the system's lists.
#pragma once

#include <string>
#include <vector>

struct ObjectRecord;

struct NamedObjectList {
  // Set for lists read from an object-list section and for "Universal";
  // a single-object list keeps 0 (walk `members`, never the count).
  int member_count = 0;
  std::vector<ObjectRecord*> members;  // in input order; the objects belong to the object tables
  std::string name;                    // compared exactly and whole
  // Kind code of the object of a single-object list; 23 for "Universal"; 0
  // for lists read from an object-list section.
  int type_code = 0;
};
