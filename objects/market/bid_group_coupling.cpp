// Bid steps whose scenarios share their decisions; see bid_group_coupling.h.
#include "objects/market/bid_group_coupling.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "objects/scenario/scenario_coupling.h"
#include "records/market/bid_group.h"

namespace {

// One sharing scenario is enough to make the step count.
bool shared_step(const tarq_sys& system, int t) {
  for (int j = 0; j < static_cast<int>(system.scenarios.size()); ++j) {
    if (TARQ_scenario_shares_decisions(system, j, t)) return true;
  }
  return false;
}

// "0-23, 30, 32-35": the steps, ascending, runs of neighbours as ranges.
std::string steps_text(const std::vector<int>& steps) {
  std::string text;
  // The body moves i itself, past the run just written: for 4, 5, 7 the first pass writes 4-5 and
  // sets i to 2, the second writes 7.
  for (std::size_t i = 0; i < steps.size();) {
    std::size_t end = i;
    while (end + 1 < steps.size() && steps[end + 1] == steps[end] + 1) ++end;
    if (!text.empty()) text += ", ";
    text += end == i ? fmt::format("{:d}", steps[i]) : fmt::format("{:d}-{:d}", steps[i], steps[end]);
    i = end + 1;
  }
  return text;
}

}  // namespace

int bid_group_report_shared_steps(tarq_sys* system, const tarq_bid_group& group) {
  if (system->scenarios.size() < 2 || group.bid_start_interval < 0) return 0;
  std::vector<int> steps;
  // The end interval is exclusive: a period from 10 to 12 checks steps 10 and 11. Going upwards
  // gives steps_text the ascending order it needs to find runs.
  for (int t = group.bid_start_interval; t < group.bid_end_interval; ++t) {
    if (shared_step(*system, t)) steps.push_back(t);
  }
  if (steps.empty()) return 0;
  const std::string text = fmt::format(
      "Bid group {:s}: the scenarios share their decisions at bid time steps {:s} (common_scenario or the common "
      "decision period), so the bids there offer one volume at every price. A scenario bids its own plan at the "
      "steps where its common_scenario is its own number.",
      group.name, steps_text(steps));
  // The whole text is the key, so the same finding at a later iteration is dropped here, while a
  // change in the group's name or its steps makes a new text and is reported again.
  if (!system->report_counters.shared_bid_steps_3336.insert(text).second) return 0;
  return TARQ_mess_print_mess(system, kMessageDiagnosisWarningText, text.c_str());
}
