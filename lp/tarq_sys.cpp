// Building and releasing the system record. It lives above the record's own
// folder because making and freeing the members needs the complete types of
// every object the record owns.
#include "core/tarq_sys.h"

#include "api/tarq_lib_system.h"
#include "core/messages/messages.h"
#include "core/values/xyn.h"
#include "lp/lp_html_pages.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "lp/solver/solver_binding.h"
#include "records/commitment/commit_group.h"
#include "records/commitment/unit_combination.h"
#include "records/cut/cut_group.h"
#include "records/cut/cut_input_state.h"
#include "records/cut/cut_order_table.h"
#include "records/cut/inflow_series.h"
#include "records/gate/deltameter_linearisation.h"
#include "records/generator/generator.h"
#include "records/groups/discharge_group.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"
#include "records/groups/production_group.h"
#include "records/groups/volume_constraint.h"
#include "records/junction/plant_outlet.h"
#include "records/lp_model.h"
#include "records/market/bid_group.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/needle/needle_comb_unit_table.h"
#include "records/needle/needle_combination.h"
#include "records/objective.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/network_area_table.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/pump/pump.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "records/reservoir/reservoir_name_list.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "records/tunnel/flow_constraint.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// The six message functions handed to solver plug-ins, in slot order.
std::unique_ptr<MessageServices> make_message_services() {
  auto services = std::make_unique<MessageServices>();
  services->print_mess = TARQ_mess_print_mess;
  services->worst_status = TARQ_worst_status;
  services->set_sever_code = TARQ_set_sever_code;
  services->set_mess = TARQ_mess_set_mess;
  services->flush = TARQ_mess_flush;
  services->add_model_file = lp_add_model_file;
  return services;
}

std::unique_ptr<LpProblemData> make_lp_problem() { return std::make_unique<LpProblemData>(); }

}  // namespace

tarq_sys::tarq_sys(tarq_lib_system* handle) : CoreObject("system"), lib_system(handle), creation_clock(std::clock()) {
  // Every step below leaves its member complete; when a later step throws,
  // the members built so far are released in reverse order on the way out
  // and the handle loses the registrations made here.
  const std::size_t registered_before = lib_system != nullptr ? lib_system->objects.size() : 0;
  try {
    if (lib_system != nullptr) message_types = &lib_system->message_types;
    lp_problem = make_lp_problem();
    solver_holder = std::make_unique<SolverHolder>();
    message_services = make_message_services();
    simulator_state.reset(TARQ_sim_new_state());
    settings = std::make_unique<tarq_global_settings>();
    average_objective = TARQ_make_objective("average_objective");
    TARQ_get_scenario(this, 1);
    lp_index_init(this);
    TARQ_mess_init(this);
    generators.reserve(20);
    TARQ_init_reservoir_table(this, kObjectTableInitialSlots);
    TARQ_init_plant_table(this, kObjectTableInitialSlots);
    TARQ_init_gate_table(this, kObjectTableInitialSlots);
    TARQ_init_junction_table(this, kObjectTableInitialSlots);
    TARQ_init_junction_gate_table(this, kObjectTableInitialSlots);
    TARQ_init_creek_intake_table(this, kObjectTableInitialSlots);
    TARQ_init_tunnel_table(this, kObjectTableInitialSlots);
    lp_model = std::make_unique<tarq_lp_model>(this);
    if (lib_system != nullptr) {
      lib_system->RegisterObject(this, nullptr);
      lib_system->RegisterObject(settings.get(), nullptr);
      lib_system->RegisterObject(average_objective.get(), nullptr);
      lib_system->RegisterObject(lp_model.get(), nullptr);
    }
  } catch (...) {
    if (lib_system != nullptr) lib_system->DropEntriesFrom(registered_before);
    release_working_state();
    throw;
  }
}

tarq_sys::~tarq_sys() { release_working_state(); }

void tarq_sys::release_working_state() noexcept {
  TARQ_close_solver(this);
  // The simulator's records point at the model's objects: they go first.
  simulator_state.reset();
  TARQ_release_object_tables(this);
  // A Pelton generator may still hold the curves a needle combination lent
  // it and gives them back when it goes: the generators go while the
  // combinations are still there (members go in reverse declaration order,
  // which would free the combinations first).
  generators.clear();
  named_object_lists.clear();
  cut_input_record.reset();
  deltameter_records.clear();
  input_files.reset();
  if (lp_index != nullptr) {
    lp_index_clear(this);
    lp_index.reset();
  }
  needle_comb_units.reset();
  lp_catalogue.clear();
  for (std::vector<double>& values : result_arrays) values.clear();
  multi_object_restrictions.clear();
  output_channels.close_log();
  // The remaining members go in reverse declaration order.
}

