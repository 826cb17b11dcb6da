// Fixture of the plug-in tests: loads tarq_cplex_interface with dlopen and
// drives it with a real system object whose LpProblemData is filled by hand
// and whose message services record every message before printing it.
#pragma once

#include <dlfcn.h>

#include <cstdarg>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/messages/message_catalogue.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "lp/lp_matrix.h"
#include "tests/plugins/small_lp.h"
#include "tests/support/temp_dir.h"

namespace tarq_test {

struct RecordedMessage {
  int number;
  std::string text;
  bool pending;  // set as the pending message rather than printed
};

// Message records of the running test.
inline std::vector<RecordedMessage>& recorded_messages() {
  static std::vector<RecordedMessage> messages;
  return messages;
}

inline const MessageCatalogueRow* catalogue_row(int number) {
  for (const MessageCatalogueRow& row : message_catalogue_rows()) {
    if (row.code == number) return &row;
  }
  return nullptr;
}

// Formats a message with the catalogue's format, as the print service does.
inline std::string format_message(int number, va_list args) {
  const MessageCatalogueRow* row = catalogue_row(number);
  if (row == nullptr) return "";
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, row->format, copy);
  va_end(copy);
  std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, row->format, args);
  return text;
}

// The print and set services: record the message and return its kind.
inline int record_print(tarq_sys*, int number, ...) {
  va_list args;
  va_start(args, number);
  recorded_messages().push_back({number, format_message(number, args), false});
  va_end(args);
  const MessageCatalogueRow* row = catalogue_row(number);
  return row != nullptr ? row->kind : 5;
}

inline int record_set(tarq_sys*, int number, ...) {
  va_list args;
  va_start(args, number);
  recorded_messages().push_back({number, format_message(number, args), true});
  va_end(args);
  const MessageCatalogueRow* row = catalogue_row(number);
  return row != nullptr ? row->kind : 5;
}

using CallFn = int (*)(tarq_sys*, int, char*, bool);
using CloseFn = int (*)(tarq_sys*);
using FindConflictFn = void (*)(tarq_sys*);
using ErrorTextFn = const char* (*)(CPXCENVptr, char*, int);

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handle_ = dlopen(TARQ_CPLEX_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    call = reinterpret_cast<CallFn>(dlsym(handle_, "TARQ_call_cplex"));
    close = reinterpret_cast<CloseFn>(dlsym(handle_, "TARQ_close_cplex"));
    find_conflict = reinterpret_cast<FindConflictFn>(dlsym(handle_, "TARQ_find_infeasible_rows_vars"));
    error_text = reinterpret_cast<ErrorTextFn>(dlsym(handle_, "cplex_error_text"));
    ASSERT_TRUE(call && close && find_conflict && error_text);
    sys = std::make_unique<tarq_sys>(nullptr);
    if (!sys->lp_matrix) sys->lp_matrix = std::make_unique<LpMatrix>();
    sys->message_services->print_mess = record_print;
    sys->message_services->set_mess = record_set;
    recorded_messages().clear();
  }
  void TearDown() override {
    if (sys) close(sys.get());
    sys.reset();
    // The plug-in stays loaded, as in the library.
  }

  // Fills the column form of the program as the library does, with the
  // solution and dual vectors set to a marker.
  void fill(const SmallLp& p) {
    LpProblemData& d = *sys->lp_problem;
    ColumnForm f = column_form(p);
    const auto n = static_cast<size_t>(p.num_cols());
    const auto m = static_cast<size_t>(p.num_rows());
    d.problem_name = "Hydro system";
    d.text_buffer.assign(1024, '\0');
    d.column_count = p.num_cols();
    d.row_count = p.num_rows();
    d.column_slots = p.num_cols();
    d.element_room = static_cast<int>(f.matind.size());
    d.objective_sense = p.objsense;
    d.objective = p.obj;
    d.rhs = p.rhs;
    d.senses.assign(p.sense.begin(), p.sense.end());
    d.column_starts = f.matbeg;
    d.column_counts = f.matcnt;
    d.element_rows = f.matind;
    d.element_values = f.matval;
    d.lower_bounds = p.lb;
    d.upper_bounds = p.ub;
    d.ranges.assign(m, 0.0);
    d.column_names.clear();
    d.row_names.clear();
    for (size_t j = 0; j < n; ++j) d.column_names.push_back(j < p.col_names.size() ? p.col_names[j] : "x" + std::to_string(j + 1));
    for (size_t i = 0; i < m; ++i) d.row_names.push_back(i < p.row_names.size() ? p.row_names[i] : "C" + std::to_string(i + 1));
    d.column_name_pointers.clear();
    d.row_name_pointers.clear();
    for (std::string& name : d.column_names) d.column_name_pointers.push_back(name.data());
    for (std::string& name : d.row_names) d.row_name_pointers.push_back(name.data());
    d.has_mip = !p.ctype.empty();
    d.column_types.assign(p.ctype.begin(), p.ctype.end());
    d.column_basis.assign(n, 0);
    d.row_basis.assign(m, 0);
    d.solution.assign(n, -99.0);
    d.duals.assign(m, -99.0);
    d.objective_value = 0.0;
    sys->lp_matrix->rows = p.num_rows();
    sys->lp_matrix->columns = p.num_cols();
    int elements = 0;
    for (int count : f.matcnt) elements += count;
    sys->lp_matrix->elements = elements;
    SolverHolder& h = *sys->solver_holder;
    h.conflict_row_count = 0;
    h.conflict_column_count = 0;
    h.conflict_rows.assign(m, 0);
    h.conflict_row_states.assign(m, 0);
    h.conflict_columns.assign(n, 0);
    h.conflict_column_states.assign(n, 0);
  }

  // One call as the library makes it; keeps the status text.
  int solve(int iteration = 1) {
    char text[1024] = {};
    const int result = call(sys.get(), iteration, text, sys->lp_problem->has_mip);
    status_text = text;
    return result;
  }

  std::vector<int> numbers() const {
    std::vector<int> out;
    for (const RecordedMessage& m : recorded_messages()) out.push_back(m.number);
    return out;
  }
  const RecordedMessage* find(int number) const {
    for (const RecordedMessage& m : recorded_messages()) {
      if (m.number == number) return &m;
    }
    return nullptr;
  }
  CPXENVptr environment() const { return static_cast<CPXENVptr>(sys->solver_holder->environment); }
  // Arms the solver layer's test hook for the plug-in's next optimisation;
  // opens the environment first, as the plug-in's first call would.
  void force_next_status(int status) {
    SolverHolder& h = *sys->solver_holder;
    if (h.environment == nullptr) {
      int code = 0;
      CPXENVptr env = CPXopenCPLEX(&code);
      ASSERT_EQ(code, 0);
      CPXCHANNELptr results = nullptr, warning = nullptr, error = nullptr, log = nullptr;
      ASSERT_EQ(CPXgetchannels(env, &results, &warning, &error, &log), 0);
      h.environment = env;
      h.results_channel = results;
      h.warning_channel = warning;
      h.error_channel = error;
      h.log_channel = log;
    }
    ASSERT_EQ(tarq_layer_force_next_status(environment(), status), 0);
  }
  tarq_global_settings& settings() { return *sys->settings; }

  TempDir dir;
  ScopedCwd cwd{dir.path()};
  std::unique_ptr<tarq_sys> sys;
  std::string status_text;
  CallFn call = nullptr;
  CloseFn close = nullptr;
  FindConflictFn find_conflict = nullptr;
  ErrorTextFn error_text = nullptr;

 private:
  void* handle_ = nullptr;
};

}  // namespace tarq_test
