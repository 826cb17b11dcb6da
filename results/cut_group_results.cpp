// The water-value cut groups in one scenario's solution: the cut result
// overview in the log, and each group's end value and binding cuts at the
// last step. The value the LP optimised is checked against the value of the
// binding cuts at the end volumes found.
#include <cmath>
#include <cstddef>
#include <string>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/xyn.h"
#include "records/cut/cut_group.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

namespace {

// Optimised and post-calculated values further apart than this are reported.
constexpr double kCutDeviationLimit = 1.0;

// One of the two cut sets that bracket the scenario's price: its index (-1
// for none), its weight, the shift of its right-hand sides, and its binding
// cut at the end volumes of the solution.
struct CutSide {
  int set = -1;
  double weight = 0.0;
  double shift = 0.0;
  int binding = -1;
  double binding_value = 0.0;
  int direction = kLpUp;
};

CutSide side_of(const cut_group& group, int s, int n, int direction) {
  const auto at = static_cast<std::size_t>(s);
  CutSide side;
  side.direction = direction;
  const bool up = direction == kLpUp;
  if (at < group.index_up.size()) {
    side.set = up ? group.index_up[at] : group.index_down[at];
    side.weight = up ? group.weight_up[at] : group.weight_down[at];
    side.shift = up ? group.binding_value_up[at] : group.binding_value_down[at];
  }
  const auto [cut, value] = group.binding_cut(side.set, n, s);
  side.binding = cut;
  side.binding_value = value;
  return side;
}

// The value the LP gave the cut of one side, per scenario.
double optimised_value(const ResultPass& pass, const cut_group& group, const CutSide& side) {
  const int column = pass.lp.find(lp_col::kCut, group.index, side.direction, pass.s);
  if (column < 0) return 0.0;
  return pass.lp.get_cost(column) * pass.w * (side.shift + pass.x[column]);
}

double reference_price(const cut_group& group, int set) {
  if (group.rhs == nullptr || set < 0 || set >= group.rhs->size()) return 0.0;
  return group.rhs->curve(set).reference_value();
}

void report_restrictions(ResultPass& pass, const cut_group& group, const CutSide& up, const CutSide& down) {
  tarq_sys* system = &pass.system;
  if (up.set == -1) {
    pass.note(TARQ_mess_print_mess(system, kMessageCutRestrictionUsed, down.binding + 1));
  } else if (down.set == -1) {
    pass.note(TARQ_mess_print_mess(system, kMessageCutRestrictionUsed, up.binding + 1));
  } else {
    for (const CutSide* side : {&up, &down}) {
      pass.note(TARQ_mess_print_mess(system, kMessageCutRestrictionAtPriceLevel, side->binding + 1, side->set + 1,
                                     reference_price(group, side->set)));
    }
  }
}

void group_result(ResultPass& pass, cut_group& group) {
  tarq_sys* system = &pass.system;
  pass.note(TARQ_mess_print_mess(system, kMessageCutAreaNumber, group.index + 1));
  const CutSide up = side_of(group, pass.s, pass.n, kLpUp);
  const CutSide down = side_of(group, pass.s, pass.n, kLpDown);
  const double calculated = up.weight * up.binding_value + down.weight * down.binding_value;
  const double optimised = optimised_value(pass, group, up) + optimised_value(pass, group, down);
  if (std::fabs(optimised - calculated) > kCutDeviationLimit) {
    const std::string text = fmt::format(
        "The optimized and post-calculated cut values for cut group {:s} in scenario {:d} deviates by {:f}.",
        group.name, pass.s, optimised - calculated);
    pass.note(TARQ_mess_print_mess(system, kMessageDiagnosisWarningText, text.c_str()));
  }
  pass.note(TARQ_mess_print_mess(system, kMessageCutAlpha, optimised));
  report_restrictions(pass, group, up, down);
  const int last = pass.n - 1;
  TARQ_result_set(group.end_value.get(), last, pass.s, optimised);
  TARQ_result_set(group.binding_cut_up.get(), last, pass.s, up.binding);
  TARQ_result_set(group.binding_cut_down.get(), last, pass.s, down.binding);
}

}  // namespace

int TARQ_results_cut_groups(ResultPass& pass) {
  if (pass.system.cut_groups.empty()) return 0;
  pass.note(TARQ_mess_print_mess(&pass.system, kMessageCutOverviewStart));
  for (const auto& group : pass.system.cut_groups) {
    if (!group->reservoirs.empty()) group_result(pass, *group);
  }
  pass.note(TARQ_mess_print_mess(&pass.system, kMessageCutOverviewEnd));
  return 0;
}
