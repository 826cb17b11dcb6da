// Busbar lookup by name.
#pragma once

#include <string_view>

class tarq_busbar;
class tarq_sys;

// The busbar whose name equals the text (exact comparison), or null.
tarq_busbar* TARQ_busbar_find(const tarq_sys* system, std::string_view name);
