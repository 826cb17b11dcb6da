// A fresh handle with its catalogue and a system object, living in a
// temporary working folder of its own (the log files land there), with
// helpers that point channels at files and read them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "tests/support/temp_dir.h"

namespace tarq_test {

// The line that closes each message the library prints.
inline const std::string kSeparator = "--------------*----------------*------------\n";

}  // namespace tarq_test

class MessageTest : public ::testing::Test {
 protected:
  MessageTest() : cwd_(dir_.path()) {
    lib_ = std::make_unique<tarq_lib_system>();
    sys_ = std::make_unique<tarq_sys>(lib_.get());
  }

  ~MessageTest() override {
    sys_.reset();
    for (std::FILE* file : files_) std::fclose(file);
  }

  // A file in the working folder, opened for writing and reading; closed by
  // the fixture.
  std::FILE* open_capture(const std::string& name) {
    std::FILE* file = std::fopen(dir_.file(name).c_str(), "w+");
    files_.push_back(file);
    return file;
  }

  // Everything written so far to a file of the working folder.
  std::string contents(const std::string& name) {
    std::fflush(nullptr);
    return tarq_test::read_file(dir_.file(name));
  }

  bool exists(const std::string& name) const { return std::filesystem::exists(dir_.file(name)); }

  // Points every channel and the log at one capture file (the system object
  // owns it as its log file then) and marks the log header as printed, so
  // that each message shows exactly once, with its prefix.
  std::FILE* capture_all_channels(const std::string& name) {
    std::FILE* file = std::fopen(dir_.file(name).c_str(), "w+");
    sys_->output_channels.version_header_written = 1;
    sys_->output_channels.time_header_written = 1;
    for (std::FILE*& slot : sys_->output_channels.slots) slot = file;
    return file;
  }

  tarq_test::TempDir dir_;
  tarq_test::ScopedCwd cwd_;
  std::unique_ptr<tarq_lib_system> lib_;
  std::unique_ptr<tarq_sys> sys_;
  std::vector<std::FILE*> files_;
};
