// Creating, renewing and freeing a handle; the handle's lookups.
#include <gtest/gtest.h>

#include "attributes/attribute_registration.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "records/scenario.h"
#include "tests/api/handle_fixture.h"
#include "tests/support/temp_dir.h"

using Filed = std::vector<std::pair<std::string, std::string>>;

namespace {

// Type and name of each built-in in filing order, so the position here is also the index in
// lib->objects: scenario "S1" is 0, the system is 1, lp_model is 4. The first object a test adds
// therefore gets index 5.
const Filed kBuiltIn = {{"scenario", "S1"},
                        {"system", "system"},
                        {"global_settings", "global_settings"},
                        {"objective", "average_objective"},
                        {"lp_model", "lp_model"}};

}  // namespace

TEST_F(HandleTest, NewHandleHoldsTheFiveBuiltInObjects) {
  ASSERT_NE(lib->core, nullptr);
  EXPECT_EQ(filed_objects(), kBuiltIn);
  EXPECT_TRUE(lib->executed_commands.empty());
  EXPECT_FALSE(lib->recording);
  EXPECT_TRUE(lib->core->silent_console);
  EXPECT_TRUE(lib->core->silent_log);
  for (size_t i = 0; i < lib->objects.size(); ++i) {
    EXPECT_EQ(lib->objects[i]->index, i);
    EXPECT_EQ(lib->objects[i]->id, 0);
    // An entry and its object point at each other, so either can be reached from the other. Code
    // that replaces one side has to renew the other.
    EXPECT_EQ(lib->objects[i]->object->entry, lib->objects[i].get());
  }
  // The model is filed as an object of itself: entry 1 and lib->core refer to the same address.
  EXPECT_EQ(lib->objects[1]->object, lib->core.get());
}

TEST(Lifecycle, InitFormsAndFree) {
  // The pointer's type selects the TarqInit form that takes a tarq_sys*. Address 1 holds no
  // object, so a read through it would most likely crash the test.
  tarq_sys* unused = reinterpret_cast<tarq_sys*>(0x1);  // never dereferenced
  TarqSystem* a = TarqInit(unused);
  TarqSystem* b = TarqInit();
  ASSERT_NE(a->core, nullptr);
  EXPECT_NE(a->core.get(), b->core.get());
  // Without silence arguments the console stays on, unlike the fixture's handle, which starts
  // silent.
  EXPECT_FALSE(a->core->silent_console);
  EXPECT_EQ(a->objects.size(), 5u);
  EXPECT_TRUE(TarqFree(a));
  // TarqDeleteLibSys sets the caller's pointer to null. The last call therefore passes null again,
  // and freeing null counts as success in both functions.
  EXPECT_TRUE(TarqDeleteLibSys(b));
  EXPECT_EQ(b, nullptr);
  EXPECT_TRUE(TarqFree(nullptr));
  EXPECT_TRUE(TarqDeleteLibSys(b));
}

TEST(Lifecycle, EmptyRecordingPathRecordsNothing) {
  tarq_test::TempDir dir;
  // A recording under a relative name would land in the empty temporary folder, where the last
  // check can see it. Locals are destroyed in reverse order, so cwd goes before the folder it was
  // given.
  tarq_test::ScopedCwd cwd(dir.path());
  TarqSystem* lib = TarqInit("", false, true);
  EXPECT_FALSE(lib->recording);
  TarqFree(lib);
  // The cast gives the null a type, so that it reaches the form taking a path.
  lib = TarqInit(static_cast<const char*>(nullptr), false, true);
  EXPECT_FALSE(lib->recording);
  TarqFree(lib);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()) ||
              !std::filesystem::exists(dir.path() / "replay.cpp"));
}

// The folder in the path does not exist, so the file cannot be opened. The handle is still created
// with a working model, and the failure shows up as message 1431 instead of an exception.
TEST(Lifecycle, UnopenableRecordingIsReportedAndNotRecorded) {
  TarqSystem* lib = TarqInit("no_such_folder/replay.cpp", true, true);
  EXPECT_FALSE(lib->recording);
  EXPECT_EQ(lib->record_file, nullptr);
  const MessageTypeDescriptor* message = TARQ_mess_find_type(lib->core.get(), 1431);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->printed_texts, std::vector<std::string>{"Unable to open file no_such_folder/replay.cpp.\n"});
  TarqFree(lib);
}

TEST_F(HandleTest, FlushStartsAFreshModelAndKeepsTheHandleState) {
  ASSERT_EQ(TarqAddObject(lib, "reservoir", "R1"), 5);
  lib->executed_commands.push_back("set mipgap 0.01");
  lib->start_time = "20260101000000000";
  lib->time_zone = "Europe/Oslo";
  lib->online_optimization = true;
  // Index 5 is R1 at this point. After the flush the indexes end at 4, so this value becomes the
  // stale cache that the later lookup has to survive.
  lib->last_object_index = 5;

  EXPECT_TRUE(TarqFlushObjects(lib));
  EXPECT_EQ(filed_objects(), kBuiltIn);
  EXPECT_NE(lib->core.get(), nullptr);
  EXPECT_EQ(lib->executed_commands, std::vector<std::string>{"set mipgap 0.01"});
  EXPECT_EQ(lib->start_time, "20260101000000000");
  EXPECT_EQ(lib->time_zone, "Europe/Oslo");
  EXPECT_TRUE(lib->online_optimization);
  // The model's own state starts afresh.
  EXPECT_FALSE(lib->core->silent_console);
  // A lookup cache pointing past the end is ignored.
  EXPECT_FALSE(TarqObjectIsDefined(lib, "reservoir", "R1"));
  // R1 went with the old model, so the same name is not refused as a repeat and gets index 5 once
  // more.
  EXPECT_EQ(TarqAddObject(lib, "reservoir", "R1"), 5);
}

// The handle already has its built-ins, so filing "S1" again throws. Comparing the address as well
// as the list shows that the existing model was not swapped before the failure.
TEST_F(HandleTest, SecondDirectInitPSysFailsAndKeepsTheModel) {
  const tarq_sys* before = lib->core.get();
  EXPECT_EQ(thrown_text([&] { TarqInitPSys(lib); }), "Object S1 of type scenario is already added");
  EXPECT_EQ(lib->core.get(), before);
  EXPECT_EQ(filed_objects(), kBuiltIn);
}

TEST_F(HandleTest, LookupsCompareBytesAndCheckRanges) {
  const int reservoir = TarqAddObject(lib, "reservoir", "R1");
  EXPECT_EQ(lib->FindObject("reservoir", "R1"), lib->objects[static_cast<size_t>(reservoir)]->object);
  EXPECT_EQ(lib->FindObject("Reservoir", "R1"), nullptr);
  EXPECT_EQ(lib->FindObject("reservoir", "r1"), nullptr);
  // Here the type is given by its index, 0 for "reservoir", instead of by name. A hit is
  // remembered in last_object_index, which the next line checks.
  EXPECT_EQ(lib->FindObjectIndex(0, "R1"), 5u);
  EXPECT_EQ(lib->last_object_index, 5u);
  EXPECT_EQ(lib->GetObjectTypeName(0), "reservoir");
  // size() is the first index past the end, the closest value that has to be refused.
  EXPECT_FALSE(lib->GetObjectTypeName(lib->object_types.size()));
  EXPECT_FALSE(lib->GetAttributeDataTypeName(lib->attribute_types.size()));
  EXPECT_FALSE(lib->IsInputAttribute(lib->attribute_types.size()));
  // One argument at a time is out of range while the other is a valid 0, so each range check is
  // tested separately.
  EXPECT_EQ(lib->GetFlagSeriesStorage(lib->objects.size(), 0), nullptr);
  EXPECT_EQ(lib->GetFlagSeriesStorage(0, lib->attribute_types.size()), nullptr);
}

// The model has been filed under index 1 since the handle was made, so registering it again is a
// repeat.
TEST_F(HandleTest, RegisterObjectRefusesRepeats) {
  EXPECT_EQ(thrown_text([&] { lib->RegisterObject(lib->core.get(), nullptr); }),
            "Object system of type system is already added");
}

TEST_F(HandleTest, SilenceSwitchesOfTheModel) {
  tarq_sys& sys = *lib->core;
  EXPECT_TRUE(sys.silent_log);
  EXPECT_EQ(sys.settings->solver_log_name, "");  // emptied while the log is silent
  EXPECT_TRUE(TarqSetSilentLog(lib, false));
  EXPECT_FALSE(sys.silent_log);
  // Turning the log on fills the empty name with a default that depends on solver_kind.
  EXPECT_EQ(sys.settings->solver_log_name, "cplex.log");
  // A name set by hand has to survive another call with false; the default must not overwrite it.
  sys.settings->solver_log_name = "mine.log";
  TarqSetSilentLog(lib, false);
  EXPECT_EQ(sys.settings->solver_log_name, "mine.log");
  // Silencing empties "mine.log". Without this step the name would still be set, and the new
  // solver_kind would have no chance to select "osi.log" below.
  TarqSetSilentLog(lib, true);
  sys.solver_kind = 6;
  TarqSetSilentLog(lib, false);
  EXPECT_EQ(sys.settings->solver_log_name, "osi.log");
  EXPECT_TRUE(TarqSetSilentConsole(lib, false));
  EXPECT_FALSE(sys.silent_console);
}

TEST(Lifecycle, NullHandleIsRefused) {
  const std::string text = "The library system handle is null";
  EXPECT_EQ(thrown_text([] { TarqInitPSys(nullptr); }), text);
  EXPECT_EQ(thrown_text([] { TarqFlushObjects(nullptr); }), text);
  EXPECT_EQ(thrown_text([] { TarqAddObject(nullptr, "reservoir", "R"); }), text);
  // The overload that takes the object type as an index has its own entry point, so it needs its
  // own null check.
  EXPECT_EQ(thrown_text([] { TarqAddObject(nullptr, 0, "R"); }), text);
  EXPECT_EQ(thrown_text([] { TarqObjectIsDefined(nullptr, "reservoir", "R"); }), text);
  EXPECT_EQ(thrown_text([] { TarqGetObjectIndex(nullptr, "reservoir", "R"); }), text);
  EXPECT_EQ(thrown_text([] { TarqSetSilentLog(nullptr, true); }), text);
  // Functions whose replay lines declare variables refuse it the same way.
  int n = 0, m = 0;
  // The arguments below are usable ones, which leaves the null handle as the reason for the
  // refusal. The handle must be checked before anything is read or written through them.
  char buffer[260];
  char* kinds[] = {buffer};
  const int times[] = {0};
  double lengths[] = {1.0};
  int read_times[1];
  std::string folder, solver;
  EXPECT_EQ(thrown_text([&] { TarqGetRelationTypesDimensions(nullptr, "reservoir", n, m); }), text);
  EXPECT_EQ(thrown_text([&] { TarqGetRelationTypes(nullptr, "reservoir", kinds); }), text);
  EXPECT_EQ(thrown_text([&] { TarqSetTimeResolution(nullptr, "20260101", "20260102", "hour", 1, times, lengths); }),
            text);
  EXPECT_EQ(thrown_text([&] { TarqGetTimeResolution(nullptr, buffer, buffer, buffer); }), text);
  EXPECT_EQ(thrown_text([&] { TarqGetTimeResolution(nullptr, buffer, buffer, buffer, 1, read_times, lengths); }),
            text);
  EXPECT_EQ(thrown_text([&] { GetTimeResolutionDimensions(nullptr, buffer, n); }), text);
  EXPECT_EQ(thrown_text([&] { TarqGetTimeZone(nullptr, buffer); }), text);
  EXPECT_EQ(thrown_text([&] { TarqGetTimeZone(nullptr, buffer, n); }), text);
  EXPECT_EQ(thrown_text([&] { TarqDiagnoseSolver(nullptr, buffer, buffer); }), text);
  EXPECT_EQ(thrown_text([&] { TarqDiagnoseSolver(nullptr, folder, solver); }), text);
}

TEST_F(HandleTest, FlagSeriesStorageOfAnAttributeInsideAnObject) {
  // The number of attribute types before registering is the index the next one gets, so the two
  // added here are with_flag and with_flag + 1.
  const size_t with_flag = lib->attribute_types.size();
  // The last argument names the member that holds the flag series. GetFlagSeriesStorage later
  // applies it to a given object and returns the member's address there.
  TARQ_lib_add_attribute_type(lib, "scenario", 0, "txy", "test_probability", "", "", &tarq_scenario::probability, -1,
                              -1, 1, "1", "", "", false, &tarq_scenario::common_history);
  TARQ_lib_add_attribute_type(lib, "scenario", 0, "txy", "test_common", "", "", &tarq_scenario::common_scenario, -1,
                              -1, 1, "1", "", "", false, nullptr);
  // A cast to a reference throws std::bad_cast if object 0 is not a tarq_scenario, so a change in
  // filing order fails here and not through a bad pointer.
  auto& s1 = dynamic_cast<tarq_scenario&>(*lib->objects[0]->object);
  EXPECT_EQ(lib->GetFlagSeriesStorage(0, with_flag), &s1.common_history);
  EXPECT_EQ(lib->GetFlagSeriesStorage(0, with_flag + 1), nullptr);  // no flag series
  EXPECT_EQ(lib->GetFlagSeriesStorage(1, with_flag), nullptr);      // "system" is another type
}
