// The program of the last solve as a file of its own: "print model name"
// after a solve writes the column form handed to the solver plug-in as free
// MPS, every number with 17 significant digits, so that the file solves to
// the same optimum elsewhere. Before any solve the name waits for the next
// one, whose program the plug-in writes.
#pragma once

#include <string>

class tarq_sys;
struct LpProblemData;

// The free MPS text of a program in column form: rows with their senses,
// the columns (integer ones between markers), right-hand sides, ranges of
// ranged rows and bounds (1e20 and beyond are infinite).
std::string TARQ_program_mps_text(const LpProblemData& problem);

// Whether a solve has left its program in the column form.
bool TARQ_has_last_program(const tarq_sys* system);

// Writes the last program to `name`: 0, or the kind of message 3460 with
// the system's reason when the file cannot be written.
int TARQ_write_last_program(tarq_sys* system, const std::string& name);
