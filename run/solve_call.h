// One call of the solver plug-in on the program in the matrix store: the
// column form is built, the plug-in called between two time-stamped
// messages, its status text kept as the solver status of the average
// objective, and a solution written back; an infeasibility conflict the
// plug-in found is listed.
#pragma once

class tarq_sys;

// Returns the plug-in's status; 5 when no plug-in is bound or the solver
// kind is none of 4, 5 and 6. After a status above 3, or when the plug-in
// left no solution, nothing is written back, so the results of the last
// good solve stay.
int TARQ_call_solver(tarq_sys* system, int iteration);

// What is done with a solution after a good solve: the results layer, which
// sits above the solver call, registers it when the library loads.
using SolutionWriter = void (*)(tarq_sys* system, const double* x, const double* pi);
void TARQ_set_solution_writer(SolutionWriter writer);

// Local time as "%Y-%m-%dT%H:%M:%S", the stamp of the plug-in call messages.
const char* TARQ_solver_time_stamp(char (&buffer)[32]);
