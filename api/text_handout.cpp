/*
 * Copies a text with its closing NUL into a host buffer, or tells through size how many bytes that
 * takes.
 */
#include "api/text_handout.h"

#include <cstring>
#include <limits>

#include "core/tarq_core_exception.h"

bool TARQ_hand_out_text(std::string_view text, char* buffer, int& size) {
  // A text of exactly INT_MAX bytes is refused too, as adding 1 for the NUL would overflow.
  if (text.size() >= static_cast<size_t>(std::numeric_limits<int>::max())) {
    throw TarqCoreException("A text of {:d} bytes is too long to be handed out", text.size());
  }
  const int needed = static_cast<int>(text.size()) + 1;
  if (buffer == nullptr || size < needed) {
    const bool asked_for_size = buffer == nullptr;
    // For "abc" and a size of 3, size becomes 4 and the answer is false.
    size = needed;
    return asked_for_size;
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return true;
}
