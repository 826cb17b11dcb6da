// Date formatting with month and weekday names, tests on texts that may name
// a date, and the current local time, optionally moved by TIME_OFFSET: the
// TIME_* routines exported to host programs, declared (with the pattern
// language of TIME_formdate) in the public header.
#pragma once

#include <string>

#include "include/tarq_time.h"

// TIME_formdate's result as a string, without any limit on its length: the
// form library code uses.
std::string format_date(const char* text, const char* pattern);
