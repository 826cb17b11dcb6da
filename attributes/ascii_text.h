// Descriptions and message texts of the registries are plain ASCII: a byte of
// 0x80 or above is refused when they are registered.
#pragma once

#include <string_view>

inline bool is_plain_ascii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}
