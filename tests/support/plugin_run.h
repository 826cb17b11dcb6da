// A system object made ready for runs through the real solver plug-in built
// with the library: an hourly horizon, the plug-in's folder, no solver log
// file, and room for many full iterations. The test target defines
// TARQ_CPLEX_PLUGIN as the plug-in's path.
#pragma once

#include <filesystem>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "tests/support/hourly_axis.h"

namespace tarq_test {

inline void prepare_plugin_run(tarq_sys* system, int steps) {
  system->time_resolution = hourly_axis(steps);
  system->dll_path = std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string();
  system->settings->solver_log_name.clear();
  system->settings->full_iter = 100;
}

}  // namespace tarq_test
