// The message catalogue: every numbered message of the library with its
// kind, separator flag and printf format, in registration order (grouped by
// kind, kind 0 first). Each interface handle registers the rows into its own
// message list once, at construction (api/message_registration.h).
#pragma once

#include <span>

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
