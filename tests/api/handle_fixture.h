// A handle made by TarqInit for the duration of a test, freed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/tarq_core_exception.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/thrown_text.h"

class HandleTest : public ::testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }

  // The (type name, object name) of every filed object, in index order.
  std::vector<std::pair<std::string, std::string>> filed_objects() const {
    std::vector<std::pair<std::string, std::string>> filed;
    for (const auto& entry : lib->objects) {
      filed.emplace_back(lib->object_types[entry->object_type]->name, entry->name);
    }
    return filed;
  }

  TarqSystem* lib = TarqInit(true, true);
};

// The text of the exception a call throws, or "no exception".
inline std::string thrown_text(const std::function<void()>& call) {
  return tarq_test::thrown_text<std::exception>(call);
}
