// The curves the best-profit run stores: on the two-unit hand case, every
// point of every curve against the values worked out in the comment; on the
// benchmark's model (one plant of four units with losses, two hours), held
// bit for bit to the values the run gave before its load distribution was
// made faster: any change of a stored number, even in the last bit, shows
// as a changed digest.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "bidding/best_profit/bp_curve_run.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "tests/support/best_profit_bench_model.h"
#include "tests/support/best_profit_plant.h"
#include "tests/support/reservoir_model.h"

namespace bp_bench_model_curves_test {

// Points and a 64-bit FNV-1a digest of the bit patterns of every x and y of
// a stored curve family over all its steps.
struct CurveDigest {
  std::string name;
  int points = 0;
  std::uint64_t digest = 0;
  bool operator==(const CurveDigest &) const = default;
};

void mix(std::uint64_t& digest, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int byte = 0; byte < 8; ++byte) {
    digest ^= (bits >> (8 * byte)) & 0xffU;
    digest *= 0x100000001b3ULL;
  }
}

CurveDigest digest_of(const std::string& name, const XYT* family) {
  CurveDigest d{name, 0, 0xcbf29ce484222325ULL};
  if (family == nullptr) return d;
  for (int32_t i = 0; i < family->size(); ++i) {
    const XY& curve = family->curve_at(i);
    mix(d.digest, static_cast<double>(family->time_index_at(i)));
    for (int32_t k = 0; k < curve.point_count(); ++k) {
      mix(d.digest, curve.x()[static_cast<std::size_t>(k)]);
      mix(d.digest, curve.y()[static_cast<std::size_t>(k)]);
    }
    d.points += curve.point_count();
  }
  return d;
}

std::vector<CurveDigest> stored_curves(const std::vector<ObjectRecord *>& plants) {
  std::vector<CurveDigest> digests;
  for (const ObjectRecord* record : plants) {
    const auto& plant = *static_cast<const tarq_plant*>(record->object);
    const std::string name = record->name;
    digests.push_back(digest_of(name + " q", plant.best_profit_q.get()));
    digests.push_back(digest_of(name + " mc", plant.best_profit_mc.get()));
    digests.push_back(digest_of(name + " ac", plant.best_profit_ac.get()));
    digests.push_back(digest_of(name + " commitment", plant.best_profit_commitment_cost.get()));
    for (const tarq_generator* g : plant.generators) {
      digests.push_back(digest_of(g->name + " p", g->best_profit_p.get()));
      digests.push_back(digest_of(g->name + " q", g->best_profit_q.get()));
      digests.push_back(digest_of(g->name + " q_p", g->best_profit_q_p.get()));
    }
  }
  return digests;
}

std::string as_table(const std::vector<CurveDigest>& digests) {
  std::string text;
  for (const CurveDigest& d : digests) {
    text += fmt::format("{{\"{}\", {}, 0x{:016x}ULL}},\n", d.name, d.points, d.digest);
  }
  return text;
}


// The two-unit plant of the best-profit tests running G1 at 12 MW: G1 from
// 10 to 14 MW and G2 from 4 to 8 MW, costed by a feeding fee of 5 alone.
class BpHandCaseCurves : public tarq_test::BestProfitPlant {
 protected:
  BpHandCaseCurves() {
    unit_at(0).production = tarq_test::series({12, 12, 12, 12, 12, 12});
    unit_at(0).discharge = tarq_test::series({12, 12, 12, 12, 12, 12});
    unit_at(1).production = tarq_test::series({0, 0, 0, 0, 0, 0});
    unit_at(1).discharge = tarq_test::series({0, 0, 0, 0, 0, 0});
    unit_at(0).p_min = 10.0;
    unit_at(0).p_max = 14.0;
    unit_at(1).p_min = 4.0;
    unit_at(1).p_max = 8.0;
    station_plant().feeding_fee = tarq_test::series({5, 5, 5, 5, 5, 5});
  }
};
// Every stored curve of the hand case, at both steps the run handles (hours
// 0 to 1). The walk from G1's 12 MW goes down to 10 MW and to the stopped
// plant, up to 14 MW and on to {G1, G2} at its top, 22 MW = G1 14 + G2 8;
// the points of {G1, G2} between run at the same price, so the walk passes
// them. Discharges: 1 m3/s per MW on G1 and 1.25 on G2, so 22 MW takes
// 14 + 10 = 24 m3/s. Every price is the fee of 5; the average cost is 5
// wherever the plant runs, and no start or stop costs anything.
TEST_F(BpHandCaseCurves, StoredCurvesAreTheHandWorkedCurves) {
  bp_compute_all_plants(&sys, 0, 1, 0, 3);
  const std::vector<double> production = {0, 10, 12, 14, 22};
  struct Family {
    const char* name;
    const std::unique_ptr<XYT>& curves;
    std::vector<double> y;
  };
  const tarq_plant& plant = station_plant();
  const Family families[] = {
      {"plant q", plant.best_profit_q, {0, 10, 12, 14, 24}},
      {"plant mc", plant.best_profit_mc, {5, 5, 5, 5, 5}},
      {"plant ac", plant.best_profit_ac, {0, 5, 5, 5, 5}},
      {"plant commitment", plant.best_profit_commitment_cost, {0, 0, 0, 0, 0}},
      {"G1 p", unit_at(0).best_profit_p, {0, 10, 12, 14, 14}},
      {"G1 q", unit_at(0).best_profit_q, {0, 10, 12, 14, 14}},
      {"G2 p", unit_at(1).best_profit_p, {0, 0, 0, 0, 8}},
      {"G2 q", unit_at(1).best_profit_q, {0, 0, 0, 0, 10}},
  };
  for (int t : {0, 1}) {
    for (const Family& f : families) {
      ASSERT_TRUE(f.curves) << f.name;
      const XY* curve = f.curves->find_time_index(t);
      ASSERT_NE(curve, nullptr) << f.name << " at " << t;
      ASSERT_EQ(curve->point_count(), 5) << f.name << " at " << t;
      for (std::size_t k = 0; k < 5; ++k) {
        // The unit productions come from inverting the efficiency curves:
        // float noise of a few ulps on the way, nothing more.
        EXPECT_NEAR(curve->x()[k], production[k], 1e-9) << f.name << " at " << t << ", point " << k;
        EXPECT_NEAR(curve->y()[k], f.y[k], 1e-9) << f.name << " at " << t << ", point " << k;
      }
    }
    // The incremental discharge per MW: 1 on G1 while it runs alone, 0 on
    // a unit that stands.
    for (int g : {0, 1}) {
      const XY* q_p = (g == 0 ? unit_at(0) : unit_at(1)).best_profit_q_p->find_time_index(t);
      ASSERT_NE(q_p, nullptr) << g;
      for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(q_p->y()[k], (g == 0 && k > 0) ? 1.0 : 0.0, 1e-9) << "G" << g + 1 << " at " << t << ", point " << k;
      }
    }
  }
}

TEST(BpBenchModelCurves, StoredCurvesKeepEveryBit) {
  tarq_test::bp_bench::PlantsBelowReservoirs model(1, 2);
  bp_compute_all_plants(&model.system, 0, 1, 0, 50);
  const std::vector<CurveDigest> recorded = {
      {"Bench1 q", 240, 0x89f744a2a442ec08ULL},      {"Bench1 mc", 240, 0xea68f984d0763c40ULL},
      {"Bench1 ac", 240, 0x07912499835de95cULL},     {"Bench1 commitment", 240, 0x16bad50e574e6554ULL},
      {"Bench1_G1 p", 240, 0x8658511ed0c7fe24ULL},   {"Bench1_G1 q", 240, 0x71d62d4c0c60fa74ULL},
      {"Bench1_G1 q_p", 240, 0x7223c2cfd4636b6cULL}, {"Bench1_G2 p", 240, 0xe0153e798d982f7cULL},
      {"Bench1_G2 q", 240, 0xfe82f460ef6e181cULL},   {"Bench1_G2 q_p", 240, 0x6d31c657518c29c4ULL},
      {"Bench1_G3 p", 240, 0x5592dcf39cc3ce10ULL},   {"Bench1_G3 q", 240, 0x42238499f91fe480ULL},
      {"Bench1_G3 q_p", 240, 0x5b0ce045646cfd8cULL}, {"Bench1_G4 p", 240, 0x4c2833d771930090ULL},
      {"Bench1_G4 q", 240, 0x8665bf8cb515fa70ULL},   {"Bench1_G4 q_p", 240, 0x053bd9426f07bb90ULL},
  };
  const std::vector<CurveDigest> computed = stored_curves(model.plants);
  EXPECT_EQ(computed, recorded) << as_table(computed);
}

}  // namespace bp_bench_model_curves_test
