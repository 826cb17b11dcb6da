// The ignored-data filter of the ASCII model reader: the entries that the
// command "ignore data" stored on the system object name the keyword lines
// that are skipped. A matching line is reported with message 1081 to 1084.
#pragma once

#include <string_view>

class tarq_sys;

// True when an entry of the system's ignore list matches the line's keyword,
// data code, first name and second name (the first entry that matches prints
// its information message). '*' stands for any data code or first name.
bool TARQ_is_ignored_data(tarq_sys* sys, std::string_view keyword, std::string_view code, std::string_view name,
                          std::string_view name2);
