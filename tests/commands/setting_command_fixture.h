// A fresh handle in a working folder of its own, with helpers that run a
// command line through the interface or a resolved record through the
// executor, and read settings back by their attribute names.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "api/tarq_lib_system.h"
#include "commands/arg_store.h"
#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/messages/progress_ring.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"

class SettingCommandTest : public ::testing::Test {
 protected:
  SettingCommandTest() : cwd_(dir_.path()) {}
  // The process-wide state commands change ("set gravity", the command-line
  // option store) is put back for the tests that follow in this process.
  ~SettingCommandTest() override {
    TarqFree(lib_);
    TARQ_set_gravity(saved_gravity_);
    const char* program_only[] = {"tarq"};
    arg_parse(1, program_only);
  }

  // A command line as a host gives it.
  bool execute(const char* line) { return TarqExecuteCommand(lib_, line); }

  // A resolved record, as the interface hands it to the executor.
  int run(int32_t id, std::vector<int32_t> options, std::vector<std::string> words = {}) {
    CommandRecord record(id, std::move(options), std::move(words));
    return TARQ_execute_command(sys(), nullptr, &quit_, 0, 0, 0, &record);
  }

  tarq_sys* sys() { return lib_->core.get(); }
  tarq_global_settings& settings() { return *sys()->settings; }

  // A numeric setting by its attribute name.
  double number(const char* name) {
    const GlobalSettingField* field = TARQ_find_global_setting(name);
    EXPECT_NE(field, nullptr) << name;
    if (field == nullptr) return -99999;
    if (const auto* member = std::get_if<int tarq_global_settings::*>(&field->member)) return settings().*(*member);
    if (const auto* member = std::get_if<double tarq_global_settings::*>(&field->member)) return settings().*(*member);
    ADD_FAILURE() << name << " is not numeric";
    return -99999;
  }

  void set_number(const char* name, double value) {
    const GlobalSettingField* field = TARQ_find_global_setting(name);
    ASSERT_NE(field, nullptr) << name;
    if (const auto* member = std::get_if<int tarq_global_settings::*>(&field->member)) {
      settings().*(*member) = static_cast<int>(value);
    } else if (const auto* member = std::get_if<double tarq_global_settings::*>(&field->member)) {
      settings().*(*member) = value;
    }
  }

  // Points every message channel and the log at one file of the working
  // folder, each message once with its prefix; the system object owns the
  // file as its log. Returns the file's path.
  std::string capture_all_channels() {
    const std::string path = dir_.file("messages.txt");
    capture_ = std::fopen(path.c_str(), "w+");
    sys()->silent_log = false;
    sys()->output_channels.version_header_written = 1;
    sys()->output_channels.time_header_written = 1;
    for (std::FILE*& slot : sys()->output_channels.slots) slot = capture_;
    return path;
  }

  std::string captured() {
    std::fflush(capture_);
    return tarq_test::read_file(dir_.file("messages.txt"));
  }

  int pending_number() { return TARQ_mess_pending_number(sys()); }
  std::string pending_text() { return TARQ_mess_pending_text(sys()); }
  std::vector<std::string> printed(int number) { return TARQ_mess_find_type(sys(), number)->printed_texts; }

  // The texts of message `number` shown since the last call (printed at
  // once or left pending and flushed), read from the progress ring.
  std::vector<std::string> shown(int number) {
    std::vector<ProgressEntry> entries(ProgressRing::kSize);
    int count = ProgressRing::kSize;
    progress_pop(sys(), count, entries.data());
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
      if (entries[static_cast<size_t>(i)].code == number) texts.push_back(entries[static_cast<size_t>(i)].description);
    }
    return texts;
  }

  tarq_test::TempDir dir_;
  tarq_test::ScopedCwd cwd_;
  TarqSystem* lib_ = TarqInit(true, true);
  int quit_ = 0;
  std::FILE* capture_ = nullptr;  // owned by the system object
  double saved_gravity_ = TARQ_get_gravity();
};
