#include "lp/solver/lp_program_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/command_actions.h"
#include "commands/command_record.h"
#include "core/messages/report_file_io.h"
#include "core/settings/global_settings.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"

namespace {

constexpr int32_t kPrintModel = 1012;
// Bounds and sides at or beyond this are infinite, as the solver takes them.
constexpr double kInfinite = 1e20;
// The right-hand side written for a row without a finite side.
constexpr double kNoSide = 1e30;

std::string exact(double value) { return TARQ_format_figures("%.17g", value); }

// A name of a free MPS file holds no blank: blanks would split its fields.
std::string field(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name.empty() ? "_" : name;
}

std::string column_name(const LpProblemData& p, std::size_t j) {
  return field(j < p.column_names.size() ? p.column_names[j] : "x" + std::to_string(j + 1));
}

std::string row_name(const LpProblemData& p, std::size_t i) {
  return field(i < p.row_names.size() ? p.row_names[i] : "c" + std::to_string(i + 1));
}

double at(const std::vector<double>& values, std::size_t k, double otherwise = 0.0) {
  return k < values.size() ? values[k] : otherwise;
}

// The sides of a row as the solver takes them: [lower, upper], either side
// infinite at 1e20 and beyond; a ranged row ('R') runs from its right-hand
// side over its range.
struct RowSides {
  double lower;
  double upper;
};

RowSides sides_of(const LpProblemData& p, std::size_t i) {
  const double rhs = at(p.rhs, i);
  const char sense = i < p.senses.size() ? p.senses[i] : 'E';
  const double bounded = std::clamp(rhs, -kInfinite, kInfinite);
  switch (sense) {
    case 'L': return {-kInfinite, bounded};
    case 'G': return {bounded, kInfinite};
    case 'R': {
      const double range = at(p.ranges, i);
      return range >= 0.0 ? RowSides{rhs, rhs + range} : RowSides{rhs + range, rhs};
    }
    default: return {rhs, rhs};
  }
}

// The MPS type of a row: E for equal sides, G with a finite lower side (a
// finite upper side too makes it ranged), else L.
char row_type(const RowSides& sides) {
  if (sides.lower == sides.upper) return 'E';
  return sides.lower > -kInfinite ? 'G' : 'L';
}

bool is_integer(const LpProblemData& p, std::size_t j) {
  return p.has_mip && j < p.column_types.size() && p.column_types[j] != 'C';
}

void append_rows(std::string& out, const LpProblemData& p) {
  out += "ROWS\n N obj\n";
  for (std::size_t i = 0; i < static_cast<std::size_t>(p.row_count); ++i) {
    out += std::string(" ") + row_type(sides_of(p, i)) + " " + row_name(p, i) + "\n";
  }
}

void append_columns(std::string& out, const LpProblemData& p) {
  out += "COLUMNS\n";
  bool in_integers = false;
  for (std::size_t j = 0; j < static_cast<std::size_t>(p.column_count); ++j) {
    if (is_integer(p, j) != in_integers) {
      in_integers = !in_integers;
      out += in_integers ? "    MARKER 'MARKER' 'INTORG'\n" : "    MARKER 'MARKER' 'INTEND'\n";
    }
    const std::string name = column_name(p, j);
    const double cost = at(p.objective, j);
    const int start = j < p.column_starts.size() ? p.column_starts[j] : 0;
    const int count = j < p.column_counts.size() ? p.column_counts[j] : 0;
    // A column in no row and without cost is still declared.
    if (cost != 0.0 || count == 0) out += "    " + name + " obj " + exact(cost) + "\n";
    for (int k = start; k < start + count; ++k) {
      const auto element = static_cast<std::size_t>(k);
      if (element >= p.element_rows.size() || element >= p.element_values.size()) break;
      out += "    " + name + " " + row_name(p, static_cast<std::size_t>(p.element_rows[element])) + " " +
             exact(p.element_values[element]) + "\n";
    }
  }
  if (in_integers) out += "    MARKER 'MARKER' 'INTEND'\n";
}

// The right-hand side is the lower side of a G or E row and the upper side
// of an L row (1e30 for a row without sides); a G row with a finite upper
// side gets its range.
void append_sides(std::string& out, const LpProblemData& p) {
  out += "RHS\n";
  std::string ranges;
  for (std::size_t i = 0; i < static_cast<std::size_t>(p.row_count); ++i) {
    const RowSides sides = sides_of(p, i);
    const char type = row_type(sides);
    double rhs = type == 'L' ? sides.upper : sides.lower;
    if (type == 'L' && sides.upper >= kInfinite) rhs = kNoSide;
    if (rhs != 0.0) out += "    RHS " + row_name(p, i) + " " + exact(rhs) + "\n";
    if (type == 'G' && sides.upper < kInfinite) {
      ranges += "    RNG " + row_name(p, i) + " " + exact(sides.upper - sides.lower) + "\n";
    }
  }
  if (!ranges.empty()) out += "RANGES\n" + ranges;
}

void append_bounds(std::string& out, const LpProblemData& p) {
  out += "BOUNDS\n";
  for (std::size_t j = 0; j < static_cast<std::size_t>(p.column_count); ++j) {
    const std::string name = column_name(p, j);
    const double lower = at(p.lower_bounds, j);
    const double upper = at(p.upper_bounds, j, kInfinite);
    const bool has_lower = lower > -kInfinite;
    const bool has_upper = upper < kInfinite;
    if (has_lower && has_upper && lower == upper) {
      out += " FX BND " + name + " " + exact(lower) + "\n";
    } else if (!has_lower && !has_upper) {
      out += " FR BND " + name + "\n";
    } else {
      if (!has_lower) out += " MI BND " + name + "\n";
      // An explicit lower bound also for 0 where a reader might guess
      // another one (integer columns, negative upper bounds).
      if (has_lower && (lower != 0.0 || is_integer(p, j) || (has_upper && upper < 0.0))) {
        out += " LO BND " + name + " " + exact(lower) + "\n";
      }
      if (has_upper) out += " UP BND " + name + " " + exact(upper) + "\n";
      if (!has_upper && is_integer(p, j)) out += " PL BND " + name + "\n";
    }
  }
}

// "print model [name]": the last program now, when a solve has made one;
// else the name waits for the next solve. Without a name no program is
// written at the next solve.
int print_model(CommandCall& call) {
  tarq_sys* system = call.system;
  const char* word = TARQ_cmd_next_word(call.record);
  if (word == nullptr) {
    system->settings->model_file_name.clear();
    return 0;
  }
  if (TARQ_has_last_program(system)) return TARQ_write_last_program(system, word);
  system->settings->model_file_name = word;
  return 0;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kPrintModel, print_model);
  return true;
}();

}  // namespace

std::string TARQ_program_mps_text(const LpProblemData& problem) {
  std::string out = "NAME " + field(problem.problem_name) + " FREE\n";
  if (problem.objective_sense < 0) out += "OBJSENSE\n    MAX\n";
  append_rows(out, problem);
  append_columns(out, problem);
  append_sides(out, problem);
  append_bounds(out, problem);
  out += "ENDATA\n";
  return out;
}

bool TARQ_has_last_program(const tarq_sys* system) {
  return system->solve_count > 0 && system->lp_problem != nullptr && system->lp_problem->column_count > 0;
}

int TARQ_write_last_program(tarq_sys* system, const std::string& name) {
  return TARQ_write_report_text(system, name, TARQ_program_mps_text(*system->lp_problem));
}
