// The program check: a debugging companion of the LP builders that looks at
// the whole program in the system's matrix store and names the first
// column or row that a solver would choke on or that shows a builder's
// mistake. Tests of builders call it after the builder; in a run the global
// setting "check_lp" makes the run layer call it after every builder.
#pragma once

#include <string>
#include <string_view>

class tarq_sys;

// The empty text when the program is sound, else one line naming the first
// fault by the LP name of its column or row. Tested in this order:
//   per column: a finite objective coefficient, bounds that are numbers,
//     the lower bound not above the upper one;
//   per coefficient (in the order they were added): a finite value;
//   per row: a right-hand side that is a finite number; at least one
//     coefficient, unless a builder allowed the row to stay empty;
//   per column: at least one coefficient or an objective coefficient.
// Without a matrix store there is nothing to check.
std::string lp_check_program(const tarq_sys& system);

// Throws TarqCoreException "The LP program is not sound after <after>: <fault>"
// when lp_check_program finds a fault.
void lp_check_after(const tarq_sys& system, std::string_view after);
