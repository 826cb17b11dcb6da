// The TUNNEL and RIVER sections: their attributes lines, and the tunnel's
// adjustment-allowed and inflow series.
#include <memory>
#include <string>

#include <fmt/core.h>

#include "core/object_record.h"
#include "core/values/time_series.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_waterway_sections.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"

namespace {

using TunnelBlock = SectionBlock<tarq_tunnel>;

// The fields are filled by position, so the order of the list is the file format. A line with four
// numbers sets loss_factor to diameter and leaves length as it was. With no line to read, the
// tunnel and the block's result stay untouched.
void read_tunnel_attributes(TunnelBlock& block) {
  const char* line = next_block_line(block.input);
  if (line == nullptr) return;
  tarq_tunnel& tunnel = block.object;
  scan_line_fields(line, {&tunnel.loss_factor, &tunnel.start_height, &tunnel.end_height, &tunnel.diameter,
                     &tunnel.length});
}

// The block's messages count for nothing here.
void read_adjustment_allowed(TunnelBlock& block) {
  read_txy_attribute(block.input, block.object.adjustment_allowed, false, false, 0);
}

// The block's messages are counted, but leave the status at 0.
void read_inflow(TunnelBlock& block) { read_series_counting(block.input, block.object.own_inflow, block.result); }

// clang-format off
constexpr DataCodeRow<TunnelBlock> kTunnelCodes[] = {
    {"attributes",         read_tunnel_attributes},
    {"adjustment_allowed", read_adjustment_allowed},
    {"inflow",             read_inflow},
};
// clang-format on

}  // namespace

// The code is looked up in kTunnelCodes, so a new tunnel data code needs a reader taking a
// TunnelBlock and a row in that table.
BlockResult TARQ_read_tunnel_section(AsciiInput& input, ObjectRecord& record, std::string_view code) {
  return read_section_block<tarq_tunnel>(input, record.object, record.name, code, "Tunnel", kTunnelCodes);
}

BlockResult TARQ_read_river_section(AsciiInput& input, std::string_view name, std::string_view code) {
  BlockResult result;
  // The river is found or made before the code is checked, so a line with an unknown code can
  // still leave a new river behind. The cast also gives null for an object of another type.
  auto* river = dynamic_cast<tarq_river*>(find_or_create_object(input.sys(), "river", name));
  if (river == nullptr) {
    section_error(input.sys(), fmt::format("RIVER {:s} {:s}: the river could not be made.", code, name), result);
    return result;
  }
  if (code != "attributes") {
    section_unknown_data(input.sys(), "RIVER", name, code, result);
    return result;
  }
  // A missing value line is no error here: the river keeps its values and the result stays at
  // status 0.
  if (const char* line = next_block_line(input)) {
    scan_line_fields(line, {&river->length, &river->upstream_elevation, &river->downstream_elevation,
                       &river->time_delay_const});
  }
  return result;
}
