// A model changed between runs is run as if it had been loaded so: what is
// added after the first run is checked as the first run checks it, and gets
// its own place in the program.
#include <gtest/gtest.h>

#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "lp/lp_matrix.h"
#include "tests/e2e/example_run.h"
#include "tests/support/thrown_text.h"

namespace {

class ModelChanges : public e2e::ExampleRun {
 protected:
  void load_fixture(const char* file) { load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/" + file); }
  bool run(const char* line) { return command(line) && sys().last_run_ok; }

  int add(const char* type, const char* name) {
    const int index = TarqAddObject(lib, type, name);
    EXPECT_GE(index, 0) << name;
    return index;
  }
  void set(int object, const char* type, const char* attribute, double value) {
    EXPECT_TRUE(TarqSetDoubleAttribute(lib, object, TarqGetAttributeIndex(lib, type, attribute), value)) << attribute;
  }
  // One efficiency curve at 100 m of the points given.
  void set_curve(int object, const char* type, const std::vector<double>& x, const std::vector<double>& y) {
    const double ref[] = {100.0};
    const int n[] = {static_cast<int>(x.size())};
    const double* xs[] = {x.data()};
    const double* ys[] = {y.data()};
    EXPECT_TRUE(
        TarqSetXyArrayAttribute(lib, object, TarqGetAttributeIndex(lib, type, "turb_eff_curves"), 1, ref, n, xs, ys));
  }
  void relate(const char* from_type, const char* from, int to) {
    EXPECT_EQ(TarqAddRelation(lib, TarqGetObjectIndex(lib, from_type, from), "connection_standard", to), 1);
  }

  // A third needle combination of the first Pelton generator, larger than
  // the two it has. Its unit number follows the units of both generators.
  void add_third_combination() {
    const int combination = add("needle_combination", "Plant_G1_N3");
    set(combination, "needle_combination", "p_min", 10.0);
    set(combination, "needle_combination", "p_max", 45.0);
    set(combination, "needle_combination", "p_nom", 45.0);
    set_curve(combination, "needle_combination", {1, 60}, {90, 90});
    relate("generator", "Plant_G1", combination);
  }

  // The last program's size and optimum. How many discharge segments a
  // unit gets at a step follows the plan of the run before, so those columns
  // are counted apart.
  struct Program {
    int columns;
    int segments;
    int rows;
    double objective;
  };
  Program last_program() const {
    const LpCatalogue& catalogue = sys().lp_catalogue;
    int segments = 0;
    for (int number = 0; number < catalogue.column_count(); ++number) {
      const LpEntryInfo* entry = catalogue.recorded(true, number);
      if (entry != nullptr && entry->kind == lp_col::kGeneratorDischargeSegment.number) ++segments;
    }
    return {sys().lp_matrix->columns - segments, segments, sys().lp_matrix->rows, sys().lp_problem->objective_value};
  }
};

TEST_F(ModelChanges, AGeneratorAddedAfterTheFirstRunIsCheckedAsBeforeIt) {
  load_fixture("closed_form.yaml");
  ASSERT_TRUE(run("start sim 1"));
  const int generator = add("generator", "Plant_G2");
  EXPECT_TRUE(TarqSetIntAttribute(lib, generator, TarqGetAttributeIndex(lib, "generator", "penstock"), 1));
  set(generator, "generator", "p_max", 10.0);
  set(generator, "generator", "p_nom", 10.0);
  set_curve(generator, "generator", {12}, {90});
  relate("plant", "Plant", generator);
  EXPECT_FALSE(command("start sim 1"));
  EXPECT_EQ(TARQ_mess_find_type(&sys(), 3535)->printed_texts.back(),
            "A curve in turb_eff_curves on generator Plant_G2 has too few points (1); the run does not start\n");
}

// The second iteration, run after the change, builds the program the second
// iteration of a fresh load of the changed model builds: its size and its
// optimum are the same, the new combination at its maximum.
TEST_F(ModelChanges, ANeedleCombinationAddedBetweenRunsGetsColumnsOfItsOwn) {
  load_fixture("pelton.yaml");
  add_third_combination();
  ASSERT_TRUE(run("start sim 2"));
  const Program fresh = last_program();
  const double largest = object<tarq_generator>("generator", "Plant_G1").production->get_value(0, 0);
  EXPECT_NEAR(largest, 45.0, 1e-6);  // the new combination at its maximum

  TarqFree(lib);
  lib = TarqInit(true, true);
  load_fixture("pelton.yaml");
  ASSERT_TRUE(run("start sim 1"));
  const Program before = last_program();
  add_third_combination();
  ASSERT_TRUE(run("start sim 1"));
  const Program changed = last_program();
  EXPECT_GT(changed.columns, before.columns);
  EXPECT_EQ(changed.columns, fresh.columns);
  EXPECT_EQ(changed.rows, fresh.rows);
  EXPECT_NEAR(changed.objective, fresh.objective, 1e-6 * std::abs(fresh.objective));
  EXPECT_NEAR(object<tarq_generator>("generator", "Plant_G1").production->get_value(0, 0), largest, 1e-6);
  EXPECT_NEAR(object<tarq_generator>("generator", "Plant_G2").production->get_value(0, 0), 30.0, 1e-6);
}

}  // namespace
