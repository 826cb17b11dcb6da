// Creating and releasing creek intakes.
#include "core/connections/filed_object.h"
#include "records/junction/creek_intake.h"

ObjectRecord* TARQ_creek_intake_create(tarq_sys& system, std::string_view name) {
  // The slot passed to the lambda is kept as the intake's own index, whereas the lambda for
  // junction gates ignores its slot and sets a branch count.
  return TARQ_create_filed_object<tarq_creek_intake>(system, HKW_CREEK_INTAKE, name,
                                                     [](tarq_creek_intake& intake, int slot) { intake.index = slot; });
}

int TARQ_creek_intake_release(ObjectRecord* record) { return TARQ_release_filed_object(record); }
