// A recorded run: the replay program's text, and the program itself compiled
// with the C++ compiler against the public header and run, reproducing the
// same objects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/replay_recorder.h"
#include "tests/api/handle_fixture.h"
#include "tests/api/replay_compile.h"
#include "tests/support/temp_dir.h"

namespace {

using tarq_test::compile_command;
using tarq_test::run;

// One line per filed object: type, name and host id.
std::string dump_model(const TarqSystem* lib) {
  std::string dump;
  for (const auto& entry : lib->objects) {
    dump += lib->object_types[entry->object_type]->name + "|" + entry->name + "|" + std::to_string(entry->id) + "\n";
  }
  return dump;
}

// The calls of a small session, names with quotes, backslashes, non-ASCII
// bytes and an attempt to end the literal early included.
void record_program_session(TarqSystem* lib) {
  TarqAddObject(lib, "reservoir", "R1");
  TarqAddObject(lib, 0, "R\"2\\");
  TarqAddObject(lib, "plant", "Bl\xE5vatn kraftverk");
  TarqAddObject(lib, "generator", "G1", 4);
  TarqAddObject(lib, 2, "G2", 5);
  TarqAddObject(lib, "scenario", "S1");                      // refused: -2
  TarqAddObject(lib, "\"); std::abort(); //", "x\n\ty");  // refused: -1
  TarqObjectIsDefined(lib, "reservoir", "R1");
  TarqGetObjectIndex(lib, "generator", "G2");
  int size = 0;
  TarqGetVersionInfo(lib, nullptr, size);
  std::vector<char> version(static_cast<size_t>(size));
  TarqGetVersionInfo(lib, version.data(), size);
  TarqFlushObjects(lib);
  TarqAddObject(lib, "gate", "after flush");
  TarqAddObject(lib, "reservoir", "\xD8vre \"Tunga\"\\", 12);
  TarqAddObject(lib, "scenario", "S2");
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(ReplayProgram, RecordsEachHostCallOnce) {
  tarq_test::TempDir dir;
  const std::string path = dir.file("replay.cpp");
  TarqSystem* lib = TarqInit(path.c_str(), true, true);
  ASSERT_TRUE(lib->recording);
  record_program_session(lib);
  // A call refused with an exception is recorded all the same.
  EXPECT_THROW(TarqAddObject(lib, "gate", "after flush"), TarqCoreException);
  TarqFree(lib);

  const std::string text = tarq_test::read_file(path);
  EXPECT_EQ(text.rfind("#include <stdio.h>\n#include \"tarq_lib_interface.h\"\n", 0), 0u);
  EXPECT_NE(text.find("  TarqSystem* libSys = TarqInit();\n"), std::string::npos);
  const std::string tail = "  TarqFree(libSys);\n}";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  for (const std::string line : {
           "  TarqAddObject(libSys, \"reservoir\", \"R1\");\n",
           "  TarqAddObject(libSys, 0, \"R\\\"2\\\\\");\n",
           "  TarqAddObject(libSys, \"plant\", \"Bl\\345vatn kraftverk\");\n",
           "  TarqAddObject(libSys, \"generator\", \"G1\", 4);\n",
           "  TarqAddObject(libSys, 2, \"G2\", 5);\n",
           "  TarqAddObject(libSys, \"scenario\", \"S1\");\n",
           "  TarqAddObject(libSys, \"\\\"); std::abort(); //\", \"x\\n\\ty\");\n",
           "  TarqObjectIsDefined(libSys, \"reservoir\", \"R1\");\n",
           "  TarqGetObjectIndex(libSys, \"generator\", \"G2\");\n",
           "  TarqFlushObjects(libSys);\n",
       }) {
    EXPECT_EQ(count(text, line), 1u) << line;
  }
  EXPECT_EQ(count(text, "  TarqAddObject(libSys, \"gate\", \"after flush\");\n"), 2u);
  // Nested calls are not written: the type-name forms call the id forms and
  // the flush rebuilds the model through TarqInitPSys.
  EXPECT_EQ(count(text, "TarqAddObject(libSys, 0, \"R1\")"), 0u);
  EXPECT_EQ(count(text, "TarqAddObject(libSys, 2, \"G1\""), 0u);
  EXPECT_EQ(count(text, "TarqInitPSys"), 0u);
  EXPECT_EQ(count(text, "TarqDeleteLibSys"), 0u);
}

TEST(ReplayProgram, CompiledReplayRebuildsTheSameModel) {
  tarq_test::TempDir dir;
  const std::string path = dir.file("replay.cpp");
  TarqSystem* lib = TarqInit(path.c_str(), true, true);
  record_program_session(lib);
  const std::string original = dump_model(lib);
  TarqFree(lib);

  // The program as recorded compiles against the public header and runs.
  const std::string program = dir.file("replay");
  const std::string log = dir.file("log");
  ASSERT_EQ(run(compile_command(path, program), log), 0) << tarq_test::read_file(log);
  ASSERT_EQ(run(program + " > " + dir.file("replay.out"), log), 0) << tarq_test::read_file(log);

  // The same program, with TarqFree observed, shows the model it built.
  tarq_test::write_file(dir.file("observe.cpp"),
                        "#include \"tarq_lib_interface.h\"\n"
                        "#include \"api/tarq_lib_system.h\"\n"
                        "#include <cstdio>\n"
                        "static bool dump_then_free(TarqSystem* lib) {\n"
                        "  for (const auto& e : lib->objects)\n"
                        "    std::printf(\"%s|%s|%d\\n\", lib->object_types[e->object_type]->name.c_str(),\n"
                        "                e->name.c_str(), e->id);\n"
                        "  return TarqFree(lib);\n"
                        "}\n"
                        "#define TarqFree dump_then_free\n"
                        "#include \"replay.cpp\"\n");
  const std::string observer = dir.file("observe");
  ASSERT_EQ(run(compile_command(dir.file("observe.cpp"), observer), log), 0) << tarq_test::read_file(log);
  ASSERT_EQ(run(observer + " > " + dir.file("observe.out"), log), 0) << tarq_test::read_file(log);
  EXPECT_EQ(tarq_test::read_file(dir.file("observe.out")), original);
  EXPECT_NE(original.find("reservoir|\xD8vre \"Tunga\"\\|12\n"), std::string::npos);
  EXPECT_NE(original.find("scenario|S2|-1\n"), std::string::npos);
}
