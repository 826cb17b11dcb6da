/*
 * Turns the cut data of the ASCII model into cut groups, right-hand side curves and water value
 * curves on the reservoirs, from an old and an extended format. Both name modules, not reservoirs,
 * so the reservoir name list must be in place before either is read. The old format holds whole
 * sets of cuts and ends at a line -1. The extended one has a cut per line, grouped by reference
 * value, and takes the meaning of its columns from the cut order table, which must be read
 * earlier. Extended cuts displace those of the old format, which sys->cut_input_flag announces.
 */
#include "formats/ascii/sections/ascii_cut_sections.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "api/object_entry.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/unit_codes.h"
#include "core/values/xyn.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "objects/cut/cut_groups.h"
#include "records/cut/cut_group.h"
#include "records/cut/cut_order_table.h"
#include "records/cut/inflow_series.h"
#include "records/reservoir/reservoir.h"
#include "records/reservoir/reservoir_name_list.h"

namespace {

constexpr int kMostModules = 500;
// Scalings of the cut data: right-hand sides in thousands, coefficients in
// ten-thousands, extended reference values in tenths.
constexpr double kRhsScale = 1000.0;
constexpr double kCoefficientScale = 10000.0;
constexpr double kReferenceScale = 10.0;
constexpr double kReferenceKeyScale = 1000.0;
constexpr std::string_view kBlankOrTab = " \t\n\r";

tarq_reservoir* reservoir_at(tarq_sys* sys, int index) {
  if (index < 0 || index >= TARQ_get_n_reservoirs(sys)) return nullptr;
  ObjectRecord* record = TARQ_get_reservoirs(sys)[index];
  return record != nullptr ? dynamic_cast<tarq_reservoir*>(record->object) : nullptr;
}

// The reservoirs of a module number, in the order of the name list.
std::vector<tarq_reservoir*> reservoirs_of_module(tarq_sys* sys, int module) {
  std::vector<tarq_reservoir*> reservoirs;
  // The name list is used without a test here, so the section readers check it before they apply
  // cuts. When several entries share a module, each of their reservoirs gets that module's cuts.
  sys->reservoir_names->for_each_of_module(module, [&](const ReservoirNameEntry& entry) {
    if (tarq_reservoir* reservoir = reservoir_at(sys, entry.reservoir_index)) reservoirs.push_back(reservoir);
  });
  return reservoirs;
}

template <typename T>
void append_once(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// A word that is no number counts as 0 instead of being dropped, so the numbers after it keep
// their positions.
std::vector<double> numbers_of(std::string_view line) {
  std::vector<double> numbers;
  for (std::string_view word : split_words(line, kBlankOrTab)) numbers.push_back(read_leading_double(word).value_or(0.0));
  return numbers;
}

// ---- Old format ----

// Groups of numbers of the old format: a group starts on a new line and may
// run over several; what is left on its last line is passed over.
class NumberGroups {
 public:
  explicit NumberGroups(AsciiInput& input) : input_(input) {}
  // The next n numbers; empty at the end of the input and at a keyword
  // line, which is given back for the model reader.
  std::optional<std::vector<double>> next(std::size_t n) {
    // Numbers are gathered over as many lines as needed: next(3) on the lines "1 2" and "3 4"
    // gives 1, 2, 3 and loses the 4. With n = 0 no line is read.
    std::vector<double> group;
    while (group.size() < n) {
      const char* line = next_block_line(input_);
      if (line == nullptr) return std::nullopt;
      for (double number : numbers_of(line)) {
        if (group.size() < n) group.push_back(number);
      }
    }
    return group;
  }
  // The first number of the next line, with the line kept for next().
  std::optional<double> peek_first() {
    // Lets read_cut_set tell the closing -1 from a header without using up the line. A line
    // without words gives 0 and is then taken as the start of a header.
    const char* line = next_block_line(input_);
    if (line == nullptr) return std::nullopt;
    input_.unread();
    const std::vector<double> numbers = numbers_of(line);
    return numbers.empty() ? 0.0 : numbers.front();
  }

 private:
  AsciiInput& input_;
};

struct CutSet {
  int cuts = 0;
  int modules = 0;
  std::vector<double> rhs;                        // per cut
  std::vector<std::vector<double>> coefficients;  // per cut, per module
  std::vector<std::vector<double>> levels;        // per cut, per module: percent of max_vol
  std::vector<int> module_numbers;
};

// kEnd is the line -1, kCutShort means the data stopped too early, and kRefused is a header with
// counts out of range. After the last two the set is incomplete and must not be applied.
enum class SetRead { kRead, kEnd, kCutShort, kRefused };

// Reads, for each cut, a pair whose second number is the right-hand side, then one coefficient per
// module and one level per module. Two cuts thus take six groups, and two more groups follow for
// the set as a whole.
SetRead read_cut_set_body(NumberGroups& groups, CutSet& set) {
  const auto m = static_cast<std::size_t>(set.modules);
  for (int k = 0; k < set.cuts; ++k) {
    const auto head = groups.next(2);
    if (!head) return SetRead::kCutShort;
    set.rhs.push_back((*head)[1] * kRhsScale);
    auto coefficients = groups.next(m);
    if (!coefficients) return SetRead::kCutShort;
    for (double& c : *coefficients) c *= kCoefficientScale;
    set.coefficients.push_back(std::move(*coefficients));
    auto levels = groups.next(m);
    if (!levels) return SetRead::kCutShort;
    set.levels.push_back(std::move(*levels));
  }
  // These numbers are not used, but they must be read so that the next group is the module
  // numbers.
  if (!groups.next(m)) return SetRead::kCutShort;
  const auto modules = groups.next(m);
  if (!modules) return SetRead::kCutShort;
  for (double number : *modules) set.module_numbers.push_back(static_cast<int>(number));
  return SetRead::kRead;
}

SetRead read_cut_set(NumberGroups& groups, CutSet& set) {
  const std::optional<double> first = groups.peek_first();
  if (!first) return SetRead::kCutShort;
  if (*first == -1.0) {
    groups.next(1);
    return SetRead::kEnd;
  }
  const auto header = groups.next(2);
  if (!header) return SetRead::kCutShort;
  set.cuts = static_cast<int>((*header)[0]);
  set.modules = static_cast<int>((*header)[1]);
  // Checked before the body is read, since a negative count would turn into a huge size when
  // converted to std::size_t.
  if (set.cuts < 0 || set.modules < 0 || set.modules > kMostModules) return SetRead::kRefused;
  return read_cut_set_body(groups, set);
}

std::unique_ptr<XYN> one_curve(std::vector<double> x, std::vector<double> y, int x_unit, int y_unit) {
  auto list = std::make_unique<XYN>(1);
  list->add(std::make_unique<XY>(x, y, x_unit, y_unit));
  return list;
}

// Gives the set's cuts to the reservoirs of its modules; true when at least
// one reservoir took them.
bool apply_cut_set(tarq_sys* sys, const CutSet& set, cut_group& group, std::vector<bool>& has_cuts) {
  bool applied = false;
  for (std::size_t j = 0; j < set.module_numbers.size(); ++j) {
    for (tarq_reservoir* reservoir : reservoirs_of_module(sys, set.module_numbers[j])) {
      std::vector<double> x;
      std::vector<double> y;
      for (int k = 0; k < set.cuts; ++k) {
        // The level is a percentage of the reservoir's own max_vol: level 40 with max_vol 50 gives
        // x = 20. Reservoirs of one module share the coefficients but may differ in x.
        x.push_back(set.levels[static_cast<std::size_t>(k)][j] * reservoir->max_vol / 100.0);
        y.push_back(set.coefficients[static_cast<std::size_t>(k)][j]);
      }
      // Curve and group are both replaced here, so a reservoir that occurs in several sets ends up
      // with those of the last one.
      reservoir->water_value_input = one_curve(std::move(x), std::move(y), unit::MM3, unit::NOK_MM3);
      reservoir->cuts = &group;
      append_once(group.reservoirs, reservoir);
      has_cuts[static_cast<std::size_t>(reservoir->record->index)] = true;
      applied = true;
    }
  }
  return applied;
}

// After a refused cut set its number lines are passed over.
void pass_over_number_lines(AsciiInput& input) {
  // Stops at the first line that does not look like numbers and gives it back, because the next
  // section may begin there.
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    if (!is_number_line(line)) {
      input.unread();
      return;
    }
  }
}

void report_reservoirs_without_cuts(tarq_sys* sys, const std::vector<bool>& has_cuts, BlockResult& result) {
  for (std::size_t i = 0; i < has_cuts.size(); ++i) {
    if (has_cuts[i]) continue;
    const ObjectRecord* record = TARQ_get_reservoirs(sys)[i];
    count_message(result, TARQ_mess_print_mess(sys, kMessageCutsNotRead, record->name), false);
  }
}

// ---- Extended format ----

struct ExtendedCut {
  double reference = 0.0;
  double rhs = 0.0;
  std::vector<double> coefficients;
  std::vector<double> levels;
  std::vector<double> inflow_coefficients;
  // Index into the list made by group_into_sets, which fills it in; place_cut uses it to choose
  // the curve.
  int set = 0;
};

// Cuts that share a reference value. group_into_sets counts them in cuts, which fixes the number
// of points of the curves; place_cut then raises filled from 0 up to that number.
struct ExtendedSet {
  double reference = 0.0;
  long long key = 0;
  int cuts = 0;
  int filled = 0;
};

// Reference value, right-hand side, n (coefficient, level) pairs, m inflow
// coefficients, all on one line; empty when the counts do not fit the line.
std::optional<ExtendedCut> parse_extended_cut(std::string_view line) {
  const std::vector<double> numbers = numbers_of(line);
  if (numbers.size() < 3) return std::nullopt;
  ExtendedCut cut;
  cut.reference = numbers[0] * kReferenceScale;
  cut.rhs = numbers[1] * kRhsScale;
  const double n = numbers[2];
  // There must be room for the three leading numbers, n pairs and the count m. The test is made in
  // double, so a very large n is refused before it is converted to int.
  if (n < 0 || 3 + 2 * n + 1 > static_cast<double>(numbers.size())) return std::nullopt;
  // The line "40 5 2 0.1 50 0.2 100 1 0.3" has n = 2, so the pairs fill positions 3 to 6, m = 1
  // stands at 7 and the inflow coefficient at 8. It gives reference 400, rhs 5000, coefficients
  // 1000 and 2000, levels 50 and 100, and inflow coefficient 3000.
  std::size_t at = 3;
  for (int i = 0; i < static_cast<int>(n); ++i, at += 2) {
    cut.coefficients.push_back(numbers[at] * kCoefficientScale);
    cut.levels.push_back(numbers[at + 1]);
  }
  const double m = numbers[at++];
  if (m < 0 || at + static_cast<std::size_t>(m) > numbers.size()) return std::nullopt;
  for (int i = 0; i < static_cast<int>(m); ++i) cut.inflow_coefficients.push_back(numbers[at++] * kCoefficientScale);
  return cut;
}

// Lets nearly equal reference values fall into one set: the scaled values 25.0001 and 25.0004 both
// give 25000, while 25.0012 gives 25001.
long long reference_key(double reference) { return static_cast<long long>(std::floor(reference * kReferenceKeyScale)); }

// Each cut joins the set of its reference value; sets keep the order of
// their first cuts.
std::vector<ExtendedSet> group_into_sets(std::vector<ExtendedCut>& cuts) {
  std::vector<ExtendedSet> sets;
  for (ExtendedCut& cut : cuts) {
    const long long key = reference_key(cut.reference);
    auto found = std::find_if(sets.begin(), sets.end(), [&](const ExtendedSet& set) { return set.key == key; });
    if (found == sets.end()) {
      sets.push_back(ExtendedSet{cut.reference, key, 0, 0});
      // push_back may move the elements, so the iterator is taken anew.
      found = sets.end() - 1;
    }
    ++found->cuts;
    cut.set = static_cast<int>(found - sets.begin());
  }
  return sets;
}

// A coefficient position: the pair of the cut line it takes (0-based) and
// its reservoirs. An inflow position: its reservoirs.
struct Positions {
  std::vector<int> terms;
  std::vector<std::vector<tarq_reservoir*>> coefficient_reservoirs;
  std::vector<std::vector<tarq_reservoir*>> inflow_reservoirs;

  bool any_reservoir() const {
    const auto has = [](const std::vector<tarq_reservoir*>& list) { return !list.empty(); };
    return std::any_of(coefficient_reservoirs.begin(), coefficient_reservoirs.end(), has) ||
           std::any_of(inflow_reservoirs.begin(), inflow_reservoirs.end(), has);
  }
};

// The last cut decides how many positions there are, and row j of the cut order table describes
// coefficient position j. A row with term 3 takes the third pair of a cut line, kept as 2. Without
// a table the terms are -1 and no position gets a reservoir.
Positions positions_of(tarq_sys* sys, const ExtendedCut& last) {
  Positions positions;
  const std::vector<CutOrderRow> no_rows;
  const std::vector<CutOrderRow>& rows = sys->cut_order ? sys->cut_order->rows : no_rows;
  for (std::size_t j = 0; j < last.coefficients.size(); ++j) {
    positions.terms.push_back(j < rows.size() ? rows[j].term - 1 : -1);
    positions.coefficient_reservoirs.push_back(j < rows.size() ? reservoirs_of_module(sys, rows[j].module)
                                                               : std::vector<tarq_reservoir*>{});
  }
  for (std::size_t j = 0; j < last.inflow_coefficients.size(); ++j) {
    std::vector<tarq_reservoir*> reservoirs;
    for (const CutOrderRow& row : rows) {
      // The table counts inflow series from 1, so inflow position 0 collects the reservoirs of the
      // rows with series 1. Several rows may name one series, hence append_once.
      if (row.inflow_series != static_cast<int>(j) + 1) continue;
      for (tarq_reservoir* reservoir : reservoirs_of_module(sys, row.module)) append_once(reservoirs, reservoir);
    }
    positions.inflow_reservoirs.push_back(std::move(reservoirs));
  }
  return positions;
}

// The cut groups read in the old format go: their reservoirs lose their
// cuts, their registry entries are renamed "<name>_deprecated" and lose their
// object, and no inflow series keeps them.
void remove_old_format_cuts(tarq_sys* sys) {
  // Reservoirs, inflow series and registry entries point at the groups or their data, so these
  // links are cut while the groups are still held; clear() comes after the loop.
  for (const auto& group : sys->cut_groups) {
    for (tarq_reservoir* reservoir : group->reservoirs) {
      reservoir->water_value_input.reset();
      reservoir->cuts = nullptr;
    }
    for (cut_inflow_series* series : group->inflow_series) {
      std::erase(series->groups, group.get());
    }
    if (group->entry != nullptr) {
      group->entry->name = fmt::format("{:s}_deprecated", group->entry->name);
      group->entry->object = nullptr;
    }
  }
  sys->cut_groups.clear();
  sys->cut_input_flag = false;
  // The renamed entries must be found under their new names only.
  if (sys->lib_system != nullptr) sys->lib_system->DropEntriesFrom(sys->lib_system->objects.size());
}

std::unique_ptr<XY> empty_curve(int points, double reference, int x_unit, int y_unit) {
  auto curve = std::make_unique<XY>(points, x_unit, y_unit, reference);
  return curve;
}

// The cut group's curves of this section: one per set, appended after what
// each list held.
void add_set_curves(cut_group& group, const std::vector<cut_inflow_series*>& series,
                    const std::vector<ExtendedSet>& sets) {
  // The sets are added in the same order to each list, so one set number finds the matching curve
  // in all of them.
  for (const ExtendedSet& set : sets) {
    group.rhs->add(empty_curve(set.cuts, set.reference, unit::INVALID, unit::NOK));
    for (tarq_reservoir* reservoir : group.reservoirs) {
      if (!reservoir->water_value_input) reservoir->water_value_input = std::make_unique<XYN>();
      reservoir->water_value_input->add(empty_curve(set.cuts, set.reference, unit::MM3, unit::NOK_MM3));
    }
    for (cut_inflow_series* inflow : series) {
      inflow->cut_coeffs->add(empty_curve(set.cuts, set.reference, unit::MM3, unit::NOK_MM3));
    }
  }
}

// Curve k of this section in a list that got `count` curves last.
XY& section_curve(XYN& list, std::size_t count, int k) {
  // The curves of this section are the last ones in a list: with five curves of which three are
  // new, k = 0 gives curve 2.
  return list.curve(list.size() - static_cast<int32_t>(count) + k);
}

void place_cut(const ExtendedCut& cut, ExtendedSet& set, cut_group& group, const std::vector<cut_inflow_series*>& series,
               const Positions& positions, std::size_t set_count) {
  // One point number serves all lists, so point i of the right-hand side, the water values and the
  // inflow coefficients belongs to the same cut. It stays below set.cuts because group_into_sets
  // counted the same cuts.
  const int point = set.filled++;
  section_curve(*group.rhs, set_count, cut.set).set_point(point, 0.0, cut.rhs);
  for (std::size_t j = 0; j < positions.terms.size(); ++j) {
    const int term = positions.terms[j];
    // Skips positions without a table row and terms beyond the pairs of this cut, which may have
    // fewer than the last cut that set the positions.
    if (term < 0 || static_cast<std::size_t>(term) >= cut.coefficients.size()) continue;
    for (tarq_reservoir* reservoir : positions.coefficient_reservoirs[j]) {
      section_curve(*reservoir->water_value_input, set_count, cut.set)
          .set_point(point, cut.levels[static_cast<std::size_t>(term)] * reservoir->max_vol / 100.0,
                     cut.coefficients[static_cast<std::size_t>(term)]);
    }
  }
  for (std::size_t j = 0; j < series.size(); ++j) {
    if (j >= cut.inflow_coefficients.size()) continue;
    XY& curve = section_curve(*series[j]->cut_coeffs, set_count, cut.set);
    // Sets the inflow coefficient and leaves the point's x as it was, since the cut line gives no
    // level for it.
    curve.set_point(point, curve.x()[static_cast<std::size_t>(point)], cut.inflow_coefficients[j]);
  }
}

std::vector<cut_inflow_series*> make_inflow_series(tarq_sys* sys, cut_group& group, const Positions& positions,
                                                   std::size_t set_count) {
  std::vector<cut_inflow_series*> series;
  for (std::size_t j = 0; j < positions.inflow_reservoirs.size(); ++j) {
    // Names count from 1, such as group_2_series_1 for the first inflow position of group 2. A
    // position without reservoirs gets a series too, so that series j still matches inflow
    // position j.
    cut_inflow_series* inflow =
        TARQ_cut_inflow_series_create(sys, fmt::format("group_{:s}_series_{:d}", group.name, j + 1));
    append_once(group.inflow_series, inflow);
    append_once(inflow->groups, &group);
    inflow->cut_coeffs = std::make_unique<XYN>(static_cast<int32_t>(set_count));
    for (tarq_reservoir* reservoir : positions.inflow_reservoirs[j]) {
      if (std::find(inflow->reservoirs.begin(), inflow->reservoirs.end(), reservoir) != inflow->reservoirs.end()) {
        continue;
      }
      inflow->reservoirs.push_back(reservoir);
      reservoir->cut_inflows = inflow;
    }
    series.push_back(inflow);
  }
  return series;
}

void build_extended_cuts(tarq_sys* sys, std::vector<ExtendedCut>& cuts) {
  std::vector<ExtendedSet> sets = group_into_sets(cuts);
  const Positions positions = positions_of(sys, cuts.back());
  // Leaves before a group is created when no position leads to a reservoir, so no group without
  // reservoirs is registered.
  if (!positions.any_reservoir()) return;
  cut_group* group = TARQ_cut_group_create(sys, fmt::format("{:d}", sys->cut_groups.size() + 1));
  group->rhs = std::make_unique<XYN>(static_cast<int32_t>(sets.size()));
  for (const auto& reservoirs : positions.coefficient_reservoirs) {
    for (tarq_reservoir* reservoir : reservoirs) {
      // A reservoir can stand under several positions; it is entered, and its old curves replaced
      // by a new list, just once.
      if (std::find(group->reservoirs.begin(), group->reservoirs.end(), reservoir) != group->reservoirs.end()) continue;
      group->reservoirs.push_back(reservoir);
      reservoir->cuts = group;
      reservoir->water_value_input = std::make_unique<XYN>(static_cast<int32_t>(sets.size()));
    }
  }
  const std::vector<cut_inflow_series*> series = make_inflow_series(sys, *group, positions, sets.size());
  // The curves must exist with their full number of points before place_cut can set points in
  // them.
  add_set_curves(*group, series, sets);
  for (const ExtendedCut& cut : cuts) {
    place_cut(cut, sets[static_cast<std::size_t>(cut.set)], *group, series, positions, sets.size());
  }
}

void refuse_cut_line(tarq_sys* sys, std::string_view line, BlockResult& result) {
  section_error(sys,
                fmt::format("TARQ_EXT_WATER_VALUES: the cut line {:.60s} does not hold the counts and values it "
                            "names; the line is not read.",
                            without_line_end(line)),
                result);
}

}  // namespace

BlockResult TARQ_read_cuts_old_format(AsciiInput& input) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  // Without the name list no module can be turned into a reservoir. No line of the section has
  // been taken from the input at this point.
  if (!sys->reservoir_names) {
    result.errors = 1;
    result.status =
        TARQ_mess_set_mess(sys, kMessageMustBeReadBefore, "Code word NAMELIST", "code word TARQ_WATER_VALUES");
    return result;
  }
  std::vector<bool> has_cuts(static_cast<std::size_t>(TARQ_get_n_reservoirs(sys)), false);
  const std::size_t groups_before = sys->cut_groups.size();
  std::size_t sets_given = 0;
  NumberGroups groups(input);
  while (true) {
    CutSet set;
    const SetRead read = read_cut_set(groups, set);
    if (read == SetRead::kEnd) break;
    if (read == SetRead::kCutShort) {
      // A keyword line in the middle of the cuts begins the next section.
      if (input.next() != nullptr) {
        input.unread();
        report_missing_line(input, "TARQ_WATER_VALUES", "the rest of the cut data (up to its line -1)", result);
        return result;
      }
      result.errors += 1;
      result.status = TARQ_worst_status(result.status, TARQ_mess_set_mess(sys, kMessageEndOfFile, ""));
      return result;
    }
    if (read == SetRead::kRefused) {
      section_error(sys,
                    fmt::format("TARQ_WATER_VALUES: a cut set of {:d} cuts and {:d} modules cannot be read (counts "
                                "from 0, at most {:d} modules); the rest of the cut data is not read.",
                                set.cuts, set.modules, kMostModules),
                    result);
      pass_over_number_lines(input);
      return result;
    }
    cut_group* group = TARQ_cut_group_create(sys, fmt::format("{:d}", groups_before + sets_given + 1));
    // The right-hand sides have no volume axis, so x is 0 for each cut and y holds the value.
    group->rhs =
        one_curve(std::vector<double>(static_cast<std::size_t>(set.cuts), 0.0), set.rhs, unit::INVALID, unit::NOK);
    if (apply_cut_set(sys, set, *group, has_cuts)) ++sets_given;
  }
  // Tells TARQ_read_ext_water_values that groups of the old format are present and must go before
  // its own are built.
  sys->cut_input_flag = true;
  report_reservoirs_without_cuts(sys, has_cuts, result);
  return result;
}

BlockResult TARQ_read_cut_order(AsciiInput& input) {
  tarq_sys* sys = input.sys();
  auto table = std::make_unique<CutOrderTable>();
  table->rows.reserve(static_cast<std::size_t>(10 * std::max(1, TARQ_get_n_reservoirs(sys))));
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    const std::vector<double> numbers = numbers_of(line);
    // A number missing at the end of the line counts as 0, so a short line is still a row if its
    // term is positive.
    const auto at = [&](std::size_t i) { return i < numbers.size() ? static_cast<int>(numbers[i]) : 0; };
    const CutOrderRow row{at(0), at(1), at(2), at(3)};
    // Terms count from 1. A dropped line takes no place in the table, so positions_of matches
    // coefficient position j to the row kept at index j, not to line j.
    if (row.term > 0) table->rows.push_back(row);
  }
  sys->cut_order = std::move(table);
  return {};
}

BlockResult TARQ_read_ext_water_values(AsciiInput& input) {
  tarq_sys* sys = input.sys();
  BlockResult result;
  std::vector<ExtendedCut> cuts;
  // Lines are parsed before the name list is looked at, so the input is used up and bad lines are
  // reported even when the cuts cannot be built. A refused line does not stop the ones after it.
  for (const char* line = input.next(); line != nullptr; line = input.next()) {
    std::optional<ExtendedCut> cut = parse_extended_cut(line);
    if (cut) cuts.push_back(std::move(*cut));
    else refuse_cut_line(sys, line, result);
  }
  if (!sys->reservoir_names) {
    section_error(sys,
                  "TARQ_EXT_WATER_VALUES: the reservoir numbering (NAMELIST) must be read before the cuts; the "
                  "cuts are not read.",
                  result);
    return result;
  }
  // Does not depend on the new cuts: an extended section displaces the old format even if none of
  // its lines could be read.
  if (sys->cut_input_flag) remove_old_format_cuts(sys);
  // positions_of is given the last cut, so the list must not be empty.
  if (!cuts.empty()) build_extended_cuts(sys, cuts);
  return result;
}
