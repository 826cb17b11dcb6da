// Numbered messages: lookup, formatting, the pending message and the
// combination of statuses.
#include "core/messages.h"

#include <algorithm>

int TARQ_worst_status(int a, int b) {
  const int counted = (b == 1) ? 0 : b;
  return std::max(a, counted);
}
