// The handle's message list: registration order, positions and the refusal
// of formats that are not plain ASCII.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "api/tarq_lib_system.h"

namespace {

TEST(MessageTypes, AppendsInRegistrationOrder) {
  tarq_lib_system handle;
  const std::size_t before = handle.message_types.size();
  static const char* const format = "Command: %s\n";
  handle.AddMessageType(1, 0, 9001, format);
  handle.AddMessageType(0, 3, 9001, "again\n");  // a number twice is not refused
  ASSERT_EQ(handle.message_types.size(), before + 2);
  const MessageTypeDescriptor& first = *handle.message_types[before];
  EXPECT_EQ(first.position, before);
  EXPECT_EQ(first.separator, 1);
  EXPECT_EQ(first.kind, 0);
  EXPECT_EQ(first.number, 9001);
  EXPECT_EQ(first.format.data(), format);  // referred to, not copied
  EXPECT_EQ(first.use_count, 0);
  EXPECT_TRUE(first.printed_texts.empty());
  EXPECT_EQ(handle.message_types[before + 1]->position, before + 1);
}

TEST(MessageTypes, NonAsciiFormatIsRefused) {
  tarq_lib_system handle;
  const std::size_t before = handle.message_types.size();
  try {
    handle.AddMessageType(0, 1, 9002, "Bl\xe5 \n");
    FAIL() << "a non-ASCII format was added";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Got ASCII code-point over 0x7F in message text for message 9002");
  }
  EXPECT_EQ(handle.message_types.size(), before);
}

}  // namespace
