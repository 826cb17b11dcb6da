// Commitment groups: creation, connect and the partner link, and the
// exclusion rows between the on/off columns of two linked groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/commit_group_lp.h"
#include "objects/commitment/commit_groups.h"
#include "objects/needle/needle_comb_units.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/hourly_axis.h"

namespace {

using tarq_test::series_of;

// Plant "P" (index 0) with generators g1 and g2, plant "Q" (index 1) with
// pump p1 and a Pelton generator "pelton" of three needle combinations, over
// three hourly steps with an empty program.
class CommitGroups : public testing::Test {
 protected:
  void SetUp() override { fresh(); }
  // A new handle holding the plants and units, with an empty program.
  void fresh() {
    release();
    lib = TarqInit(true, true);
    sys()->time_resolution = tarq_test::hourly_axis(3);
    create("plant", "P");
    create("plant", "Q");
    for (const char* name : {"g1", "g2", "pelton"}) create("generator", name);
    create("pump", "p1");
    relate("plant", "P", "generator", "g1");
    relate("plant", "P", "generator", "g2");
    relate("plant", "Q", "pump", "p1");
    relate("plant", "Q", "generator", "pelton");
    for (const char* name : {"n1", "n2", "n3"}) {
      create("needle_combination", name);
      relate("generator", "pelton", "needle_combination", name);
    }
    TARQ_build_needle_comb_unit_table(sys());
    lp_index_clear(sys());
    sys()->lp_matrix = std::make_unique<LpMatrix>();
    ASSERT_EQ(TARQ_size_lp_matrix(*sys()->lp_matrix, *sys()), 0);
    builder_ = std::make_unique<LpBuilder>(*sys());
  }
  void TearDown() override { release(); }
  void release() {
    if (lib == nullptr) return;
    builder_.reset();
    TARQ_free_needle_comb_unit_table(sys());
    TarqFree(lib);
    lib = nullptr;
  }
  tarq_sys* sys() const { return lib->core.get(); }
  LpBuilder& lp() const { return *builder_; }
  CoreObject* create(const char* type, const char* name) {
    EXPECT_TRUE(lib->CreateObject(type, name).has_value()) << type << " " << name;
    return lib->FindObject(type, name);
  }
  void relate(const char* from_type, const char* from, const char* to_type, const char* to) {
    const auto index = [&](const char* type, const char* name) {
      return *lib->FindObjectIndex(*lib->FindObjectTypeIndex(type), name);
    };
    ASSERT_EQ(lib->AddStandardRelation(index(from_type, from), index(to_type, to)), 1) << from << " " << to;
  }
  tarq_commit_group& group(const char* name, const std::vector<std::pair<const char*, const char*>>& members) {
    tarq_commit_group& made = *TARQ_commit_group_create(sys(), name);
    for (const auto& [type, member] : members) relate("commit_group", name, type, member);
    return made;
  }
  // The binary on/off column of a unit at a step, worth running.
  int on_off(bool pump, int t, int plant, int unit) {
    const int column = pump ? lp().find_or_add(lp_col::kPumpOnOff, t, 0, plant, unit)
                            : lp().find_or_add(lp_col::kGenOnOff, t, 0, plant, unit);
    lp().set_bounds(column, 0.0, 1.0);
    lp().set_binary(column);
    lp().set_cost(column, -1.0);
    return column;
  }
  int row(int t, int g, int i) const { return lp().find(lp_row::kCommitGroupExclude, t, 0, g, i); }
  int rows_at(int t) const { return lp().query(lp_row::kCommitGroupExclude, t, kLpAny, kLpAny, kLpAny).count(); }

  TarqSystem* lib = nullptr;
  std::unique_ptr<LpBuilder> builder_;
};

TEST_F(CommitGroups, CreateConnectAndRelink) {
  tarq_commit_group& g = group("G", {{"generator", "g1"}, {"pump", "p1"}});
  EXPECT_EQ(TARQ_commit_group_create(sys(), "G"), &g);
  EXPECT_EQ(TARQ_commit_group_find(sys(), "G"), &g);
  EXPECT_EQ(TARQ_commit_group_find(sys(), "X"), nullptr);
  EXPECT_NE(g.entry, nullptr) << "registered with the library system";
  auto* g1 = static_cast<tarq_generator*>(lib->FindObject("generator", "g1"));
  auto* p1 = static_cast<tarq_pump*>(lib->FindObject("pump", "p1"));
  EXPECT_EQ(g.generators, std::vector<tarq_generator*>{g1});
  EXPECT_EQ(g.pumps, std::vector<tarq_pump*>{p1});
  EXPECT_EQ(g1->commit_groups, std::vector<tarq_commit_group*>{&g});
  EXPECT_EQ(p1->commit_groups, std::vector<tarq_commit_group*>{&g});
  ObjectRelation to_plant(0, &g, lib->FindObject("plant", "P"), 0);
  EXPECT_FALSE(g.connect(to_plant));

  tarq_commit_group& h = group("H", {});
  tarq_commit_group& k = group("K", {});
  relate("commit_group", "G", "commit_group", "H");
  EXPECT_EQ(g.linked_group, &h);
  EXPECT_EQ(h.linked_group, &g);
  relate("commit_group", "G", "commit_group", "K");
  EXPECT_EQ(h.linked_group, nullptr) << "the old partner is left without one";
  EXPECT_EQ(g.linked_group, &k);
  EXPECT_EQ(k.linked_group, &g);
  TARQ_commit_group_link(k, k);
  EXPECT_EQ(k.linked_group, &g) << "a group is not its own partner";
}

// G {g1, g2} linked to H {p1}: from G's side one row per generator with p1,
// from H's side p1 at coefficient 2 with both generators. The flag on either
// group removes both sides' rows at its step; a generator without an on/off
// column at a step is left out of that step's rows.
TEST_F(CommitGroups, ExclusionRowsOfBothSides) {
  for (const bool flag_on_g : {true, false}) {
    SCOPED_TRACE(flag_on_g);
    fresh();
    tarq_commit_group& g = group("G", {{"generator", "g1"}, {"generator", "g2"}});
    tarq_commit_group& h = group("H", {{"pump", "p1"}});
    relate("commit_group", "G", "commit_group", "H");
    (flag_on_g ? g : h).deactivate_exclusion_flag = series_of({0.0, 1.0, 0.0});
    std::vector<int> g1, g2, p1;
    for (int t = 0; t < 3; ++t) {
      g1.push_back(on_off(false, t, 0, 0));
      g2.push_back(t < 2 ? on_off(false, t, 0, 1) : -1);
      p1.push_back(on_off(true, t, 1, 0));
    }
    TARQ_commit_groups_build_lp(sys(), 0);
    EXPECT_EQ(lp_check_program(*sys()), "");
    for (const int t : {0, 2}) {
      SCOPED_TRACE(t);
      const std::size_t at = static_cast<std::size_t>(t);
      const bool both = t == 0;
      const double b = 1.0;           // |B| from G's side
      const double a = both ? 2 : 1;  // |B| from H's side
      EXPECT_EQ(rows_at(t), both ? 3 : 2);
      const int first = row(t, g.index, 0);
      ASSERT_GE(first, 0);
      EXPECT_EQ(sys()->lp_matrix->get_row_sense(first), 'L');
      EXPECT_EQ(lp().get_rhs(first), b);
      EXPECT_EQ(lp().find_element(first, g1[at]), b);
      EXPECT_EQ(lp().find_element(first, p1[at]), 1.0);
      if (both) {
        const int second = row(t, g.index, 1);
        EXPECT_EQ(lp().find_element(second, g2[at]), b);
        EXPECT_EQ(lp().find_element(second, p1[at]), 1.0);
      }
      const int other = row(t, h.index, 0);
      ASSERT_GE(other, 0);
      EXPECT_EQ(lp().get_rhs(other), a);
      EXPECT_EQ(lp().find_element(other, p1[at]), a);
      EXPECT_EQ(lp().find_element(other, g1[at]), 1.0);
      if (both) {
        EXPECT_EQ(lp().find_element(other, g2[at]), 1.0);
      }
      EXPECT_EQ(row(t, h.index, 1), -1);
    }
    EXPECT_EQ(rows_at(1), 0);
  }
}

// A Pelton generator stands for one on/off column per needle combination;
// the groups without members, without a partner or with a partner without
// members add nothing.
TEST_F(CommitGroups, PeltonColumnsAndGroupsThatAddNothing) {
  tarq_commit_group& g = group("G", {{"generator", "pelton"}});
  std::vector<int> columns;
  for (int j = 0; j < 3; ++j) {
    columns.push_back(on_off(false, 0, 1, TARQ_needle_comb_unit_index(sys(), 1, 0, j)));
  }
  EXPECT_EQ(commit_group_on_off_columns(sys(), g, 0, 0), columns);
  EXPECT_TRUE(commit_group_on_off_columns(sys(), g, 1, 0).empty()) << "no columns at step 1";

  on_off(false, 0, 0, 0);
  group("Alone", {{"generator", "g1"}});
  group("Empty", {});
  relate("commit_group", "G", "commit_group", "Empty");
  TARQ_commit_groups_build_lp(sys(), 0);
  EXPECT_EQ(rows_at(0), 0);
}

}  // namespace
