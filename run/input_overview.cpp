/*
 * Prints a readable summary of the settings and the model through the message system, between a
 * start and an end message. Control runs straight down from the entry point at the end: settings,
 * topology, market prices, plant outlets and, when the model has no cut groups, the range of end
 * values. Each section reads the model without changing it and writes its lines at once, so the
 * order of the calls is the order of the output. The price and value sections first gather a
 * minimum and maximum over their data and then print one line from them.
 */
#include "run/input_overview.h"

#include <algorithm>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/message_output.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

// Keyword group numbers handed to TARQ_keyword_text, which returns the printed word for an index
// within a group.
constexpr int kYesNoGroup = 7;
constexpr int kObjectKindGroup = 2;
// Starting values of the price range: a market without trade shows these.
constexpr double kPriceMinimumStart = 100000.0;
// Start of the minimum search over end values. A model without reservoirs never lowers it, so it
// is then printed as the minimum beside an average and maximum of 0.
constexpr double kValueMinimumStart = 1e6;

// In this keyword group the index for yes is 2 and the one for no is 1, so the bool cannot be
// passed on directly.
const char* yes_no(bool yes) { return TARQ_keyword_text(yes ? 2 : 1, kYesNoGroup); }
const char* kind_word(int kind) { return TARQ_keyword_text(kind, kObjectKindGroup); }
void separator(tarq_sys* system) { TARQ_mess_separator_line(system, kMessageKindPlainText); }

// A flagged setting: its "Yes" message with the cost, else its "No" message.
void flagged(tarq_sys* system, int flag, int yes_message, int no_message, double cost) {
  // Any nonzero flag counts as on. The cost goes only with the yes message; the no message is
  // printed without arguments.
  if (flag != 0) {
    TARQ_mess_print_mess(system, yes_message, cost);
  } else {
    TARQ_mess_print_mess(system, no_message);
  }
}

// The segment, cost and capacity lines of the settings block, in order.
struct SettingLine {
  // Each row sets exactly one of the two member pointers and leaves the other null. Keeping an int
  // and a double pointer apart lets the setting reach the message call in its own type.
  int message;
  int tarq_global_settings::*count;    // an integer setting, or
  double tarq_global_settings::*value;  // a real one
};
using S = tarq_global_settings;
// The rows are printed from top to bottom, so their order is the order of the lines. A new row
// needs one non-null pointer, since a row with both null would be read through the null value
// pointer.
constexpr SettingLine kSettingLines[] = {
    {kMessageOverviewBypassSegments, &S::bypass_segments, nullptr},
    {kMessageOverviewBypassCost, nullptr, &S::bypass_cost},
    {kMessageOverviewBypassCapacity, nullptr, &S::bypass_maxcap},
    {kMessageOverviewGateSegments, &S::gate_segments, nullptr},
    {kMessageOverviewGateCost, nullptr, &S::gate_cost},
    {kMessageOverviewGateCapacity, nullptr, &S::gate_maxcap},
    {kMessageOverviewOverflowSegments, &S::overflow_segments, nullptr},
    {kMessageOverviewOverflowCost, nullptr, &S::overflow_cost},
    {kMessageOverviewOverflowCostTimeFactor, nullptr, &S::overflow_cost_time_factor},
    {kMessageOverviewOverflowCapacity, nullptr, &S::overflow_maxcap},
    {kMessageOverviewReservePenaltyCost, nullptr, &S::reserve_penalty},
    {kMessageOverviewGateRampingCost, nullptr, &S::gate_ramp_cost},
};

// Reads system->settings without a null test, so the settings must exist before the overview is
// printed.
void print_settings(tarq_sys* system) {
  const tarq_global_settings& s = *system->settings;
  TARQ_mess_print_mess(system, kMessageOverviewMainIterations, s.max_iter);
  TARQ_mess_print_mess(system, kMessageOverviewIncrementalSwitch, s.full_iter);
  TARQ_mess_print_mess(system, kMessageOverviewConvergence, s.accuracy);
  TARQ_mess_print_mess(system, kMessageOverviewHeadOptimization, yes_no(s.head_optimize != 0));
  flagged(system, s.load_penalty_flag, kMessageOverviewLoadPenaltyYes, kMessageOverviewLoadPenaltyNo,
          s.load_penalty_cost);
  // Written out rather than passed to flagged() because the yes message here carries no cost.
  if (s.power_limit_penalty_flag != 0) {
    TARQ_mess_print_mess(system, kMessageOverviewPowerLimitPenaltyYes);
  } else {
    TARQ_mess_print_mess(system, kMessageOverviewPowerLimitPenaltyNo);
  }
  flagged(system, s.rsv_penalty_flag, kMessageOverviewReservoirPenaltyYes, kMessageOverviewReservoirPenaltyNo,
          s.rsv_penalty_cost);
  flagged(system, s.volume_ramp_penalty_flag, kMessageOverviewReservoirRampingYes, kMessageOverviewReservoirRampingNo,
          s.volume_ramp_penalty_cost);
  flagged(system, s.production_ramp_penalty_flag, kMessageOverviewDischargeRampingYes,
          kMessageOverviewDischargeRampingNo, s.production_ramp_penalty_cost);
  for (const SettingLine& line : kSettingLines) {
    // The count pointer is tried first and decides the type: the bypass segments row prints the
    // int s.bypass_segments, the bypass cost row falls to the else branch and prints the double
    // s.bypass_cost.
    if (line.count != nullptr) {
      TARQ_mess_print_mess(system, line.message, s.*line.count);
    } else {
      TARQ_mess_print_mess(system, line.message, s.*line.value);
    }
  }
  separator(system);
}

// The individual penalties of reservoir r that are switched on and given.
void print_reservoir_penalties(tarq_sys* system, int r) {
  // The index r is the reservoir's position in the object table, and the three penalty lists are
  // read at that same position.
  const tarq_global_settings& s = *system->settings;
  // With the common reservoir penalty switch off, the individual values are left out even when
  // they were given.
  if (s.rsv_penalty_flag == 0) return;
  const struct {
    const char* label;
    // A reference, so the lists in the settings are read in place and not copied for each
    // reservoir.
    const std::vector<double>& values;
  } lists[] = {{"Read reservoir", s.rsv_ind_penalty},
               {"Read end penalty up", s.rsv_end_penalty_up},
               {"Read end penalty down", s.rsv_end_penalty_down}};
  for (const auto& list : lists) {
    // A list may be shorter than the reservoir table, so the size is tested before the element is
    // read: with 2 values, reservoir 2 prints nothing. A value equal to kValueNotGiven is skipped
    // as well.
    if (static_cast<std::size_t>(r) < list.values.size() && list.values[static_cast<std::size_t>(r)] != kValueNotGiven) {
      TARQ_mess_print_mess(system, kMessageOverviewIndividualPenalty, list.label,
                           list.values[static_cast<std::size_t>(r)]);
    }
  }
}

// The number printed is the slot position, not a running count. With slots 0 and 2 filled and 1
// empty, the lines show 0 and 2.
void print_slots(tarq_sys* system, ObjectRecord* const* slots, int count) {
  for (int k = 0; k < count; ++k) {
    if (slots[k] != nullptr) TARQ_mess_print_mess(system, kMessageOverviewInPosition, slots[k]->name, k);
  }
}

// Input slots are shown as upstream and output slots as downstream. Both headings appear even when
// no slot below them is filled.
void print_connections(tarq_sys* system, const ObjectRecord& record) {
  TARQ_mess_print_mess(system, kMessageOverviewConnectedUpstream);
  print_slots(system, record.inputs, kObjectRecordInputSlots);
  TARQ_mess_print_mess(system, kMessageOverviewConnectedDownstream);
  print_slots(system, record.outputs, kObjectRecordOutputSlots);
}

void print_topology(tarq_sys* system) {
  TARQ_mess_print_mess(system, kMessageOverviewSystemTopology);
  // The table index r is needed here besides the record, because the penalty lists are addressed
  // by it. Junctions have no such lists and print only their name and connections.
  for (const auto& [r, record, reservoir] : entries_of<const tarq_reservoir>(system->object_tables.reservoirs)) {
    TARQ_mess_print_mess(system, kMessageOverviewObjectName, kind_word(HKW_RESERVOIR), record->name);
    print_reservoir_penalties(system, r);
    print_connections(system, *record);
  }
  for (const ObjectRecord* record : junction_records(system)) {
    TARQ_mess_print_mess(system, kMessageOverviewObjectName, kind_word(HKW_JUNCTION), record->name);
    print_connections(system, *record);
  }
  separator(system);
}

// Running range of the prices added. Adding 30 and then 45 moves the maximum from 0 to 30 to 45,
// while the minimum drops from its start to 30 and stays there.
struct PriceRange {
  double maximum = 0.0;
  double minimum = kPriceMinimumStart;
  void add(double price) {
    maximum = std::max(maximum, price);
    minimum = std::min(minimum, price);
  }
};

void print_market_prices(tarq_sys* system) {
  // Without a time axis the step count is 0, so the loops below do nothing and each market still
  // gets its line, with the starting values.
  const int steps = system->time_resolution != nullptr ? system->time_resolution->step_count : 0;
  for (std::size_t m = 0; m < system->markets.size(); ++m) {
    const TARQ_MULTI_MARKET& market = *system->markets[m];
    PriceRange buy;
    PriceRange sale;
    for (int s = 0; s < system->n_scenarios; ++s) {
      for (int t = 0; t < steps; ++t) {
        // A price counts only where the quantity limit is above zero, so steps closed to trade do
        // not widen the range. With a limit of 0 at price 500 and a limit of 10 at price 40, both
        // ends of the buy range are 40.
        if (get_series_value(market.max_buy, t, s) > 0.0) buy.add(get_series_value(market.buy_price, t, s));
        if (get_series_value(market.max_sale, t, s) > 0.0) sale.add(get_series_value(market.sale_price, t, s));
      }
    }
    // Markets are numbered from 1 in the output although the loop counts from 0. One line covers
    // all scenarios and steps together.
    TARQ_mess_print_mess(system, kMessageOverviewMarketPrices, static_cast<int>(m + 1), buy.maximum, buy.minimum,
                         sale.maximum, sale.minimum, system->settings->load_penalty_cost);
  }
  separator(system);
}

// The kind is tested before the cast because record->object is turned into a reservoir without any
// further check. An empty slot and a neighbour of another kind both give null.
const tarq_reservoir* reservoir_of(const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_RESERVOIR) return nullptr;
  return static_cast<const tarq_reservoir*>(record->object);
}

void print_plant_outlet(tarq_sys* system, const tarq_plant& plant, const ObjectRecord& record) {
  // A plant with pumps and no generators is described by the reservoir in its first input slot,
  // every other plant by the one in its first output slot. Later slots are not looked at.
  const bool pure_pump = plant.generators.empty() && !plant.pumps.empty();
  const tarq_reservoir* neighbour = reservoir_of(pure_pump ? record.inputs[0] : record.outputs[0]);
  // A first slot that is empty or holds, say, a junction ends here, and the outlet line is printed
  // without the reservoir's lrl and hrl levels.
  if (neighbour == nullptr) {
    TARQ_mess_print_mess(system, kMessageOverviewNoDownstreamReservoir, plant.outlet_line);
  } else {
    TARQ_mess_print_mess(system, pure_pump ? kMessageOverviewPurePumpOutletLine : kMessageOverviewOutletLine,
                         plant.outlet_line, neighbour->lrl, neighbour->hrl);
  }
}

void print_plants(tarq_sys* system) {
  TARQ_mess_print_mess(system, kMessageOverviewPlantTopology);
  for (const ObjectRecord* record : plant_records(system)) {
    TARQ_mess_print_mess(system, kMessageOverviewObjectName, kind_word(HKW_PLANT), record->name);
    // A record without an object still has its name printed; only the outlet line is left out.
    if (record->object != nullptr) print_plant_outlet(system, *static_cast<const tarq_plant*>(record->object), *record);
  }
  separator(system);
}

double mean(const std::vector<double>& values) {
  // An empty list gives 0 and so avoids dividing by a size of zero.
  if (values.empty()) return 0.0;
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

// Collects the lowest, highest and average end value over the reservoirs. With two reservoirs, one
// with a single curve of mean 20 and one with a plain value of 30, the sum is 50 and the average
// 25.
void print_end_values(tarq_sys* system) {
  TARQ_mess_print_mess(system, kMessageOverviewEndpointRange);
  double minimum = kValueMinimumStart;
  double maximum = 0.0;
  double sum = 0.0;
  const ObjectRecordTable& reservoirs = system->object_tables.reservoirs;
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
    // The curves take precedence: energy_value_input is used only when the curve set is missing or
    // empty, so the two are never mixed for one reservoir.
    if (reservoir.water_value_input != nullptr && !reservoir.water_value_input->empty()) {
      for (int k = 0; k < reservoir.water_value_input->size(); ++k) {
        const XY& curve = reservoir.water_value_input->curve(k);
        // The range uses the extreme y values of each curve, while the sum takes the mean of its
        // points, so one steep curve can widen the range a lot and move the average little.
        minimum = std::min(minimum, curve.ymin());
        maximum = std::max(maximum, curve.ymax());
        sum += mean(curve.y());
      }
    } else {
      minimum = std::min(minimum, reservoir.energy_value_input);
      maximum = std::max(maximum, reservoir.energy_value_input);
      sum += reservoir.energy_value_input;
    }
  }
  // Without reservoirs the average is shown as 0.
  const double average = reservoirs.count > 0 ? sum / reservoirs.count : 0.0;
  TARQ_mess_print_mess(system, kMessageOverviewWaterValueRange, average, minimum, maximum);
}

}  // namespace

// Dereferences the settings and walks the object tables, so it must be called after the model has
// been read in.
void TARQ_print_input_overview(tarq_sys* system) {
  TARQ_mess_print_mess(system, kMessageInputOverviewStart);
  print_settings(system);
  print_topology(system);
  print_market_prices(system);
  print_plants(system);
  // The end values are described only when there are no cut groups; with cut groups the end
  // message follows the plants directly.
  if (system->cut_groups.empty()) print_end_values(system);
  TARQ_mess_print_mess(system, kMessageInputOverviewEnd);
}
