// The reader of the ASCII model format: the keyword-line dispatcher that
// reads the sections of a model from an open model file or, without one,
// from the system object's model text, from its read position. Each keyword
// line is offered, in this order, to the ignored-data filter, the CONNECT
// entry, the declaration and attribute lines, and the keyword table of the
// sections.
#pragma once

#include <cstdio>
#include <string_view>

class tarq_sys;

// Reads an ASCII model from `input`, or from the model text when `input` is
// null, and returns the accumulated status (0 to 5). errors and warnings are
// set to 0 first and count the errors and warnings reported. Reading ends at
// the end of the input, a "/DATA" line, a section status other than 0, 2, 3
// and 4, a failed CONNECT, or an object named before it was defined; what was
// read before stays in the model.
int TARQ_read_ascii_model(tarq_sys* sys, std::FILE* input, int& errors, int& warnings);

// Whether a line opens a section or names an object type: its first word is
// "CONNECT", a keyword of the section table, or the keyword of an object
// type. Readers of counted value lists stop at such a line.
bool TARQ_is_ascii_keyword_line(tarq_sys* sys, std::string_view line);
