// The generator of the plant benchmarks: a turbine curve at 100 m up to
// 35 m3/s with its best efficiency at 25, a flat generator efficiency, and
// production between 5 and 20 MW, added to the system and attached to the
// plant.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace tarq_bench {

inline tarq_generator& bench_generator(tarq_sys& sys, tarq_plant& plant, int g) {
  sys.generators.push_back(std::make_unique<tarq_generator>("G" + std::to_string(g + 1)));
  tarq_generator& unit = *sys.generators.back();
  unit.turb_eff_curves = std::make_unique<XYN>();
  unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 15, 20, 25, 30, 35},
                                                 std::vector<double>{78, 86, 91, 92, 89, 84}, 108, 103, 100));
  unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 30}, std::vector<double>{97, 98}, 104, 103);
  unit.p_min = 5.0;
  unit.p_max = 20.0;
  unit.p_nom = 20.0;
  ObjectRelation relation(0, &plant, &unit, RELATION_STANDARD);
  plant.connect(relation);
  return unit;
}

}  // namespace tarq_bench
