// MessageTypeDescriptor: one message of the catalogue as the interface handle
// holds it. The handle's message list owns one per registered message, in
// registration order; the message functions find a message there by its
// number and record every text printed for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct MessageTypeDescriptor {
  // Index of the record in the handle's message list when it was added.
  std::size_t position = 0;
  // 1: a separator line follows the printed text.
  int separator = 0;
  // The message number (code).
  int number = 0;
  // 0 information, 1 plain text, 2 diagnosis warning, 3 warning,
  // 4 diagnosis error, 5 error.
  int kind = 0;
  // The printf format: static ASCII text of the library, referred to, not
  // copied.
  std::string_view format;
  // How many times the message has been printed at once; always equals
  // printed_texts.size().
  int use_count = 0;
  // Every text printed at once for this message, formatted, in order.
  std::vector<std::string> printed_texts;
};
