/*
 * Writes the stored best-profit curves of each plant as XML, an mc_ file with the marginal cost
 * curves of its unit combinations and a bp_ file with the plant curve and each generator's share.
 * The two entry points turn the hours into steps, visit the plants and keep the worst status. Each
 * file is built in a string, step by step, and goes to disk in one write. Points are matched
 * across curves by index, and an index beyond a curve's end reads as 0. Writing an mc_ file also
 * changes the model, since costs that are not numbers are set to 0 in the stored curves.
 */
#include "bidding/best_profit/bp_curve_files.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "bidding/bid_matrix/bid_group_matrices.h"
#include "bidding/best_profit/bp_curve_run.h"
#include "bidding/best_profit/bp_curve_storing.h"
#include "bidding/best_profit/bp_plant_records.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/gravity.h"
#include "core/values/printed_figure.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "objects/pq_curve/pq_curve_store.h"
#include "records/commitment/unit_combination.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "reports/report_file.h"

namespace {

constexpr const char* kCommand = "print bp_curves";
// Marginal costs at or above this mark points that are not written.
constexpr double kNoPointFrom = 1e20;
// Reserve values above this are written as 0.
constexpr double kNoReserveAbove = 1e30;


// A step's curve, or null when the list has none at the step or it has no
// points.
const XY* curve_at(const std::unique_ptr<XYT>& curves, int t) {
  const XY* curve = curves ? curves->find_time_index(t) : nullptr;
  return curve != nullptr && curve->point_count() > 0 ? curve : nullptr;
}

// Gives 0 for a missing curve or an index past its end, so a curve shorter than the one being
// walked can be read with the same index.
double x_at(const XY* curve, int i) {
  return curve != nullptr && i < curve->point_count() ? curve->x()[static_cast<std::size_t>(i)] : 0.0;
}

double y_at(const XY* curve, int i) {
  return curve != nullptr && i < curve->point_count() ? curve->y()[static_cast<std::size_t>(i)] : 0.0;
}

// Only NaN is replaced; an infinite value passes through unchanged.
double number_or_zero(double value) { return std::isnan(value) ? 0.0 : value; }

// "2024-01-01T00:00:00" from a time text "20240101000000000".
std::string iso_time(std::string text) {
  // A shorter text is padded with zeros, so "20240101" gives "2024-01-01T00:00:00". Anything after
  // the seconds is dropped.
  if (text.size() < 14) text.resize(14, '0');
  return fmt::format("{:s}-{:s}-{:s}T{:s}:{:s}:{:s}", text.substr(0, 4), text.substr(4, 2), text.substr(6, 2),
                     text.substr(8, 2), text.substr(10, 2), text.substr(12, 2));
}

// Local time, written without a zone offset.
std::string creation_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return std::string(text, length);
}

// The callers' start and end are hours, while the file loops run over steps, so the range is
// converted once here. Without a time resolution the default range is returned.
BpStepRange steps_of(const tarq_sys* system, int start, int end) {
  if (system->time_resolution == nullptr) return {};
  return bp_steps_of_hours(*system->time_resolution, start, end);
}

// The plant's file name (scenario s's own with several scenarios), or empty
// after message 3331 when its name could write outside the working folder.
std::string file_name(tarq_sys* system, const char* prefix, const ObjectRecord* record, int s) {
  if (bid_file_name_is_safe(record->name)) {
    return TARQ_scenario_file_name(system, fmt::format("{:s}{:s}.xml", prefix, record->name), s);
  }
  TARQ_mess_print_mess(system, kMessageSkippingCommand, kCommand,
                       fmt::format("the plant name {:s} cannot be part of a file name", record->name).c_str());
  // The file writers take the empty path as a plant to skip and return 0 for it, so the message is
  // the only sign of it.
  return {};
}

// 0, or the kind of message 3460 when the file could not be opened, written
// or closed.
int write_file(tarq_sys* system, const std::string& path, const std::string& text) {
  int status = 0;
  ReportFile file = TARQ_open_report_file(system, path, status);
  if (!file) return status;
  std::fwrite(text.data(), 1, text.size(), file.get());
  return TARQ_close_report_file(system, file, path);
}

// A combination without units is left out even when it holds a marginal cost curve.
// write_mc_combination relies on this test, because it dereferences the curve without checking it.
bool combination_has_curve(const BP::TARQ_UNIT_COMBINATION& combination, int t) {
  return combination.n_units > 0 && curve_at(combination.marginal_cost, t) != nullptr;
}

// Asked before the step's element is opened, so that a step without curves leaves no empty element
// in the mc_ file.
bool mc_step_has_curves(const tarq_plant& plant, int t) {
  for (const BP::TARQ_UNIT_COMBINATION* combination : plant.unit_combinations) {
    if (combination_has_curve(*combination, t)) return true;
  }
  return false;
}

// One generator lacking its production or discharge curve drops the whole step. Only presence is
// tested, not equal length; a shorter curve is filled up with 0 by y_at.
bool bp_step_has_curves(const tarq_plant& plant, int t) {
  if (curve_at(plant.best_profit_mc, t) == nullptr) return false;
  for (const tarq_generator* generator : plant.generators) {
    if (curve_at(generator->best_profit_p, t) == nullptr || curve_at(generator->best_profit_q, t) == nullptr) {
      return false;
    }
  }
  return true;
}

// A cost the stored curve does not hold as a number becomes 0 there.
double stored_cost(XY* curve, int i) {
  if (curve == nullptr || i >= curve->point_count()) return 0.0;
  double& cost = curve->y_values()[static_cast<std::size_t>(i)];
  cost = number_or_zero(cost);
  return cost;
}

// Expects a combination that passed combination_has_curve at step t. The average cost and
// discharge curves may be missing, and their figures are then written as 0.
void write_mc_combination(std::string& file, const BP::TARQ_UNIT_COMBINATION& combination, std::size_t generators,
                          double head, int t) {
  TARQ_append_figures(file, "\t<curve>\n\t\t<Comb_units>\n");
  // A generator without a flag is not in the combination.
  for (std::size_t g = 0; g < std::min(generators, combination.unit_is_in_comb.size()); ++g) {
    // Units are named by their place in the plant's generator list, counted from 1, so the flag at
    // index 0 gives G1.
    if (combination.unit_is_in_comb[g] != 0) TARQ_append_figures(file, "\t\t\t<Name>G{:d}</Name>\n", g + 1);
  }
  TARQ_append_figures(file, "\t\t</Comb_units>\n");
  XY& marginal = *combination.marginal_cost->find_time_index(t);
  XY* average = combination.average_cost ? combination.average_cost->find_time_index(t) : nullptr;
  // This curve holds production as x and discharge as y, and its point i belongs to point i of the
  // marginal cost curve.
  const XY* discharge = curve_at(combination.discharge, t);
  const double gravity = TARQ_get_gravity();
  for (int i = 0; i < marginal.point_count(); ++i) {
    // A NaN cost fails this comparison, so its point is not skipped but written with cost 0.
    if (marginal.y()[static_cast<std::size_t>(i)] >= kNoPointFrom) continue;
    const double mc = stored_cost(&marginal, i);
    const double ac = stored_cost(average, i);
    const double p = number_or_zero(x_at(discharge, i));
    const double q = number_or_zero(y_at(discharge, i));
    // Efficiency in percent: 1e5 joins 1e6 W per MW, 1000 kg of water per m3 and the factor 100.
    // With 50 MW, 60 m3/s, 100 m head and gravity 9.81 it is 5e6 / 58860, about 84.9. Zero
    // discharge gives 0 instead of a division by zero.
    const double efficiency = q != 0.0 ? 1e5 * p / (q * head * gravity) : 0.0;
    // Energy per volume of water in kWh/m3: 50 MW at 60 m3/s gives 50 / 216, about 0.23.
    const double energy_equivalent = q != 0.0 ? p / (3.6 * q) : 0.0;
    TARQ_append_figures(file,
                        "\t\t<step>\n\t\t\t<p>{:f}</p>\n\t\t\t<q>{:f}</q>\n\t\t\t<eff>{:f}</eff>\n\t\t\t<mc>{:f}</mc>\n"
                        "\t\t\t<ac>{:f}</ac>\n\t\t\t<en_eqv>{:f}</en_eqv>\n\t\t</step>\n",
                        p, q, efficiency, mc, ac, energy_equivalent);
  }
  TARQ_append_figures(file, "\t</curve>\n");
}

// The reserves of the bp_ file in their order, with the schedule and the
// delivery each is taken from; `balancing` marks the FCR and FRR reserves,
// which show 0 on a generator that does not run.
struct ReserveColumn {
  // The member pointers let one loop read all reserves of a generator, so a reserve is added with
  // one table row and no new writing code.
  const char* tag;
  std::unique_ptr<TimeSeries> tarq_reserve_unit::*schedule;
  std::unique_ptr<TimeSeries> tarq_reserve_unit::*delivery;
  bool balancing;
};

// The row order is the element order in the file, and each tag is used for both the opening and
// the closing element.
constexpr ReserveColumn kReserveColumns[] = {
    {"fcr_n_up", &tarq_reserve_unit::fcr_n_up_schedule, &tarq_reserve_unit::fcr_n_up_delivery, true},
    {"fcr_n_down", &tarq_reserve_unit::fcr_n_down_schedule, &tarq_reserve_unit::fcr_n_down_delivery, true},
    {"fcr_d_up", &tarq_reserve_unit::fcr_d_up_schedule, &tarq_reserve_unit::fcr_d_up_delivery, true},
    {"fcr_d_down", &tarq_reserve_unit::fcr_d_down_schedule, &tarq_reserve_unit::fcr_d_down_delivery, true},
    {"frr_up", &tarq_reserve_unit::frr_up_schedule, &tarq_reserve_unit::frr_up_delivery, true},
    {"frr_down", &tarq_reserve_unit::frr_down_schedule, &tarq_reserve_unit::frr_down_delivery, true},
    {"rr_up", &tarq_reserve_unit::rr_up_schedule, &tarq_reserve_unit::rr_up_delivery, false},
    {"rr_down", &tarq_reserve_unit::rr_down_schedule, &tarq_reserve_unit::rr_down_delivery, false},
};

// A schedule, when the generator has one, is used even if the generator stands still. The delivery
// is read only without a schedule, and for the balancing reserves only when running is not 0. So
// an rr_up delivery still shows on a stopped generator, while a frr_up delivery shows 0.
double reserve_value(const tarq_generator& generator, const ReserveColumn& column, double running, int t, int s) {
  const std::unique_ptr<TimeSeries>& schedule = generator.*column.schedule;
  double value = 0.0;
  if (schedule != nullptr) {
    value = get_series_value(schedule, t, s);
  } else if (!(column.balancing && running == 0.0)) {
    value = get_series_value(generator.*column.delivery, t, s);
  }
  return value > kNoReserveAbove ? 0.0 : value;
}

// The running production is fetched once, since it is both written and used by reserve_value to
// decide on the balancing reserves.
void write_running_generator(std::string& file, const tarq_generator& generator, int n, bool discharge, int t,
                             int s) {
  const double running = bp_running_production(generator, t, s);
  TARQ_append_figures(file, "\t\t\t\t<gen nr=\"{:d}\">\n\t\t\t\t<running>{:f}</running>\n", n, running);
  if (discharge) {
    TARQ_append_figures(file, "\t\t\t\t<discharge>{:f}</discharge>\n", get_series_value(generator.discharge, t, s));
  }
  for (const ReserveColumn& column : kReserveColumns) {
    TARQ_append_figures(file, "\t\t\t\t<{0:s}>{1:f}</{0:s}>\n", column.tag,
                        reserve_value(generator, column, running, t, s));
  }
  TARQ_append_figures(file, "\t\t\t\t</gen>\n");
}

// Point i is read from the plant's and all generators' curves alike. The marginal cost curve is
// dereferenced unchecked, so the caller must have found it at step t and keep i within its points.
void write_bp_point(std::string& file, const tarq_plant& plant, int i, bool discharge, int t) {
  const XY& mc = *curve_at(plant.best_profit_mc, t);
  const double sum_discharge = y_at(curve_at(plant.best_profit_q, t), i);
  TARQ_append_figures(
      file, "\t\t\t\t<point><price>{:f}</price><ac>{:f}</ac><sumdischarge>{:f}</sumdischarge><sumprod>{:f}</sumprod>",
      mc.y()[static_cast<std::size_t>(i)], y_at(curve_at(plant.best_profit_ac, t), i), sum_discharge,
      mc.x()[static_cast<std::size_t>(i)]);
  if (discharge) TARQ_append_figures(file, "<sumdischarge>{:f}</sumdischarge>", sum_discharge);
  int n = 1;
  for (const tarq_generator* generator : plant.generators) {
    TARQ_append_figures(file, "<gen nr=\"{:d}\">{:f}</gen>", n, y_at(curve_at(generator->best_profit_p, t), i));
    if (discharge) {
      TARQ_append_figures(file, "<gen_discharge nr=\"{:d}\">{:f}</gen_discharge>", n,
                          y_at(curve_at(generator->best_profit_q, t), i));
    }
    ++n;
  }
  TARQ_append_figures(file, "</point>\n");
}

// A system without settings counts as not asking for discharge.
bool print_discharge(const tarq_sys* system) {
  return system->settings != nullptr && system->settings->bp_print_discharge != 0;
}

int write_mc_file(tarq_sys* system, const ObjectRecord* record, BpStepRange steps, int s) {
  const tarq_plant& plant = plant_of(record);
  // A plant without unit combinations gets no mc_ file, and this is not an error.
  if (plant.unit_combinations.empty()) return 0;
  const std::string path = file_name(system, "mc_", record, s);
  if (path.empty()) return 0;
  std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plant>\n";
  TARQ_append_figures(file, "<created>{:s}</created>\n\t<id>{:d}</id>\n\t<name>{:s}</name>\n", creation_time(),
                      plant.id, bp_xml_utf8_name(record->name));
  for (int t = steps.first; t <= steps.last; ++t) {
    if (!mc_step_has_curves(plant, t)) continue;
    file += "<curves>\n";
    write_mc_curve_step_xml(system, file, record, t, s);
    file += "</curves>\n";
  }
  file += "</plant>\n";
  return write_file(system, path, file);
}

// Unlike the mc_ file, this one is written for a plant without any curves too, and then holds an
// empty curves element. A single such element encloses all steps.
int write_bp_file(tarq_sys* system, const ObjectRecord* record, BpStepRange steps, int s) {
  const tarq_plant& plant = plant_of(record);
  const std::string path = file_name(system, "bp_", record, s);
  if (path.empty()) return 0;
  std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plant>\n";
  TARQ_append_figures(file, "\t<id>{:d}</id>\n\t<name>{:s}</name>\n\t<created>{:s}</created>\n\t<curves>\n", plant.id,
                      bp_xml_utf8_name(record->name), creation_time());
  for (int t = steps.first; t <= steps.last; ++t) {
    if (bp_step_has_curves(plant, t)) write_bp_curve_step_xml(system, file, record, t, s);
  }
  file += "\t</curves>\n</plant>\n";
  return write_file(system, path, file);
}

}  // namespace

// The conversion matches the UTF-8 encoding declared in the files' first line. Escaping comes
// last, on the converted text.
std::string bp_xml_utf8_name(const std::string& name) { return TARQ_xml_escaped(ISO8859_1toUTF8(name)); }

// Appends to the text without enclosing it; the caller opens and closes the curves element. The
// time is written even if no combination has a curve, so callers test the step first. The gross
// head of the step is shared by all combinations in their efficiency figures.
void write_mc_curve_step_xml(tarq_sys* system, std::string& file, const ObjectRecord* record, int t, int s) {
  const tarq_plant& plant = plant_of(record);
  TARQ_append_figures(file, "\t<tarqtime>{:s}</tarqtime>\n", iso_time(step_time_string(system, t)));
  const double head = get_series_value(plant.gross_head, t, s);
  for (const BP::TARQ_UNIT_COMBINATION* combination : plant.unit_combinations) {
    if (combination_has_curve(*combination, t)) {
      write_mc_combination(file, *combination, plant.generators.size(), head, t);
    }
  }
}

void write_bp_curve_step_xml(tarq_sys* system, std::string& file, const ObjectRecord* record, int t, int s) {
  const tarq_plant& plant = plant_of(record);
  const bool discharge = print_discharge(system);
  TARQ_append_figures(file, "\t\t<curve>\n\t\t\t<tarqtime>{:s}</tarqtime>\n\t\t\t<runningCombination>\n",
                      iso_time(step_time_string(system, t)));
  int n = 1;
  // Numbers the generators from 1 in plant order, as write_bp_point does, so the same nr means the
  // same generator in both parts of the curve.
  for (const tarq_generator* generator : plant.generators) write_running_generator(file, *generator, n++, discharge, t, s);
  file += "\t\t\t</runningCombination>\n\t\t\t<points>\n";
  // The plant's marginal cost curve sets the number of points. Without it the points element stays
  // empty.
  const XY* mc = curve_at(plant.best_profit_mc, t);
  for (int i = 0; mc != nullptr && i < mc->point_count(); ++i) write_bp_point(file, plant, i, discharge, t);
  file += "\t\t\t</points>\n\t\t</curve>\n";
}

int write_mc_curves_xml(tarq_sys* system, int start, int end, int s) {
  const BpStepRange steps = steps_of(system, start, end);
  int status = 0;
  // A failed file does not end the visit: the other plants are still written, and the worst status
  // is returned.
  bp_for_each_plant(system, [&](ObjectRecord* record) {
    status = TARQ_worst_status(status, write_mc_file(system, record, steps, s));
  });
  return status;
}

int write_bp_curves_xml(tarq_sys* system, int start, int end, int s) {
  const BpStepRange steps = steps_of(system, start, end);
  int status = 0;
  bp_for_each_plant(system, [&](ObjectRecord* record) {
    status = TARQ_worst_status(status, write_bp_file(system, record, steps, s));
  });
  return status;
}
