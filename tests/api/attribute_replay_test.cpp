// The replay program of a session that sets and reads attribute values,
// queries the registries, relates objects and sets the horizon: it records
// every call once and compiles and runs against the public header.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "api/replay_recorder.h"
#include "tests/api/handle_fixture.h"
#include "tests/api/replay_compile.h"
#include "tests/support/temp_dir.h"

namespace {

using tarq_test::compile_command;
using tarq_test::run;

// Plays one session against a recording handle so that the replay file gets a wide mix of calls:
// setters, getters with their buffers, relations, settings and calls meant to be refused. The
// return values are dropped, because the caller judges the session by the program text and by
// whether that text compiles and runs. Objects are added before the relations that join them, and
// the dimension calls come before the reads whose buffers they size.
void record_session(TarqSystem* lib) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TarqSetTimeResolution(lib, "20260101", "20260102", "hour");
  const int times[] = {0, 12};
  const double lengths[] = {1.0, 2.0};
  TarqSetTimeResolution(lib, "20260101", "20260102", "hour", 2, times, lengths);
  // The quotes in the name have to be escaped in the recorded literal, or the replay would not
  // compile. The order of the first three adds matters too: the test expects the spill relation as
  // 5 to 7, which are this reservoir and the gate added two calls later.
  const int reservoir = TarqAddObject(lib, "reservoir", "R \"1\"");
  const int plant = TarqAddObject(lib, "plant", "P");
  const int gate = TarqAddObject(lib, "gate", "G");
  const int generator = TarqAddObject(lib, "generator", "U");
  const int max_vol = TarqGetAttributeIndex(lib, "reservoir", "max_vol");
  const int inflow = TarqGetAttributeIndex(lib, "reservoir", "inflow");
  const int vol_head = TarqGetAttributeIndex(lib, "reservoir", "vol_head");
  const int eff = TarqGetAttributeIndex(lib, "generator", "turb_eff_curves");
  TarqSetDoubleAttribute(lib, reservoir, max_vol, 12.5);
  TarqSetDoubleAttribute(lib, reservoir, max_vol, nan);
  TarqSetIntAttribute(lib, -1, max_vol, 3);
  const int t[] = {0, 5};
  const double row[] = {1.0, nan};
  const double* y[] = {row};
  // Copied unescaped, this start text would close its literal and leave a call to abort() in the
  // program; the exit status 0 checked at the end shows that it stayed text.
  TarqSetTxyAttribute(lib, reservoir, inflow, "20260101\"); abort(); //", 2, 1, t, y);
  TarqSetTxyAttribute(lib, reservoir, inflow, "20260101", 0, 0, t, nullptr);
  const double x[] = {0.0, 10.0}, h[] = {100.0, 110.0};
  TarqSetXyAttribute(lib, reservoir, vol_head, 1.0 / 3.0, 2, x, h);
  const double refs[] = {100.0};
  const int points[] = {2};
  const double* xs[] = {x};
  const double* ys[] = {h};
  TarqSetXyArrayAttribute(lib, generator, eff, 1, refs, points, xs, ys);
  double value = 0;
  TarqGetDoubleAttribute(lib, reservoir, max_vol, value);
  char start[18];
  int n = 0, scenarios = 0;
  TarqGetTxyAttributeDimensions(lib, reservoir, inflow, start, n, scenarios);
  // One element more than n keeps both vectors non-empty, so data() is a usable pointer even for a
  // series of no points.
  std::vector<int> read_times(static_cast<size_t>(n + 1));
  std::vector<double> read_values(static_cast<size_t>(n + 1));
  double* rows[] = {read_values.data()};
  TarqGetTxyAttribute(lib, reservoir, inflow, n, 1, read_times.data(), rows);
  double reference = 0;
  double rx[2], ry[2];
  TarqGetXyAttribute(lib, reservoir, vol_head, reference, 2, rx, ry);
  int curves = 0, longest = 0;
  TarqGetXyArrayDimensions(lib, generator, eff, curves, longest);
  int count = 0;
  TarqGetObjectTypeAttributeIndices(lib, "reservoir", count, nullptr);
  char unit[100];
  TarqGetAttributeXunit(lib, max_vol, unit);
  TarqAddRelation(lib, reservoir, "connection_standard", plant);
  TarqAddRelation(lib, reservoir, "spill", gate);
  TarqAddRelation(lib, plant, "connection_standard", generator);
  // Sized by all objects of the handle, so one buffer serves both relation queries.
  std::vector<int> related(lib->objects.size());
  TarqGetInputRelations(lib, plant, "connection_standard", count, related.data());
  int kinds = 0, length = 0;
  TarqGetRelationTypesDimensions(lib, "reservoir", kinds, length);
  std::vector<std::vector<char>> kind_texts(static_cast<size_t>(kinds),
                                           std::vector<char>(static_cast<size_t>(length) + 1));
  // The pointers stay valid because kind_texts is not resized after this.
  std::vector<char*> kind_buffers;
  for (auto& text : kind_texts) kind_buffers.push_back(text.data());
  TarqGetRelationTypes(lib, "reservoir", kind_buffers.data());
  TarqGetOutputRelations(lib, reservoir, "connection_spill", count, related.data());
  count = 0;
  TarqGetObjectTypeAttributeIndices(lib, TarqGetObjectTypeIndex(lib, "gate"), count, nullptr);
  // Six rows take the texts of the attribute info call and the seventh takes the y unit.
  char info[7][256];
  bool object_param = false, input = false, output = false;
  TarqGetAttributeInfo(lib, inflow, info[0], object_param, info[1], info[2], info[3], info[4], info[5], input, output);
  TarqGetAttributeYunit(lib, inflow, info[6]);
  TarqGetObjectName(lib, reservoir);
  TarqGetAttributeDatatype(lib, inflow);
  int change_points = 0;
  GetTimeResolutionDimensions(lib, start, change_points);
  TarqSetAsciiFileString(lib, "first line\nsecond \"line\"\n");
  TarqSetSilentConsole(lib, true);
  TarqSetTimeZone(lib, "Europe/Oslo");
  char zone[50];
  TarqGetTimeZone(lib, zone);
  TarqConvertStringToTimeIndex(lib, "20260101050000000");
  char end[18], time_unit[18];
  int resolution_times[4];
  double resolution_lengths[4];
  TarqGetTimeResolution(lib, start, end, time_unit, 4, resolution_times, resolution_lengths);
  TarqSetAsciiFileString(lib, "RESERVOIR attributes R1\n");
  TarqReadAsciiStringFile(lib);
  TarqAddDllPath(lib, "/no/such/folder");
  TarqAddDllPath(lib, std::string_view("/no/such/other/folder"));  // a second folder variable
  char interface_path[260], solver_path[260];
  TarqDiagnoseSolver(lib, interface_path, solver_path);
  std::string interface_folder, solver_folder;
  TarqDiagnoseSolver(lib, interface_folder, solver_folder);
}

}  // namespace

// Records a session, frees the handle, then reads the file as a finished program and checks it
// twice: by searching its text and by building and running it.
TEST(AttributeReplay, SessionReplaysAndCompiles) {
  tarq_test::TempDir dir;
  const std::string path = dir.file("replay.cpp");
  TarqSystem* lib = TarqInit(path.c_str(), true, true);
  ASSERT_TRUE(lib->recording);
  record_session(lib);
  EXPECT_TRUE(lib->recording);
  TarqFree(lib);

  const std::string text = tarq_test::read_file(path);
  // Nested calls are not recorded; refused calls are.
  EXPECT_EQ(text.find("TarqCheckAttributeToSet"), std::string::npos);
  // The session calls neither of these two functions itself, so a hit could come just from a call
  // made inside another one.
  EXPECT_EQ(text.find("TarqGetXyAttributeNPoints"), std::string::npos);
  EXPECT_NE(text.find("  TarqSetIntAttribute(libSys, -1, "), std::string::npos);
  EXPECT_NE(text.find("  TarqAddRelation(libSys, 5, \"spill\", 7);\n"), std::string::npos);
  EXPECT_NE(text.find("  TarqReadAsciiStringFile(libSys);\n"), std::string::npos);
  // The back reference \1 demands the same number on both buffers and in the call, so declarations
  // and use belong together whatever number the recorder has reached.
  EXPECT_TRUE(std::regex_search(text, std::regex("\n  char interfacePath([0-9]+)\\[260\\];\n  char solverPath\\1\\[260\\];\n"
                                                 "  TarqDiagnoseSolver\\(libSys, interfacePath\\1, solverPath\\1\\);\n\n")));

  const std::string program = dir.file("replay");
  const std::string log = dir.file("log");
  // The build must succeed before there is anything to run; on failure the log and the whole
  // recorded program are shown.
  ASSERT_EQ(run(compile_command(path, program), log), 0) << tarq_test::read_file(log) << text;
  ASSERT_EQ(run(program + " > " + dir.file("replay.out"), log), 0) << tarq_test::read_file(log);
}
