// Names as the section writers put them on keyword lines: in double quotes
// when they hold a blank or tab, so that the keyword-line reader takes them
// whole.
#pragma once

#include <string>
#include <string_view>

inline std::string ascii_section_name(std::string_view name) {
  if (name.find_first_of(" \t") == std::string_view::npos) return std::string(name);
  return "\"" + std::string(name) + "\"";
}
