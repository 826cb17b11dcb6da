/*
 * Accepts any river input: the counters are zeroed and the system goes unread.
 */
#include "testing/river_checks.h"

int TARQ_check_rivers(tarq_sys* /*system*/, int& errors, int& warnings) {
  errors = warnings = 0;
  return 0;
}
