// The two-unit plant of the best-profit tests, whose productions are worked
// out by hand: gravity 10, gross head 125 m, no losses unless a test adds
// them; G1 at 80 % turbine efficiency from 10 to 50 m3/s and G2 at 64 % from
// 5 to 50 m3/s, both on penstock 1, so that at 125 m G1 gives 1 MW and G2
// 0.8 MW per m3/s.
#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "bidding/best_profit/bp_work_records.h"
#include "bidding/best_profit/efficiency_curve_check.h"
#include "core/values/gravity.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"

namespace tarq_test {

class BestProfitPlant : public ModelTesting {
 protected:
  static constexpr double kGrossHead = 125.0;

  BestProfitPlant() : station(plant("Station")) {
    TARQ_set_gravity(10.0);
    sys.time_resolution = hourly_axis(6);
    tarq_plant& p = plant_of(station);
    p.gross_head = series({kGrossHead, kGrossHead, kGrossHead, kGrossHead, kGrossHead, kGrossHead});
    p.main_loss = {0.0};
    p.penstock_loss = {0.0};
    unit(0, "Station_G1", 10.0, 80.0);
    unit(1, "Station_G2", 5.0, 64.0);
  }
  ~BestProfitPlant() override { TARQ_set_gravity(saved_gravity); }

  tarq_plant& station_plant() { return plant_of(station); }
  tarq_generator& unit_at(int i) { return *station_plant().generators[static_cast<std::size_t>(i)]; }

  // A generator of flat turbine efficiency from `least` to 50 m3/s at the
  // gross head, with splines ready.
  void unit(int i, const char* name, double least, double efficiency) {
    tarq_generator& g = generator(station, name);
    g.gen_number = i + 1;
    g.penstock = 1;
    g.p_min = 0.0;
    g.p_max = 50.0;
    g.turb_eff_curves = std::make_unique<XYN>();
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{least, 50.0},
                                                std::vector<double>{efficiency, efficiency}, 108, 103, kGrossHead));
    check_turb_eff_curves(&sys);
  }

  // G1 as a Pelton generator of two needle combinations at the gross head:
  // 10 to 20 m3/s at 80 % (10 to 20 MW) and 20 to 50 m3/s at 90 % (22.5 to
  // 56.25 MW), each with p_max at its largest discharge; curves checked.
  tarq_generator& pelton_g1() {
    tarq_generator& pelton = unit_at(0);
    pelton.type = kPeltonGeneratorType;
    pelton.turb_eff_curves.reset();
    for (const auto& [least, most, efficiency] : {std::tuple{10.0, 20.0, 80.0}, std::tuple{20.0, 50.0, 90.0}}) {
      sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>("Station_G1_N"));
      tarq_needle_comb& needle = *sys.needle_combs.back();
      needle.p_max = most * efficiency / 80.0;
      needle.turb_eff_curves = std::make_unique<XYN>();
      needle.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{least, most},
                                                       std::vector<double>{efficiency, efficiency}, 108, 103,
                                                       kGrossHead));
      pelton.needle_combs.push_back(&needle);
    }
    pelton.num_needle_comb = 2;
    check_turb_eff_curves(&sys);
    return pelton;
  }

  static BpCombination both_units() {
    BpCombination combination;
    combination.generators = {true, true};
    return combination;
  }

  ObjectRecord* station;
  double saved_gravity = TARQ_get_gravity();
};

}  // namespace tarq_test
