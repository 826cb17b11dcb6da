#include "testing/check_sequence.h"

#include "core/messages.h"
#include "core/tarq_core_exception.h"

void CheckSequence::fold(int status) { status_ = TARQ_worst_status(status_, status); }

void TARQ_refuse_unrepaired_input(std::string_view check, std::string_view object_kind, std::string_view object_name,
                                  std::string_view input) {
  throw TarqCoreException("{:s} is not part of the library yet, and {:s} {:s} holds input it repairs: {:s}", check,
                          object_kind, object_name, input);
}
