/*
 * Decides whether two programs match up to a renumbering by reducing each to two sorted lists of
 * hashes, one for its columns and one for its rows. The comparison at the end turns away unbuilt
 * programs and differing sizes first, then compares the lists. Rows have to be hashed before the
 * columns are finished, because a column's final hash takes in the hashes of the rows it stands
 * in.
 */
#include "tests/sweeps/program_order.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sweeps {
namespace {

using tarq_test::FirstProgram;

// Negative zero equals 0.0, so it is printed as "0" and not "-0", which would hash differently.
// Nine digits also make 10.0 and 10.0000000001 both "10".
std::string figure(double value) { return fmt::format("{:.9g}", value == 0.0 ? 0.0 : value); }

// A column's name less its number: "gtq1921" -> "gtq".
std::string kind_of(const std::string& name) {
  // Only the trailing digits are cut; digits inside a name stay. A name made of digits alone finds
  // no end and gives the empty kind.
  const std::size_t end = name.find_last_not_of("0123456789");
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

struct Fingerprints {
  std::vector<std::size_t> columns;
  std::vector<std::size_t> rows;
};

std::size_t hash_of(const std::string& text) { return std::hash<std::string>{}(text); }

// Hashes of the column and row descriptions in two rounds: a row is known by
// the plain descriptions of its columns, a column then by the rows it
// stands in, so that equal fingerprints leave only a renumbering.
Fingerprints fingerprints(const FirstProgram& program) {
  std::vector<std::size_t> plain_columns;
  for (const tarq_test::ProgramColumn& c : program.columns) {
    plain_columns.push_back(hash_of(kind_of(c.name) + "|" + figure(c.cost) + "|" + figure(c.lower) + "|" +
                                    figure(c.upper) + "|" + c.type));
  }
  std::vector<std::vector<std::pair<std::size_t, std::string>>> rows_of_column(program.columns.size());
  Fingerprints result;
  for (const tarq_test::ProgramRow& row : program.rows) {
    std::vector<std::string> terms;
    for (const auto& [column, value] : row.terms) {
      // A term pointing outside the columns gives empty fingerprints, which the comparison refuses
      // through its test for empty columns.
      if (column < 0 || static_cast<std::size_t>(column) >= plain_columns.size()) return {};
      terms.push_back(std::to_string(plain_columns[static_cast<std::size_t>(column)]) + "*" + figure(value));
    }
    // The terms of a row may be listed in either order, so they are sorted before joining: x1 + y2
    // and y2 + x1 give one text.
    std::sort(terms.begin(), terms.end());
    std::string text = std::string(1, row.sense) + "|" + figure(row.rhs);
    for (const std::string& term : terms) text += "|" + term;
    const std::size_t row_hash = hash_of(text);
    result.rows.push_back(row_hash);
    for (const auto& [column, value] : row.terms) {
      // The coefficient goes along with the row's hash, so a column is known by how it enters a
      // row and not just by being there.
      rows_of_column[static_cast<std::size_t>(column)].emplace_back(row_hash, figure(value));
    }
  }
  for (std::size_t c = 0; c < plain_columns.size(); ++c) {
    std::vector<std::pair<std::size_t, std::string>>& rows = rows_of_column[c];
    std::sort(rows.begin(), rows.end());
    std::string text = std::to_string(plain_columns[c]);
    for (const auto& [row, value] : rows) text += "|" + std::to_string(row) + "*" + value;
    result.columns.push_back(hash_of(text));
  }
  // Sorting drops the numbering but keeps duplicates, so two equal columns in one program need two
  // in the other.
  std::sort(result.columns.begin(), result.columns.end());
  std::sort(result.rows.begin(), result.rows.end());
  return result;
}

}  // namespace

bool same_program_in_another_order(const FirstProgram& a, const FirstProgram& b) {
  if (!a.built || !b.built || a.columns.size() != b.columns.size() || a.rows.size() != b.rows.size()) return false;
  const Fingerprints fa = fingerprints(a);
  const Fingerprints fb = fingerprints(b);
  return !fa.columns.empty() && fa.columns == fb.columns && fa.rows == fb.rows;
}

}  // namespace sweeps
