// One datum that the ASCII model reader skips, named by four texts; a text
// that was not given is empty.
#pragma once

#include <string>

struct IgnoreDataEntry {
  std::string object_type;
  std::string attribute_name;
  std::string object_name;
  std::string connected_object_name;
};
