#include "objects/generator/unit_preparation.h"

#include <cmath>
#include <memory>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_links.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

constexpr double kWhollyOwned = 100.0;
constexpr double kOwnershipTolerance = 1e-6;

template <typename Visit>
void for_each_plant(tarq_sys* system, Visit visit) {
  for (tarq_plant& plant : plants_of(system)) visit(plant);
}

tarq_generator& generator_at(const tarq_plant& plant, std::size_t i) {
  return *static_cast<tarq_generator*>(plant.generators[i]);
}

// The turbine curve sets of a generator: its needle combinations' when it
// has them, else its own.
template <typename Visit>
void for_each_turbine_set(tarq_generator& generator, Visit visit) {
  if (generator.type == 8) {
    for (int32_t i = 0; i < generator.num_needle_comb; ++i) {
      tarq_needle_comb* needle = TARQ_unit_needle_comb(&generator, i);
      if (needle != nullptr && needle->turb_eff_curves) visit(*needle->turb_eff_curves);
    }
  } else if (generator.turb_eff_curves) {
    visit(*generator.turb_eff_curves);
  }
}

// Converts the MW curves of a set; `discharge` maps (P, efficiency %, head)
// to m3/s.
template <typename Discharge>
void convert_set(XYN& curves, const std::string& unit_name, Discharge discharge) {
  for (int32_t c = 0; c < curves.size(); ++c) {
    XY& curve = curves.curve(c);
    if (curve.x_unit() != unit::MW) continue;
    const double head = curve.reference_value();
    curve.transform_x([&](std::size_t i, double x) {
      const double eta = curve.y()[i];
      if (head <= 0.0 || eta <= 0.0) {
        throw TarqCoreException("Unit {:s}: the turbine curve at head {:f} cannot be converted to discharge at {:f} MW",
                                unit_name, head, x);
      }
      return discharge(x, eta, head);
    });
    curve.set_units(unit::M3S, curve.y_unit());
  }
}

// Multiplies the given values of a series where its flag is on.
void scale_flagged(TimeSeries* series, const TimeSeries* flags, double factor) {
  if (series == nullptr) return;
  for (int32_t row = 0; row < series->scenario_count(); ++row) {
    std::span<double> values = series->scenario_values(row);
    for (int32_t t = 0; t < series->point_count(); ++t) {
      if (flags != nullptr && (t >= flags->point_count() || flags->get_value(t, row) == 0.0)) continue;
      // "Not given" and the schedule markers are no amounts.
      if (values[t] >= kValueNotGiven) continue;
      values[t] *= factor;
    }
  }
}

void scale_limits_and_schedule(TimeSeries* min_p, const TimeSeries* min_flag, TimeSeries* max_p,
                               const TimeSeries* max_flag, TimeSeries* schedule, const TimeSeries* schedule_flag,
                               double factor) {
  scale_flagged(min_p, min_flag, factor);
  scale_flagged(max_p, max_flag, factor);
  scale_flagged(schedule, schedule_flag, factor);
}

void copy_costs(std::unique_ptr<TimeSeries>& stop, double& stop_const, const std::unique_ptr<TimeSeries>& start,
                double start_const) {
  stop = start ? std::make_unique<TimeSeries>(*start) : nullptr;
  stop_const = start_const;
}

bool partly_owned(const tarq_plant& plant) {
  return std::fabs(plant.ownership - kWhollyOwned) > kOwnershipTolerance;
}

}  // namespace

void TARQ_convert_unit_curves(tarq_sys* system) {
  const double g = TARQ_get_gravity() * 0.001;
  for_each_plant(system, [&](tarq_plant& plant) {
    for (std::size_t i = 0; i < plant.generators.size(); ++i) {
      tarq_generator& generator = generator_at(plant, i);
      for_each_turbine_set(generator, [&](XYN& curves) {
        convert_set(curves, generator.name,
                    [&](double p, double eta, double head) { return p / (g * head * eta * 0.01); });
      });
    }
    for (CoreObject* object : plant.pumps) {
      auto& pump = *static_cast<tarq_pump*>(object);
      if (!pump.turb_eff_curves) continue;
      convert_set(*pump.turb_eff_curves, pump.name,
                  [&](double p, double eta, double head) { return eta * p * 0.01 / (g * head); });
    }
  });
}

void TARQ_scale_plant_production(tarq_plant* plant, double factor) {
  scale_limits_and_schedule(plant->min_p_constr.get(), plant->min_p_constr_flag.get(), plant->max_p_constr.get(),
                            plant->max_p_constr_flag.get(), plant->production_schedule.get(),
                            plant->production_schedule_flag.get(), factor);
  for (std::size_t i = 0; i < plant->generators.size(); ++i) {
    tarq_generator& generator = generator_at(*plant, i);
    scale_limits_and_schedule(generator.min_p_constr.get(), generator.min_p_constr_flag.get(),
                              generator.max_p_constr.get(), generator.max_p_constr_flag.get(),
                              generator.production_schedule.get(), generator.production_schedule_flag.get(), factor);
    generator.p_nom *= factor;
    generator.p_min *= factor;
    generator.p_max *= factor;
    if (generator.gen_eff_curve) {
      generator.gen_eff_curve->transform_x([factor](std::size_t, double x) { return x * factor; });
    }
    // Production is proportional to the turbine efficiency: scaling it
    // scales the production at every discharge.
    for_each_turbine_set(generator, [&](XYN& curves) {
      for (int32_t c = 0; c < curves.size(); ++c) {
        for (double& y : curves.curve(c).y_values()) y *= factor;
      }
    });
  }
}

void TARQ_apply_ownership_scaling(tarq_sys* system) {
  if (system->ownership_reset) return;
  for_each_plant(system, [](tarq_plant& plant) {
    if (plant.ownership_scaled || !partly_owned(plant)) return;
    TARQ_scale_plant_production(&plant, plant.ownership / kWhollyOwned);
    plant.ownership_scaled = true;
  });
}

void TARQ_undo_ownership_scaling(tarq_sys* system) {
  if (system->ownership_reset) return;
  for_each_plant(system, [](tarq_plant& plant) {
    if (!plant.ownership_scaled) {
      // Not scaled yet (a plant the preparation has not seen): make the
      // coming preparation scale nothing.
      plant.ownership = kWhollyOwned;
      return;
    }
    TARQ_scale_plant_production(&plant, kWhollyOwned / plant.ownership);
    plant.ownership_scaled = false;
  });
}

void TARQ_copy_start_cost_to_stop_cost(tarq_sys* system) {
  if (system->settings->stop_cost_from_start_cost == 0) return;
  for_each_plant(system, [](tarq_plant& plant) {
    for (std::size_t i = 0; i < plant.generators.size(); ++i) {
      tarq_generator& generator = generator_at(plant, i);
      copy_costs(generator.stopcost, generator.stopcost_const, generator.startcost, generator.startcost_const);
    }
    for (CoreObject* object : plant.pumps) {
      auto& pump = *static_cast<tarq_pump*>(object);
      copy_costs(pump.stopcost, pump.stopcost_const, pump.startcost, pump.startcost_const);
    }
  });
}
