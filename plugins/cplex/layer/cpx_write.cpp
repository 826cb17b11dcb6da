// Writing the program: LP text (also for the conflict) and MPS.
#include <algorithm>
#include <cctype>
#include <charconv>

#include <CoinPackedMatrix.hpp>

#include "plugins/cplex/layer/cpx_internal.h"

namespace cpx_layer {

namespace {

// Turns a problem into LP or MPS text and writes it to a file. CPXwriteprob picks the format; each
// writer reads the CLP model together with the layer's names and column types, and builds the
// complete text in memory before write_text_file opens the file. LP text can also cover just a
// selection of rows and bounds, which serves the conflict. Both writers must spell out bounds
// wherever the format's own default, a lower bound of 0 and no upper one, would say something
// else.
constexpr size_t kWrapAt = 200;

// Gives the shortest text that reads back as the same double, whatever the locale. At most 24
// characters are needed, so the buffer suffices; to_chars adds no terminating zero, hence the end
// pointer.
std::string number(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// Collects the text of one section line by line, wrapping long expressions.
class LineWriter {
 public:
  explicit LineWriter(std::string& out) : out_(out) {}
  void start(const std::string& head) {
    out_ += head;
    line_length_ = head.size();
    first_term_ = true;
  }
  // The first term gets no plus sign and a coefficient of 1 is left out: 2 for x1 and then -1 for
  // x2 after " obj:" give " obj: 2 x1 - x2".
  void term(double coefficient, const std::string& name) {
    std::string text;
    const double magnitude = std::abs(coefficient);
    if (first_term_) {
      text = coefficient < 0 ? " -" : "";
    } else {
      text = coefficient < 0 ? " -" : " +";
    }
    if (magnitude != 1.0) text += " " + number(magnitude);
    text += " " + name;
    // Breaks only between terms, so a name is never split. At length 195 a term of 8 characters
    // would reach 203, so it moves to a new line that starts at length 5.
    if (line_length_ + text.size() > kWrapAt) {
      out_ += "\n     ";
      line_length_ = 5;
    }
    out_ += text;
    line_length_ += text.size();
    first_term_ = false;
  }
  void finish(const std::string& tail) { out_ += tail + "\n"; }

 private:
  std::string& out_;
  size_t line_length_ = 0;
  bool first_term_ = true;
};

// An empty mask means no selection was made, so everything is kept.
bool kept(const std::vector<char>& mask, int index) {
  return mask.empty() || mask[static_cast<size_t>(index)] != 0;
}

void write_bound(std::string& out, const std::string& name, double lower, double upper) {
  const bool has_lower = lower > -COIN_DBL_MAX;
  const bool has_upper = upper < COIN_DBL_MAX;
  // This is the LP format's default and needs no line.
  if (has_lower && lower == 0.0 && !has_upper) return;
  if (!has_lower && !has_upper) {
    out += " " + name + " Free\n";
  } else if (has_lower && has_upper && lower == upper) {
    out += " " + name + " = " + number(lower) + "\n";
  } else if (!has_lower) {
    // The lower side must be written out, because a line with just the upper bound would leave the
    // default of 0 in force.
    out += " -inf <= " + name + " <= " + number(upper) + "\n";
  } else if (!has_upper) {
    out += " " + name + " >= " + number(lower) + "\n";
  } else {
    out += " " + number(lower) + " <= " + name + " <= " + number(upper) + "\n";
  }
}

int write_text_file(const std::string& filename, const std::string& text) {
  FILE* file = std::fopen(filename.c_str(), "w");
  if (file == nullptr) return TARQ_LAYER_ERR_FILE_OPEN;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Buffered text may reach the disk only on closing, so a full disk can show up here first. The
  // file is closed even after a short write.
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : TARQ_LAYER_ERR_FILE_OPEN;
}

}  // namespace

int write_lp_text(const cpxlp& lp, const std::string& filename, const LpTextSelection& selection) {
  const ClpSimplex& model = lp.model;
  const int n = lp.num_cols();
  const int m = lp.num_rows();
  // Just one non-empty mask makes this a selection, which is written without objective, without
  // column types and without columns it doesn't touch.
  const bool whole = selection.keep_row.empty() && selection.keep_lb.empty() && selection.keep_ub.empty();
  std::string out;
  out += "\\Problem name: " + lp.name + "\n\n";
  out += model.optimizationDirection() < 0 ? "Maximize\n" : "Minimize\n";
  LineWriter line(out);
  line.start(" obj:");
  if (whole) {
    for (int j = 0; j < n; ++j) {
      if (model.objective()[j] != 0.0) line.term(model.objective()[j], lp.col_name(j));
    }
  }
  line.finish("");

  CoinPackedMatrix by_row;
  // The model stores its matrix by columns, while the text needs it row by row.
  by_row.reverseOrderedCopyOf(*model.matrix());
  std::vector<char> column_used(static_cast<size_t>(n), 0);
  std::vector<int> ranged;
  out += "Subject To\n";
  for (int i = 0; i < m; ++i) {
    if (!kept(selection.keep_row, i)) continue;
    const CoinShallowPackedVector row = by_row.getVector(i);
    line.start(" " + lp.row_name(i) + ":");
    for (int k = 0; k < row.getNumElements(); ++k) {
      line.term(row.getElements()[k], lp.col_name(row.getIndices()[k]));
      column_used[static_cast<size_t>(row.getIndices()[k])] = 1;
    }
    // A row without entries still needs an expression before its relation, so it gets the first
    // column with coefficient 0.
    if (row.getNumElements() == 0 && n > 0) line.term(0.0, lp.col_name(0));
    const double lower = model.rowLower()[i];
    const double upper = model.rowUpper()[i];
    // A row with two different finite sides becomes an equation with an extra column. For c1 in
    // [2, 5] the text is "... - Rgc1 = 2", and the bound 0 <= Rgc1 <= 3 follows below, so the
    // expression runs from 2 to 5.
    if (lower > -COIN_DBL_MAX && upper < COIN_DBL_MAX && lower != upper) {
      line.term(-1.0, "Rg" + lp.row_name(i));
      line.finish(" = " + number(lower));
      ranged.push_back(i);
    } else if (lower == upper) {
      line.finish(" = " + number(lower));
    } else if (lower > -COIN_DBL_MAX) {
      line.finish(" >= " + number(lower));
    } else {
      // A row without any side still needs a relation, so it is written with the value that counts
      // as infinite.
      line.finish(" <= " + number(upper < COIN_DBL_MAX ? upper : CPX_INFBOUND));
    }
  }

  out += "Bounds\n";
  const bool mip = !lp.ctype.empty() && whole;
  for (int j = 0; j < n; ++j) {
    const bool lower_kept = kept(selection.keep_lb, j);
    const bool upper_kept = kept(selection.keep_ub, j);
    if (!whole && !column_used[static_cast<size_t>(j)] && !lower_kept && !upper_kept) continue;
    // A bound outside the selection is written as infinite rather than skipped, or the default of
    // 0 would come back in: with only the upper bound 4 kept, the line reads "-inf <= x1 <= 4".
    const double lower = lower_kept ? model.columnLower()[j] : -COIN_DBL_MAX;
    const double upper = upper_kept ? model.columnUpper()[j] : COIN_DBL_MAX;
    // The Binaries section already implies the bounds 0 and 1; a binary with other bounds, such as
    // one fixed at 1, still gets its line.
    if (mip && lp.ctype[static_cast<size_t>(j)] == 'B' && lower == 0.0 && upper == 1.0) continue;
    write_bound(out, lp.col_name(j), lower, upper);
  }
  for (int i : ranged) {
    write_bound(out, "Rg" + lp.row_name(i), 0.0, model.rowUpper()[i] - model.rowLower()[i]);
  }
  if (mip) {
    for (char wanted : {'B', 'I'}) {
      bool any = false;
      for (int j = 0; j < n; ++j) {
        if (lp.ctype[static_cast<size_t>(j)] != wanted) continue;
        // The heading is written with the first matching column, so a type nobody uses leaves no
        // empty section.
        if (!any) out += wanted == 'B' ? "Binaries\n" : "Generals\n";
        any = true;
        out += " " + lp.col_name(j) + "\n";
      }
    }
  }
  out += "End\n";
  return write_text_file(filename, out);
}

namespace {

// Numbers of MPS files with 17 significant digits: every double reads back
// as the same double, so a written program solves to the same objective.
std::string exact(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.17g", value);
  return buffer;
}

// A name of a free MPS file: blanks would split its fields.
std::string mps_name(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name.empty() ? "_" : name;
}

// A row with two different finite sides counts as 'G'; its upper side goes into the RANGES
// section.
char row_type(double lower, double upper) {
  if (lower == upper) return 'E';
  if (lower > -COIN_DBL_MAX) return 'G';
  return 'L';
}

void write_mps_bounds(std::string& out, const std::string& name, double lower, double upper, bool integer) {
  const bool has_lower = lower > -COIN_DBL_MAX;
  const bool has_upper = upper < COIN_DBL_MAX;
  if (has_lower && has_upper && lower == upper) {
    out += " FX BND " + name + " " + exact(lower) + "\n";
    return;
  }
  if (!has_lower && !has_upper) {
    out += " FR BND " + name + "\n";
    return;
  }
  // Takes away the default lower bound of 0, so a column in (-inf, 4] gets MI followed by UP 4.
  if (!has_lower) out += " MI BND " + name + "\n";
  // An explicit lower bound also for 0 where a reader might guess another
  // one (integer columns, negative upper bounds).
  if (has_lower && (lower != 0.0 || integer || (has_upper && upper < 0.0))) {
    out += " LO BND " + name + " " + exact(lower) + "\n";
  }
  if (has_upper) out += " UP BND " + name + " " + exact(upper) + "\n";
  // Some readers give an integer column without bounds an upper bound of 1, so the missing limit
  // is stated.
  if (!has_upper && integer) out += " PL BND " + name + "\n";
}

// Free MPS: names as given (blanks replaced), every number exact.
std::string mps_text(const cpxlp& lp) {
  const ClpSimplex& model = lp.model;
  const int n = lp.num_cols();
  const int m = lp.num_rows();
  const double* row_lower = model.rowLower();
  const double* row_upper = model.rowUpper();
  std::string out = "NAME " + mps_name(lp.name) + " FREE\n";
  if (model.optimizationDirection() < 0) out += "OBJSENSE\n    MAX\n";
  out += "ROWS\n N obj\n";
  for (int i = 0; i < m; ++i) {
    out += std::string(" ") + row_type(row_lower[i], row_upper[i]) + " " + mps_name(lp.row_name(i)) + "\n";
  }
  out += "COLUMNS\n";
  const CoinPackedMatrix& matrix = *model.matrix();
  bool in_integers = false;
  for (int j = 0; j < n; ++j) {
    // The types are empty for a linear program, so the size is tested before the lookup.
    const bool integer = j < static_cast<int>(lp.ctype.size()) && lp.ctype[static_cast<size_t>(j)] != 'C';
    // A marker is needed only where the kind changes: for types C, I, I, C, INTORG comes before
    // the second column and INTEND before the fourth. A block still open after the last column is
    // closed below the loop.
    if (integer != in_integers) {
      out += integer ? "    MARKER 'MARKER' 'INTORG'\n" : "    MARKER 'MARKER' 'INTEND'\n";
      in_integers = integer;
    }
    const std::string name = mps_name(lp.col_name(j));
    const double cost = model.objective()[j];
    const CoinBigIndex start = matrix.getVectorStarts()[j];
    const int length = matrix.getVectorLengths()[j];
    // A column in no row and without cost still has to be declared.
    if (cost != 0.0 || length == 0) out += "    " + name + " obj " + exact(cost) + "\n";
    for (CoinBigIndex k = start; k < start + length; ++k) {
      out += "    " + name + " " + mps_name(lp.row_name(matrix.getIndices()[k])) + " " +
             exact(matrix.getElements()[k]) + "\n";
    }
  }
  if (in_integers) out += "    MARKER 'MARKER' 'INTEND'\n";
  out += "RHS\n";
  std::string ranges;
  for (int i = 0; i < m; ++i) {
    const double lower = row_lower[i];
    const double upper = row_upper[i];
    const char type = row_type(lower, upper);
    double rhs = type == 'L' ? upper : lower;
    if (type == 'L' && upper >= COIN_DBL_MAX) rhs = 1e30;  // a row without sides: Coin's infinity
    // Zero is the default right-hand side in MPS, so those rows are left out.
    if (rhs != 0.0) out += "    RHS " + mps_name(lp.row_name(i)) + " " + exact(rhs) + "\n";
    if (type == 'G' && upper < COIN_DBL_MAX) {
      // A range on a 'G' row reaches upwards from its right-hand side: [2, 5] is written as RHS 2
      // and RNG 3.
      ranges += "    RNG " + mps_name(lp.row_name(i)) + " " + exact(upper - lower) + "\n";
    }
  }
  if (!ranges.empty()) out += "RANGES\n" + ranges;
  out += "BOUNDS\n";
  for (int j = 0; j < n; ++j) {
    const bool integer = j < static_cast<int>(lp.ctype.size()) && lp.ctype[static_cast<size_t>(j)] != 'C';
    write_mps_bounds(out, mps_name(lp.col_name(j)), model.columnLower()[j], model.columnUpper()[j], integer);
  }
  out += "ENDATA\n";
  return out;
}


std::string upper_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// An explicit type wins over the file name. Otherwise the text after the last dot counts, in any
// case: "model.lp" gives "LP". Without a dot the result is empty, which CPXwriteprob refuses as an
// unknown format.
std::string format_of(const char* filename, const char* filetype) {
  if (filetype != nullptr) return upper_case(filetype);
  std::string name = filename;
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  return upper_case(name.substr(dot + 1));
}

}  // namespace

}  // namespace cpx_layer

int CPXwriteprob(CPXCENVptr env, CPXCLPptr lp, const char* filename, const char* filetype) {
  if (int code = cpx_layer::check(env, lp)) return code;
  if (filename == nullptr || filename[0] == '\0') return TARQ_LAYER_ERR_BAD_ARGUMENT;
  const std::string format = cpx_layer::format_of(filename, filetype);
  // An empty selection means the whole program.
  if (format == "LP") return cpx_layer::write_lp_text(*lp, filename, cpx_layer::LpTextSelection{});
  if (format == "MPS") return cpx_layer::write_text_file(filename, cpx_layer::mps_text(*lp));
  return TARQ_LAYER_ERR_FILE_FORMAT;
}
