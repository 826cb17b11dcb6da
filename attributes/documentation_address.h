// The documentation site of the system: its base address (scheme and host,
// no trailing slash) and the attribute table every descriptor links to.
#pragma once

#include <string_view>

inline constexpr std::string_view TARQ_DOCUMENTATION_BASE_ADDRESS = "https://docs.libtarq.org";
inline constexpr std::string_view TARQ_ATTRIBUTE_DOCUMENTATION_URL =
    "https://docs.libtarq.org/attribute-table.html";
