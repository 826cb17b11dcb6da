#include "commands/command_actions.h"

#include <unordered_map>

#include "commands/command_families.h"

namespace {

// Built on first use, so that registrations from the static initialisers of
// other files find it whatever their order.
std::unordered_map<int32_t, CommandAction>& registered_actions() {
  static std::unordered_map<int32_t, CommandAction> actions;
  return actions;
}

}  // namespace

void TARQ_cmd_register_action(int32_t code, CommandAction action) { registered_actions()[code] = action; }

int TARQ_cmd_run_registered(CommandCall& call) {
  const auto found = registered_actions().find(call.id);
  if (found == registered_actions().end() || found->second == nullptr) TARQ_cmd_without_action(call);
  return found->second(call);
}

bool TARQ_cmd_action_registered(int32_t code) {
  const auto found = registered_actions().find(code);
  return found != registered_actions().end() && found->second != nullptr;
}
