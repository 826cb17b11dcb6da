// Bad arguments through the exported interface: a negative count, a null
// buffer, an index that names nothing, a text that is not there. Each
// function answers them by the header's rule (false, -1, 0, null, an empty
// text, or the answer its header names) and changes nothing; none answers
// as if it had worked. The table holds a row for every function of the
// public header, so that a function added later is looked at too.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/api/handle_fixture.h"

namespace interface_answers {

// Calls the exported functions with arguments that name nothing and checks what each one answers.
// Every row of kRows pairs a function name with a check, and one test runs all the checks in order
// on a single handle, so whatever a check changes is still there for the rows after it. A second
// test scans the public header and demands a row, or a stated reason, for each function it finds
// there. One index lies far above the range in use and the other is negative, so both bounds are
// tried.
constexpr int kNames[] = {9999, -5};  // indices that name nothing

// The members are public because the checks are free lambdas that receive the fixture by
// reference. The handle itself is protected in HandleTest, which is why it is passed to them
// separately.
class InterfaceAnswers : public HandleTest {
 public:
  void SetUp() override {
    // Gives the handle a time resolution and one reservoir, so that a refusal in a row comes from
    // the bad argument and not from an empty model. A failed assertion here keeps the test body
    // from running.
    ASSERT_TRUE(TarqSetTimeResolution(lib, "20240101", "20240102", "hour"));
    lake = TarqAddObject(lib, "reservoir", "Lake");
    ASSERT_GE(lake, 0);
  }
  // An unknown name throws instead of returning -1, so a misspelt attribute in a row ends the test
  // and cannot pass for a deliberate bad index.
  int attribute(const char* name) { return TarqGetAttributeIndex(lib, "reservoir", name); }

  int lake = -1;
};

using Check = std::function<void(InterfaceAnswers&, TarqSystem*)>;

// The answer of a text query for an index that names nothing.
bool names_nothing(const char* text) { return text == nullptr || *text == '\0'; }

// The name serves twice: as the trace shown when a check fails and as the key compared with the
// header. It must be spelt exactly as declared there.
struct AnswerRow {
  const char* function;
  Check check;
};

// Functions that take no count, buffer, index or text that could name
// nothing (or whose misuse throws, as their header says), with the reason.
const std::map<std::string, const char*> kWithoutBadArguments = {
    {"TarqInit", "makes a handle; its flags and recording path are always valid"},
    {"TarqInitPSys", "takes the handle only"},
    {"TarqFlushObjects", "takes the handle only"},
    {"TarqFree", "takes the handle only"},
    {"TarqDeleteLibSys", "takes the handle only"},
    {"TarqSetSilentConsole", "takes a flag"},
    {"TarqSetSilentLog", "takes a flag"},
    {"TarqArmadilloVersion", "takes nothing"},
    {"TarqIntelMKLVersion", "takes nothing"},
    {"TarqGetObjectCount", "takes the handle only"},
    {"TarqGetObjectTypeCount", "takes the handle only"},
    {"TarqGetAttributeCount", "takes the handle only"},
    {"TarqGetAttributeTypeExampleUrlPrefix", "takes the handle only"},
    {"TarqGetNumMessages", "takes the handle only"},
    {"TarqGetLongestMessageLen", "takes the handle only"},
    {"TarqGetMaxMessageCallCount", "takes the handle only"},
    {"TarqGetLongestPrintedMessageLen", "takes the handle only"},
    {"TarqRegisterInfoCallback", "a null function is ignored"},
    {"TarqRegisterWarnCallback", "a null function is ignored"},
    {"TarqRegisterErrorCallback", "a null function is ignored"},
    {"TarqRegisterExitCallback", "a null function is ignored"},
    {"TarqRegisterPythonCallback", "an empty function switches the callback off"},
    {"TarqGetDefaultRelationType", "answers the standard kind for any pair"},
    {"TarqAddDllPath", "any folder is kept; a null one is the empty folder"},
    {"TarqLogCommand", "prints any texts; its long texts are checked with the messages"},
    {"TarqLogReadingFile", "prints any name; its long names are checked with the messages"},
    {"TarqExecuteCommand", "refusals of its arrays are tested with the command entry"},
};

// clang-format off
const std::vector<AnswerRow> kRows = {
    {"TarqAddObject", [](InterfaceAnswers&, TarqSystem* lib) {
       // Adding by a type index that names nothing throws. The helper returns the exception's
       // text, so anything other than "no exception" will do and the wording is not pinned.
       for (const int type : kNames) EXPECT_NE(thrown_text([&] { TarqAddObject(lib, type, "X"); }), "no exception");
     }},
    {"TarqObjectIsDefined", [](InterfaceAnswers&, TarqSystem* lib) {
       EXPECT_FALSE(TarqObjectIsDefined(lib, "reservoir", "Nowhere"));
       // A null name is answered like an unknown one.
       EXPECT_FALSE(TarqObjectIsDefined(lib, "reservoir", nullptr));
     }},
    {"TarqGetObjectIndex", [](InterfaceAnswers&, TarqSystem* lib) {
       // Looking up by id answers -1, in contrast to the form by name below.
       for (const int id : kNames) EXPECT_EQ(TarqGetObjectIndex(lib, id), -1);
       // The form by name throws for an unknown object, as its header says.
       EXPECT_NE(thrown_text([&] { TarqGetObjectIndex(lib, "reservoir", "Nowhere"); }), "no exception");
     }},
    {"TarqGetObjectId", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int object : kNames) EXPECT_EQ(TarqGetObjectId(lib, object), -1);
     }},
    {"TarqGetObjectName", [](InterfaceAnswers&, TarqSystem* lib) {
       // The helper accepts a null pointer as well as an empty text, so this row and the others
       // that use it leave open which of the two is returned.
       for (const int object : kNames) EXPECT_TRUE(names_nothing(TarqGetObjectName(lib, object)));
     }},
    {"TarqGetObjectType", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int object : kNames) EXPECT_TRUE(names_nothing(TarqGetObjectType(lib, object)));
     }},
    {"TarqGetObjectTypeIndex", [](InterfaceAnswers&, TarqSystem* lib) {
       EXPECT_EQ(TarqGetObjectTypeIndex(lib, "nothing"), -1);
       // A null type name gets the same -1 as an unknown one.
       EXPECT_EQ(TarqGetObjectTypeIndex(lib, nullptr), -1);
     }},
    {"TarqGetObjectTypeName", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int type : kNames) EXPECT_TRUE(names_nothing(TarqGetObjectTypeName(lib, type)));
     }},
    {"TarqGetObjectTypeIsInput", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int type : kNames) EXPECT_FALSE(TarqGetObjectTypeIsInput(lib, type));
     }},
    {"TarqGetObjectTypeIsOutput", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int type : kNames) EXPECT_FALSE(TarqGetObjectTypeIsOutput(lib, type));
     }},
    {"TarqGetObjectTypeAttributeIndices", [](InterfaceAnswers&, TarqSystem* lib) {
       // The sevens are markers: if the refused call wrote to the buffer, the first one would be
       // gone.
       int indices[4] = {7, 7, 7, 7};
       int n = -3;
       // The type index is good here, so the negative count alone must cause the refusal.
       EXPECT_FALSE(TarqGetObjectTypeAttributeIndices(lib, 0, n, indices));
       EXPECT_EQ(indices[0], 7);
       for (const int type : kNames) {
         // The count is passed by name and may be changed by the call, so it is set again before
         // each use.
         n = 4;
         EXPECT_FALSE(TarqGetObjectTypeAttributeIndices(lib, type, n, indices));
       }
       n = 4;
       // The form that takes a type name follows the same rule as the form by index.
       EXPECT_FALSE(TarqGetObjectTypeAttributeIndices(lib, "nothing", n, indices));
     }},
    {"TarqGetAttributeName", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeName(lib, a)));
     }},
    {"TarqGetAttributeFullName", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeFullName(lib, a)));
     }},
    {"TarqGetAttributeDataFuncName", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeDataFuncName(lib, a)));
     }},
    {"TarqGetAttributeDatatype", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeDatatype(lib, a)));
     }},
    {"TarqGetAttributeXunit", [](InterfaceAnswers&, TarqSystem* lib) {
       // The buffer starts with text so that an empty result shows that the function wrote to it.
       // This holds for the first index; by the second the buffer is already empty.
       char unit[100] = "kept";
       for (const int a : kNames) {
         TarqGetAttributeXunit(lib, a, unit);
         EXPECT_STREQ(unit, "");
       }
     }},
    {"TarqGetAttributeYunit", [](InterfaceAnswers&, TarqSystem* lib) {
       // Same marker as for the x unit: a call that left the buffer alone would still read "kept".
       char unit[100] = "kept";
       for (const int a : kNames) {
         TarqGetAttributeYunit(lib, a, unit);
         EXPECT_STREQ(unit, "");
       }
     }},
    {"TarqAttributeIsInput", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_FALSE(TarqAttributeIsInput(lib, a));
     }},
    {"TarqAttributeIsOutput", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_FALSE(TarqAttributeIsOutput(lib, a));
     }},
    {"TarqAttributeIsRequired", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_FALSE(TarqAttributeIsRequired(lib, a));
     }},
    {"TarqGetAttributeIsRequired", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_FALSE(TarqGetAttributeIsRequired(lib, a));
     }},
    {"TarqGetAttributeTypeDescription", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeTypeDescription(lib, a)));
     }},
    {"TarqGetAttributeTypeDocumentationUrl", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeTypeDocumentationUrl(lib, a)));
     }},
    {"TarqGetAttributeTypeExample", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeTypeExample(lib, a)));
     }},
    {"TarqGetAttributeTypeVersionAdded", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeTypeVersionAdded(lib, a)));
     }},
    {"TarqGetAttributeDefaultValue", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_TRUE(names_nothing(TarqGetAttributeDefaultValue(lib, a)));
     }},
    {"TarqGetAttributeInfoMaxLength", [](InterfaceAnswers&, TarqSystem* lib) {
       // The size of the buffers, whatever the index.
       for (const int a : kNames) EXPECT_EQ(TarqGetAttributeInfoMaxLength(lib, a), 256);
     }},
    {"TarqGetAttributeInfo", [](InterfaceAnswers&, TarqSystem* lib) {
       // The buffers have the 256 characters that TarqGetAttributeInfoMaxLength reports. Texts and
       // flags start out filled, so that the empty name and the false flags must come from the
       // call.
       char type[256] = "x", name[256] = "x", func[256] = "x", data[256] = "x", xu[256] = "x", yu[256] = "x";
       bool param = true, input = true, output = true;
       for (const int a : kNames) {
         TarqGetAttributeInfo(lib, a, type, param, name, func, data, xu, yu, input, output);
         EXPECT_STREQ(name, "");
         EXPECT_FALSE(input);
         EXPECT_FALSE(output);
       }
     }},
    {"TarqGetAttributeIndex", [](InterfaceAnswers& t, TarqSystem* lib) {
       // Unknown names and unknown object indices both throw here, so a caller cannot test the
       // result for -1.
       EXPECT_NE(thrown_text([&] { TarqGetAttributeIndex(lib, "reservoir", "nothing"); }), "no exception");
       for (const int object : kNames) {
         EXPECT_NE(thrown_text([&] { TarqGetAttributeIndex(lib, object, "max_vol"); }), "no exception");
       }
       (void)t;
     }},
    {"TarqCheckAttributeToSet", [](InterfaceAnswers&, TarqSystem* lib) {
       // Asking whether an attribute may be set answers false for an unknown index and does not
       // throw.
       for (const int a : kNames) EXPECT_FALSE(TarqCheckAttributeToSet(lib, a));
     }},
    {"TarqCheckAttributeToGet", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int a : kNames) EXPECT_FALSE(TarqCheckAttributeToGet(lib, a, true));
     }},
    {"TarqSetIntAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       // One index is bad at a time: first an unknown object with a real attribute, then the real
       // reservoir with an unknown attribute. Otherwise one check could hide the absence of the
       // other.
       for (const int o : kNames) EXPECT_FALSE(TarqSetIntAttribute(lib, o, t.attribute("max_vol"), 1));
       for (const int a : kNames) EXPECT_FALSE(TarqSetIntAttribute(lib, t.lake, a, 1));
     }},
    {"TarqSetDoubleAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       // The same two-way split as for the int setter.
       for (const int o : kNames) EXPECT_FALSE(TarqSetDoubleAttribute(lib, o, t.attribute("max_vol"), 1.0));
       for (const int a : kNames) EXPECT_FALSE(TarqSetDoubleAttribute(lib, t.lake, a, 1.0));
     }},
    {"TarqSetStringAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       for (const int o : kNames) EXPECT_FALSE(TarqSetStringAttribute(lib, o, 0, "x"));
       // The cast gives the null argument the type const char*, so that it is clear which form of
       // the setter is meant.
       EXPECT_FALSE(TarqSetStringAttribute(lib, t.lake, t.attribute("max_vol"), static_cast<const char*>(nullptr)));
     }},
    {"TarqSetStringArrayAttribute", [](InterfaceAnswers&, TarqSystem* lib) {
       // The vector carries its own length, so there is no count or null buffer to get wrong and
       // the object index is the one thing tried.
       const std::vector<std::string> texts = {"a"};
       for (const int o : kNames) EXPECT_FALSE(TarqSetStringArrayAttribute(lib, o, 0, texts));
     }},
    {"TarqSetIntArrayAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       const int values[] = {1};
       for (const int o : kNames) EXPECT_FALSE(TarqSetIntArrayAttribute(lib, o, 0, 1, values));
       // With a real object and attribute, the count and the buffer are spoiled in turn: first -1
       // with good values, then a count of 1 with no values.
       EXPECT_FALSE(TarqSetIntArrayAttribute(lib, t.lake, t.attribute("max_vol"), -1, values));
       EXPECT_FALSE(TarqSetIntArrayAttribute(lib, t.lake, t.attribute("max_vol"), 1, nullptr));
     }},
    {"TarqSetDoubleArrayAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       const double values[] = {1};
       for (const int o : kNames) EXPECT_FALSE(TarqSetDoubleArrayAttribute(lib, o, 0, 1, values));
       // The same pair of cases as for the int array: a negative count, then a missing buffer.
       EXPECT_FALSE(TarqSetDoubleArrayAttribute(lib, t.lake, t.attribute("max_vol"), -1, values));
       EXPECT_FALSE(TarqSetDoubleArrayAttribute(lib, t.lake, t.attribute("max_vol"), 1, nullptr));
     }},
    {"TarqSetXyAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       const double x[] = {0, 1};
       const double y[] = {0, 1};
       // A real curve attribute is used, so the refusals below depend on the object, the point
       // count and the x buffer.
       const int curve = t.attribute("vol_head");
       for (const int o : kNames) EXPECT_FALSE(TarqSetXyAttribute(lib, o, curve, 0, 2, x, y));
       EXPECT_FALSE(TarqSetXyAttribute(lib, t.lake, curve, 0, -1, x, y));
       // Just the x values are missing; a count of 2 with a good y buffer must not be enough.
       EXPECT_FALSE(TarqSetXyAttribute(lib, t.lake, curve, 0, 2, nullptr, y));
     }},
    {"TarqSetXyArrayAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       // Describes one curve of two points. The same rows serve as x and y, as the calls are meant
       // to be refused before the values matter.
       const double ref[] = {0};
       const int points[] = {2};
       const double xs[] = {0, 1};
       const double* x[] = {xs};
       const int curves = TarqGetAttributeIndex(lib, "reservoir", "flow_descr");
       for (const int o : kNames) EXPECT_FALSE(TarqSetXyArrayAttribute(lib, o, curves, 1, ref, points, x, x));
       EXPECT_FALSE(TarqSetXyArrayAttribute(lib, t.lake, curves, -1, ref, points, x, x));
       // A missing list of reference values is refused although points and rows are given for the
       // one curve.
       EXPECT_FALSE(TarqSetXyArrayAttribute(lib, t.lake, curves, 1, nullptr, points, x, x));
     }},
    {"TarqSetSyAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       // One key with one value, which is well formed, so that the loop tests the object index and
       // the call after it tests the negative count.
       const char* keys[] = {"a"};
       const double values[] = {1};
       for (const int o : kNames) EXPECT_FALSE(TarqSetSyAttribute(lib, o, 0, 1, keys, values));
       EXPECT_FALSE(TarqSetSyAttribute(lib, t.lake, t.attribute("max_vol"), -1, keys, values));
     }},
    {"TarqSetTxyAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       // One time, one row and one value per row make a valid series; each call below spoils a
       // single part of it.
       const int times[] = {0};
       const double row[] = {1};
       const double* y[] = {row};
       const int inflow = t.attribute("inflow");
       for (const int o : kNames) EXPECT_FALSE(TarqSetTxyAttribute(lib, o, inflow, "20240101", 1, 1, times, y));
       // The two counts are made negative one after the other, since a check on one says nothing
       // about the other. The last call keeps both counts and drops the times.
       EXPECT_FALSE(TarqSetTxyAttribute(lib, t.lake, inflow, "20240101", -1, 1, times, y));
       EXPECT_FALSE(TarqSetTxyAttribute(lib, t.lake, inflow, "20240101", 1, -1, times, y));
       EXPECT_FALSE(TarqSetTxyAttribute(lib, t.lake, inflow, "20240101", 1, 1, nullptr, y));
     }},
    {"TarqSetXytAttribute", [](InterfaceAnswers&, TarqSystem* lib) {
       const int steps[] = {0};
       const int points[] = {1};
       const double xs[] = {0};
       const double* x[] = {xs};
       // The x rows are handed in for y too; the unknown object is what has to stop the call.
       for (const int o : kNames) EXPECT_FALSE(TarqSetXytAttribute(lib, o, 0, 1, steps, points, x, x));
     }},
    {"TarqGetIntAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       int value = 7;
       // As in the setters, the bad object is tried with a real attribute and the bad attribute
       // with the real reservoir.
       for (const int o : kNames) EXPECT_FALSE(TarqGetIntAttribute(lib, o, t.attribute("max_vol"), value));
       for (const int a : kNames) EXPECT_FALSE(TarqGetIntAttribute(lib, t.lake, a, value));
     }},
    {"TarqGetDoubleAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       double value = 7;
       for (const int o : kNames) EXPECT_FALSE(TarqGetDoubleAttribute(lib, o, t.attribute("max_vol"), value));
       for (const int a : kNames) EXPECT_FALSE(TarqGetDoubleAttribute(lib, t.lake, a, value));
     }},
    {"TarqGetStringAttribute", [](InterfaceAnswers&, TarqSystem* lib) {
       // Three forms read the same text: into a buffer of unstated size, into one whose size is
       // passed, and into a string. All have to refuse alike.
       char text[32] = "kept";
       int size = 32;
       std::string value;
       for (const int o : kNames) {
         EXPECT_FALSE(TarqGetStringAttribute(lib, o, 0, text));
         EXPECT_FALSE(TarqGetStringAttribute(lib, o, 0, text, size));
         EXPECT_FALSE(TarqGetStringAttribute(lib, o, 0, value));
       }
     }},
    {"TarqGetIntArrayLength", [](InterfaceAnswers&, TarqSystem* lib) {
       int length = 7;
       // The length queries for int, double and text arrays report failure by their return value,
       // so that a length of 0 is not needed as an error sign.
       for (const int o : kNames) EXPECT_FALSE(TarqGetIntArrayLength(lib, o, 0, length));
     }},
    {"TarqGetDoubleArrayLength", [](InterfaceAnswers&, TarqSystem* lib) {
       int length = 7;
       for (const int o : kNames) EXPECT_FALSE(TarqGetDoubleArrayLength(lib, o, 0, length));
     }},
    {"TarqGetStringArrayLength", [](InterfaceAnswers&, TarqSystem* lib) {
       int length = 7;
       for (const int o : kNames) EXPECT_FALSE(TarqGetStringArrayLength(lib, o, 0, length));
     }},
    {"TarqGetIntArrayAttribute", [](InterfaceAnswers&, TarqSystem* lib) {
       int values[2];
       int count = 2;
       for (const int o : kNames) {
         // The form that returns the array itself has no false to give, so it answers with an
         // empty optional; an array with no elements would be a different answer.
         EXPECT_FALSE(TarqGetIntArrayAttribute(lib, o, 0).has_value());
         EXPECT_FALSE(TarqGetIntArrayAttribute(lib, o, 0, count, values));
       }
     }},
    {"TarqGetDoubleArrayAttribute", [](InterfaceAnswers&, TarqSystem* lib) {
       double values[2];
       int count = 2;
       for (const int o : kNames) {
         // Both forms are tried as for the int array: an optional without a value and a plain
         // false.
         EXPECT_FALSE(TarqGetDoubleArrayAttribute(lib, o, 0).has_value());
         EXPECT_FALSE(TarqGetDoubleArrayAttribute(lib, o, 0, count, values));
       }
     }},
    {"TarqGetStringArrayAttribute", [](InterfaceAnswers&, TarqSystem* lib) {
       // One row of eight characters is offered for one text. The last form is also told the row
       // size, the one before is not.
       char buffer[8];
       char* values[] = {buffer};
       int size = 8;
       for (const int o : kNames) {
         EXPECT_FALSE(TarqGetStringArrayAttribute(lib, o, 0).has_value());
         EXPECT_FALSE(TarqGetStringArrayAttribute(lib, o, 0, 1, values));
         EXPECT_FALSE(TarqGetStringArrayAttribute(lib, o, 0, 1, values, size));
       }
     }},
    {"TarqGetXyAttributeNPoints", [](InterfaceAnswers& t, TarqSystem* lib) {
       int points = 7;
       for (const int o : kNames) EXPECT_FALSE(TarqGetXyAttributeNPoints(lib, o, t.attribute("vol_head"), points));
     }},
    {"TarqGetXyAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       // The arrays hold two points, the number passed in the loop. The negative count after it
       // uses the real reservoir, so that the count is what gets refused.
       double ref = 0, x[2], y[2];
       for (const int o : kNames) EXPECT_FALSE(TarqGetXyAttribute(lib, o, t.attribute("vol_head"), ref, 2, x, y));
       EXPECT_FALSE(TarqGetXyAttribute(lib, t.lake, t.attribute("vol_head"), ref, -1, x, y));
     }},
    {"TarqGetSyAttributeNPoints", [](InterfaceAnswers&, TarqSystem* lib) {
       int points = 7;
       for (const int o : kNames) EXPECT_FALSE(TarqGetSyAttributeNPoints(lib, o, 0, points));
     }},
    {"TarqGetSyAttribute", [](InterfaceAnswers&, TarqSystem* lib) {
       // A single key row and a single value, matching n. The form that fills a vector of pairs
       // needs neither buffers nor counts.
       char buffer[8];
       char* keys[] = {buffer};
       double values[1];
       int n = 1;
       int size = 8;
       std::vector<std::pair<std::string, double>> entries;
       for (const int o : kNames) {
         EXPECT_FALSE(TarqGetSyAttribute(lib, o, 0, n, keys, values));
         EXPECT_FALSE(TarqGetSyAttribute(lib, o, 0, n, keys, values, size));
         EXPECT_FALSE(TarqGetSyAttribute(lib, o, 0, entries));
       }
     }},
    {"TarqGetXyArrayDimensions", [](InterfaceAnswers&, TarqSystem* lib) {
       int length = 7, points = 7;
       for (const int o : kNames) EXPECT_FALSE(TarqGetXyArrayDimensions(lib, o, 0, length, points));
     }},
    {"TarqGetXyArrayAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       double ref[1], xs[1];
       int points[1];
       double* x[] = {xs};
       const int curves = TarqGetAttributeIndex(lib, "reservoir", "flow_descr");
       for (const int o : kNames) EXPECT_FALSE(TarqGetXyArrayAttribute(lib, o, curves, 1, ref, points, x, x));
       // Object, attribute and count are good, so the missing buffer for the reference values is
       // the one reason to refuse.
       EXPECT_FALSE(TarqGetXyArrayAttribute(lib, t.lake, curves, 1, nullptr, points, x, x));
     }},
    {"TarqGetXytNTimes", [](InterfaceAnswers&, TarqSystem* lib) {
       int times = 7;
       for (const int o : kNames) EXPECT_FALSE(TarqGetXytNTimes(lib, o, 0, times));
     }},
    {"TarqGetXytTimesIntArray", [](InterfaceAnswers&, TarqSystem* lib) {
       int times[1];
       for (const int o : kNames) EXPECT_FALSE(TarqGetXytTimesIntArray(lib, o, 0, 1, times));
     }},
    {"TarqGetXytTimesStringArray", [](InterfaceAnswers&, TarqSystem* lib) {
       // Times written as text use rows of 18 characters, the same size as the start, end and unit
       // buffers of the time resolution row.
       char buffer[18];
       char* times[] = {buffer};
       for (const int o : kNames) EXPECT_FALSE(TarqGetXytTimesStringArray(lib, o, 0, 1, times));
     }},
    {"TarqGetXytAttributeNPoints", [](InterfaceAnswers&, TarqSystem* lib) {
       int points = 7;
       for (const int o : kNames) EXPECT_FALSE(TarqGetXytAttributeNPoints(lib, o, 0, points, 0));
     }},
    {"TarqGetXytAttribute", [](InterfaceAnswers&, TarqSystem* lib) {
       double ref = 0, x[1], y[1];
       int points = 1;
       for (const int o : kNames) {
         // The form with one more trailing argument follows the same rule as the shorter one.
         EXPECT_FALSE(TarqGetXytAttribute(lib, o, 0, ref, points, x, y, 0));
         EXPECT_FALSE(TarqGetXytAttribute(lib, o, 0, ref, points, x, y, 0, 1));
       }
     }},
    {"TarqGetTxyAttributeDimensions", [](InterfaceAnswers& t, TarqSystem* lib) {
       // The start time, the number of points and the number of scenarios all come back through
       // arguments, so the return value alone says whether they mean anything.
       char start[18];
       int points = 7, scenarios = 7;
       for (const int o : kNames) {
         EXPECT_FALSE(TarqGetTxyAttributeDimensions(lib, o, t.attribute("inflow"), start, points, scenarios));
       }
     }},
    {"TarqGetTxyAttribute", [](InterfaceAnswers& t, TarqSystem* lib) {
       int times[1];
       double row[1];
       double* values[] = {row};
       for (const int o : kNames) EXPECT_FALSE(TarqGetTxyAttribute(lib, o, t.attribute("inflow"), 1, 1, times, values));
       // A negative first count must be refused although the object and the series attribute
       // exist.
       EXPECT_FALSE(TarqGetTxyAttribute(lib, t.lake, t.attribute("inflow"), -1, 1, times, values));
     }},
    {"TarqGetTxyAttributeTimeUnit", [](InterfaceAnswers& t, TarqSystem* lib) {
       // The time unit is the return value itself, so an unknown object is answered with an empty
       // text.
       for (const int o : kNames) EXPECT_EQ(TarqGetTxyAttributeTimeUnit(lib, o, t.attribute("inflow")), "");
     }},
    {"TarqAttributeIsDefault", [](InterfaceAnswers& t, TarqSystem* lib) {
       // A negative index is nothing given, which is the default.
       EXPECT_FALSE(TarqAttributeIsDefault(lib, 9999, t.attribute("max_vol")));
       // The two indices get different answers, 9999 false and -5 true, so they are written out
       // and not looped over kNames.
       EXPECT_TRUE(TarqAttributeIsDefault(lib, -5, t.attribute("max_vol")));
     }},
    {"TarqAttributeExists", [](InterfaceAnswers& t, TarqSystem* lib) {
       for (const int o : kNames) EXPECT_FALSE(TarqAttributeExists(lib, o, t.attribute("max_vol")));
     }},
    {"TarqAddRelation", [](InterfaceAnswers& t, TarqSystem* lib) {
       for (const int o : kNames) {
         // The relation name is a good one, and the unknown object is placed first at the start
         // and then at the end, so both ends must be looked up. Nothing is added, and 0 is
         // returned.
         EXPECT_EQ(TarqAddRelation(lib, o, "connection_standard", t.lake), 0);
         EXPECT_EQ(TarqAddRelation(lib, t.lake, "connection_standard", o), 0);
       }
     }},
    {"TarqGetInputRelations", [](InterfaceAnswers&, TarqSystem* lib) {
       int indices[4];
       for (const int o : kNames) {
         // The count starts at 7 for each index, so the 0 checked below must have been written by
         // the call. A caller that ignores the return value then still loops over nothing.
         int count = 7;
         EXPECT_EQ(TarqGetInputRelations(lib, o, "", count, indices), 0);
         EXPECT_EQ(count, 0);
         EXPECT_EQ(TarqGetInputRelations(lib, o, "", count, indices, 4), 0);
       }
     }},
    {"TarqGetOutputRelations", [](InterfaceAnswers&, TarqSystem* lib) {
       int indices[4];
       for (const int o : kNames) {
         // Same rule as for the input relations: 0 is returned and the count is reset.
         int count = 7;
         EXPECT_EQ(TarqGetOutputRelations(lib, o, "", count, indices), 0);
         EXPECT_EQ(count, 0);
         EXPECT_EQ(TarqGetOutputRelations(lib, o, "", count, indices, 4), 0);
       }
     }},
    {"TarqGetRelations", [](InterfaceAnswers&, TarqSystem* lib) {
       int indices[4];
       for (const int o : kNames) {
         // The query without a direction also clears the count, in the form without a buffer size;
         // the sized form is then called with room for four.
         int count = 7;
         EXPECT_EQ(TarqGetRelations(lib, o, "", count, indices), 0);
         EXPECT_EQ(count, 0);
         EXPECT_EQ(TarqGetRelations(lib, o, "", count, indices, 4), 0);
       }
     }},
    {"TarqGetRelationTypesDimensions", [](InterfaceAnswers&, TarqSystem* lib) {
       int n = 0, longest = 0;
       // An unknown type name throws here, whereas TarqGetObjectTypeIndex answers -1 for one.
       EXPECT_NE(thrown_text([&] { TarqGetRelationTypesDimensions(lib, "nothing", n, longest); }), "no exception");
     }},
    {"TarqGetRelationTypes", [](InterfaceAnswers&, TarqSystem* lib) {
       // First the list itself is missing, then it is there but its 32 row pointers are all null.
       // Both are refused, so the rows have to be looked at and not just the list.
       EXPECT_EQ(TarqGetRelationTypes(lib, "reservoir", nullptr), 0);
       char* names[32] = {};
       EXPECT_EQ(TarqGetRelationTypes(lib, "reservoir", names), 0);
     }},
    {"TarqGetRelationCategory", [](InterfaceAnswers&, TarqSystem* lib) {
       char category[9] = "kept";
       // The type index is bad while the second index is 0 and the buffer is real, so 0 must come
       // from the type.
       for (const int type : kNames) EXPECT_EQ(TarqGetRelationCategory(lib, type, 0, category), 0);
     }},
    {"TarqSetTimeResolution", [](InterfaceAnswers&, TarqSystem* lib) {
       const int times[] = {0};
       const double lengths[] = {1};
       // Setting a resolution with a count of -1 throws, whereas reading one with the same count,
       // in the next row, answers false.
       EXPECT_NE(thrown_text([&] { TarqSetTimeResolution(lib, "20240101", "20240102", "hour", -1, times, lengths); }),
                 "no exception");
     }},
    {"TarqGetTimeResolution", [](InterfaceAnswers&, TarqSystem* lib) {
       char start[18], end[18], unit[18];
       int times[1];
       double lengths[1];
       // The handle has a resolution from SetUp, so the refusals come from the negative count here
       // and from the missing times buffer in the next call.
       EXPECT_FALSE(TarqGetTimeResolution(lib, start, end, unit, -1, times, lengths));
       EXPECT_FALSE(TarqGetTimeResolution(lib, start, end, unit, 1, nullptr, lengths));
     }},
    {"GetTimeResolutionDimensions", [](InterfaceAnswers&, TarqSystem* lib) {
       // The shared handle has a time resolution already, so a new one without any is made for
       // this check. It is freed in the row because TearDown frees just the fixture's own handle.
       TarqSystem* fresh = TarqInit(true, true);
       int points = 7;
       EXPECT_FALSE(GetTimeResolutionDimensions(fresh, nullptr, points));
       TarqFree(fresh);
       (void)lib;
     }},
    {"TarqSetTimeZone", [](InterfaceAnswers&, TarqSystem* lib) { EXPECT_FALSE(TarqSetTimeZone(lib, nullptr)); }},
    {"TarqGetTimeZone", [](InterfaceAnswers&, TarqSystem* lib) {
       char zone[4];
       int size = 4;
       // No zone has been set on this handle: SetUp gives none and the row above was refused. Both
       // forms therefore answer false.
       EXPECT_FALSE(TarqGetTimeZone(lib, zone));
       EXPECT_FALSE(TarqGetTimeZone(lib, zone, size));
     }},
    {"TarqConvertStringToTimeIndex", [](InterfaceAnswers&, TarqSystem* lib) {
       // A missing text and one that is no time both give -3, a value that cannot be taken for a
       // time index since it is negative.
       EXPECT_EQ(TarqConvertStringToTimeIndex(lib, nullptr), -3);
       EXPECT_EQ(TarqConvertStringToTimeIndex(lib, "letters"), -3);
     }},
    {"TarqSetAsciiFileString", [](InterfaceAnswers&, TarqSystem* lib) { EXPECT_FALSE(TarqSetAsciiFileString(lib, nullptr)); }},
    {"TarqReadAsciiStringFile", [](InterfaceAnswers&, TarqSystem* lib) { EXPECT_FALSE(TarqReadAsciiStringFile(lib)); }},
    {"TarqDumpYamlString", [](InterfaceAnswers&, TarqSystem* lib) {
       char buffer[4];
       int size = 4;
       // Four characters cannot hold the dump. The call is refused and size is raised above 4, so
       // a caller can tell that more room is needed.
       EXPECT_FALSE(TarqDumpYamlString(lib, buffer, size, false, false, false, false, false));
       EXPECT_GT(size, 4);
       // The size was changed by the call before, so it is set again; a negative size is refused
       // as well.
       size = -1;
       EXPECT_FALSE(TarqDumpYamlString(lib, buffer, size, false, false, false, false, false));
     }},
    {"TarqDiagnoseSolver", [](InterfaceAnswers&, TarqSystem* lib) {
       char path[260];
       // First no buffer is given at all, then a real path buffer with the other argument still
       // null; neither is enough.
       EXPECT_FALSE(TarqDiagnoseSolver(lib, nullptr, nullptr));
       EXPECT_FALSE(TarqDiagnoseSolver(lib, path, nullptr));
     }},
    {"TarqGetVersionInfo", [](InterfaceAnswers&, TarqSystem* lib) {
       char buffer[4];
       // The buffer is real but its stated size is negative, so the size has to be checked before
       // anything is copied.
       int size = -1;
       EXPECT_FALSE(TarqGetVersionInfo(lib, buffer, size));
     }},
    {"TarqGetExecutedCommands", [](InterfaceAnswers&, TarqSystem* lib) {
       char buffer[64];
       char* lines[] = {buffer};
       int count = 7;
       int size = 64;
       // The negative number is the room for lines. The count that started at 7 is set to 0, so a
       // caller looping over it reads no lines that were not written.
       EXPECT_FALSE(TarqGetExecutedCommands(lib, count, lines, -1));
       EXPECT_EQ(count, 0);
       EXPECT_FALSE(TarqGetExecutedCommands(lib, count, lines, -1, size));
     }},
    {"TarqGetCommandTypesInSystem", [](InterfaceAnswers&, TarqSystem* lib) {
       // The list has room for 200 names, but its entries are null pointers, so there is no memory
       // to copy a name into.
       char* names[200] = {};
       int count = 0;
       EXPECT_FALSE(TarqGetCommandTypesInSystem(lib, count, names));
     }},
    {"TarqGetMessageCallCount", [](InterfaceAnswers&, TarqSystem* lib) {
       // In this and the next rows the index is a message code. An unknown code was called 0
       // times, has no text, and has type -1, so that it cannot be mistaken for type 0, which real
       // messages use.
       for (const int n : kNames) EXPECT_EQ(TarqGetMessageCallCount(lib, n), 0);
     }},
    {"TarqGetMessageText", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int n : kNames) EXPECT_EQ(TarqGetMessageText(lib, n), nullptr);
     }},
    {"TarqGetMessageType", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int n : kNames) EXPECT_EQ(TarqGetMessageType(lib, n), -1);
     }},
    {"TarqGetMessageTypeString", [](InterfaceAnswers&, TarqSystem* lib) {
       for (const int n : kNames) EXPECT_EQ(TarqGetMessageTypeString(lib, n), nullptr);
     }},
    {"TarqMessageTypeToString", [](InterfaceAnswers&, TarqSystem*) {
       // Kinds are small numbers, so -1 and 6 are tried in place of kNames. The function takes no
       // handle, which is why the parameter has no name.
       for (const int kind : {-1, 6}) EXPECT_EQ(TarqMessageTypeToString(kind), nullptr);
     }},
    {"TarqGetPrintedMessagesForCode", [](InterfaceAnswers&, TarqSystem* lib) {
       int count = 1, size = 8;
       char buffer[8];
       char* texts[] = {buffer};
       // An unknown code has no printed messages: the call fails and the count drops from 1 to 0.
       EXPECT_FALSE(TarqGetPrintedMessagesForCode(lib, 9999, texts, count, size));
       EXPECT_EQ(count, 0);
       // Nothing is returned to compare, so this passes by coming back without a crash, like the
       // four null-buffer rows that follow.
       TarqGetPrintedMessagesForCode(lib, 9999, nullptr);  // nothing to copy, nothing written
     }},
    {"TarqGetAllMessageCodes", [](InterfaceAnswers&, TarqSystem* lib) { TarqGetAllMessageCodes(lib, nullptr); }},
    {"TarqGetAllMessageTexts", [](InterfaceAnswers&, TarqSystem* lib) { TarqGetAllMessageTexts(lib, nullptr); }},
    {"TarqGetAllMessageTypes", [](InterfaceAnswers&, TarqSystem* lib) { TarqGetAllMessageTypes(lib, nullptr); }},
    {"TarqGetAllMessageCallCounts", [](InterfaceAnswers&, TarqSystem* lib) { TarqGetAllMessageCallCounts(lib, nullptr); }},
    {"TarqGetProgress", [](InterfaceAnswers&, TarqSystem* lib) {
       char text[1000], severity[18];
       char* texts[] = {text};
       char* severities[] = {severity};
       int values[1], times[1], numbers[1];
       int count = 7, dropped = 7;
       // A negative room for entries is refused and the count is cleared. The next call does the
       // same through the form that also reports dropped entries.
       EXPECT_FALSE(TarqGetProgress(lib, count, texts, values, times, severities, numbers, -1));
       EXPECT_EQ(count, 0);
       EXPECT_FALSE(TarqGetProgress(lib, count, texts, values, times, severities, numbers, -1, dropped));
       // The room is now a valid 1 but the list of text buffers is missing; the other buffers
       // being present must not be enough.
       EXPECT_FALSE(TarqGetProgress(lib, count, nullptr, values, times, severities, numbers, 1));
     }},
    {"TarqGetVerticalPosition", [](InterfaceAnswers&, TarqSystem* lib) {
       int level = 7;
       for (const int o : kNames) EXPECT_EQ(TarqGetVerticalPosition(lib, o, level), 0);
       // The variable is left alone on failure, so the return value of 0 is what tells a caller
       // that no level was found.
       EXPECT_EQ(level, 7);
     }},
    {"TarqGetHorizontalPosition", [](InterfaceAnswers&, TarqSystem* lib) {
       int slot = 7;
       for (const int o : kNames) EXPECT_EQ(TarqGetHorizontalPosition(lib, o, slot), 0);
       // The slot query leaves its variable alone in the same way.
       EXPECT_EQ(slot, 7);
     }},
};
// clang-format on

TEST_F(InterfaceAnswers, BadArgumentsGetTheAnswerOfTheRule) {
  for (const AnswerRow& row : kRows) {
    // The checks sit in lambdas, so a failure there would not say which row it belongs to; the
    // trace adds the function name. The checks use nonfatal expectations, so later rows still run
    // after a failure, but an exception that escapes from a check ends the whole loop.
    SCOPED_TRACE(row.function);
    row.check(*this, lib);
  }
}

// Every function the public header declares has a row or a reason.
TEST(InterfaceAnswersTable, EveryFunctionOfTheHeaderIsLookedAt) {
  // TARQ_SOURCE_DIR must be defined by the build as a string literal, since it is joined to the
  // path at compile time.
  std::ifstream header(TARQ_SOURCE_DIR "/include/tarq_lib_interface.h");
  ASSERT_TRUE(header.is_open());
  // A set, so that a function declared in several forms counts once; one row covers them all.
  std::set<std::string> declared;
  // Matches a name directly followed by an opening parenthesis. GetTimeResolutionDimensions is
  // spelt out because it lacks the Tarq prefix, and the word boundary keeps it from being matched
  // as the tail of a longer name.
  const std::regex call(R"(\b(Tarq[A-Za-z0-9]+|GetTimeResolutionDimensions)\()");
  for (std::string line; std::getline(header, line);) {
    // Skips lines that begin with a comment sign. An indented or trailing comment is still
    // scanned, so a name followed by a parenthesis there counts as declared.
    if (line.starts_with("//")) continue;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), call); it != std::sregex_iterator(); ++it) {
      // Group 1 is the name without the parenthesis, in the same form as the keys of both tables.
      declared.insert((*it)[1].str());
    }
  }
  std::set<std::string> looked_at;
  for (const AnswerRow& row : kRows) looked_at.insert(row.function);
  // For this check the key alone counts; the reason is there for the reader. Adding a function
  // here without a row is enough to satisfy the test, so the reason should hold.
  for (const auto& [name, reason] : kWithoutBadArguments) looked_at.insert(name);
  std::vector<std::string> missing;
  for (const std::string& name : declared) {
    // The comparison goes one way: declared names without an entry are collected, while an entry
    // whose function has left the header is not reported.
    if (!looked_at.contains(name)) missing.push_back(name);
  }
  // Comparing with an empty list makes a failure print the missing names, which a check on the
  // size would not.
  EXPECT_EQ(missing, std::vector<std::string>{});
  // Guards the scan itself. If the pattern matched little or nothing, for example after a change
  // in the header's layout, missing would be empty and the check above would pass without having
  // looked at anything.
  EXPECT_GE(declared.size(), 120u);
}

}  // namespace interface_answers
