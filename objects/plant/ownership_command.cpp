// The action of "reset ownership": the plants' ownership scaling is undone
// once. The command layer may not include the plant objects, so the action
// is registered with it while the library loads.
#include "commands/command_actions.h"
#include "core/tarq_sys.h"
#include "objects/generator/unit_preparation.h"

namespace {

constexpr int32_t kResetOwnership = 1130;

int reset_ownership(CommandCall& call) {
  TARQ_undo_ownership_scaling(call.system);
  call.system->ownership_reset = true;
  return 0;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kResetOwnership, reset_ownership);
  return true;
}();

}  // namespace
