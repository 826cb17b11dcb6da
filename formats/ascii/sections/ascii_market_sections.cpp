/*
 * Turns market, contract and network sections into curves and time series on the matching objects.
 * Market and contract curves are first collected in locals and handed over once the promised
 * number has been read, so a section cut short changes nothing. Market curves are then split into
 * four series for buying and selling, placed on the system's time axis, which must exist by then.
 * Network loads go straight into one table owned by the system, whose filled slots form a run
 * ended by an empty one. Wrong units count as errors, but the data is still kept.
 */
#include "formats/ascii/sections/ascii_market_sections.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/time_routines.h"
#include "core/values/time_series.h"
#include "core/values/unit_checks.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_keyword_line.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_group_sections.h"
#include "objects/market/markets.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/network_area_table.h"
#include "records/reserve/reserve_group.h"

namespace {

// The unit check and its report both take this kind, so the two calls have to be given the same
// one for the message to fit the test.
constexpr int kMarketCurveKind = 11;
constexpr int kAreaLoadKind = 83;
constexpr int kContractCurveKind = 133;
// This code and kLoadCode are looked up among the power system keywords, kContractCode among the
// object kinds, so the numbers are not interchangeable between the two text functions.
constexpr int kMarketCode = 2;
constexpr int kLoadCode = 3;
constexpr int kContractCode = 13;
constexpr int32_t kMarketSeriesPeriod = 1000000;

const char* system_element_text(int code) { return TARQ_keyword_text(code, KEYWORD_POWER_SYSTEM_OBJECTS); }
const char* contract_text() { return TARQ_keyword_text(kContractCode, KEYWORD_OBJECT_KINDS); }

// A message counted as a warning whatever its kind.
void warn(BlockResult& result, int kind) {
  ++result.warnings;
  result.status = TARQ_worst_status(result.status, kind);
}

void out_of_data(tarq_sys* sys, const char* what, BlockResult& result) {
  count_message(result, TARQ_mess_print_mess(sys, kMessageOutOfData, what), true);
}

// A count line: its number, or empty (message 3400) when the input ended or
// a keyword line came in its place (given back for the model reader).
std::optional<int> read_count_line(AsciiInput& input, const char* what, BlockResult& result) {
  const char* line = next_block_line(input);
  if (line == nullptr) {
    out_of_data(input.sys(), what, result);
    return std::nullopt;
  }
  // Text without a leading number gives 0, which is a real count to the callers; the empty
  // optional alone tells them to stop.
  return read_leading_int(line).value_or(0);
}

// The time line before a curve: its first word.
std::string time_text_of(const char* line) {
  const std::vector<std::string_view> words = split_words(line, kBlankSeparators);
  return words.empty() ? std::string() : std::string(words.front());
}

// ---- MARKET ----

struct MarketPoint {
  std::string time;
  std::unique_ptr<XY> curve;
};

// The price curves of the section, or empty (reported) when the input or
// the section ended first.
std::optional<std::vector<MarketPoint>> read_market_points(AsciiInput& input, std::string_view what, int count,
                                                           BlockResult& result) {
  tarq_sys* sys = input.sys();
  std::vector<MarketPoint> points;
  for (int i = 0; i < count; ++i) {
    const char* time_line = next_block_line(input);
    // Braced initializers are evaluated from left to right, so the time text is copied out of the
    // line before read_xy_block moves the input on. Without a time line no curve is tried.
    MarketPoint point{time_line != nullptr ? time_text_of(time_line) : std::string(),
                      time_line != nullptr ? read_xy_block(input) : nullptr};
    // One missing curve gives up the whole list, including the i curves already read, so the
    // caller never builds a market from part of a section.
    if (!point.curve) {
      report_short_block(input, what, count, "price curves", i, result);
      return std::nullopt;
    }
    for (double& price : point.curve->y_values()) price *= sys->old_market_price_factor;
    // Wrong units raise the status to at least 4 and count an error, but the curve is kept and the
    // loop goes on, so later curves are checked too.
    if (TARQ_check_xy_units(point.curve->x_unit(), point.curve->y_unit(), kMarketCurveKind) != 0) {
      TARQ_report_wrong_xy_units(sys, system_element_text(kMarketCode), "", kMarketCurveKind, point.curve->x_unit(),
                                 point.curve->y_unit());
      ++result.errors;
      result.status = TARQ_worst_status(result.status, 4);
    }
    points.push_back(std::move(point));
  }
  return points;
}

// The series starts at the axis start and uses its time unit, so point offsets must be given in
// that unit. A section with no curves still gets room for one point.
std::unique_ptr<TimeSeries> market_series(const TimeResolution& axis, int points, int y_unit) {
  return std::make_unique<TimeSeries>(1, 0, 0, axis.start_time.c_str(), axis.time_unit, kMarketSeriesPeriod,
                                      kInterpolateHoldPrevious, y_unit, std::max(points, 1), false);
}

// x and y of point i of a curve; a curve short of points gives 0 volume and
// repeats its last price.
std::pair<double, double> curve_point(const XY& curve, std::size_t i) {
  // Has to come first, since back() on an empty curve is undefined. A curve with the single point
  // (-50, 300) gives (0, 300) for point 1: no volume to buy, at the same price.
  if (curve.point_count() == 0) return {0.0, 0.0};
  if (i >= curve.x().size()) return {0.0, curve.y().back()};
  return {curve.x()[i], curve.y()[i]};
}

void set_market_points(tarq_sys* sys, TARQ_MULTI_MARKET& market, const std::vector<MarketPoint>& points,
                       BlockResult& result) {
  // Dereferenced without a test: the caller has to check section_has_time_axis first.
  const TimeResolution& axis = *sys->time_resolution;
  const int n = static_cast<int>(points.size());
  market.max_buy = market_series(axis, n, unit::MW);
  market.max_sale = market_series(axis, n, unit::MW);
  market.buy_price = market_series(axis, n, unit::NOK_MWH);
  market.sale_price = market_series(axis, n, unit::NOK_MWH);
  for (int i = 0; i < n; ++i) {
    const MarketPoint& point = points[static_cast<std::size_t>(i)];
    if (point.curve->point_count() > 2) {
      // Only the first two points are used: a warning of the reader, counted.
      warn(result, TARQ_mess_print_mess(
                       sys, kMessageWarningText,
                       fmt::format("Maximum two steps allowed on market curve for {:s}", point.time).c_str()));
    }
    const auto [x0, y0] = curve_point(*point.curve, 0);
    const auto [x1, y1] = curve_point(*point.curve, 1);
    // All four series take the same offset, so volume and price change together at the curve's
    // time.
    const auto offset = static_cast<int32_t>(TIME_timediff(axis.start_time.c_str(), point.time.c_str(), axis.time_unit));
    // The first point is the sale side, with its volume written as negative, and the second the
    // buying side. Points (-50, 300) and (80, 250) give a sale limit of 50 at 300 and a buying
    // limit of 80 at 250. A volume with the other sign becomes 0, while its price is still stored.
    market.max_sale->set_point(i, 0, offset, x0 < 0.0 ? -x0 : 0.0);
    market.sale_price->set_point(i, 0, offset, y0);
    market.max_buy->set_point(i, 0, offset, x1 > 0.0 ? x1 : 0.0);
    market.buy_price->set_point(i, 0, offset, y1);
  }
  // The list holds pointers to the fields because a unique_ptr cannot be copied into it. Fitting
  // waits until all points are in.
  for (auto* series : {&market.max_buy, &market.max_sale, &market.buy_price, &market.sale_price}) {
    (*series)->fit_to_time_resolution(sys, false);
  }
}

// ---- CONTRACT ----

BlockResult read_trade_curves(AsciiInput& input, tarq_contract& contract) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  const std::optional<int> count = read_count_line(input, contract_text(), result);
  if (!count) return result;
  // Tested before the count is used to size the new XYT. A count of 0 passes and replaces the old
  // trade curve with one that holds no curves.
  if (*count < 0) {
    section_error(sys,
                  fmt::format("{:s} {:s}: the number of trade curves {:d} is negative; the trade curve is left as "
                              "it was.",
                              contract_text(), contract.name, *count),
                  result);
    return result;
  }
  // The curves are kept only when all the count promises are there: a
  // contract with fewer curves than its count is refused, not run.
  auto curves = std::make_unique<XYT>(*count);
  for (int i = 0; i < *count; ++i) {
    const char* time_line = next_block_line(input);
    const std::string time = time_line != nullptr ? time_text_of(time_line) : std::string();
    std::unique_ptr<XY> curve = time_line != nullptr ? read_xy_block(input) : nullptr;
    if (!curve) {
      report_short_block(input, fmt::format("{:s} {:s} definition", contract_text(), contract.name), *count,
                         "trade curves", i, result);
      return result;
    }
    // The units are read here because the curve is moved away below. A mismatch is counted, yet
    // the curve still joins the set and the set still reaches the contract.
    if (TARQ_check_xy_units(curve->x_unit(), curve->y_unit(), kContractCurveKind) != 0) {
      TARQ_report_wrong_xy_units(sys, contract_text(), contract.name.c_str(), kContractCurveKind, curve->x_unit(),
                                 curve->y_unit());
      ++result.errors;
      result.status = TARQ_worst_status(result.status, 4);
    }
    curves->add_at_time_text(sys, std::move(curve), time.c_str());
  }
  contract.trade_curve = std::move(curves);
  return result;
}

BlockResult read_initial_trade(AsciiInput& input, tarq_contract& contract) {
  BlockResult result;
  const char* line = next_block_line(input);
  // Empty both for a missing line and for a line without a number; the branch below tells them
  // apart by the line pointer. In either case the contract keeps its earlier value, while a
  // written 0 is stored.
  const std::optional<double> value = line == nullptr ? std::nullopt : read_leading_double(line);
  if (!value) {
    const std::string what = fmt::format("{:s} {:s} initial_trade", contract_text(), contract.name);
    if (line == nullptr) report_missing_line(input, what, "the value line", result);
    else section_error(input.sys(), what + ": the value line holds no number.", result);
    return result;
  }
  contract.initial_trade = *value;
  return result;
}

// ---- NETWORK ----

int filled_load_slots(const NetworkAreaTable& table) {
  // Counts up to the first empty slot, not all loads: filled, filled, empty, filled gives 2. The
  // size test comes before the index, so a table without slots gives 0.
  int count = 0;
  while (static_cast<std::size_t>(count) < table.loads.size() && table.loads[static_cast<std::size_t>(count)]) ++count;
  return count;
}

// Room for the filled slots, the new one and the empty slot that ends the
// list.
void make_room(NetworkAreaTable& table, std::size_t slots) {
  // Only ever grows the table. Callers index area_numbers and load_flags right after this, so they
  // rely on resize lengthening those along with loads.
  if (table.loads.size() < slots) table.resize(slots);
}

BlockResult read_area_load(AsciiInput& input, NetworkAreaTable& table, int area) {
  tarq_sys* sys = input.sys();
  // Taken before the table grows and before the new load is read, so it is the index of the first
  // free slot. With two loads, room is made for four slots: 0 and 1 in use, 2 for a new area, 3 to
  // end the list.
  const int filled = filled_load_slots(table);
  make_room(table, static_cast<std::size_t>(filled) + 2);
  int slot = TARQ_find_area_slot(&table, area - 1);
  // An area that already has a slot is read over in place; otherwise it takes the first free slot
  // and its number is noted there.
  if (slot < 0) {
    slot = filled;
    table.area_numbers[static_cast<std::size_t>(slot)] = area;
  }
  const auto s = static_cast<std::size_t>(slot);
  BlockResult result = read_txy_attribute(input, table.loads[s], false, false, 0);
  const std::unique_ptr<TimeSeries>& load = table.loads[s];
  // Set on each read, even a failed one, so flags from an earlier load of this area do not outlive
  // it. A load without unset values has no flags.
  table.load_flags[s] = load && load->has_unset_value() ? load->make_flag_series() : nullptr;
  if (!block_succeeded(result)) return result;
  // A block that succeeds but leaves no series counts as an error, with the status unchanged.
  if (!load) {
    ++result.errors;
    return result;
  }
  if (TARQ_check_xy_units(load->time_unit, load->y_unit, kAreaLoadKind) != 0) {
    TARQ_report_wrong_xy_units(sys, system_element_text(kLoadCode), "", kAreaLoadKind, load->time_unit, load->y_unit);
    ++result.errors;
    result.status = TARQ_worst_status(result.status, 4);
  }
  return result;
}

// Places the flags by area number, at index area - 1, without looking up a slot as read_area_load
// does. With one load filled and area 3, the table gets at least four slots, index 2 takes the
// flags and index 3 is emptied to end the list.
BlockResult read_area_load_flag(AsciiInput& input, NetworkAreaTable& table, int area) {
  const int filled = table.load_flags.empty() ? 0 : filled_load_slots(table);
  if (area > filled || table.load_flags.empty()) {
    make_room(table, static_cast<std::size_t>(area) + 1);
  }
  BlockResult result = read_txy_attribute(input, table.load_flags[static_cast<std::size_t>(area - 1)], false, false, 0);
  if (!block_succeeded(result)) return result;
  // A block can succeed and still carry a non-zero status; that adds one error here.
  if (result.status != 0) ++result.errors;
  // Index area exists in this case, because the same condition made room for area + 1 slots above.
  if (area > filled) table.load_flags[static_cast<std::size_t>(area)].reset();
  return result;
}

// The "network_area" blocks: read and dropped.
BlockResult skip_area_blocks(AsciiInput& input, int count) {
  BlockResult result;
  for (int i = 0; i < count; ++i) {
    // The blocks are parsed just to move the input past them, so that the next keyword line is
    // reached.
    if (!read_xy_block(input)) {
      report_short_block(input, fmt::format("NETWORK {:d} network_area", count), count, "area blocks", i, result);
      break;
    }
  }
  return result;
}

}  // namespace

BlockResult TARQ_read_market_section(AsciiInput& input, std::string_view area_word) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  const int area = read_leading_int(area_word).value_or(0);
  if (area < 1) {
    warn(result, TARQ_mess_print_mess(sys, kMessageInvalidAreaCount, area));
    return result;
  }
  const char* market_text = system_element_text(kMarketCode);
  const std::optional<int> count = read_count_line(input, market_text, result);
  if (!count) return result;
  if (*count < 0) {
    section_error(sys,
                  fmt::format("MARKET {:d}: the number of price curves {:d} is negative; no market is changed.", area,
                              *count),
                  result);
    return result;
  }
  std::optional<std::vector<MarketPoint>> points =
      read_market_points(input, fmt::format("MARKET {:d}", area), *count, result);
  // The time axis is checked after the curves, so the input is already past the section when there
  // is none. Both tests precede the creation, so a refused section makes no market.
  if (!points || !section_has_time_axis(sys, result)) return result;
  // The name is built from the area number: area 2 gives old_market_2.
  TARQ_MULTI_MARKET* market = TARQ_market_create(sys, fmt::format("old_market_{:d}", area));
  set_market_points(sys, *market, *points, result);
  market->prod_area = area;
  return result;
}

// Works from the keyword line alone and takes no block line from the input. Other codes, or a
// missing second name, leave the market as it was; a group that cannot be made sets the field to
// null.
int TARQ_read_multi_market_section(tarq_sys* sys, TARQ_MULTI_MARKET& market, const KeywordLine& line) {
  if (line.code != "reserve_group" || line.name2.empty()) return 0;
  market.reserve_group = dynamic_cast<tarq_reserve_group*>(TARQ_find_or_create_group(sys, "reserve_group", line.name2));
  return 0;
}

BlockResult TARQ_read_contract_section(AsciiInput& input, tarq_contract& contract, std::string_view code) {
  // The codes come in pairs of names with the same meaning, so both spellings fill the same field.
  if (code == "definition" || code == "trade_curve") return read_trade_curves(input, contract);
  if (code == "min_constr" || code == "min_trade") return read_txy_attribute(input, contract.min_trade, false, false, 0);
  if (code == "max_constr" || code == "max_trade") return read_txy_attribute(input, contract.max_trade, false, false, 0);
  if (code == "instant_value" || code == "initial_trade") return read_initial_trade(input, contract);
  if (code == "ramping_penalty_type_up" || code == "ramping_penalty_type_down") {
    // The value line is taken and dropped; left in place, it would be the next thing the model
    // reader meets.
    input.next();
    return {};
  }
  BlockResult result;
  const std::string text = fmt::format("{:s} {:s} {:s}", contract_text(), code, contract.name);
  warn(result, TARQ_mess_print_mess(input.sys(), kMessageUnknownData, text.c_str()));
  return result;
}

BlockResult TARQ_read_network_section(AsciiInput& input, std::string_view number_word, std::string_view code) {
  tarq_sys* sys = input.sys();
  // Made by the first network section and kept by the system, so later sections add to the same
  // table.
  if (!sys->network_areas) sys->network_areas = std::make_unique<NetworkAreaTable>();
  NetworkAreaTable& table = *sys->network_areas;
  BlockResult result;
  const int number = read_leading_int(number_word).value_or(0);
  // The number is a block count for network_area and an area for load and load_flag, where 1 is
  // taken off to index from 0. The load_valuation_price code does not use it, yet is refused as
  // well when it is below 1.
  if (number < 1) {
    warn(result, TARQ_mess_print_mess(sys, kMessageDataCountFor, number, std::string(number_word).c_str()));
    return result;
  }
  if (code == "network_area") return skip_area_blocks(input, number);
  if (code == "load") return read_area_load(input, table, number);
  if (code == "load_flag") return read_area_load_flag(input, table, number);
  if (code == "load_valuation_price") return read_txy_attribute(input, table.load_valuation_price, false, false, 0);
  warn(result, TARQ_mess_print_mess(sys, kMessageUnknownData, std::string(code).c_str()));
  return result;
}
