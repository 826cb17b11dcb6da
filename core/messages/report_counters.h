// Counters that let particular messages and reports print once, or a limited
// number of times, per system object. Each belongs to the code that prints
// it; they start at 0 and are never reset, except the units of message 3203,
// which every run starts afresh.
#pragma once

#include <set>
#include <string>

struct ReportCounters {
  // The generators and pumps whose failed P->Q conversion (message 3203) the
  // current run has reported: once per unit and run, since a limit beyond
  // what the turbine gives fails at every step alike.
  std::set<const void*> p_to_q_failed_3203;
  int conversion_failures_3204 = 0;  // stops message 3204 after ten printings
  int negative_head_1249 = 0;        // message 1249 printed (once per system)
  int pq_limits_crossed_3533 = 0;    // message 3533 printed (once per system)
  int pq_clip_minimum_3531 = 0;      // message 3531 printed (once per system)
  int pq_clip_maximum_3532 = 0;      // message 3532 printed (once per system)
  int forbidden_zone_1233 = 0;       // message 1233 printed (once per system)
  int pq_min_production_3544 = 0;    // message 3544 printed (once per system)
  int pq_max_production_3545 = 0;    // message 3545 printed (once per system)
  int bp_discharge_1256 = 0;         // message 1256 printed (once per system)
  // The reports of bid steps whose scenarios share their decisions (message
  // 3336) printed so far: each once, not again at every iteration.
  std::set<std::string> shared_bid_steps_3336;
};
