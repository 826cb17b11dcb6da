// The lines' own connect: a relation from a line to a busbar makes that
// busbar the line's to-end. The from-end is set from the other side, by the
// busbar's connect.
#include <vector>

#include "core/connections/relations.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"

namespace {

template <typename Line>
bool connect_to_busbar(Line& line, ObjectRelation& relation, std::vector<Line*> tarq_busbar::*incoming) {
  if (relation.to == nullptr || relation.to_type != "busbar") return false;
  auto* busbar = static_cast<tarq_busbar*>(relation.to);
  line.to_busbar = busbar;
  (busbar->*incoming).push_back(&line);
  return true;
}

}  // namespace

bool tarq_ac_line::connect(ObjectRelation& relation) {
  return connect_to_busbar(*this, relation, &tarq_busbar::ac_lines_in);
}

bool tarq_dc_line::connect(ObjectRelation& relation) {
  return connect_to_busbar(*this, relation, &tarq_busbar::dc_lines_in);
}
