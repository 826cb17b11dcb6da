// Reading back the time texts the writer writes without the general time
// parser, which costs a string stream per text: a series of a year holds
// thousands of them.
#pragma once

#include <optional>
#include <string_view>

#include "core/time/time_detail.h"

namespace TarqYaml {

// The time of a text of the form "YYYY-MM-DD hh:mm:ss" with a year from
// 1000 to 9999 and every field within its range (a day the month has, hours
// to 23, ...), or nothing. Such a text is the one the writer makes of the
// time, which the YAML time parser reads back as that time. Anything else
// is left to the parser, which reads it or names its fault.
std::optional<TarqTimeDetail::TimePoint> WrittenYamlTime(std::string_view text);

}  // namespace TarqYaml
