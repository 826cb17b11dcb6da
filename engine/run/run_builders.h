// Where the object subsystems join a run. The run driver, the model
// preparation and the construction pass call the object work of a run (the
// LP builders of reservoirs, plants, busbars, ..., and the preparations of
// markets, rivers, scenario coupling) through one table of capabilities, so
// that they include no object folder. A capability whose work is not part of
// the library yet refuses any model that holds objects for it, naming the
// capability and the first such object, and does nothing for a model that
// holds none; a builder installed for it (by the subsystem that provides it,
// or by a test standing in for one) takes its place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class tarq_sys;

// When the run calls a capability's builder.
enum class RunStage {
  kPrepare,      // model preparation, every iteration (step and scenario -1)
  kBeforeSteps,  // construction pass, per scenario before the steps (step -1)
  kStep,         // construction pass, per step, before the markets
  kAfterSteps,   // construction pass, per scenario after the steps (step -1)
  kCoupling,     // after the pass of every scenario (step and scenario -1)
};

// A builder: returns a status (message kind 0-5).
using RunBuilder = std::function<int(tarq_sys* system, int step, int scenario)>;

// Installs (or, with an empty builder, removes) the builder of a capability
// by its name; throws TarqCoreException for a name that is no capability.
void TARQ_install_run_builder(std::string_view capability, RunBuilder builder);
// Removes every installed builder.
void TARQ_remove_run_builders();

// Throws TarqCoreException "<capability> is not available yet: the model
// holds the <kind> '<name>'" for the first capability without a builder
// whose objects the model holds.
void TARQ_check_run_capabilities(const tarq_sys* system);

// Runs the installed builder of one capability; 0 when none is installed.
int TARQ_run_builder(tarq_sys* system, std::string_view capability, int step, int scenario);
// Runs the installed builders of a stage in table order; returns the worst
// of their statuses.
int TARQ_run_stage(tarq_sys* system, RunStage stage, int step, int scenario);
