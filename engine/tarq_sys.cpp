// Building and releasing the system record. It lives above the record's own
// folder because making and freeing the members needs the complete types of
// every object the record owns.
#include "core/tarq_sys.h"

#include "api/tarq_lib_system.h"
#include "core/messages.h"
#include "core/xyn.h"
#include "engine/lp_html_pages.h"
#include "engine/lp_index_registry.h"
#include "engine/lp_matrix.h"
#include "engine/lp_model.h"
#include "engine/objective.h"
#include "engine/scenario.h"
#include "engine/solver_binding.h"
#include "objects/market/ac_line.h"
#include "objects/market/battery.h"
#include "objects/market/bid_group.h"
#include "objects/market/busbar.h"
#include "objects/market/commit_group.h"
#include "objects/market/contract.h"
#include "objects/market/cut_group.h"
#include "objects/market/cut_input_state.h"
#include "objects/market/cut_order_table.h"
#include "objects/market/dc_line.h"
#include "objects/market/gen_reserve_capability.h"
#include "objects/market/inflow_series.h"
#include "objects/market/market.h"
#include "objects/market/multi_object_restriction.h"
#include "objects/market/named_object_list.h"
#include "objects/market/needle_comb_reserve_capability.h"
#include "objects/market/network_area_table.h"
#include "objects/market/plant_reserve_capability.h"
#include "objects/market/production_group.h"
#include "objects/market/reservoir_name_list.h"
#include "objects/market/pump_reserve_capability.h"
#include "objects/market/reserve_group.h"
#include "objects/market/solar.h"
#include "objects/market/thermal.h"
#include "objects/market/unit_combination.h"
#include "objects/market/volume_constraint.h"
#include "objects/market/wind.h"
#include "objects/production/generator.h"
#include "objects/production/needle_comb_unit_table.h"
#include "objects/production/needle_combination.h"
#include "objects/production/pump.h"
#include "objects/waterways/discharge_group.h"
#include "objects/waterways/flow_constraint.h"
#include "objects/waterways/deltameter_linearisation.h"
#include "objects/waterways/interlock_constraint.h"
#include "objects/waterways/plant_outlet.h"
#include "objects/waterways/river.h"
#include "objects/waterways/tunnel_network.h"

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

// The handle may be null. The same members are then built, but nothing is registered and
// message_types is not set here.
tarq_sys::tarq_sys(tarq_lib_system* handle) : CoreObject("system"), lib_system(handle), creation_clock(std::clock()) {
  // Every step below leaves its member complete; when a later step throws,
  // the members built so far are released in reverse order on the way out
  // and the handle loses the registrations made here.
  const std::size_t registered_before = lib_system != nullptr ? lib_system->objects.size() : 0;
  // The destructor does not run for an object whose constructor throws, so the handler has to do
  // that work itself before the members are destroyed.
  try {
    // This points into the handle and is no copy, so the handle has to outlive the system.
    if (lib_system != nullptr) message_types = &lib_system->message_types;
    lp_problem = make_lp_problem();
    solver_holder = std::make_unique<SolverHolder>();
    message_services = make_message_services();
    simulator_state.reset(TARQ_sim_new_state());
    settings = std::make_unique<tarq_global_settings>();
    average_objective = TARQ_make_objective("average_objective");
    // Scenario 1 exists from the start, so n_scenarios is 1 before a model is read. With a handle
    // it registers itself inside this call, ahead of the system object below, which is why the
    // registrations are counted before the try block.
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
    // The model receives the system while its constructor is still running, after the index, the
    // messages and the object tables have been set up.
    lp_model = std::make_unique<tarq_lp_model>(this);
    if (lib_system != nullptr) {
      // The handle is given plain pointers; the system's own members keep the ownership of the
      // settings, the objective and the model.
      lib_system->RegisterObject(this, nullptr);
      lib_system->RegisterObject(settings.get(), nullptr);
      lib_system->RegisterObject(average_objective.get(), nullptr);
      lib_system->RegisterObject(lp_model.get(), nullptr);
    }
  } catch (...) {
    // With 3 entries on the handle beforehand, S1 takes index 3, and everything from index 3 on is
    // dropped. This comes before the release so that the handle keeps no entry for an object about
    // to be freed.
    if (lib_system != nullptr) lib_system->DropEntriesFrom(registered_before);
    release_working_state();
    // The caller gets the original exception; the members are destroyed once it leaves the
    // constructor.
    throw;
  }
}

tarq_sys::~tarq_sys() { release_working_state(); }

// Called by the destructor and by a constructor that failed partway, so each step has to cope with
// members that were never filled. An exception escaping from here would end the program, because
// the function is noexcept.
void tarq_sys::release_working_state() noexcept {
  // The solver is closed first, while the problem data, the solver holder and the message services
  // still exist; those go only with the members afterwards.
  TARQ_close_solver(this);
  TARQ_release_object_tables(this);
  named_object_lists.clear();
  cut_input_record.reset();
  deltameter_records.clear();
  input_files.reset();
  // lp_index_clear reaches the index through the system, so it has to run before the reset. The
  // test covers a constructor that failed before the index was made.
  if (lp_index != nullptr) {
    lp_index_clear(this);
    lp_index.reset();
  }
  needle_comb_units.reset();
  lp_catalogue.clear();
  // The vectors are emptied one by one; the container that holds them keeps its length.
  for (std::vector<double>& values : result_arrays) values.clear();
  multi_object_restrictions.clear();
  // This is the last explicit step, so the log stays open through the releases above.
  output_channels.close_log();
  // The remaining members go in reverse declaration order.
}

