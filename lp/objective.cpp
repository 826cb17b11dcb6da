/*
 * Creates an objective owned by the caller; a null name becomes empty.
 */
#include "records/objective.h"

std::unique_ptr<TARQ_OBJECTIVE> TARQ_make_objective(const char* object_name) {
  return std::make_unique<TARQ_OBJECTIVE>(object_name == nullptr ? std::string() : std::string(object_name));
}
