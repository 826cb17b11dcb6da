// The replay lines of the registry queries, the relation functions and the
// time functions, each call on its own: the exact text it adds to the replay
// program and whether it takes a new variable number.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs interface calls one at a time and compares the exact text each adds to the replay program,
// and whether it uses up a variable number. Each ReplayCase pairs a call with its expected lines.
// expect_lines notes the file size and the handle's counter, runs the call, reads what was added
// and compares it with the lines after with_number has filled in the number. The cases of one test
// share a handle, so what one call sets is there for the next.
struct ReplayCase {
  std::string call;  // for the failure report
  std::function<void(TarqSystem*)> run;
  std::string lines;  // '#' stands for the call's variable number
  bool declares;      // the call takes a variable number
};

// '#' replaced by the variable number.
std::string with_number(std::string text, int number) {
  // With number 12, "nAttributes#" becomes "nAttributes12". The search goes on behind the digits
  // just written, so each '#' is replaced once and the loop ends with the text.
  const std::string digits = std::to_string(number);
  for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + digits.size())) {
    text.replace(at, 1, digits);
  }
  return text;
}

// Gives each test a handle that records into a file of its own, so that no lines from another test
// are in it.
class QueryReplayLines : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = TarqInit(path.c_str(), true, true);
    // Without recording the file would get no text, and the cases that expect none would pass for
    // the wrong reason.
    ASSERT_TRUE(lib->recording);
  }
  // The handle is freed here, before the members are destroyed, so it is gone by the time the
  // temporary folder is.
  void TearDown() override { TarqFree(lib); }

  void expect_lines(const std::vector<ReplayCase>& cases) {
    for (const ReplayCase& c : cases) {
      // The counter is read before the call because it holds the number the call will use; a call
      // that declares variables then raises it by one.
      const int number = lib->record_counter;
      // Marks where the file ends now. The file is read again after the call, so the text must
      // have reached the disk by the time the call returns.
      const size_t before = tarq_test::read_file(path).size();
      try {
        c.run(lib);
      } catch (const std::exception&) {
        // Refused calls are recorded too; only the lines matter here.
      }
      // Just the part behind the old end is compared, so a failure points to this call and not to
      // an earlier one.
      EXPECT_EQ(tarq_test::read_file(path).substr(before), with_number(c.lines, number)) << c.call;
      // A number taken without variables being declared, or the reverse, would shift the names in
      // all later lines, so the counter is checked for both kinds of call.
      EXPECT_EQ(lib->record_counter, number + (c.declares ? 1 : 0)) << c.call;
    }
  }

  tarq_test::TempDir dir;
  // Built from `dir`, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  std::string path = dir.file("replay.cpp");
  TarqSystem* lib = nullptr;
};

TEST_F(QueryReplayLines, MetadataQueries) {
  int reservoir = 0;
  {
    // The inner block ends the suspension right after the setup call, so recording is on again
    // when the cases run.
    ReplaySuspend quiet(lib);
    reservoir = TarqAddObject(lib, "reservoir", "R");
  }
  const int a = TarqGetAttributeIndex(lib, "reservoir", "max_vol");  // writes nothing
  // The indices are put into the expected texts at run time, so a change in the order of the
  // registry does not break the cases.
  const std::string A = std::to_string(a);
  const std::string R = std::to_string(reservoir);
  // The replay program declares its index list with room for the whole attribute registry, which
  // is enough for any single type.
  const std::string attributes = std::to_string(lib->attribute_types.size());
  // Both index list cases share this variable and both expect "= 4". The first call writes its
  // result into it, so the second case relies on type 2 having at least four visible attributes;
  // with three, its line would read "= 3".
  int n = 4;
  std::vector<int> indices(4);
  char text[256];
  bool flag = false;
  // The order within a case is name, call, expected text, number taken. Queries that return a
  // value directly are written as one plain line, while those that fill buffers first declare
  // variables and so take a number. The unit queries declare 100 bytes whatever the caller's
  // buffer holds. The cases with an empty text at the end write nothing, among them the type name
  // form of the attribute index, although the object form is recorded.
  const std::vector<ReplayCase> cases = {
      {"count", [](TarqSystem* l) { TarqGetObjectCount(l); }, "  TarqGetObjectCount(libSys);\n", false},
      {"index by id", [](TarqSystem* l) { TarqGetObjectIndex(l, 7); }, "  TarqGetObjectIndex(libSys, 7);\n", false},
      {"id", [&](TarqSystem* l) { TarqGetObjectId(l, reservoir); }, "  TarqGetObjectId(libSys, " + R + ");\n", false},
      {"name", [&](TarqSystem* l) { TarqGetObjectName(l, reservoir); }, "  TarqGetObjectName(libSys, " + R + ");\n",
       false},
      {"type", [&](TarqSystem* l) { TarqGetObjectType(l, reservoir); }, "  TarqGetObjectType(libSys, " + R + ");\n",
       false},
      {"type index", [](TarqSystem* l) { TarqGetObjectTypeIndex(l, "plant"); },
       "  TarqGetObjectTypeIndex(libSys, \"plant\");\n", false},
      {"type count", [](TarqSystem* l) { TarqGetObjectTypeCount(l); }, "  TarqGetObjectTypeCount(libSys);\n", false},
      {"type name", [](TarqSystem* l) { TarqGetObjectTypeName(l, 2); }, "  TarqGetObjectTypeName(libSys, 2);\n", false},
      {"type is input", [](TarqSystem* l) { TarqGetObjectTypeIsInput(l, 2); },
       "  TarqGetObjectTypeIsInput(libSys, 2);\n", false},
      {"type is output", [](TarqSystem* l) { TarqGetObjectTypeIsOutput(l, 2); },
       "  TarqGetObjectTypeIsOutput(libSys, 2);\n", false},
      {"indices by id", [&](TarqSystem* l) { TarqGetObjectTypeAttributeIndices(l, 2, n, indices.data()); },
       "\n  int nAttributes# = 4;\n  int attributeIndexList#[" + attributes +
           "];\n  TarqGetObjectTypeAttributeIndices(libSys, 2, nAttributes#, attributeIndexList#);\n",
       true},
      {"indices by name", [&](TarqSystem* l) { TarqGetObjectTypeAttributeIndices(l, "reservoir", n, indices.data()); },
       "\n  int nAttributes# = 4;\n  int attributeIndexList#[" + attributes +
           "];\n  TarqGetObjectTypeAttributeIndices(libSys, \"reservoir\", nAttributes#, attributeIndexList#);\n\n",
       true},
      {"attribute count", [](TarqSystem* l) { TarqGetAttributeCount(l); }, "  TarqGetAttributeCount(libSys);\n", false},
      {"attribute name", [&](TarqSystem* l) { TarqGetAttributeName(l, a); },
       "  TarqGetAttributeName(libSys, " + A + ");\n", false},
      {"full name", [&](TarqSystem* l) { TarqGetAttributeFullName(l, a); },
       "  TarqGetAttributeFullName(libSys, " + A + ");\n", false},
      {"data func name", [&](TarqSystem* l) { TarqGetAttributeDataFuncName(l, a); },
       "  TarqGetAttributeDataFuncName(libSys, " + A + ");\n", false},
      {"data type", [&](TarqSystem* l) { TarqGetAttributeDatatype(l, a); },
       "  TarqGetAttributeDatatype(libSys, " + A + ");\n", false},
      {"x unit", [&](TarqSystem* l) { TarqGetAttributeXunit(l, a, text); },
       "\n  char xUnit#[100];\n  TarqGetAttributeXunit(libSys, " + A + ", xUnit#);\n\n", true},
      {"y unit", [&](TarqSystem* l) { TarqGetAttributeYunit(l, a, text); },
       "\n  char yUnit#[100];\n  TarqGetAttributeYunit(libSys, " + A + ", yUnit#);\n\n", true},
      {"is input", [&](TarqSystem* l) { TarqAttributeIsInput(l, a); },
       "  TarqAttributeIsInput(libSys, " + A + ");\n", false},
      {"is output", [&](TarqSystem* l) { TarqAttributeIsOutput(l, a); },
       "  TarqAttributeIsOutput(libSys, " + A + ");\n", false},
      {"is required", [&](TarqSystem* l) { TarqAttributeIsRequired(l, a); },
       "  TarqAttributeIsRequired(libSys, " + A + ");\n", false},
      {"info max length", [&](TarqSystem* l) { TarqGetAttributeInfoMaxLength(l, a); },
       "  TarqGetAttributeInfoMaxLength(libSys, " + A + ");\n", false},
      // The buffers are declared with the 256 bytes the function may write.
      {"info",
       [&](TarqSystem* l) {
         // The buffers live for this one call, as their content is not looked at; the names in the
         // expected text come from the recorder and not from these variables.
         char t[256], n1[256], n2[256], d[256], x[256], y[256];
         bool in = false, out = false;
         TarqGetAttributeInfo(l, a, t, flag, n1, n2, d, x, y, in, out);
       },
       "\n  bool isObjectParam#;\n  char objectType#[256];\n  char attributeName#[256];\n"
       "  char attributeDataFuncName#[256];\n  char attributeDatatype#[256];\n  char xUnit#[256];\n  char yUnit#[256];\n"
       "  bool isInput#;\n  bool isOutput#;\n"
       "  TarqGetAttributeInfo(libSys, " +
           A +
           ", objectType#, isObjectParam#, attributeName#, attributeDataFuncName#, attributeDatatype#, xUnit#, "
           "yUnit#, isInput#, isOutput#);\n\n",
       true},
      {"index by object", [&](TarqSystem* l) { TarqGetAttributeIndex(l, reservoir, "max_vol"); },
       "  TarqGetAttributeIndex(libSys, " + R + ", \"max_vol\");\n", false},
      {"index by type name", [](TarqSystem* l) { TarqGetAttributeIndex(l, "reservoir", "max_vol"); }, "", false},
      {"get is required", [&](TarqSystem* l) { TarqGetAttributeIsRequired(l, a); }, "", false},
      {"description", [&](TarqSystem* l) { TarqGetAttributeTypeDescription(l, a); }, "", false},
      {"documentation", [&](TarqSystem* l) { TarqGetAttributeTypeDocumentationUrl(l, a); }, "", false},
      {"example", [&](TarqSystem* l) { TarqGetAttributeTypeExample(l, a); }, "", false},
      {"version added", [&](TarqSystem* l) { TarqGetAttributeTypeVersionAdded(l, a); }, "", false},
      {"url prefix", [](TarqSystem* l) { TarqGetAttributeTypeExampleUrlPrefix(l); }, "", false},
      {"default", [&](TarqSystem* l) { TarqGetAttributeDefaultValue(l, a); }, "", false},
  };
  expect_lines(cases);
}

TEST_F(QueryReplayLines, Relations) {
  int reservoir = 0, plant = 0;
  {
    // The objects are needed by the cases but their creation is not under test, so it is kept out
    // of the recording.
    ReplaySuspend quiet(lib);
    reservoir = TarqAddObject(lib, "reservoir", "R");
    plant = TarqAddObject(lib, "plant", "P");
  }
  const std::string R = std::to_string(reservoir);
  const std::string P = std::to_string(plant);
  // Must be taken after the two objects are added, since it counts them. With seven objects in the
  // list, for example, the room is 9.
  const std::string room = std::to_string(lib->objects.size() + 2);
  int count = 0;
  // Has the same size as the recorded room. The calls below do not pass a size, so this buffer
  // must be large enough for the relations found.
  std::vector<int> related(lib->objects.size() + 2);
  // Three buffers of 20 bytes, the same shape the replay program allocates for the kinds of a
  // reservoir; a type with more or longer kinds would need more here.
  char k0[20], k1[20], k2[20], category[9];
  char* kinds[] = {k0, k1, k2};
  // The list queries are recorded in their bounded form, with the room the
  // declared list has.
  const auto list_lines = [&](const std::string& function) {
    // The count is declared without a value because it is purely a result, unlike the attribute
    // count, which also carries the room.
    return "\n  int nRelations#;\n  int relatedIndexList#[" + room + "];\n  " + function + "(libSys, " + R +
           ", \"connection_standard\", nRelations#, relatedIndexList#, " + room + ");\n\n";
  };
  // The add case comes first, so the list queries have a relation to work on. TarqGetRelations is
  // recorded under the name TarqGetOutputRelations, which is why two cases expect the same
  // function in their text. A query for the kinds of an unknown type leaves no lines and takes no
  // number, as there are no dimensions to declare the array with.
  const std::vector<ReplayCase> cases = {
      {"add", [&](TarqSystem* l) { TarqAddRelation(l, reservoir, "connection_standard", plant); },
       "  TarqAddRelation(libSys, " + R + ", \"connection_standard\", " + P + ");\n", false},
      {"input", [&](TarqSystem* l) { TarqGetInputRelations(l, reservoir, "connection_standard", count, related.data()); },
       list_lines("TarqGetInputRelations"), true},
      {"output",
       [&](TarqSystem* l) { TarqGetOutputRelations(l, reservoir, "connection_standard", count, related.data()); },
       list_lines("TarqGetOutputRelations"), true},
      {"relations", [&](TarqSystem* l) { TarqGetRelations(l, reservoir, "connection_standard", count, related.data()); },
       list_lines("TarqGetOutputRelations"), true},
      {"dimensions",
       [&](TarqSystem* l) {
         // Both are results of the call, so their start values do not show up in the recorded
         // declarations.
         int n = 0, longest = 0;
         TarqGetRelationTypesDimensions(l, "reservoir", n, longest);
       },
       "\n  int nRelationTypes#;\n  int maxStringLength#;\n"
       "  TarqGetRelationTypesDimensions(libSys, \"reservoir\", nRelationTypes#, maxStringLength#);\n\n",
       true},
      {"kinds", [&](TarqSystem* l) { TarqGetRelationTypes(l, "reservoir", kinds); },
       "\n  char* relationTypes#[3];\n  for (int i = 0; i < 3; i++)\n  {\n    relationTypes#[i] = new char[20];\n  }\n"
       "  TarqGetRelationTypes(libSys, \"reservoir\", relationTypes#);\n"
       "  for (int i = 0; i < 3; i++)\n  {\n    delete[] relationTypes#[i];\n  }\n\n",
       true},
      {"kinds of an unknown type", [&](TarqSystem* l) { TarqGetRelationTypes(l, "nothing", kinds); }, "", false},
      {"category", [&](TarqSystem* l) { TarqGetRelationCategory(l, 0, 1, category); }, "", false},
  };
  expect_lines(cases);
}

TEST_F(QueryReplayLines, TimeFunctions) {
  const int times[] = {0, 12};
  // The values are written in their shortest form: 1.0 is recorded as 1 and 2.5 stays 2.5.
  const double lengths[] = {1.0, 2.5};
  // A full time text such as 20260101050000000 has 17 characters, so 18 bytes hold it with its
  // closing zero. The sizes are the same as those the replay program declares.
  char start[18], end[18], unit[18], zone[50];
  // Room for four change points, which is more than the two set; the recorded text shows the room
  // passed in, 4, and not the number found.
  int read_times[4];
  double read_lengths[4];
  // The setting cases come first, so the reading cases find a time resolution on the handle. The
  // short form of setting needs no variables and is one line; the form with change points has to
  // declare its two arrays and takes a number.
  const std::vector<ReplayCase> cases = {
      {"set", [](TarqSystem* l) { TarqSetTimeResolution(l, "20260101", "20260102", "hour"); },
       "  TarqSetTimeResolution(libSys, \"20260101\", \"20260102\", \"hour\");\n", false},
      {"set with change points",
       [&](TarqSystem* l) { TarqSetTimeResolution(l, "20260101", "20260102", "hour", 2, times, lengths); },
       "\n  int timeResT#[] = { 0, 12 };\n  double timeResY#[] = { 1, 2.5 };\n"
       "  TarqSetTimeResolution(libSys, \"20260101\", \"20260102\", \"hour\", 2, timeResT#, timeResY#);\n\n",
       true},
      {"get", [&](TarqSystem* l) { TarqGetTimeResolution(l, start, end, unit); },
       "\n  char startTime#[18];\n  char endTime#[18];\n  char timeUnit#[18];\n"
       "  TarqGetTimeResolution(libSys, startTime#, endTime#, timeUnit#);\n\n",
       true},
      {"get with change points",
       [&](TarqSystem* l) { TarqGetTimeResolution(l, start, end, unit, 4, read_times, read_lengths); },
       "\n  char startTime#[18];\n  char endTime#[18];\n  char timeUnit#[18];\n  int timeResT#[4];\n"
       "  double timeResY#[4];\n"
       "  TarqGetTimeResolution(libSys, startTime#, endTime#, timeUnit#, 4, timeResT#, timeResY#);\n\n",
       true},
      {"dimensions",
       [](TarqSystem* l) {
         // The start text is passed as null here, yet the recorded program declares a buffer for
         // it and passes that, so both ways of calling give the same lines.
         int points = 0;
         GetTimeResolutionDimensions(l, nullptr, points);
       },
       "\n  char startTime#[18];\n  int nPoints#;\n  GetTimeResolutionDimensions(libSys, startTime#, nPoints#);\n\n",
       true},
      {"set zone", [](TarqSystem* l) { TarqSetTimeZone(l, "Europe/Oslo"); },
       "  TarqSetTimeZone(libSys, \"Europe/Oslo\");\n", false},
      // Recorded in the bounded form.
      {"get zone", [&](TarqSystem* l) { TarqGetTimeZone(l, zone); },
       "\n  char timeZone#[50];\n  int timeZoneSize# = 50;\n  TarqGetTimeZone(libSys, timeZone#, timeZoneSize#);\n\n",
       true},
      {"time index", [](TarqSystem* l) { TarqConvertStringToTimeIndex(l, "20260101050000000"); },
       "  TarqConvertStringToTimeIndex(libSys, \"20260101050000000\");\n", false},
      {"model text", [](TarqSystem* l) { TarqSetAsciiFileString(l, "a\nb"); },
       "  TarqSetAsciiFileString(libSys, \"a\\n\\\nb\");\n", false},
      {"reading message", [](TarqSystem* l) { TarqLogReadingFile(l, "case.ascii"); }, "", false},
      // Each folder is its own variable, so that a program setting it twice
      // compiles.
      {"plug-in folder", [](TarqSystem* l) { TarqAddDllPath(l, "/opt/a"); },
       "\n  const char* dllPath# = \"/opt/a\";\n  TarqAddDllPath(libSys, dllPath#);\n\n", true},
      {"plug-in folder view", [](TarqSystem* l) { TarqAddDllPath(l, std::string_view("/opt/b")); },
       "\n  std::string dllPath# = \"/opt/b\";\n  TarqAddDllPath(libSys, dllPath#);\n\n", true},
      {"silent console", [](TarqSystem* l) { TarqSetSilentConsole(l, true); },
       "  TarqSetSilentConsole(libSys, true);\n", false},
      {"silent log", [](TarqSystem* l) { TarqSetSilentLog(l, false); }, "  TarqSetSilentLog(libSys, false);\n", false},
  };
  // In the model text case the line break in "a\nb" is recorded as an escaped line break, then a
  // backslash and a real line break. The backslash at the line end joins the two source lines when
  // the replay program is compiled, so the literal holds one line break and long texts stay
  // readable. For the plug-in folder, the pointer form is recorded as const char* and the view
  // form as std::string, so that the replay calls the same overload.
  expect_lines(cases);
}

}  // namespace
