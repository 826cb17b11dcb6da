// NamedObjectList: a named list of objects that multi-object restrictions
// refer to. Least form; completed with the multi-object restrictions.
#pragma once

struct NamedObjectList {};
