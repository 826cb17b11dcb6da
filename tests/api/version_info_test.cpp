// The version texts and the size protocol of TarqGetVersionInfo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/replay_recorder.h"
#include "core/version_info.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"
#include "utility/tarq_utility.h"

// The Armadillo and MKL parts come from their own functions, so the test holds for whichever
// versions are built in. The other parts are spelled out here and must be changed together with
// the version texts.
TEST(VersionInfo, SummaryJoinsTheSevenTexts) {
  const std::string expected = "17.10.1 Cplex 20.1.0 Gurobi 7.5 OSI/CBC 2.9 Armadillo " + armadillo_version() +
                               " Intel MKL " + intel_mkl_version() + " 2026 - 02 - 05";
  EXPECT_EQ(tarq_version::summary(), expected);
  EXPECT_EQ(TarqArmadilloVersion(), armadillo_version());
  EXPECT_EQ(TarqIntelMKLVersion(), intel_mkl_version());
  EXPECT_EQ(TarqArmadilloVersion().data(), armadillo_version().data());  // a view of the process-wide text
}

TEST(VersionInfo, SizeProtocol) {
  const std::string& summary = tarq_version::summary();
  // The size counts the terminating zero as well.
  const int needed = static_cast<int>(summary.size()) + 1;

  int size = 0;
  // A null buffer with size 0 asks for the size only, and counts as success. No handle is needed.
  EXPECT_TRUE(TarqGetVersionInfo(nullptr, nullptr, size));
  EXPECT_EQ(size, needed);

  std::vector<char> buffer(needed, 'x');
  // One character short is refused, but size is set to what is needed, so the caller can allocate
  // and try again.
  size = needed - 1;
  EXPECT_FALSE(TarqGetVersionInfo(nullptr, buffer.data(), size));
  EXPECT_EQ(size, needed);
  EXPECT_EQ(buffer[0], 'x');  // nothing written

  size = needed;
  EXPECT_TRUE(TarqGetVersionInfo(nullptr, buffer.data(), size));
  EXPECT_EQ(size, needed);
  EXPECT_EQ(std::string(buffer.data()), summary);

  size = -5;
  EXPECT_FALSE(TarqGetVersionInfo(nullptr, buffer.data(), size));
  EXPECT_EQ(size, needed);
}

// For 3:04:05 on 2 January 2026 these give 2026-01-02T03:04:05Z, 20260102030405 and 2026-01-02
// 03:04:05. The Z is plain text and converts no time zone.
TEST(VersionInfo, TimeFormats) {
  EXPECT_EQ(tarq_time_format::json(), "%FT%TZ");
  EXPECT_EQ(tarq_time_format::tarq(), "%Y%m%d%H%M%S");
  EXPECT_EQ(tarq_time_format::yaml(), "%F %T");
}

TEST(VersionInfo, RecordedCallsDeclareInitialisedVariables) {
  tarq_test::TempDir dir;
  const std::string path = dir.file("replay.cpp");
  tarq_lib_system lib;
  ASSERT_TRUE(TARQ_replay_start(&lib, path));
  int size = 0;
  // The first call fills in the size that the buffer and the second call rely on.
  TarqGetVersionInfo(&lib, nullptr, size);
  std::vector<char> buffer(size);
  TarqGetVersionInfo(&lib, buffer.data(), size);
  TARQ_replay_end(&lib, "}");
  const std::string text = tarq_test::read_file(path);
  // The recorded size is the one passed in, 0, not the one returned. The number after each name is
  // the recorder's counter, which keeps the two calls' variables apart in one function.
  EXPECT_NE(text.find("\n  int allocSize0 = 0;\n  TarqGetVersionInfo(libSys, nullptr, allocSize0);\n\n"),
            std::string::npos);
  EXPECT_NE(text.find(fmt::format("\n  static char versionInfo1[{0}];\n  int allocSize1 = {0};\n"
                                  "  TarqGetVersionInfo(libSys, versionInfo1, allocSize1);\n\n",
                                  size)),
            std::string::npos);
  EXPECT_EQ(lib.record_counter, 2);
}
