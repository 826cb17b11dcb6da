// The simulator's state record, owned by the system object and kept between
// runs. Least form: the fields the system object sets at creation, in their
// final order; completed with the simulator.
#pragma once

#include <cstdint>

class tarq_sys;

struct SimulatorState {
  tarq_sys* owner = nullptr;          // set by the simulation driver at every run
  std::int32_t simulation_mode = 0;
  std::int32_t horizon_seconds = 0;
  double short_step = 20.0;           // seconds; the short sub-steps at the start of each step
  double internal_step = 20.0;        // seconds; the ordinary sub-steps
  std::int32_t output_resolution = 3600;  // seconds per output step
  double output_rate = 1.0 / 3600.0;  // 1 / output_resolution
  std::int32_t output_count = 0;      // output steps in the horizon
  std::int32_t table_points = 100;    // base number of points of the lookup tables
};
