#include "formats/ascii/ascii_reservoir_ramping.h"

#include <fmt/format.h>

#include "core/object_record.h"
#include "core/messages.h"
#include "formats/ascii/ascii_input.h"

namespace {

constexpr int kCarrierError = 3535;

}  // namespace

// Storage-ramping restrictions are not built yet: the block is refused and
// the read ends, so that no ramping limit is lost silently.
BlockResult TARQ_read_reservoir_ramping_block(AsciiInput& input, ObjectRecord& record, std::string_view code,
                                              ReservoirRampingBlock /*kind*/) {
  const std::string text =
      fmt::format("RESERVOIR {:s} {:s}: this section cannot be read yet", code, record.name);
  BlockResult result;
  result.errors = 1;
  result.status = TARQ_worst_status(5, TARQ_mess_print_mess(input.sys(), kCarrierError, text.c_str()));
  return result;
}
