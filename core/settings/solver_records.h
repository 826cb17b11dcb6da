// Records shared between libtarq and the solver plug-ins.
//
// The plug-in receives the system object itself and reads and writes these
// records directly; it never links libtarq. Both deliverables therefore
// compile this one header with the same compiler and flags, and the member
// order below is part of the interface: never move, insert or remove a member
// without rebuilding both sides (a test pins the order).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class tarq_sys;

// The message functions handed to a plug-in, in slot order. The plug-in
// reports only through them.
using TarqPrintMessFn = int (*)(tarq_sys* system, int message_number, ...);
using TarqWorstStatusFn = int (*)(int accumulated, int next);
using TarqSetSeverCodeFn = int (*)(tarq_sys* system, int kind);
using TarqSetMessFn = int (*)(tarq_sys* system, int message_number, ...);
using TarqFlushFn = int (*)(tarq_sys* system);
using TarqAddModelFileFn = void (*)(tarq_sys* system, const std::string& file_name);

struct MessageServices {
  TarqPrintMessFn print_mess = nullptr;          // prints a numbered message, returns its kind
  TarqWorstStatusFn worst_status = nullptr;      // the larger status, a new 1 counting as 0
  TarqSetSeverCodeFn set_sever_code = nullptr;   // kind of the pending message
  TarqSetMessFn set_mess = nullptr;              // sets the pending message
  TarqFlushFn flush = nullptr;                   // prints and clears the pending message
  TarqAddModelFileFn add_model_file = nullptr;   // records an LP model file the plug-in wrote
};

// Solver-side handles of a plug-in. The plug-in owns the solver objects held
// here; libtarq sizes and empties the conflict lists before each call.
struct SolverHolder {
  void* problem = nullptr;          // solver problem of the current call, null between calls
  void* environment = nullptr;      // opened at the first call, kept until close
  void* results_channel = nullptr;  // the solver's message channels, in its own order
  void* warning_channel = nullptr;
  void* error_channel = nullptr;
  void* log_channel = nullptr;
  std::FILE* log_file = nullptr;    // closed by the plug-in after a call when set
  int conflict_row_count = 0;
  std::vector<int> conflict_rows;
  std::vector<int> conflict_row_states;
  int conflict_column_count = 0;
  std::vector<int> conflict_columns;
  std::vector<int> conflict_column_states;
};

// The column form of the LP handed to a plug-in, rebuilt before each call.
// Columns and rows are numbered from 0.
struct LpProblemData {
  std::string problem_name;            // "Hydro system" during a run
  std::string text_buffer;             // scratch for solver error texts (1024 characters)
  int solver_status = 0;               // code of the plug-in's last solver call
  int iteration_limit_min = 0;         // filled when the solver refuses its iteration limit
  int iteration_limit_max = 0;
  int iteration_limit_default = 0;
  std::vector<int> column_first_element;  // chain heads while building (-1 none)
  std::vector<int> next_element;          // next element of the same column (-1 end)
  int column_count = 0;
  int row_count = 0;
  int column_slots = 0;                // size of the column-start and column-count vectors
  int element_room = 0;                // row count plus element count
  int objective_sense = 0;             // 1 minimises
  std::vector<double> objective;       // cost per column
  std::vector<double> rhs;             // per row
  std::vector<char> senses;            // per row: 'E', 'L' or 'G'
  std::vector<int> column_starts;      // first element of each column
  std::vector<int> column_counts;      // elements of each column
  std::vector<int> element_rows;       // row of each element, column by column
  std::vector<double> element_values;  // coefficient of each element
  std::vector<double> lower_bounds;    // per column
  std::vector<double> upper_bounds;    // per column
  std::vector<double> ranges;          // per row
  std::vector<std::string> column_names;
  std::vector<char*> column_name_pointers;  // into column_names
  std::vector<std::string> row_names;
  std::vector<char*> row_name_pointers;     // into row_names
  std::vector<char> column_types;      // per column; filled only with MIP
  std::vector<int> column_basis;       // heuristic start basis, per column
  std::vector<int> row_basis;          // per row, all 0
  bool has_mip = false;                // integer columns or special ordered sets
  int sos_count = 0;
  int sos_member_count = 0;
  std::vector<int> sos_starts;         // first member of each set
  std::vector<int> sos_members;        // column of each member
  std::vector<double> sos_weights;     // weight of each member
  std::vector<double> solution;        // per column, written by the plug-in
  std::vector<double> duals;           // per row, written by the plug-in
  double objective_value = 0.0;        // written by the plug-in
};
