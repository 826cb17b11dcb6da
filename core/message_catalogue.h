// The message catalogue: every numbered message of the library with its
// kind, separator flag and printf format, in registration order (grouped by
// kind, kind 0 first). Each interface handle registers the rows into its own
// message list once, at construction.
#pragma once

#include <span>

class tarq_lib_system;

struct MessageCatalogueRow {
  // 1: the separator line follows the printed text.
  int separator;
  // 0 information, 1 plain text, 2 diagnosis warning, 3 warning,
  // 4 diagnosis error, 5 error.
  int kind;
  int code;
  // printf format, plain ASCII.
  const char* format;
};

// The rows in registration order.
std::span<const MessageCatalogueRow> message_catalogue_rows();

// Registers every row with the handle's AddMessageType, in order.
void TARQ_register_messages(tarq_lib_system* lib);
