// How the words of an ASCII model line name an object: the keyword gives the
// object-type name, the name words the object name under which it is
// registered. Pure text rules; they look nothing up.
#pragma once

#include <string>
#include <string_view>

// The keyword lower-cased, its first "_param" removed, and the older keywords
// mapped to their types ("optimization" global_settings, "plant_group"
// production_group, "needle_comb" and "zone" needle_combination,
// "multi_market" market).
std::string ascii_type_name(std::string_view keyword);

// The object name of a line: a generator, pump or needle combination named by
// its plant and numbers ("P" 2 -> "P_G2", "P_P2", "P_G2_N1"), the name
// "global_settings" for the settings whatever was written, blanks replaced by
// '_'. The words are appended as written.
std::string ascii_sub_object_name(std::string_view name, std::string_view type_name, std::string_view word4,
                                  std::string_view word5);
