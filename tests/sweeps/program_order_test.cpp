// Two programs that differ only in how their columns and rows are numbered
// are one program; any other difference keeps them apart.
#include "tests/sweeps/program_order.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using tarq_test::FirstProgram;

// min 2 x1 + 3 y2 over a balance row x1 + y2 = 10 and a bound row x1 <= 4.
FirstProgram small_program() {
  FirstProgram p;
  p.built = true;
  p.columns = {{"gtq1", 2.0, 0.0, 8.0, 'C'}, {"gtbq2", 3.0, 0.0, 20.0, 'C'}};
  p.rows = {{"C1", 'E', 10.0, {{0, 1.0}, {1, 1.0}}}, {"C2", 'L', 4.0, {{0, 1.0}}}};
  return p;
}

// The same program with its columns and its rows each listed the other way
// round, named by their new places.
FirstProgram reversed(const FirstProgram& p) {
  FirstProgram r = p;
  r.columns = {{"gtbq1", 3.0, 0.0, 20.0, 'C'}, {"gtq2", 2.0, 0.0, 8.0, 'C'}};
  r.rows = {{"C1", 'L', 4.0, {{1, 1.0}}}, {"C2", 'E', 10.0, {{1, 1.0}, {0, 1.0}}}};
  return r;
}

TEST(ProgramOrder, OnlyARenumberingIsTheSameProgram) {
  const FirstProgram model = small_program();
  EXPECT_TRUE(sweeps::same_program_in_another_order(model, model));
  EXPECT_TRUE(sweeps::same_program_in_another_order(model, reversed(model)));
  struct Case {
    const char* what;
    std::function<void(FirstProgram&)> change;
  };
  const Case cases[] = {
      {"a cost", [](FirstProgram& p) { p.columns[0].cost = 2.5; }},
      {"a bound", [](FirstProgram& p) { p.columns[1].upper = 21.0; }},
      {"a column's kind", [](FirstProgram& p) { p.columns[0].name = "gtsq2"; }},
      {"a type", [](FirstProgram& p) { p.columns[0].type = 'B'; }},
      {"a coefficient", [](FirstProgram& p) { p.rows[1].terms[0] = 2.0; }},
      {"a term moved to the other column", [](FirstProgram& p) { p.rows[0].terms = {{0, 1.0}, {1, 1.0}}, p.rows[1].terms = {{1, 1.0}}; }},
      {"a sense", [](FirstProgram& p) { p.rows[0].sense = 'G'; }},
      {"a right-hand side", [](FirstProgram& p) { p.rows[1].rhs = 5.0; }},
      {"a row more", [](FirstProgram& p) { p.rows.push_back({"C3", 'G', 0.0, {{0, 1.0}}}); }},
      {"not built", [](FirstProgram& p) { p.built = false; }},
  };
  for (const Case& c : cases) {
    FirstProgram copy = reversed(model);
    c.change(copy);
    EXPECT_FALSE(sweeps::same_program_in_another_order(model, copy)) << c.what;
  }
}

}  // namespace
