// What the ASCII model reader tests share: a handle whose messages are
// written, with their prefixes and input locations, to one capture file, and
// helpers that read model text and model files and look objects and values up.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "formats/ascii/reading/ascii_model_file.h"
#include "formats/ascii/reading/ascii_model_reader.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"

class AsciiReaderTest : public ::testing::Test {
 protected:
  AsciiReaderTest() : cwd_(dir_.path()) {
    capture_ = std::fopen(dir_.file("messages.txt").c_str(), "w+");
    tarq_sys& sys = *lib->core;
    sys.output_channels.version_header_written = 1;
    sys.output_channels.time_header_written = 1;
    for (std::FILE*& slot : sys.output_channels.slots) slot = capture_;
  }
  ~AsciiReaderTest() override { TarqFree(lib); }

  tarq_sys* sys() const { return lib->core.get(); }

  // Reads model text through the interface; the answer of the read.
  bool read_text(const std::string& text) {
    TarqSetAsciiFileString(lib, text.c_str());
    return TarqReadAsciiStringFile(lib);
  }

  // Reads the text with the reader itself; its status, the counts in
  // errors_ and warnings_.
  int read(const std::string& text) {
    TarqSetAsciiFileString(lib, text.c_str());
    return TARQ_read_ascii_model(sys(), nullptr, errors_, warnings_);
  }

  // Writes a model file into the working folder.
  void write_model(const std::string& name, const std::string& text) { tarq_test::write_file(dir_.file(name), text); }

  // Reads a model file; its status, the counts in errors_ and warnings_.
  int read_file(const std::string& name) { return TARQ_read_model_file(sys(), name, errors_, warnings_); }

  // Everything printed so far.
  std::string output() {
    std::fflush(capture_);
    return tarq_test::read_file(dir_.file("messages.txt"));
  }

  // The texts printed for a message number so far.
  std::vector<std::string> printed(int number) const {
    for (const auto& message : lib->message_types) {
      if (message->number == number) return message->printed_texts;
    }
    return {};
  }

  std::optional<size_t> object(const char* type, const char* name) {
    const std::optional<size_t> type_index = lib->FindObjectTypeIndex(type);
    return type_index ? lib->FindObjectIndex(*type_index, name) : std::nullopt;
  }

  size_t attribute(const char* type, const char* name) {
    return *lib->FindAttributeTypeIndex(*lib->FindObjectTypeIndex(type), name);
  }

  double double_value(const char* type, const char* name, const char* attribute_name) {
    return lib->GetDoubleValue(*object(type, name), attribute(type, attribute_name)).value_or(-1.0);
  }

  // The text that sets up a one-day hourly time axis.
  static std::string time_section() {
    return "OPTIMIZATION time\n20240101000000000 20240102000000000 HOUR\n"
           "OPTIMIZATION time_resolution\n0 0 20240101000000000 HOUR 0 -1 HOUR 1\n20240101000000000 1\n";
  }

  tarq_test::TempDir dir_;
  tarq_test::ScopedCwd cwd_;
  TarqSystem* lib = TarqInit(true, false);
  std::FILE* capture_ = nullptr;
  int errors_ = 0;
  int warnings_ = 0;
};
