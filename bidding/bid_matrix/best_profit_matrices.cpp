// Bid matrices from best-profit curves; see best_profit_matrices.h.
#include "bidding/bid_matrix/best_profit_matrices.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "bidding/bid_matrix/bid_group_matrices.h"
#include "bidding/bid_matrix/price_columns.h"
#include "bidding/bid_matrix/best_profit_matrix_fill.h"
#include "bidding/best_profit/bp_curve_run.h"
#include "bidding/bid_matrix/sparse_bid_matrix.h"
#include "bidding/bp_tolerances.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_units.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "records/market/bid_group.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"

namespace {

constexpr const char* kCommand = "print bp_bid_matrix";
// A market takes no fewer price columns than the lowest, the highest and one
// between them.
constexpr int kLeastColumns = 3;
// Flat stretches of a marginal-cost curve are tilted by this much.
constexpr double kPriceRise = 1e-4;
// "/interpolate" lays at most about this many whole-number prices.
constexpr double kMostInterpolatedSteps = 10000.0;
// "/merge" keeps a price only this far above the last one kept.
constexpr double kMergeGap = 1.0;
constexpr double kNothingKept = -1e20;

using PlantList = std::vector<ObjectRecord*>;

// Ascending and distinct; a price that is not a number has no place on an
// axis (a curve point at it finds no column when the matrix is filled).
std::vector<double> price_axis(std::vector<double> prices) {
  prices.erase(std::remove_if(prices.begin(), prices.end(), [](double p) { return std::isnan(p); }), prices.end());
  std::sort(prices.begin(), prices.end());
  prices.erase(std::unique(prices.begin(), prices.end()), prices.end());
  return prices;
}

// The matrix's columns: prices that differ by float noise alone (within the
// price tolerance of the lowest of them) are one column, at the lowest,
// which the filling gives the largest volume offered at any of them. Two
// columns a market reads as one price would otherwise be sent.
std::vector<double> prices_of(const XYT& curves) {
  std::vector<double> prices;
  for (int32_t i = 0; i < curves.size(); ++i) {
    const std::vector<double>& y = curves.curve_at(i).y();
    prices.insert(prices.end(), y.begin(), y.end());
  }
  std::vector<double> columns;
  for (const double price : price_axis(std::move(prices))) {
    if (columns.empty() || price - columns.back() > kBpPriceTolerance) columns.push_back(price);
  }
  return columns;
}

// Whether two neighbouring curve points are one point.
bool same_point(double x0, double y0, double x1, double y1) {
  return std::fabs(x1 - x0) < kBpVolumeTolerance && std::fabs(y1 - y0) <= kBpPriceTolerance;
}

// The curve without the points that repeat the last point kept (a vertical
// step of no height, a horizontal one of no width), or null when it has
// none. Such a repeat would end a flat stretch where the stretch cannot rise.
std::unique_ptr<XY> without_repeated_points(const XY& curve) {
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  std::vector<std::size_t> kept;
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (kept.empty() || !same_point(x[kept.back()], y[kept.back()], x[k], y[k])) kept.push_back(k);
  }
  if (kept.size() == x.size()) return nullptr;
  auto thinned = std::make_unique<XY>(curve.reference_value());
  thinned->set_units(curve.x_unit(), curve.y_unit());
  for (const std::size_t k : kept) thinned->add_point(x[k], y[k]);
  return thinned;
}

// Per relative step, the sum of the plants' rising curves, and the number of
// rows that can be read from them.
struct SummedCurves {
  XYT curves;
  int rows = 0;
};

SummedCurves sum_plant_curves(tarq_sys* system, const PlantList& plants, int first, int last) {
  const int count = last - first + 1;
  SummedCurves summed{XYT(count), count};
  for (int i = 0; i < count; ++i) {
    std::vector<std::unique_ptr<XY>> step_curves;
    bool lacking = false;
    for (const ObjectRecord* record : plants) {
      const tarq_plant& plant = plant_of(record);
      const XYT* mc = plant.best_profit_mc.get();
      if (mc == nullptr || mc->empty()) continue;
      const XY* curve = mc->find_time_index(first + i);
      if (curve != nullptr && curve->empty() && plant.generators.empty()) continue;  // offers nothing
      if (curve == nullptr || curve->empty()) {
        lacking = true;
        continue;
      }
      step_curves.push_back(bp_copy_curve_rising(*curve));
    }
    if (lacking) {
      summed.rows = i;
      break;
    }
    if (std::unique_ptr<XY> sum = bp_sum_curves(step_curves)) summed.curves.add_at_step(system, std::move(sum), i);
  }
  return summed;
}

// The first plant of a list that lacks a marginal-cost curve at some of the
// steps (none stored there, or one without points for a plant with units),
// and those steps.
struct CurveGap {
  std::string plant;
  std::vector<int> steps;
};

std::optional<CurveGap> curve_gap(const PlantList& plants, int first, int last) {
  for (const ObjectRecord* record : plants) {
    const tarq_plant& plant = plant_of(record);
    const XYT* mc = plant.best_profit_mc.get();
    CurveGap gap{record->name, {}};
    for (int t = first; t <= last; ++t) {
      const XY* curve = mc != nullptr ? mc->find_time_index(t) : nullptr;
      // A curve without points was computed for a plant without units (it
      // offers nothing) or one whose running point was not found (reported
      // when the curves were made).
      if (curve == nullptr || (curve->empty() && !plant.generators.empty())) gap.steps.push_back(t);
    }
    if (!gap.steps.empty()) return gap;
  }
  return std::nullopt;
}

// The hour at which step t starts, counted from the start of the horizon.
double start_hour(const TimeResolution& axis, int t) {
  double units = 0.0;
  for (int k = 0; k < t && k < static_cast<int>(axis.step_lengths.size()); ++k) {
    units += static_cast<double>(axis.step_lengths[static_cast<std::size_t>(k)]);
  }
  if (!is_fixed_time_unit(axis.time_unit)) return units;
  return units * seconds_per_time_unit(axis.time_unit) / seconds_per_time_unit(unit::HOUR);
}

// "3", "3-5, 8": the start hours of the steps, runs of neighbouring steps
// joined.
std::string hours_text(const TimeResolution& axis, const std::vector<int>& steps) {
  std::string text;
  for (std::size_t i = 0; i < steps.size();) {
    std::size_t j = i;
    while (j + 1 < steps.size() && steps[j + 1] == steps[j] + 1) ++j;
    text += fmt::format("{:s}{:g}", text.empty() ? "" : ", ", start_hour(axis, steps[i]));
    if (j > i) text += fmt::format("-{:g}", start_hour(axis, steps[j]));
    i = j + 1;
  }
  return text;
}

// Message 3541 naming the hours whose curves are missing; its kind.
int refuse_curve_gap(tarq_sys* system, const CurveGap& gap) {
  const std::string text = fmt::format(
      "{:s}: plant {:s} has no best-profit curve at hours {:s}; run \"create bp_curves\" over them first", kCommand,
      gap.plant, hours_text(*system->time_resolution, gap.steps));
  return TARQ_mess_print_mess(system, kMessageErrorText, text.c_str());
}

// Whole-number prices from below the lowest to above the highest price, one
// apart, or further apart where that would make more than about 10000.
std::vector<double> whole_number_prices(const std::vector<double>& prices) {
  const double low = std::floor(prices.front());
  const double high = std::ceil(prices.back());
  const double span = high - low;
  if (!std::isfinite(span)) {
    throw TarqCoreException("Unable to interpolate the bid matrix on whole-number prices from {:f} to {:f}",
                            prices.front(), prices.back());
  }
  const double step = span > kMostInterpolatedSteps ? std::ceil(span / kMostInterpolatedSteps) : 1.0;
  const auto count = static_cast<std::int64_t>(std::floor(span / step)) + 1;
  std::vector<double> whole;
  for (std::int64_t k = 0; k < count; ++k) whole.push_back(low + static_cast<double>(k) * step);
  return whole;
}

// The prices at least 1.0 above the last one kept, from the lowest up; the
// lowest and the highest alone when no more than two would be kept.
std::vector<double> merged_prices(const std::vector<double>& prices) {
  std::vector<double> kept;
  double last_kept = kNothingKept;
  for (const double price : prices) {
    if (price < last_kept + kMergeGap) continue;
    kept.push_back(price);
    last_kept = price;
  }
  if (kept.size() <= 2) return {prices.front(), prices.back()};
  return kept;
}

// One curve of (volume, price) points per row, stored from model step first.
std::unique_ptr<XYT> matrix_curves(tarq_sys* system, const BidMatrix& matrix, int first) {
  auto curves = std::make_unique<XYT>(matrix.rows());
  for (int r = 0; r < matrix.rows(); ++r) {
    const std::vector<BidPoint>& row = matrix.cells[static_cast<std::size_t>(r)];
    auto curve = std::make_unique<XY>(static_cast<int32_t>(row.size()), unit::MW, unit::NOK_MW);
    for (std::size_t k = 0; k < row.size(); ++k) curve->set_point(static_cast<int32_t>(k), row[k].volume, row[k].price);
    curves->add_at_step(system, std::move(curve), first + r);
  }
  return curves;
}

void store_matrix(const PlantList& plants, std::unique_ptr<XYT> matrix) {
  auto& plant = *static_cast<tarq_plant*>(plants.front()->object);
  if (plant.bid_group != nullptr) {
    plant.bid_group->best_profit_bid_matrix = std::move(matrix);
  } else {
    plant.best_profit_bid_matrix = std::move(matrix);
  }
}

// The plants whose curves make one matrix: each bid group's, or each plant
// alone when there are no groups.
std::vector<PlantList> plant_lists(tarq_sys* system) {
  std::vector<PlantList> lists;
  if (!system->bid_groups.empty()) {
    for (const auto& group : system->bid_groups) lists.push_back(group->member_records);
    return lists;
  }
  for (ObjectRecord* plant : plant_records(system)) lists.push_back({plant});
  return lists;
}

}  // namespace

int bp_reduce_price_columns(tarq_sys* system, int start, int end, bool interpolate, bool merge) {
  int columns = system->settings->bp_bid_matrix_points;
  if (columns < kLeastColumns) {
    const std::string text = fmt::format(
        "Unable to reduce the number of bid matrix price columns below 3, {:d} was specified.", columns);
    TARQ_mess_print_mess(system, kMessageDiagnosisWarningText, text.c_str());
    columns = kLeastColumns;
  }
  if (system->time_resolution == nullptr) return 0;
  const BpStepRange steps = bp_steps_of_hours(*system->time_resolution, start, end);
  const std::vector<PlantList> lists = plant_lists(system);
  // Every list is checked before any matrix is stored, so that a refused
  // command leaves every earlier matrix as it was.
  for (const PlantList& plants : lists) {
    if (const std::optional<CurveGap> gap = curve_gap(plants, steps.first, steps.last)) {
      return refuse_curve_gap(system, *gap);
    }
  }
  int status = 0;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].empty()) {
      const std::string& group = system->bid_groups[i]->name;
      status = std::max(status, TARQ_mess_print_mess(system, kMessageSkippingCommand, kCommand,
                                                     bid_group_without_plants_text(group).c_str()));
      continue;
    }
    bp_bid_matrix_for_plants(system, lists[i], steps.first, steps.last, interpolate, merge, columns);
  }
  return status;
}

void bp_bid_matrix_for_plants(tarq_sys* system, const PlantList& plants, int first, int last, bool interpolate,
                              bool merge, int columns) {
  if (static_cast<std::int64_t>(last) - first < -1) {
    throw TarqCoreException("Unable to calculate bid matrix when start time index {:d} is after end time intex {:d}",
                            first, last);
  }
  if (plants.empty()) return;
  const SummedCurves summed = sum_plant_curves(system, plants, first, last);
  const std::vector<double> prices = prices_of(summed.curves);
  if (prices.empty() || summed.rows == 0) return;
  // Held in row form: the full matrix would hold a cell for every price of
  // every step in every row.
  const SparseBidMatrix filled = bp_fill_sparse_bid_matrix(summed.curves, summed.rows, prices);
  BidMatrix matrix;
  if (interpolate || merge) {
    // Whole-number or thinned prices: a bounded number of columns.
    matrix = interpolate ? bid_matrix_interpolate_prices(filled, whole_number_prices(prices))
                         : bid_matrix_merge_prices(filled, merged_prices(prices));
    bid_matrix_reduce_columns(matrix, columns);
  } else {
    matrix = filled.cells_of(sparse_bid_matrix_reduced_columns(filled, columns));
  }
  store_matrix(plants, matrix_curves(system, matrix, first));
}

std::unique_ptr<XY> bp_sum_curves(const std::vector<std::unique_ptr<XY>>& curves) {
  if (curves.empty()) return nullptr;
  if (curves.size() == 1) return std::make_unique<XY>(*curves.front());
  std::vector<double> all;
  for (const auto& curve : curves) all.insert(all.end(), curve->y().begin(), curve->y().end());
  const std::vector<double> prices = price_axis(std::move(all));
  auto sum = std::make_unique<XY>(static_cast<int32_t>(prices.size()), curves.front()->x_unit(),
                                  curves.front()->y_unit());
  for (std::size_t k = 0; k < prices.size(); ++k) {
    double volume = 0.0;
    for (const auto& curve : curves) volume += bp_volume_at_price(*curve, prices[k]);
    sum->set_point(static_cast<int32_t>(k), volume, prices[k]);
  }
  return sum;
}

double bp_volume_at_price(const XY& curve, double price) {
  if (curve.empty()) return 0.0;
  // The interpolation would read a flat first stretch as a vertical step and
  // give the stretch's far end.
  if (price < curve.y().front()) return curve.x().front();
  return curve.x_at(false, price);
}

std::unique_ptr<XY> bp_copy_curve_rising(const XY& curve) {
  std::unique_ptr<XY> copy = without_repeated_points(curve);
  if (copy == nullptr) copy = std::make_unique<XY>(curve);
  const std::vector<double>& x = copy->x();
  std::span<double> y = copy->y_values();
  const std::size_t n = y.size();
  std::size_t k = 0;
  while (k + 1 < n) {
    // The flat stretch from point k to point m: each point within the price
    // tolerance of the one before it, at another production.
    std::size_t m = k;
    while (m + 1 < n && std::fabs(y[m + 1] - y[m]) <= kBpPriceTolerance &&
           std::fabs(x[m + 1] - x[m]) >= kBpVolumeTolerance) {
      ++m;
    }
    if (m == k) {
      ++k;
      continue;
    }
    // Its points rise by equal steps from its first price: 1e-4 each, or
    // less where the price after the stretch is nearer, so that they stay
    // below it (halfway to it for a stretch of two points).
    const double base = y[k];
    const auto steps = static_cast<double>(m - k);
    double rise = kPriceRise;
    if (m + 1 < n && base + steps * kPriceRise > y[m + 1]) rise = (y[m + 1] - base) / (steps + 1.0);
    for (std::size_t j = k + 1; j <= m; ++j) y[j] = base + static_cast<double>(j - k) * rise;
    k = m + 1;
  }
  return copy;
}
