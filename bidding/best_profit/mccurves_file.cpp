/*
 * Collects an XML text of plant operating points in memory and writes it to a report file in one
 * go. After the step range is settled and the model prepared, it goes through the steps and,
 * within each, the plants that have generators. A plant's candidate combinations are built and
 * computed into a work record before its head section and then its combinations are written, in
 * the needle or the ordinary layout. All writers append to one string, so call order is file
 * order.
 */
#include "bidding/best_profit/mccurves_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_curve_run.h"
#include "bidding/best_profit/bp_curve_storing.h"
#include "bidding/best_profit/bp_plant_model.h"
#include "bidding/best_profit/bp_plant_records.h"
#include "bidding/best_profit/bp_work_records.h"
#include "bidding/best_profit/efficiency_curve_check.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_state.h"
#include "objects/junction/junction_paths.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/plant/plant_water_values.h"
#include "objects/pq_curve/pq_curve_store.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "reports/report_file.h"
#include "run/model_preparation.h"

namespace {

constexpr int kPointsPerCombination = 50;
// Points whose marginal cost lies above this are not written.
constexpr double kNoPointAbove = 1e20;


// Builds the needle-combination unit table for the writer and frees it
// however the writer ends.
class NeedleUnitTable {
 public:
  explicit NeedleUnitTable(tarq_sys* system) : system_(system) { TARQ_build_needle_comb_unit_table(system); }
  // Not copyable, since each copy would free the system's table again.
  NeedleUnitTable(const NeedleUnitTable&) = delete;
  NeedleUnitTable& operator=(const NeedleUnitTable&) = delete;
  ~NeedleUnitTable() { TARQ_free_needle_comb_unit_table(system_); }

 private:
  tarq_sys* system_;
};

// Brings both ends into 0..n-1 and keeps the first no later than the last. With 24 steps, -3 to 30
// becomes 0 to 23, and 7 to 4 becomes 4 to 4. The bound max(n - 1, 0) keeps std::clamp valid when
// there are no steps.
BpStepRange clamped(int start, int end, int n) {
  const int last = std::clamp(end, 0, std::max(n - 1, 0));
  const int first = std::min(std::clamp(start, 0, std::max(n - 1, 0)), last);
  return n > 0 ? BpStepRange{first, last} : BpStepRange{};
}

void prepare_model(tarq_sys* system) {
  TARQ_init_run_series(system);
  find_junction_reservoirs(*system);
  check_turb_eff_curves(system);
}

// A marginal cost of exactly 1e20 is still written; one that is not a number fails the comparison
// and is left out.
bool written(const BpPoint& point) { return point.marginal_cost <= kNoPointAbove; }

// "Yes" unless a marginal cost falls from one point to the next.
const char* convexity(const std::vector<BpPoint>& points) {
  // Starts at the second point, so a list with none or one gives "Yes". Costs 5, 5, 7 also give
  // "Yes" because equal neighbours are no fall; 5, 7, 6 give "No".
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].marginal_cost < points[i - 1].marginal_cost) return "No";
  }
  return "Yes";
}

void write_convexity(std::string& file, const std::vector<BpPoint>& points) {
  TARQ_append_figures(file, "<Convex>\n{:s}\n</Convex>\n", convexity(points));
}

void write_step(std::string& file, double production, double discharge) {
  TARQ_append_figures(file, "<step>\n<P>\n{:11.6f}\n</P>\n<Q>\n{:11.6f}\n</Q>\n</step>\n", production, discharge);
}

// Gives 0 for a generator beyond the end of the point's per-generator list.
double entry(const std::vector<double>& values, std::size_t g) { return g < values.size() ? values[g] : 0.0; }

// The needle combination that gives the generator's planned production
// (its running production, as in the bp_ file) at the head, the nearest one
// when none does; 0 for a generator without needle combinations. A report
// judges no plan, so nothing is warned of.
int running_needles(tarq_sys* system, tarq_generator& generator, double head, int t, int s) {
  if (generator.type != kPeltonGeneratorType) return 0;
  return TARQ_generator_needle_comb_nearest_production(system, generator, t, s, head,
                                                       bp_running_production(generator, t, s));
}

// The needle layout names each running generator with its needle count, then gives one common set
// of points with the plant's total production and discharge, where the ordinary layout has points
// per generator.
void write_pelton_combination(tarq_sys* system, std::string& file, tarq_plant& plant,
                              const BpCombination& combination, double head, int t, int s) {
  const auto members = static_cast<int>(std::count(combination.generators.begin(), combination.generators.end(), true));
  file += "<RunningPeltonGenerators>\n";
  TARQ_append_figures(file, "{:s} {:d} {:s}", "<NumberofRunningGenerators>", members, "</NumberofRunningGenerators>\n");
  file += "<Running_needles>\n";
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    if (!combination.runs(static_cast<int>(g))) continue;
    TARQ_append_figures(file, "<Running_needle><GeneratorName>G{:d}</GeneratorName>\n", g + 1);
    TARQ_append_figures(file, "<NumberofRunningNeedles>{:d}</NumberofRunningNeedles>\n",
                        running_needles(system, *plant.generators[g], head, t, s));
    file += "</Running_needle>\n";
  }
  file += "<Data>\n";
  for (const BpPoint& point : combination.all_points) {
    if (written(point)) write_step(file, point.production, point.discharge);
  }
  write_convexity(file, combination.all_points);
  file += "</Data>\n</Running_needles>\n</RunningPeltonGenerators>\n";
}

// One block of points per running generator, taken from the per-generator figures. Convexity is
// still judged on the combination's marginal costs, so each block of a combination carries the
// same verdict.
void write_generator_combination(std::string& file, const tarq_plant& plant, const BpCombination& combination) {
  file += "<Running_generators>\n";
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    if (!combination.runs(static_cast<int>(g))) continue;
    TARQ_append_figures(file, "<Running_generator>\n<Name>\nG{:d}</Name>\n<Data>\n", g + 1);
    for (const BpPoint& point : combination.all_points) {
      // The point's own marginal cost decides, not the generator's share, so every generator of
      // the combination gets the same number of steps.
      if (written(point)) write_step(file, entry(point.generator_productions, g), entry(point.generator_discharges, g));
    }
    write_convexity(file, combination.all_points);
    file += "</Data>\n</Running_generator>\n";
  }
  file += "\n</Running_generators>\n";
}

bool has_generators(const BpCombination& combination) {
  return std::find(combination.generators.begin(), combination.generators.end(), true) != combination.generators.end();
}

void write_plant_head(tarq_sys* system, std::string& file, const ObjectRecord* record, const tarq_plant& plant,
                      int t, int s, bool dynamic) {
  TARQ_append_figures(file, "<Plant>\n<Plant_name>\n{:s}\n</Plant_name>\n", TARQ_xml_escaped(record->name));
  TARQ_append_figures(file, "<Date>\n{:s}\n</Date>\n",
                      format_date(step_time_string(system, t).c_str(), "%Y %M/%D %2.2h:%2.2m"));
  TARQ_append_figures(file, "<Plant_head>\n{:7.2f}\n</Plant_head>\n", get_series_value(plant.gross_head, t, s));
  // Filled by the call below with the value per MWh, while the call returns the MM3 figure; both
  // must be known before the element is written.
  double per_mwh = 0.0;
  const double per_mm3 = TARQ_plant_water_value_cost(
      system, record, t, s, dynamic ? PlantWaterValues::kOptimised : PlantWaterValues::kCutValues, &per_mwh);
  TARQ_append_figures(file, "<Water_value>\n<MWH>\n{:7.2f}\n</MWH>\n<MM3>\n{:7.0f}\n</MM3>\n</Water_value>\n", per_mwh,
                      per_mm3);
  file += "<Generators>\n";
  // Counted from 1 over the plant's generators, so G2 here is the same unit as G2 in the
  // combination sections, which print g + 1.
  int n = 1;
  for (const tarq_generator* generator : plant.generators) {
    TARQ_append_figures(
        file, "<Generator>\n<Name>\nG{:d}\n</Name>\n<Start_cost>\n{:7.0f}\n</Start_cost>\n<Stop_cost>\n{:7.0f}\n"
              "</Stop_cost>\n</Generator>\n",
        n++, TARQ_generator_start_cost(*generator, t, s), TARQ_generator_stop_cost(*generator, t, s));
  }
  file += "</Generators>\n";
}

// Writes one plant at one step from a local step record, so nothing in that record carries over to
// the next plant or step.
void write_plant_step(tarq_sys* system, std::string& file, ObjectRecord* record, int t, int s, bool dynamic) {
  tarq_plant& plant = *static_cast<tarq_plant*>(record->object);
  LentNeedleCombs lent;
  bp_give_back_needle_combs(lent, plant);
  BpPlantStep step;
  bp_build_candidate_combinations(record, step, t, s, kPointsPerCombination, false);
  for (int c = 0; c < static_cast<int>(step.combinations.size()); ++c) bp_compute_plant(system, record, step, c, t, s);
  write_plant_head(system, file, record, plant, t, s, dynamic);
  // One layout is chosen for the whole plant. In the needle layout a generator of another type is
  // then written with 0 needles, from running_needles.
  const bool pelton = TARQ_plant_has_needle_units(plant, 0.0) == 1.0;
  const double head = get_series_value(plant.gross_head, t, s);
  for (const BpCombination& combination : step.combinations) {
    // The standstill combination and those that got no points are left out; the plant's head
    // section is written even when none remains.
    if (combination.all_points.empty() || !has_generators(combination)) continue;
    if (pelton) {
      write_pelton_combination(system, file, plant, combination, head, t, s);
    } else {
      write_generator_combination(file, plant, combination);
    }
  }
  file += "</Plant>\n";
}

}  // namespace

int write_mccurves_xml(tarq_sys* system, const std::string& path, int start, int end, int s, bool dynamic) {
  int status = 0;
  ReportFile file = TARQ_open_report_file(system, path, status);
  if (!file) return status;
  if (system->time_resolution == nullptr) {
    system->set_time_resolution(system->settings->start_time, system->settings->end_time);
  }
  const int n = system->time_resolution ? system->time_resolution->step_count : 0;
  const BpStepRange steps = clamped(start, end, n);
  prepare_model(system);
  // Built after prepare_model, so an exception from the curve check comes before there is a table
  // to free; from here on the destructor frees it on every way out.
  NeedleUnitTable needle_units(system);
  std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<MCcurves>\n";
  for (int t = steps.first; t <= steps.last; ++t) {
    bp_for_each_plant(system, [&](ObjectRecord* record) {
      if (!static_cast<tarq_plant*>(record->object)->generators.empty()) {
        write_plant_step(system, text, record, t, s, dynamic);
      }
    });
  }
  text += "</MCcurves>\n";
  std::fwrite(text.data(), 1, text.size(), file.get());
  return TARQ_close_report_file(system, file, path);
}
