// Object positions for drawing: levels from the sinks upwards, slots from the
// sinks through the inputs, the side-gate rules and recomputation after the
// object list changed.
#include <string>

#include <gtest/gtest.h>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "include/tarq_lib_interface.h"
#include "records/gate/gate.h"

namespace {

// Builds small watercourses from objects and record links, then asks for drawing positions through
// the exported functions. Levels grow in the direction of the water, with 0 at the top, and slots
// tell parallel branches and side gates apart. Positions are worked out from the model as it
// stands when asked, so the tests add and link objects before querying them.
class DrawingPositions : public ::testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }

  int add(const char* type, const char* name) { return TarqAddObject(lib, type, name); }
  // The assertion ends just this helper when linking fails; the test that called it carries on.
  void link(int from, int to) {
    ASSERT_EQ(TARQ_link_objects(lib->objects[from]->record, lib->objects[to]->record), 1);
  }
  int vertical(int index) {
    // The start value is not a position the tests expect, so a call that succeeds without writing
    // would be noticed.
    int v = -99;
    EXPECT_EQ(TarqGetVerticalPosition(lib, index, v), 1);
    return v;
  }
  int horizontal(int index) {
    int h = -99;
    EXPECT_EQ(TarqGetHorizontalPosition(lib, index, h), 1);
    return h;
  }
  void make_side_gate(int gate, int type) {
    // The cast is unchecked: the index must belong to a gate.
    static_cast<tarq_gate*>(lib->objects[gate]->object)->special_type = type;
  }
  // R1 -> P1 -> R2.
  void first_model() {
    r1 = add("reservoir", "R1");
    p1 = add("plant", "P1");
    r2 = add("reservoir", "R2");
    link(r1, p1);
    link(p1, r2);
  }

  TarqSystem* lib = TarqInit(true, true);
  int r1 = -1, p1 = -1, r2 = -1;
};

TEST_F(DrawingPositions, ChainOfThreeAndObjectsWithoutRecords) {
  first_model();
  EXPECT_EQ(vertical(r1), 0);
  EXPECT_EQ(vertical(p1), 1);
  EXPECT_EQ(vertical(r2), 2);
  for (const int i : {r1, p1, r2}) EXPECT_EQ(horizontal(i), 1);
  EXPECT_EQ(vertical(0), -1);  // the built-in objects have no record
  EXPECT_EQ(horizontal(1), -1);
  int untouched = 42;
  // An index that names no object returns 0 and leaves the variable alone, unlike a built-in
  // object, which returns 1 with position -1.
  EXPECT_EQ(TarqGetVerticalPosition(lib, 999, untouched), 0);
  EXPECT_EQ(TarqGetHorizontalPosition(lib, -1, untouched), 0);
  EXPECT_EQ(untouched, 42);
}

TEST_F(DrawingPositions, TwoReservoirsFeedingOne) {
  first_model();
  const int r3 = add("reservoir", "R3");
  const int p2 = add("plant", "P2");
  link(r3, p2);
  link(p2, r2);
  for (const int i : {r1, r3}) EXPECT_EQ(vertical(i), 0);
  for (const int i : {p1, p2}) EXPECT_EQ(vertical(i), 1);
  EXPECT_EQ(vertical(r2), 2);
  // R2 is shared, so the branch linked first keeps slot 1 and the second, P2 with R3, moves five
  // slots along to 6.
  for (const int i : {r2, p1, r1}) EXPECT_EQ(horizontal(i), 1);
  for (const int i : {p2, r3}) EXPECT_EQ(horizontal(i), 6);
}

TEST_F(DrawingPositions, SpillAndBypassGates) {
  first_model();
  const int spill = add("gate", "G");
  make_side_gate(spill, 1);
  link(r1, spill);
  link(spill, r2);
  const int bypass = add("gate", "B");
  make_side_gate(bypass, 2);
  link(r1, bypass);
  link(bypass, r2);
  EXPECT_EQ(vertical(spill), 1);
  // The main branch stays in slot 1; a spill gate is drawn three slots to its right and a bypass
  // gate one to its left, at 0.
  EXPECT_EQ(horizontal(spill), 4);
  EXPECT_EQ(horizontal(bypass), 0);
  EXPECT_EQ(horizontal(r1), 1);
  EXPECT_EQ(horizontal(p1), 1);
}

TEST_F(DrawingPositions, SecondWatercourseAndRecomputationAfterAdding) {
  first_model();
  EXPECT_EQ(horizontal(r2), 1);  // computes both arrays
  const int r4 = add("reservoir", "R4");
  const int p3 = add("plant", "P3");
  const int r5 = add("reservoir", "R5");
  link(r4, p3);
  link(p3, r5);
  // The object list changed: the new objects are placed too.
  EXPECT_EQ(horizontal(r5), 6);
  EXPECT_EQ(horizontal(r4), 6);
  EXPECT_EQ(vertical(r5), 2);
  EXPECT_EQ(vertical(r4), 0);
  // After flushing, a query must still be answered and not rely on positions computed for the
  // earlier objects.
  TarqFlushObjects(lib);
  EXPECT_EQ(vertical(0), -1);
}

}  // namespace
