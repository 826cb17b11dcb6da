// "test case": model testing of every scenario in turn, reported through
// the pending message with the counts summed over the scenarios. The
// command layer cannot include model testing, so the action is registered
// with it while the library loads.
#include <optional>

#include "api/kept_outputs.h"
#include "commands/command_actions.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/tunnel/tunnel_network.h"
#include "testing/model_test.h"

namespace {

constexpr int32_t kTestCase = 1033;

// A run makes its tunnel networks, loaded for the first step, before it
// tests the model, and the checks read the heads of the plants on them
// through them: the test makes them as the run does when the model has none
// yet. A topology the networks refuse is left to the tunnel checks, which
// report it.
void make_tunnel_networks(tarq_sys* system) {
  if (!system->tunnel_networks.empty() || system->object_tables.tunnels.count == 0 || !system->time_resolution) return;
  try {
    TARQ_create_tunnel_networks(*system);
    for (auto& network : system->tunnel_networks) TARQ_build_tunnel_networks(*system, *network, 0, 0);
  } catch (const TarqCoreException&) {
  }
}

// Model testing of every scenario in turn, the counts summed.
int test_every_scenario(tarq_sys* system) {
  make_tunnel_networks(system);
  int combined = 0;
  int errors = 0;
  int warnings = 0;
  for (int s = 0; s < static_cast<int>(system->scenarios.size()); ++s) {
    int e = 0;
    int w = 0;
    combined = TARQ_worst_status(combined, TARQ_test_model(system, s, e, w));
    errors += e;
    warnings += w;
  }
  if (combined == 2) {
    TARQ_mess_set_mess(system, kMessageModelTestingWarnings, warnings);
    return TARQ_worst_status(combined, TARQ_set_sever_code(system, kMessageKindDiagnosisWarning));
  }
  if (combined == 4)
    return TARQ_worst_status(combined, TARQ_mess_set_mess(system, kMessageModelTestingErrors, errors, warnings));
  return combined;
}

// A test changes no result: model testing prepares result series as a run
// does (a reservoir's storage from its start), and the results of the last
// run stay as they were, whatever the test finds.
int test_case(CommandCall& call) {
  tarq_sys* system = call.system;
  std::optional<KeptOutputs> results;
  if (system->lib_system != nullptr) results.emplace(*system->lib_system);
  const int status = test_every_scenario(system);
  if (results) results->restore();
  return status;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kTestCase, test_case);
  return true;
}();

}  // namespace
