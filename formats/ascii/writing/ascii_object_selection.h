// The objects a partial model file holds: the members of a named object list,
// compared with a record by kind code and name, so that a writer can tell the
// objects it writes from those it leaves out.
#pragma once

#include <vector>

struct ObjectRecord;

using ObjectSelection = std::vector<ObjectRecord*>;

// Whether an entry of the selection has the record's kind code and its name
// (compared exactly). False for a null record, a null selection or an empty
// one; null entries are passed over.
bool TARQ_object_selected(const ObjectRecord* record, const ObjectSelection* selection);
