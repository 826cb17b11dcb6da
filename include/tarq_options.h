// The command-line option store of a stand-alone front end. The front end
// fills it once at start with arg_parse; the library then reads the options
// it knows (-silent) from it. Positional arguments are
// kept in order. The store is process-wide and unguarded: fill it before any
// other thread or handle uses it.
#pragma once

#include <cstdint>

// Option ids the library and the host ask about: "-logfile NAME" and
// "-silent".
inline constexpr int32_t kArgOptionLogfile = 1;
inline constexpr int32_t kArgOptionSilent = 9;

// Fills the process-wide store from the program's arguments (the first is the
// program name); returns the number of records in use.
int arg_parse(int argc, const char* const* argv);
// Value i of the last record with the id (id 0: positional argument i), or
// null when there is no such record or value.
const char* arg_option_value(int32_t id, int i);
// Number of positional arguments stored.
int arg_positional_count();
// Number of values the option word (without its '-') takes, or -1 when the
// store does not know the option.
int arg_option_value_count(const char* word);
