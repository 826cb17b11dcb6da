/*
 * Gives a new settings object its defaults and manages the per-reservoir penalty vectors. The
 * constructor walks the settings table and writes each default through the row's member pointer.
 * The penalty functions share one selector for the vector: setting a value first grows it to the
 * reservoir count, while reading never resizes it.
 */
#include "core/settings/global_settings.h"

#include <type_traits>

#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"

namespace {


// Sets one member to the default of its row.
void apply_default(tarq_global_settings& settings, const GlobalSettingField& field) {
  // The visitor is compiled once per member type, and `if constexpr` keeps only the assignment
  // valid for that type.
  std::visit(
      [&](auto member) {
        using Value = std::remove_reference_t<decltype(settings.*member)>;
        if constexpr (std::is_same_v<Value, int>) {
          // The table holds numbers as double; the cast drops a fraction, so 2.9 would become 2.
          settings.*member = static_cast<int>(field.number);
        } else if constexpr (std::is_same_v<Value, double>) {
          settings.*member = field.number;
        } else if constexpr (std::is_same_v<Value, std::string>) {
          settings.*member = std::string(field.text);
        } else {
          settings.*member = Value{};
        }
      },
      field.member);
}

std::vector<double>* penalty_vector(tarq_global_settings* settings, ReservoirPenalty which) {
  if (settings == nullptr) return nullptr;
  switch (which) {
    case ReservoirPenalty::kIndividual: return &settings->rsv_ind_penalty;
    case ReservoirPenalty::kEndUp: return &settings->rsv_end_penalty_up;
    case ReservoirPenalty::kEndDown: return &settings->rsv_end_penalty_down;
  }
  return nullptr;
}

}  // namespace

tarq_global_settings::tarq_global_settings() : CoreObject("global_settings") {
  for (const GlobalSettingField& field : TARQ_global_setting_fields()) apply_default(*this, field);
}

tarq_global_settings::~tarq_global_settings() = default;

double TARQ_reservoir_penalty(const tarq_sys* sys, ReservoirPenalty which, int index) {
  if (sys == nullptr) return kValueNotGiven;
  const std::vector<double>* values = penalty_vector(sys->settings.get(), which);
  if (values == nullptr || index < 0 || static_cast<std::size_t>(index) >= values->size()) return kValueNotGiven;
  return (*values)[static_cast<std::size_t>(index)];
}

int TARQ_fill_reservoir_penalties(tarq_sys* sys, ReservoirPenalty which) {
  std::vector<double>* values = penalty_vector(sys->settings.get(), which);
  if (values == nullptr) return 0;
  const auto reservoirs = static_cast<std::size_t>(TARQ_get_n_reservoirs(sys));
  // Only grows: 3 values with 5 reservoirs gain two entries of 1e40, and the first three stay.
  if (values->size() < reservoirs) values->resize(reservoirs, kValueNotGiven);
  return static_cast<int>(values->size());
}

bool TARQ_set_reservoir_penalty(tarq_sys* sys, ReservoirPenalty which, int index, double value) {
  if (index < 0 || index >= TARQ_get_n_reservoirs(sys)) return false;
  std::vector<double>* values = penalty_vector(sys->settings.get(), which);
  if (values == nullptr) return false;
  // Must come before the store, since the vector may still be empty or too short for `index`. It
  // resizes the same vector object, so `values` stays valid.
  TARQ_fill_reservoir_penalties(sys, which);
  (*values)[static_cast<std::size_t>(index)] = value;
  return true;
}

std::vector<double> TARQ_reservoir_penalty_values(const tarq_sys* sys, ReservoirPenalty which) {
  std::vector<double> values;
  const std::vector<double>* stored = penalty_vector(sys->settings.get(), which);
  if (stored == nullptr || stored->empty()) return values;
  const int reservoirs = TARQ_get_n_reservoirs(sys);
  values.reserve(static_cast<std::size_t>(reservoirs));
  // Reading through the getter fits the result to the reservoir count: 2 stored values with 3
  // reservoirs give a third of 1e40, and surplus values are left out.
  for (int i = 0; i < reservoirs; ++i) values.push_back(TARQ_reservoir_penalty(sys, which, i));
  return values;
}
