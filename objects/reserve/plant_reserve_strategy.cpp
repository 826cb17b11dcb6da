/*
 * Picks the production limit series that a reserve strategy text selects for a plant. The plant's
 * own text is first resolved against the caller's global one, then mapped to one series, which
 * must exist. A null result therefore means only that the strategy is "OFF", since an unknown text
 * or a missing series throws instead.
 */
#include "objects/reserve/plant_reserve_strategy.h"

#include <string>

#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "records/plant/plant.h"

namespace {

// Returns a reference to one of its arguments, so both strings must outlive the result; own "NOT
// SET" with global "ALL" gives "ALL".
const std::string& chosen_strategy(const std::string& own, const std::string& global) {
  return own == "NOT SET" ? global : own;
}

const TimeSeries* found_or_throw(const tarq_plant& plant, const TimeSeries* series, const char* direction,
                                 const std::string& strategy) {
  if (series == nullptr) {
    throw TarqCoreException("Plant {:s}: No limit found for {:s} reserve strategy '{:s}'", ISO8859_1toUTF8(plant.name),
                            direction, strategy);
  }
  return series;
}

[[noreturn]] void unknown(const tarq_plant& plant, const char* direction, const std::string& strategy) {
  throw TarqCoreException("Plant {:s}: Unknown {:s} reserve strategy '{:s}'", ISO8859_1toUTF8(plant.name), direction,
                          strategy);
}

}  // namespace

const TimeSeries* TARQ_plant_max_prod_reserve_limit(const tarq_plant& plant, const char* global_strategy,
                                                    bool spinning_as_available) {
  const std::string global = global_strategy != nullptr ? global_strategy : "";
  const std::string& strategy = chosen_strategy(plant.max_prod_reserve_strategy, global);
  const TimeSeries* series = nullptr;
  // Leaves before the existence check, so a plant without these series is accepted when the
  // strategy is "OFF".
  if (strategy == "OFF") return nullptr;
  if (strategy == "ALL") {
    // This test must precede the plain "SPINNING" branch, which would otherwise take the text
    // whatever the flag says.
    series = plant.max_prod_all.get();
  } else if (strategy == "AVAILABLE" || (strategy == "SPINNING" && spinning_as_available)) {
    series = plant.max_prod_available.get();
  } else if (strategy == "SPINNING") {
    series = plant.max_prod_spinning.get();
  } else {
    unknown(plant, "max_prod", strategy);
  }
  return found_or_throw(plant, series, "max_prod", strategy);
}

const TimeSeries* TARQ_plant_min_prod_reserve_limit(const tarq_plant& plant, const char* global_strategy) {
  const std::string global = global_strategy != nullptr ? global_strategy : "";
  const std::string& strategy = chosen_strategy(plant.min_prod_reserve_strategy, global);
  if (strategy == "OFF") return nullptr;
  if (strategy != "SPINNING") unknown(plant, "min_prod", strategy);
  return found_or_throw(plant, plant.min_prod_spinning.get(), "min_prod", strategy);
}
