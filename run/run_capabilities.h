// What a run needs of the object subsystems. The run driver, the model
// preparation and the construction pass reach the object work of a run (the
// LP builders of reservoirs, plants, busbars, ..., and the preparations of
// markets, rivers, scenario coupling) by capability: each capability names
// the builder of the builder table (run/lp_builder_table.h) that does
// its work, where the table has one, and how to find the model's objects
// that need it. A capability is called only when the model holds objects for
// it. A stand-in builder (a test standing in for a subsystem) can take a
// capability's place.
#pragma once

#include <string_view>

#include "run/lp_builder_table.h"

class tarq_sys;

// When the run calls a capability's builder.
enum class RunStage {
  kPrepare,      // model preparation, every iteration (step and scenario -1)
  kBeforeSteps,  // construction pass, per scenario before the steps (step -1)
  kStep,         // construction pass, per step, before the markets
  kAfterSteps,   // construction pass, per scenario after the steps (step -1)
  kCoupling,     // after the pass of every scenario (step and scenario -1)
};

// Installs (or, with null, removes) a stand-in builder in place of a
// capability's builder; throws TarqCoreException for a name that is no
// capability.
void TARQ_install_run_builder(std::string_view capability, LpBuilderFunction builder);
// Removes every stand-in builder.
void TARQ_remove_run_builders();

// Calls the builder of one capability through the builder table when the
// model holds objects for it (or a stand-in is installed); 0 otherwise.
int TARQ_run_builder(tarq_sys* system, std::string_view capability, int step, int scenario);
// Runs the capabilities of a stage in table order; returns the worst of
// their statuses.
int TARQ_run_stage(tarq_sys* system, RunStage stage, int step, int scenario);
