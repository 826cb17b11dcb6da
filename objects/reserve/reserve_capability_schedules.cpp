// The schedule rows of generator, pump and plant reserve capabilities; see
// reserve_capability_lp.h.
#include <optional>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/generator/generator_reserve_rows.h"
#include "objects/pump/pump_reserve_step.h"
#include "objects/reserve/reserve_capability_lp.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// Adds to the end and keeps what is there, which lets PlantSchedule gather generator and pump
// columns in one list.
void append(std::vector<int>& columns, const LpQueryView& found) {
  for (const LpQueryView::Record record : found) columns.push_back(record.number);
}

// Where the schedule of each owner kind puts its row and shortfall, and
// which deliveries the row sums.
struct GeneratorSchedule {
  int p;
  // Zero-based, one less than gen_number, as the delivery and schedule keys expect.
  int g;
  std::vector<int> deliveries(const LpBuilder& lp, int t, int s, int k) const {
    std::vector<int> columns;
    // The wildcard stands in the needle combination's place, so a generator with several
    // combinations has all their deliveries counted against one schedule.
    append(columns, lp.query(lp_col::kReserveGeneratorDelivery, t, s, p, g, kLpAny, k));
    return columns;
  }
  int row(const LpBuilder& lp, int t, int s, int k) const {
    return lp.find(lp_row::kReserveGeneratorSchedule, t, s, p, g, k);
  }
  int add_row(LpBuilder& lp, int t, int s, int k) const {
    return lp.add(lp_row::kReserveGeneratorSchedule, t, s, p, g, k);
  }
  // Generators and pumps share this column type. The kind code in the key keeps generator 0 and
  // pump 0 of the same plant apart.
  int add_shortfall(LpBuilder& lp, int t, int s, int k) const {
    return lp.add(lp_col::kReserveSchedulePenalty, t, s, p, kGeneratorKindCode, g, k);
  }
};

struct PumpSchedule {
  int p;
  int u;
  std::vector<int> deliveries(const LpBuilder& lp, int t, int s, int k) const {
    const int column = lp.find(lp_col::kPumpReserveDelivery, t, s, p, u, k);
    // A missing column becomes an empty list and not an entry of -1, so the emptiness test in
    // schedule_rows works for pumps too.
    return column >= 0 ? std::vector<int>{column} : std::vector<int>{};
  }
  int row(const LpBuilder& lp, int t, int s, int k) const {
    return lp.find(lp_row::kPumpReserveSchedule, t, s, p, u, k);
  }
  int add_row(LpBuilder& lp, int t, int s, int k) const { return lp.add(lp_row::kPumpReserveSchedule, t, s, p, u, k); }
  int add_shortfall(LpBuilder& lp, int t, int s, int k) const {
    return lp.add(lp_col::kReserveSchedulePenalty, t, s, p, kPumpKindCode, u, k);
  }
};

struct PlantSchedule {
  int p;
  std::vector<int> deliveries(const LpBuilder& lp, int t, int s, int k) const {
    std::vector<int> columns;
    // Two wildcards here, for the generator and its needle combination; the pump key below has no
    // combination and needs one.
    append(columns, lp.query(lp_col::kReserveGeneratorDelivery, t, s, p, kLpAny, kLpAny, k));
    append(columns, lp.query(lp_col::kPumpReserveDelivery, t, s, p, kLpAny, k));
    return columns;
  }
  int row(const LpBuilder& lp, int t, int s, int k) const { return lp.find(lp_row::kReservePlantSchedule, t, s, p, k); }
  int add_row(LpBuilder& lp, int t, int s, int k) const { return lp.add(lp_row::kReservePlantSchedule, t, s, p, k); }
  int add_shortfall(LpBuilder& lp, int t, int s, int k) const {
    return lp.add(lp_col::kReservePlantSchedulePenalty, t, s, p, k);
  }
};

// deliveries + shortfall = schedule at every step where the schedule is
// given and a delivery exists, for each capability in list order. Where the
// row exists already it stands: the unit's own schedule of the type, or an
// earlier capability's, made it.
template <typename Owner, typename Capability>
void schedule_rows(tarq_sys& system, const std::vector<Capability*>& capabilities, const Owner& owner, int s) {
  LpBuilder lp(system);
  const double price = system.settings->reserve_schedule_penalty_cost;
  for (const Capability* capability : capabilities) {
    const int k = capability->reserve_type;
    // The type must have been resolved by now. The test on the schedule pointer also guards the
    // get() in the step loop.
    if (capability->schedule == nullptr || !reserve_type_valid(k)) continue;
    for (int t = 0; t < lp.step_count(); ++t) {
      const std::optional<double> v = lp_given_value(capability->schedule.get(), t, s);
      if (!v) continue;
      const std::vector<int> deliveries = owner.deliveries(lp, t, s, k);
      // The row is looked up per step, so precedence between capabilities is per step as well.
      // With two capabilities of one type giving 10 and 15 at step 3, the first makes the row with
      // 10 and the second is passed over; at a step where only the second has a value, its 15
      // makes the row.
      if (deliveries.empty() || owner.row(lp, t, s, k) >= 0) continue;
      const int row = owner.add_row(lp, t, s, k);
      // The equality has a shortfall but no surplus column, so the deliveries cannot sum to more
      // than the schedule. For a schedule of 20 and deliveries of 12 and 5 the shortfall is 3.
      lp.set_sense(row, 'E');
      lp.set_rhs(row, *v);
      for (const int column : deliveries) lp.add_element(row, column, 1.0);
      const int shortfall = owner.add_shortfall(lp, t, s, k);
      // The setting is a price per MWh while the column is in MW, hence the step length: at 50 per
      // MWh and a step of 2 hours each MW short costs 100. Without an upper limit the shortfall
      // can cover the whole schedule.
      lp.set_column(shortfall, lp.step_hours(t) * price, kLpInfinity, 0.0);
      lp.add_element(row, shortfall, 1.0);
    }
  }
}

}  // namespace

void TARQ_gen_reserve_capability_schedule_rows(tarq_sys& system, const tarq_generator& generator, int s) {
  // The owner struct is all that differs between the three entry points; the list walk, the
  // pricing and the precedence are shared in schedule_rows.
  schedule_rows(system, generator.reserve_capabilities,
                GeneratorSchedule{generator.plant_number, generator.gen_number - 1}, s);
}

void TARQ_pump_reserve_capability_schedule_rows(tarq_sys& system, const tarq_pump& pump, int s) {
  schedule_rows(system, pump.reserve_capabilities, PumpSchedule{pump.plant_number, pump.pump_number - 1}, s);
}

void TARQ_plant_reserve_capability_schedule_rows(tarq_sys& system, const tarq_plant& plant, int s) {
  // Counts unit deliveries that may also stand in the units' own schedule rows. The rows bind side
  // by side, and each prices its own shortfall.
  schedule_rows(system, plant.reserve_capabilities, PlantSchedule{plant.plant_number}, s);
}
