/*
 * Changes the unit data of all plants in place: curves, limits, schedules and costs. Curve
 * conversion runs point by point through convert_set, with one formula for turbines and another
 * for pumps. Ownership scaling is a matched pair: the scope's constructor saves a plant's values
 * in a GivenValues, scales the plant and marks it, and the destructor writes the values back and
 * clears the mark. The mark sits on the plant, so a nested scope sees it and leaves that plant
 * alone. Saving and restoring number the turbine sets by visiting order, so for_each_turbine_set
 * must visit them in the same order both times.
 */
#include "objects/generator/unit_preparation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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
      // Combinations that are missing or have no curves are skipped without a visit, so a caller
      // that counts visits numbers only the sets that exist.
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
    // The unit is the only record that a curve still needs converting; curves in any other unit
    // pass through untouched.
    if (curve.x_unit() != unit::MW) continue;
    const double head = curve.reference_value();
    curve.transform_x([&](std::size_t i, double x) {
      const double eta = curve.y()[i];
      // Both values end up in a divisor for turbines, and the head does for pumps, so zero or
      // negative ones are refused here, with the unit named in the message.
      if (head <= 0.0 || eta <= 0.0) {
        throw TarqCoreException("Unit {:s}: the turbine curve at head {:f} cannot be converted to discharge at {:f} MW",
                                unit_name, head, x);
      }
      return discharge(x, eta, head);
    });
    // The unit changes only after all points are converted, and the y unit is passed back as it
    // was.
    curve.set_units(unit::M3S, curve.y_unit());
  }
}

// Multiplies the given values of a series where its flag is on.
void scale_flagged(TimeSeries* series, const TimeSeries* flags, double factor) {
  // Units and plants need not have every series; an absent one is simply nothing to scale.
  if (series == nullptr) return;
  for (int32_t row = 0; row < series->scenario_count(); ++row) {
    std::span<double> values = series->scenario_values(row);
    for (int32_t t = 0; t < series->point_count(); ++t) {
      // Without a flag series every given value counts as active. With one, a time step beyond its
      // end counts as switched off, so the value there stays unscaled and the flags are not read
      // out of range.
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
  // The stop series is a separate copy, so later changes to one cost series do not reach the
  // other. A unit without a start series also loses any stop series it had.
  stop = start ? std::make_unique<TimeSeries>(*start) : nullptr;
  stop_const = start_const;
}

bool partly_owned(const tarq_plant& plant) {
  // The difference is taken as an absolute value, so a share above 100 counts as well, while
  // 100.0000005 is still treated as wholly owned.
  return std::fabs(plant.ownership - kWhollyOwned) > kOwnershipTolerance;
}

}  // namespace

void TARQ_convert_unit_curves(tarq_sys* system) {
  // Gravity times 0.001 gives MW per m3/s and metre of head. With gravity 9.81, a turbine point of
  // 88.29 MW at 100 m and 90 % becomes 88.29 / (0.00981 * 100 * 0.9) = 100 m3/s.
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
      // The generator efficiency is looked up by production, so its x values must shrink along
      // with it. At factor 0.5 the efficiency given for 80 MW is found at 40 MW, which is what the
      // same discharge now produces.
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

// The given values of one plant that the ownership scaling changes, kept so
// that they come back exactly (scaling back by 100 / ownership would leave
// rounding drift in the input). They are found again through the plant and
// its generators, never by a curve's address: the run's preparation replaces
// a generator's turbine curves by a sorted copy.
struct OwnershipScaledScope::GivenValues {
  struct Series {
    // Points at the owner's pointer, not at the series, so restoring still works if the series
    // object has been replaced meanwhile. The plant and its generators must stay at their
    // addresses while the scope lives.
    std::unique_ptr<TimeSeries>* slot;
    TimeSeries given;
  };
  struct TurbineCurve {
    int set;  // position of the curve's set among the generator's sets
    double reference;
    std::vector<double> efficiency;
  };
  struct Generator {
    tarq_generator* generator;
    double p_nom;
    double p_min;
    double p_max;
    std::vector<double> production;  // the x values of gen_eff_curve
    std::vector<TurbineCurve> turbine_curves;
  };
  tarq_plant* plant = nullptr;
  std::vector<Series> series;
  std::vector<Generator> generators;

  void keep_series(std::unique_ptr<TimeSeries>& slot) {
    // Only existing series are kept. The flag series are not copied, because scaling reads them
    // but does not change them.
    if (slot) series.push_back({&slot, *slot});
  }

  explicit GivenValues(tarq_plant& owner) : plant(&owner) {
    for (auto* slot : {&owner.min_p_constr, &owner.max_p_constr, &owner.production_schedule}) keep_series(*slot);
    for (std::size_t i = 0; i < owner.generators.size(); ++i) {
      tarq_generator& generator = generator_at(owner, i);
      for (auto* slot : {&generator.min_p_constr, &generator.max_p_constr, &generator.production_schedule}) {
        keep_series(*slot);
      }
      // The reference into the vector is used only within this pass of the loop; the next
      // emplace_back may move the elements.
      Generator& kept = generators.emplace_back(Generator{&generator, generator.p_nom, generator.p_min,
                                                          generator.p_max, {}, {}});
      if (generator.gen_eff_curve) kept.production = generator.gen_eff_curve->x();
      int set = 0;
      for_each_turbine_set(generator, [&](XYN& curves) {
        for (int32_t c = 0; c < curves.size(); ++c) {
          kept.turbine_curves.push_back({set, curves.curve(c).reference_value(), curves.curve(c).y()});
        }
        ++set;
      });
    }
  }

  static void restore_generator(const Generator& kept) {
    tarq_generator& generator = *kept.generator;
    generator.p_nom = kept.p_nom;
    generator.p_min = kept.p_min;
    generator.p_max = kept.p_max;
    // The saved x values are read by index, so they are written back only if the curve still has
    // as many points as when it was saved.
    if (generator.gen_eff_curve && generator.gen_eff_curve->point_count() == std::ssize(kept.production)) {
      generator.gen_eff_curve->transform_x([&](std::size_t i, double) { return kept.production[i]; });
    }
    // A turbine curve keeps the discharges the run converted it to; its
    // efficiencies are the given ones again.
    int set = 0;
    for_each_turbine_set(generator, [&](XYN& curves) {
      for (int32_t c = 0; c < curves.size(); ++c) {
        XY& curve = curves.curve(c);
        const auto given = std::find_if(kept.turbine_curves.begin(), kept.turbine_curves.end(),
                                        [&](const TurbineCurve& t) {
                                          // Position within the set is no key, since sorting may
                                          // have moved the curve. The set number, reference head
                                          // and point count identify it, and the equal count also
                                          // keeps the copy within the curve's bounds.
                                          return t.set == set && t.reference == curve.reference_value() &&
                                                 std::ssize(t.efficiency) == curve.point_count();
                                        });
        if (given != kept.turbine_curves.end()) {
          std::copy(given->efficiency.begin(), given->efficiency.end(), curve.y_values().begin());
        }
      }
      ++set;
    });
  }

  void restore() const {
    for (const Series& kept : series) {
      // Assigns into the series that is there now instead of swapping in another object, so
      // pointers to that series stay valid.
      if (*kept.slot) **kept.slot = kept.given;
    }
    for (const Generator& kept : generators) restore_generator(kept);
    plant->ownership_scaled = false;
  }
};

OwnershipScaledScope::OwnershipScaledScope(tarq_sys* system) {
  if (system->ownership_reset) return;
  for_each_plant(system, [this](tarq_plant& plant) {
    if (plant.ownership_scaled || !partly_owned(plant)) return;
    // The copy must be taken before the scaling on the next line, otherwise the scaled values
    // would be saved as the given ones.
    given_.push_back(std::make_unique<GivenValues>(plant));
    TARQ_scale_plant_production(&plant, plant.ownership / kWhollyOwned);
    plant.ownership_scaled = true;
  });
}

OwnershipScaledScope::~OwnershipScaledScope() {
  // Restores only the plants this scope scaled itself. A nested scope that found them all marked
  // holds nothing and leaves the outer scope's scaling in force.
  for (const auto& given : given_) given->restore();
}

void TARQ_undo_ownership_scaling(tarq_sys* system) {
  if (system->ownership_reset || system->model_changed == 0) return;
  // Before the first run of the model as it stands: no plant is to be
  // scaled by its coming runs.
  for_each_plant(system, [](tarq_plant& plant) { plant.ownership = kWhollyOwned; });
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
