// Finding and loading the solver plug-in. libtarq links no solver: each
// program goes to a plug-in, a shared library found by file name and loaded
// at run time, whose two entry points (TARQ_call_cplex, TARQ_close_cplex) are
// bound into the system object. The library is never unloaded.
#pragma once

#include <string>
#include <string_view>

class tarq_sys;

// The plug-in file of a solver kind: 4 CPLEX, 5 Gurobi, anything else OSI.
std::string_view TARQ_solver_interface_file(int solver_kind);
// The solver's name for the run's messages: "CPLEX", "Gurobi", "OSI", or the
// empty text for a kind other than 4, 5 and 6.
std::string_view TARQ_solver_display_name(int solver_kind);

// The path of the plug-in file of the system's solver kind, or the empty text
// when no candidate exists. Candidates: the host's folder (dll_path) alone
// when one is given; otherwise the folder of TARQ_BINARY_PATH, else that of
// HKW_COMMAND_PATH (the first of the two that is set), then the current
// folder; when neither variable is set either, the folder libtarq was loaded
// from and its plug-in folder ("tarq" below it, where the install puts the
// plug-in), then the current folder. Backslashes are searched as slashes.
// The folder of the file found is kept in found_dll_path.
std::string TARQ_find_interface_library(tarq_sys* sys);

// Loads the plug-in and binds both entry points (null when a name is
// missing); returns 0. When no plug-in can be opened, prints message 3510
// and returns its kind; the entry points keep their earlier values.
int TARQ_load_solver_interface(tarq_sys* sys);

// The load test: finds and opens the plug-in, keeps its handle, and answers
// whether it opened. No entry point is looked up.
bool TARQ_try_load_solver_interface(tarq_sys* sys);

// Calls the plug-in's close entry when one is bound; the system object calls
// it when it is destroyed.
void TARQ_close_solver(tarq_sys* sys);
