// The LP catalogue, texts, lp_model operations and matrix sizing over the
// system object's members.
#include <algorithm>
#include <memory>

#include "core/connections/object_tables.h"
#include "core/lp_catalogue.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/xyt.h"
#include "lp/lp_entry_texts.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_index_texts.h"
#include "lp/lp_matrix.h"
#include "lp/lp_system_view.h"
#include "records/lp_model.h"
#include "records/market/contract.h"
#include "records/power_system/thermal.h"

namespace {

// Gives the matrix that the system owns, or throws when there is none. lp_start_empty_program
// replaces the object, so a reference obtained here must not be kept across that call.
LpMatrix& matrix_of(tarq_sys* system) {
  if (system->lp_matrix == nullptr) {
    throw TarqCoreException("No LP model has been built yet; run \"start sim\" first.");
  }
  return *system->lp_matrix;
}

// Bundles the registry, matrix and catalogue that the add operations change together. When both
// registry and matrix are absent, the registry error is the one raised, because it is tested
// first.
LpProgram program_of(tarq_sys* system) {
  if (system->lp_index == nullptr) throw TarqCoreException("The LP index registry of the system does not exist.");
  return {*system->lp_index, matrix_of(system), system->lp_catalogue};
}

// The most points of any curve of any contract's trade curve, at least 1.
std::int64_t most_trade_curve_points(const tarq_sys& system) {
  // Starting at 1 covers a system without contracts or trade curves. Curves of 3 and 5 points give
  // 5.
  std::int64_t most = 1;
  for (const auto& contract : system.contracts) {
    if (contract->trade_curve == nullptr) continue;
    for (int i = 0; i < contract->trade_curve->size(); ++i) {
      most = std::max<std::int64_t>(most, contract->trade_curve->curve_at(i).point_count());
    }
  }
  return most;
}

}  // namespace

void lp_register_entry(tarq_sys* system, int is_var, int kind, int number, int n_indices, const int* indices) {
  // A negative count is raised to 0 before the cast; cast directly, -1 would become an enormous
  // unsigned length.
  system->lp_catalogue.register_entry(is_var != 0, kind, number,
                                      {indices, static_cast<std::size_t>(std::max(n_indices, 0))});
}

void lp_catalogue_clear(tarq_sys* system) { system->lp_catalogue.clear(); }

void lp_catalogue_store_solution(tarq_sys* system, const double* column_values, const double* row_duals) {
  system->lp_catalogue.store_solution(column_values, row_duals);
}

// Turns the network number found by the view-based overload into a pointer. The system keeps
// ownership, and a number outside the network list, negative ones included, gives null.
TunnelNetwork* lp_tuple_tunnel_network(const tarq_sys* system, const int* indices, int n_indices,
                                       const int* dimension_types) {
  const auto n = static_cast<std::size_t>(std::max(n_indices, 0));
  // Both spans take the same length, so dimension_types must hold at least as many entries as
  // indices.
  const int network = lp_tuple_tunnel_network(SystemModelView(*system), {indices, n}, {dimension_types, n});
  if (network < 0 || static_cast<std::size_t>(network) >= system->tunnel_networks.size()) return nullptr;
  return system->tunnel_networks[static_cast<std::size_t>(network)].get();
}

void lp_describe_row(const tarq_sys* system, int row, std::string& title, std::string& text) {
  lp_describe_row(system->lp_catalogue, SystemModelView(*system), row, title, text);
}

std::string lp_describe_entry(const tarq_sys* system, std::FILE* file, std::string& short_name, int number,
                              std::string_view token) {
  return lp_describe_entry(system->lp_catalogue, SystemModelView(*system), file, short_name, number, token);
}

void lp_describe_indices(tarq_lp_model& model, tarq_sys& system) {
  if (system.lp_index == nullptr) throw TarqCoreException("The LP index registry of the system does not exist.");
  // An empty local matrix stands in when none has been built, so the index texts can still be
  // described at that stage. It lives only for the duration of this call.
  LpMatrix empty;
  LpIndexRegistry& registry = *system.lp_index;
  lp_describe_indices(model, system.lp_matrix != nullptr ? *system.lp_matrix : empty, registry,
                      system.lp_catalogue, SystemModelView(system));
}

// Fetches the program parts from the system and passes them to the overload that does the work. It
// throws when the registry or the matrix does not exist.
void tarq_lp_model::add_var(tarq_sys* system) { add_var(program_of(system)); }

void tarq_lp_model::add_row(tarq_sys* system) { add_row(program_of(system)); }

// Collects the object counts that determine how large the matrix must be. A system without a time
// axis reports 0 steps.
LpSizingInput lp_sizing_input(const tarq_sys& system) {
  LpSizingInput in;
  in.time_steps = system.time_resolution != nullptr ? system.time_resolution->step_count : 0;
  in.scenarios = system.n_scenarios;
  in.reservoirs = system.object_tables.reservoirs.count;
  in.tunnels = system.object_tables.tunnels.count;
  in.rivers = static_cast<std::int64_t>(system.rivers.size());
  in.markets = static_cast<std::int64_t>(system.markets.size());
  in.thermal_units = static_cast<std::int64_t>(system.thermal_units.size());
  in.contracts = static_cast<std::int64_t>(system.contracts.size());
  // The segment count is read from the first thermal unit alone. Without thermal units the field
  // keeps its initial value.
  if (!system.thermal_units.empty()) in.thermal_segments = system.thermal_units.front()->n_segments;
  in.trade_curve_points = most_trade_curve_points(system);
  in.universal_penalty_columns = system.settings != nullptr && system.settings->add_universal_penalty_vars != 0;
  return in;
}

int TARQ_size_lp_matrix(LpMatrix& matrix, tarq_sys& system) {
  // A missing time axis is first derived from the start and end times in the settings. The second
  // test is still needed, since the settings may be absent too.
  if (system.time_resolution == nullptr && system.settings != nullptr) {
    system.set_time_resolution(system.settings->start_time, system.settings->end_time);
  }
  if (system.time_resolution == nullptr) {
    return TARQ_mess_set_mess(&system, kMessageNoTimeInterval, "TARQ_init_vectors");
  }
  // The capacities must be set before the reserve call, which receives only the matrix and has no
  // sizes of its own.
  lp_matrix_size_capacities(matrix, lp_sizing_input(system));
  lp_matrix_clear(matrix);
  lp_matrix_reserve(matrix);
  return 0;
}

// Begins a new program by emptying the registry and catalogue, whose entries carry row and column
// numbers of the old matrix, and then replacing that matrix. The new matrix is installed before it
// is sized, so the system owns one even when sizing returns a message code.
int lp_start_empty_program(tarq_sys& system) {
  lp_index_clear(&system);
  lp_catalogue_clear(&system);
  system.lp_matrix = std::make_unique<LpMatrix>();
  return TARQ_size_lp_matrix(*system.lp_matrix, system);
}

// Looks up the system's matrix and forwards to the matrix overload. Without a matrix it throws,
// and count is left unwritten.
const std::int32_t* lp_matrix_column_rows(tarq_sys& system, int column, int* count) {
  return lp_matrix_column_rows(matrix_of(&system), column, count);
}

const std::int32_t* lp_matrix_row_columns(tarq_sys& system, int row, int* count) {
  return lp_matrix_row_columns(matrix_of(&system), row, count);
}
