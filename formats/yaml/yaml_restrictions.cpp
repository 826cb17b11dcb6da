/*
 * Turns the multi-object restrictions of a model into a YAML sequence and builds them again from
 * one. Writing starts at EmitRestrictionsSection, where restriction_node makes one map per
 * restriction out of smaller nodes for members, intervals, values and penalties. Reading starts at
 * LoadRestrictionsSection, where load_restriction checks an entry, assembles it from the matching
 * read functions and hands it to the core system as its last step. Both directions share the key
 * constants and the penalty slot table, so a key changed there changes for writer and reader
 * together. Reading resolves members, scenario rows and times against the model, so objects,
 * scenarios and the time axis must be there first. A refusal throws with the restriction's
 * position, its name and the place in the text.
 */
#include "formats/yaml/yaml_restrictions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/time/time_routines.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/string_utils.h"
#include "formats/yaml/yaml_api_helper.h"
#include "formats/yaml/yaml_step_grid.h"
#include "formats/yaml/yaml_validation.h"
#include "formats/yaml/yaml_values.h"
#include "objects/groups/named_object_lists.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"

namespace TarqYaml {

namespace {

using TarqYamlValidation::TarqYamlException;

// Keys of a restriction entry.
constexpr std::string_view kKind = "kind";
constexpr std::string_view kSense = "sense";
constexpr std::string_view kName = "name";
constexpr std::string_view kObjects = "objects";
constexpr std::string_view kList = "list";
constexpr std::string_view kIntervals = "intervals";
constexpr std::string_view kValue = "value";
constexpr std::string_view kPenalty = "penalty";
constexpr std::string_view kInitialAccumulated = "initial_accumulated";
constexpr std::string_view kRampingMode = "ramping_mode";
constexpr std::string_view kOwnObjectData = "own_object_data";
// Keys of a member, an interval, a value and a penalty.
constexpr std::string_view kType = "type";
constexpr std::string_view kStart = "start";
constexpr std::string_view kEnd = "end";
constexpr std::string_view kConstant = "constant";
constexpr std::string_view kUnit = "unit";
constexpr std::string_view kSeries = "series";
constexpr std::string_view kFlags = "flags";
constexpr std::string_view kCurve = "curve";
constexpr std::string_view kXUnit = "x_unit";
constexpr std::string_view kYUnit = "y_unit";
constexpr std::string_view kTypeUp = "type_up";
constexpr std::string_view kTypeDown = "type_down";
constexpr std::string_view kSoft = "soft";
constexpr std::string_view kHard = "hard";

// Ties a penalty key to its index in MultiObjectPenalty::slots and to the list of units that
// check_unit allows for it.
struct PenaltySlotKey {
  std::string_view key;
  int slot;
  int unit_list;
};
// Both penalty_node and read_penalty loop over this table, and its order is the order in which
// slots are written. The list of allowed keys in read_penalty spells the same four names out, so a
// new row needs its key there as well.
constexpr PenaltySlotKey kPenaltySlots[] = {
    {"up", kPenaltyUp, kPenaltyUnits},
    {"down", kPenaltyDown, kPenaltyUnits},
    {"capacity_up", kCapacityUp, kCapacityUnits},
    {"capacity_down", kCapacityDown, kCapacityUnits},
};

// The period the ASCII reader gives a series that does not repeat.
constexpr int kNotCyclicPeriod = 876000000;

std::string key(std::string_view text) { return std::string(text); }

// Passes kValueNotGiven along as the marker of a missing value; number_in turns the text ".nan"
// into that same marker when reading.
std::string number_text(double value) { return YamlExactNumberText(value, kValueNotGiven); }

// The name is copied into the returned string while the buffer is still alive, so it does not
// matter whether the pointer received points into that buffer.
std::string unit_name(int code) {
  char buffer[64] = {};
  return TARQ_unit_name(code, buffer);
}

// The object-type name of a member's kind code.
std::string type_of_kind(const tarq_lib_system& lib, int kind) {
  // The first type carrying the code gives the name.
  for (const auto& type : lib.object_types) {
    if (type->legacy_kind_code == kind) return type->name;
  }
  // A code that no type carries yields an empty text rather than an error.
  return {};
}

// ---- Writing ----

YAML::Node series_points(const TimeSeries& series) {
  // A series that depends on the scenario is written with one column per scenario, any other with
  // a single column. With 3 scenarios the header text is "1 2 3" and each time maps to three
  // numbers parted by blanks, in that order. The header must be the first entry, because
  // read_series looks for it only there; a single column gets none.
  YAML::Node points(YAML::NodeType::Map);
  const int rows = series.scenario_dependent() ? series.scenario_count() : 1;
  if (rows > 1) {
    std::string header;
    for (int r = 1; r <= rows; ++r) header += (r > 1 ? " " : "") + std::to_string(r);
    points[ScenarioHeaderKey()] = header;
  }
  // Each key is the series' start plus the point's offset in the series' own time unit. The reader
  // takes the first key as the new start, so a series whose first offset is 2 comes back starting
  // two units later, with its offsets counted from there.
  for (int i = 0; i < series.point_count(); ++i) {
    std::array<char, 32> time{};
    TIME_timeadd(series.start_text(), time.data(), series.time_unit, series.offset(i));
    std::string values;
    for (int r = 0; r < rows; ++r) values += (r > 0 ? " " : "") + number_text(series.get_value(i, r));
    points[ToYamlTimeText(time.data())] = values;
  }
  return points;
}

// The two lists are filled by one index, so they have the equal length that read_curve insists on.
YAML::Node curve_node(const XY& curve) {
  YAML::Node node(YAML::NodeType::Map);
  node[key(kCurveReferenceKey)] = number_text(curve.reference_value());
  YAML::Node x(YAML::NodeType::Sequence);
  YAML::Node y(YAML::NodeType::Sequence);
  for (int i = 0; i < curve.point_count(); ++i) {
    x.push_back(number_text(curve.x()[static_cast<std::size_t>(i)]));
    y.push_back(number_text(curve.y()[static_cast<std::size_t>(i)]));
  }
  node[key(kCurveXKey)] = x;
  node[key(kCurveYKey)] = y;
  return node;
}

// A value as its kind of value is written; null for no value. The value
// series of the restriction itself (`item` given) is written as a model
// file gives it.
YAML::Node value_node(tarq_lib_system* handle, const MultiObjectValue& value,
                      const MultiObjectRestriction* item = nullptr) {
  // The map is filled according to the value type. Callers test the result with IsNull and leave
  // their key out for a null node, so a value without content must come back as null and not as an
  // empty map.
  YAML::Node node(YAML::NodeType::Map);
  switch (value.type) {
    case kMultiObjectConstantValue:
      node[key(kConstant)] = number_text(value.constant);
      node[key(kUnit)] = unit_name(value.unit);
      return node;
    case kMultiObjectSeriesValue:
      if (!value.series) return YAML::Node();
      if (value.series->values) {
        const TimeSeries& series = *value.series->values;
        // Only the restriction's own value is read with rescaling, for ramping kinds, so only
        // there does the stored series differ in scale from the text. Penalties and the initial
        // accumulated value come without an item and are written as they are held.
        node[key(kSeries)] = item == nullptr
                                 ? series_points(series)
                                 : series_points(*TARQ_multi_object_series_as_given(handle->core.get(), *item, series));
        node[key(kUnit)] = unit_name(value.series->values->y_unit);
      }
      // Flags are written whenever the series has them, also when it has no values; read_value
      // accepts "flags" without "series" for that reason.
      if (value.series->flags) node[key(kFlags)] = series_points(*value.series->flags);
      return node.size() > 0 ? node : YAML::Node();
    case kMultiObjectCurveValue:
      if (!value.curve) return YAML::Node();
      node[key(kCurve)] = curve_node(*value.curve);
      node[key(kXUnit)] = unit_name(value.curve->x_unit());
      node[key(kYUnit)] = unit_name(value.curve->y_unit());
      return node;
    default: return YAML::Node();
  }
}

// Slots without a value are left out, so the map may end up empty; restriction_node then drops the
// whole "penalty" key.
YAML::Node penalty_node(tarq_lib_system* handle, const MultiObjectPenalty& penalty) {
  YAML::Node node(YAML::NodeType::Map);
  for (const PenaltySlotKey& slot : kPenaltySlots) {
    const YAML::Node value = value_node(handle, penalty.slots[static_cast<std::size_t>(slot.slot)]);
    if (!value.IsNull()) node[key(slot.key)] = value;
  }
  // Only type 0 is written, as "soft". When the key is missing, read_penalty leaves the type as a
  // new MultiObjectPenalty has it.
  if (penalty.type_up == 0) node[key(kTypeUp)] = key(kSoft);
  if (penalty.type_down == 0) node[key(kTypeDown)] = key(kSoft);
  return node;
}

YAML::Node members_node(const tarq_lib_system& lib, const NamedObjectList& list) {
  YAML::Node members(YAML::NodeType::Sequence);
  for (const ObjectRecord* member : list.members) {
    // A null pointer ends the list; entries behind it are not written.
    if (member == nullptr) break;
    YAML::Node entry(YAML::NodeType::Map);
    entry[key(kType)] = type_of_kind(lib, member->kind);
    entry[key(kName)] = ISO8859_1toUTF8(member->name);
    members.push_back(entry);
  }
  return members;
}

YAML::Node intervals_node(const TimeIntervalList& intervals) {
  YAML::Node list(YAML::NodeType::Sequence);
  // An empty start or end stays empty instead of going through the time conversion, and
  // read_intervals lets an empty text through in the same way.
  const auto time_text = [](const std::string& text) { return text.empty() ? text : ToYamlTimeText(text); };
  for (int i = 0; i < intervals.count(); ++i) {
    YAML::Node entry(YAML::NodeType::Map);
    entry[key(kStart)] = time_text(intervals.starts[static_cast<std::size_t>(i)]);
    entry[key(kEnd)] = time_text(intervals.ends[static_cast<std::size_t>(i)]);
    list.push_back(entry);
  }
  return list;
}

// Writes what load_restriction needs to build the same restriction and leaves out parts that are
// empty or equal to a default the reader fills in itself. A key may therefore be dropped here only
// if its absence is read back as the same value.
YAML::Node restriction_node(tarq_lib_system* handle, MultiObjectRestriction& item) {
  tarq_sys* sys = handle->core.get();
  YAML::Node node(YAML::NodeType::Map);
  const char* kind = multi_object_kind_name(item.kind);
  // A kind code without a name is written as its digits, so that the key is present in any case.
  node[key(kKind)] = kind != nullptr ? std::string(kind) : std::to_string(item.kind);
  node[key(kSense)] = std::string(1, item.sense);
  if (!item.name.empty()) node[key(kName)] = ISO8859_1toUTF8(item.name);
  if (const NamedObjectList* list = TARQ_multi_object_item_object_list(sys, &item)) {
    node[key(kObjects)] = members_node(*handle, *list);
    // The reader falls back on the restriction's name when "list" is missing, so the key is needed
    // only where the names differ. A restriction "A" on a list "A" gets no key; on a list "B" it
    // gets "list: B".
    if (!list->name.empty() && list->name != item.name) node[key(kList)] = ISO8859_1toUTF8(list->name);
  }
  if (item.intervals && item.intervals->count() > 0) node[key(kIntervals)] = intervals_node(*item.intervals);
  // Handing over the item makes value_node write the series in the form a model file gives, which
  // the other calls do not ask for.
  if (const YAML::Node value = value_node(handle, item.value, &item); !value.IsNull()) node[key(kValue)] = value;
  if (item.penalty) {
    const YAML::Node penalty = penalty_node(handle, *item.penalty);
    if (penalty.size() > 0) node[key(kPenalty)] = penalty;
  }
  if (item.initial_accumulated) {
    if (const YAML::Node value = value_node(handle, *item.initial_accumulated); !value.IsNull()) {
      node[key(kInitialAccumulated)] = value;
    }
  }
  // The reader sets the same default for the kind before it looks for the key, so a mode equal to
  // the default survives without being written.
  if (item.ramping_mode != TARQ_default_ramping_mode(item.kind)) {
    node[key(kRampingMode)] = YamlIntegerText(item.ramping_mode);
  }
  // Any flag other than 0 is written as "true" and is read back as 1.
  if (item.object_flag != 0) node[key(kOwnObjectData)] = "true";
  return node;
}

// ---- Reading ----

// What a fault names: the restriction by its place in the section and its
// name, and where the restriction stands in the document.
struct Where {
  // Counted from 0; text() adds one, so the first entry is reported as "multi-object restriction
  // 1".
  std::size_t position;
  std::string name;
  YAML::Mark mark;

  // The name is empty until load_restriction has read it, so a refusal before that gives the
  // position alone.
  std::string text() const {
    return name.empty() ? fmt::format("multi-object restriction {:d}", position + 1)
                        : fmt::format("multi-object restriction {:d} ({:s})", position + 1, name);
  }
};

// Being [[noreturn]], it may end a function that has a value to return, as penalty_type does. A
// null mark, as on a node that did not come from text, leaves the place out of the message.
[[noreturn]] void refuse(const Where& where, const std::string& what) {
  throw TarqYamlException("YAML model issue: {:s} of \"multi_object_restrictions\": {:s}{:s}", where.text(), what,
                          where.mark.is_null() ? std::string() : TarqYamlValidation::PlaceText(where.mark));
}

// The same fault at the place of the node it is about.
[[noreturn]] void refuse_at(const Where& where, const YAML::Node& node, const std::string& what) {
  // Works on a copy, so the caller's place stays that of the whole restriction for later refusals.
  // A node without a mark of its own keeps that place.
  Where at = where;
  if (!node.Mark().is_null()) at.mark = node.Mark();
  refuse(at, what);
}

// A map of the section may hold only its own keys: another key would be
// passed over without a word.
void allowed_keys(const YAML::Node& node, std::initializer_list<std::string_view> keys, const Where& where,
                  std::string_view name) {
  for (const auto& entry : node) {
    // A key that is not a scalar becomes the empty text, which matches none of the allowed keys
    // and is therefore refused like an unknown one.
    const std::string text = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
    if (std::find(keys.begin(), keys.end(), text) != keys.end()) continue;
    std::vector<std::string> names;
    for (const std::string_view k : keys) names.emplace_back(k);
    refuse_at(where, entry.first,
              fmt::format("\"{:s}\" holds the key \"{:s}\", which is not one of {:s}", name, text,
                          TarqYamlValidation::JoinList(names)));
  }
}

// A key written with nothing behind it holds a null node, which is no scalar, so it is refused
// here too. Callers look whether a key exists before they pass its node.
std::string text_of(const YAML::Node& node, const Where& where, std::string_view name) {
  if (!node.IsScalar()) refuse(where, fmt::format("\"{:s}\" must be a text", name));
  return node.Scalar();
}

// A number word; ".nan" (any case) is not given.
double number_in(const std::string& text, const Where& where, std::string_view name) {
  std::string lowered = text;
  std::ranges::transform(lowered, lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lowered == ".nan" || lowered == "nan") return kValueNotGiven;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be used up by the conversion, so "12abc" is refused. An empty text leaves
  // the end pointer on the terminating NUL and would pass as 0 without its own test. The isnan
  // test catches spellings such as "-nan" that the comparison above does not take as "not given".
  if (text.empty() || end == nullptr || *end != '\0' || std::isnan(value)) {
    refuse(where, fmt::format("\"{:s}\" holds \"{:s}\", which is not a number", name, text));
  }
  return value;
}

double number_of(const YAML::Node& node, const Where& where, std::string_view name) {
  return number_in(text_of(node, where, name), where, name);
}

int unit_of(const YAML::Node& node, const Where& where, std::string_view name) {
  std::string text = text_of(node, where, name);
  const int code = TARQ_unit_code(text.data());
  // The code 0 stands both for a name the lookup does not know and for NO_UNIT, so the text itself
  // has to tell the two apart.
  if (code == 0 && text != "NO_UNIT") refuse(where, fmt::format("the unit \"{:s}\" of \"{:s}\" is unknown", text, name));
  return code;
}

// Which units are allowed depends on the role of the value (restriction value, penalty, capacity
// or accumulated value) as well as on the kind. The kind must not be null, since the message uses
// its name.
void check_unit(const Where& where, const MultiObjectKind* kind, int list, int unit, std::string_view name) {
  if (!TARQ_multi_object_unit_allowed(list, kind, unit)) {
    refuse(where, fmt::format("the unit {:s} of \"{:s}\" is not one the kind {:s} takes", unit_name(unit), name,
                              kind->name));
  }
}

// The points of a series onto the model's time axis, as the ASCII reader
// puts a block: ramping values, given per time unit, taken over each step.
std::unique_ptr<TimeSeries> read_series(tarq_lib_system* handle, const YAML::Node& points, int y_unit, bool rescale,
                                        const Where& where, std::string_view name) {
  // All points are gathered and checked in document order before a TimeSeries is made, since the
  // number of rows and points must be known to construct it. The steps are the optional scenario
  // header, then each time with its values, then the fit to the model's axis.
  if (!points.IsMap() || points.size() == 0) refuse(where, fmt::format("\"{:s}\" must be a map of times to values", name));
  tarq_sys* sys = handle->core.get();
  // The axis supplies the time unit of the new series and the steps it is fitted to at the end.
  if (!sys->time_resolution) refuse(where, "the model has no time axis (a \"time\" section comes first)");
  std::size_t rows = 1;
  std::string start;
  std::vector<int> offsets;
  std::vector<std::vector<double>> values;
  // These starting values are the case without a header: one column that goes to row 0.
  std::vector<std::size_t> row_of_column{0};
  std::optional<StepGridCheck> grid;
  bool first = true;
  for (const auto& entry : points) {
    const std::string time = entry.first.as<std::string>();
    const Where at{where.position, where.name, entry.first.Mark()};
    const std::vector<std::string> words = TarqYamlValidation::SplitWords(text_of(entry.second, at, name));
    // Only the first entry can be a header. Any spelling that contains "scenario" is caught here,
    // so that a header with the wrong blanks or case is named as such and not reported as a bad
    // time.
    if (first && lower_case(time).find("scenario") != std::string::npos) {
      if (time != ScenarioHeaderKey()) {
        refuse(at, fmt::format("the key \"{:s}\" of \"{:s}\" is no scenario header: a table's header key is nine "
                               "blanks followed by \"Scenario #\"",
                               time, name));
      }
      // The header fixes how many values each following line must give. A header without words
      // counts as one column.
      rows = std::max<std::size_t>(words.size(), 1);
      row_of_column = TarqYamlValidation::AtPlace(at.mark, [&] {
        return TarqYamlValidation::ScenarioHeaderColumns(words, fmt::format("\"{:s}\" of {:s}", name, where.text()));
      });
      first = false;
      continue;
    }
    first = false;
    // Without a header exactly one value is expected, so "3 4" at a time is refused as 2 values
    // for 1 scenarios.
    if (words.size() != rows) {
      refuse(at, fmt::format("\"{:s}\" at {:s} gives {:d} values for {:d} scenarios", name, time, words.size(), rows));
    }
    std::string time17;
    // Only the time parser's own exception is reworded, to name the key and the series; other
    // exceptions pass through unchanged.
    try {
      time17 = FromYamlTimeText(time);
    } catch (const TarqTimeDetail::ParseTimeException&) {
      refuse(at, fmt::format("the key \"{:s}\" of \"{:s}\" is no time of the form \"2024-01-01 00:00:00\"", time,
                             name));
    }
    // The first time becomes the start of the series, from which the offsets of all points are
    // measured. An empty start is the sign that no time has been read yet.
    if (start.empty()) {
      start = time17;
      grid.emplace(handle, TarqTimeDetail::parse_tarq_timeformat(start));
    }
    // Offsets are counted in the model's time increments, and each must be greater than the one
    // before. Two different times that come to the same increment are refused like falling ones:
    // offsets 0, 2, 2 stop at the third point.
    const int offset = IncrementsBetween(handle, start, time17);
    if (!offsets.empty() && offset <= offsets.back()) {
      refuse(at, fmt::format("the times of \"{:s}\" do not rise at {:s}", name, time));
    }
    // Noted before the push_back below, so that offsets.size() is still the index this point will
    // have.
    grid->Note(offsets.size(), offset, TarqTimeDetail::diff_tarq_timeformats(start, time17).count(), time, at.mark);
    offsets.push_back(offset);
    // Creates the rows at the first point; for later points the size is already right and nothing
    // changes.
    values.resize(rows);
    for (std::size_t column = 0; column < rows; ++column) {
      // Columns may stand in another order than the scenarios. With row_of_column {1, 0}, the line
      // "5 7" adds 5 to row 1 and 7 to row 0. Each entry must be smaller than the number of rows,
      // as it is used as an index unchecked.
      values[row_of_column[column]].push_back(number_in(words[column], at, name));
    }
  }
  // Fewer rows than scenarios are accepted, more are not. A model that counts no scenario yet is
  // treated as having one.
  if (rows > static_cast<std::size_t>(std::max(sys->n_scenarios, 1))) {
    refuse(where, fmt::format("\"{:s}\" gives {:d} scenario rows for a model of {:d} scenarios", name, rows,
                              std::max(sys->n_scenarios, 1)));
  }
  const int n = static_cast<int>(offsets.size());
  const bool per_scenario = rows > 1;
  // A series per scenario gets a row for each scenario of the model, not just for each column
  // given. Two columns in a model of three scenarios fill rows 0 and 1, and the third stays as the
  // constructor made it.
  auto series = std::make_unique<TimeSeries>(per_scenario ? std::max(sys->n_scenarios, 1) : 1, 0, 0, start.c_str(),
                                             sys->time_resolution->time_unit, kNotCyclicPeriod,
                                             kInterpolateHoldPrevious, y_unit, n, per_scenario);
  series->set_offsets(n, offsets.data());
  for (std::size_t r = 0; r < rows; ++r) series->set_row_values(static_cast<int>(r), n, values[r].data());
  // Needs offsets and row values in place, so it comes after both. Rescaling is asked for only
  // with the main value of ramping kinds.
  series->fit_to_time_resolution(sys, rescale);
  // Warnings about moved points wait until the series has been built, so a refused series reports
  // its refusal alone.
  if (grid) grid->Warn(fmt::format("\"{:s}\" of {:s}", name, where.text()), offsets);
  return series;
}

std::unique_ptr<XY> read_curve(const YAML::Node& value, const Where& where) {
  const YAML::Node curve = value[key(kCurve)];
  // Unknown keys are refused before the lists are looked at, so that a misspelled key is named in
  // the message.
  if (curve.IsMap()) allowed_keys(curve, {kCurveReferenceKey, kCurveXKey, kCurveYKey}, where, kCurve);
  // The loop below reads both lists by one index, hence the test for equal lengths.
  if (!curve.IsMap() || !curve[key(kCurveXKey)].IsSequence() || !curve[key(kCurveYKey)].IsSequence() ||
      curve[key(kCurveXKey)].size() != curve[key(kCurveYKey)].size()) {
    refuse(where, "a \"curve\" needs the lists \"x\" and \"y\" of one length");
  }
  // A unit left out becomes 0, the code that unit_of lets pass only for NO_UNIT. A missing
  // reference value becomes 0.0.
  const int x_unit = value[key(kXUnit)] ? unit_of(value[key(kXUnit)], where, kXUnit) : 0;
  const int y_unit = value[key(kYUnit)] ? unit_of(value[key(kYUnit)], where, kYUnit) : 0;
  const double reference = curve[key(kCurveReferenceKey)] ? number_of(curve[key(kCurveReferenceKey)], where, kCurve) : 0.0;
  const int n = static_cast<int>(curve[key(kCurveXKey)].size());
  auto xy = std::make_unique<XY>(n, x_unit, y_unit, reference);
  for (int i = 0; i < n; ++i) {
    xy->set_point(i, number_of(curve[key(kCurveXKey)][static_cast<std::size_t>(i)], where, kCurve),
                  number_of(curve[key(kCurveYKey)][static_cast<std::size_t>(i)], where, kCurve));
  }
  return xy;
}

// A value of the unit list: a constant with its unit, a series (with its
// unit and flags) or a curve.
MultiObjectValue read_value(tarq_lib_system* handle, const YAML::Node& node, const MultiObjectKind* kind,
                            int unit_list, bool rescale, const Where& where, std::string_view name) {
  // The first form found decides: a constant, then a curve, then a series. The returned value owns
  // its series or curve.
  if (!node.IsMap()) refuse_at(where, node, fmt::format("\"{:s}\" must be a map", name));
  allowed_keys(node, {kConstant, kUnit, kSeries, kFlags, kCurve, kXUnit, kYUnit}, where, name);
  if (node[key(kConstant)]) {
    MultiObjectValue value = TARQ_multi_object_value_new_constant();
    value.constant = number_of(node[key(kConstant)], where, name);
    value.unit = node[key(kUnit)] ? unit_of(node[key(kUnit)], where, name) : 0;
    check_unit(where, kind, unit_list, value.unit, name);
    return value;
  }
  if (node[key(kCurve)]) {
    MultiObjectValue value;
    value.type = kMultiObjectCurveValue;
    value.curve = read_curve(node, where);
    return value;
  }
  // Flags alone are enough to make a series value, which is also how value_node may write one.
  if (!node[key(kSeries)] && !node[key(kFlags)]) {
    refuse(where, fmt::format("\"{:s}\" holds no \"constant\", \"series\" or \"curve\"", name));
  }
  MultiObjectValue value = TARQ_multi_object_value_new_series();
  if (node[key(kSeries)]) {
    const int unit = node[key(kUnit)] ? unit_of(node[key(kUnit)], where, name) : 0;
    check_unit(where, kind, unit_list, unit, name);
    value.series->values = read_series(handle, node[key(kSeries)], unit, rescale, where, name);
    // Points given as ".nan" are unset values, so a flag series is derived from them.
    if (value.series->values->has_unset_value()) value.series->flags = value.series->values->make_flag_series();
  }
  // Read after the values, so that flags given in the document replace the derived ones. Flags
  // carry unit 0 and are never rescaled.
  if (node[key(kFlags)]) value.series->flags = read_series(handle, node[key(kFlags)], 0, false, where, name);
  return value;
}

ObjectRecord* member_of(tarq_lib_system* handle, const YAML::Node& entry, const MultiObjectKind* kind,
                        const Where& where) {
  // Finds an existing object of the model and returns a pointer to it; nothing is created here, so
  // the objects must have been loaded before the restrictions.
  if (!entry.IsMap() || !entry[key(kType)] || !entry[key(kName)]) {
    refuse_at(where, entry, "each of \"objects\" needs a \"type\" and a \"name\"");
  }
  allowed_keys(entry, {kType, kName}, where, kObjects);
  const std::string type = text_of(entry[key(kType)], where, kType);
  // Names are held in ISO-8859-1 while the document is UTF-8, so the name is converted before the
  // lookup and converted back for the message.
  const std::string name = UTF8toISO8859_1(text_of(entry[key(kName)], where, kName));
  const std::optional<std::size_t> type_index = handle->FindObjectTypeIndex(type);
  const int code = type_index ? handle->object_types[*type_index]->legacy_kind_code : 0;
  // An unknown type has code 0 and gets the same refusal as a known type that the kind does not
  // take.
  if (code == 0 || !TARQ_kind_list_contains(kind, code)) {
    refuse(where, fmt::format("objects of type \"{:s}\" cannot be members of a {:s} restriction", type, kind->name));
  }
  // The kind code is part of the search, so objects of different types may share a name without
  // being confused.
  ObjectRecord* record = TARQ_find_object(handle->core.get(), name.c_str(), code);
  if (record == nullptr) refuse(where, fmt::format("there is no {:s} named \"{:s}\"", type, ISO8859_1toUTF8(name)));
  return record;
}

// The index of the member list: a list of the same name and members is
// shared, as the restrictions of an ASCII model share a named list; a
// restriction of one object's own data takes that object's list.
int member_list(tarq_lib_system* handle, const YAML::Node& node, const MultiObjectKind* kind, bool own_data,
                const std::string& restriction_name, const Where& where) {
  tarq_sys* sys = handle->core.get();
  const YAML::Node objects = node[key(kObjects)];
  if (!objects || !objects.IsSequence() || objects.size() == 0) refuse(where, "\"objects\" must list the members");
  std::vector<ObjectRecord*> members;
  for (const auto& entry : objects) {
    ObjectRecord* member = member_of(handle, entry, kind, where);
    // Members are compared as resolved objects and not as text. A repeated one is refused, so the
    // list holds each object once.
    if (std::find(members.begin(), members.end(), member) != members.end()) {
      refuse(where, fmt::format("\"{:s}\" is listed twice", ISO8859_1toUTF8(member->name)));
    }
    members.push_back(member);
  }
  // Such a restriction uses the list belonging to its one object, so neither "list" nor the
  // restriction's name plays a part in finding it.
  if (own_data) {
    if (members.size() != 1) refuse(where, "a restriction of one object's own data has one member");
    return TARQ_object_list_for_object(sys, members.front());
  }
  const std::string name = node[key(kList)] ? UTF8toISO8859_1(text_of(node[key(kList)], where, kList)) : restriction_name;
  for (int i = 0; i < TARQ_object_lists_count(sys); ++i) {
    const NamedObjectList* list = TARQ_object_list_at(sys, i);
    // The member vectors are compared in order, so a list of A, B is not reused for B, A; that
    // entry gets a list of its own. Only lists with type code 0 are considered.
    if (list != nullptr && list->name == name && list->type_code == 0 && list->members == members) return i;
  }
  // The universal list is first added as the library builds it, and kept if its members are
  // exactly those of the document. If they differ, it is taken off the end again and an ordinary
  // list with the given members is added under that name.
  if (name == kUniversalListName) {
    const int index = TARQ_add_universal_object_list(sys) - 1;
    if (TARQ_object_list_at(sys, index)->members == members) return index;
    TARQ_object_lists_drop_last(sys, 1);
  }
  return TARQ_object_list_add(sys, std::move(members), name);
}

std::unique_ptr<TimeIntervalList> read_intervals(const YAML::Node& node, const Where& where) {
  if (!node.IsSequence()) refuse(where, "\"intervals\" must be a list");
  // Stays null when the sequence is empty, which the writer treats as a restriction without
  // intervals.
  std::unique_ptr<TimeIntervalList> intervals;
  const auto time17 = [&](const YAML::Node& entry, std::string_view end) {
    // A missing "start" or "end" counts as an empty text, just as if it had been written empty.
    const std::string text = entry[key(end)] ? text_of(entry[key(end)], where, end) : std::string();
    return text.empty() ? text : FromYamlTimeText(text);
  };
  for (const auto& entry : node) {
    if (!entry.IsMap()) refuse_at(where, entry, "each interval needs a \"start\" and an \"end\"");
    allowed_keys(entry, {kStart, kEnd}, where, kIntervals);
    TARQ_time_interval_list_add(intervals, time17(entry, kStart), time17(entry, kEnd));
  }
  return intervals;
}

// The inverse of what penalty_node writes for 0. The words must be in lower case exactly as given,
// and other texts are refused.
int penalty_type(const YAML::Node& node, const Where& where, std::string_view name) {
  const std::string text = text_of(node, where, name);
  if (text == kSoft) return 0;
  if (text == kHard) return 1;
  refuse(where, fmt::format("\"{:s}\" is \"{:s}\", not soft or hard", name, text));
}

std::unique_ptr<MultiObjectPenalty> read_penalty(tarq_lib_system* handle, const YAML::Node& node,
                                                 const MultiObjectKind* kind, const Where& where) {
  if (!node.IsMap()) refuse_at(where, node, "\"penalty\" must be a map");
  allowed_keys(node, {"up", "down", "capacity_up", "capacity_down", kTypeUp, kTypeDown}, where, kPenalty);
  auto penalty = std::make_unique<MultiObjectPenalty>();
  for (const PenaltySlotKey& slot : kPenaltySlots) {
    if (!node[key(slot.key)]) continue;
    // Each slot brings its own list of units from the table. Penalties are not rescaled, even for
    // ramping kinds.
    MultiObjectValue value = read_value(handle, node[key(slot.key)], kind, slot.unit_list, false, where, slot.key);
    if (value.type == kMultiObjectConstantValue && value.constant < 0.0) {
      refuse(where, fmt::format("the penalty \"{:s}\" is negative", slot.key));
    }
    penalty->slots[static_cast<std::size_t>(slot.slot)] = std::move(value);
  }
  if (node[key(kTypeUp)]) penalty->type_up = penalty_type(node[key(kTypeUp)], where, kTypeUp);
  if (node[key(kTypeDown)]) penalty->type_down = penalty_type(node[key(kTypeDown)], where, kTypeDown);
  return penalty;
}

const std::vector<std::string>& entry_keys() {
  // Must name each key that restriction_node can write, or a document written by this code would
  // be refused on reading. The vector is built at the first call and shared afterwards.
  static const std::vector<std::string> keys{key(kKind),  key(kSense),   key(kName),    key(kObjects),
                                             key(kList),  key(kIntervals), key(kValue), key(kPenalty),
                                             key(kInitialAccumulated), key(kRampingMode), key(kOwnObjectData)};
  return keys;
}

// Builds one restriction in three stages: the keys and words that can be checked without touching
// the model, then member list, value and optional parts, and last the handover to the system.
// Member lists are the one thing added to the system before the handover, and the catch block
// takes those back.
void load_restriction(tarq_lib_system* handle, const YAML::Node& node, std::size_t position) {
  Where where{position, {}, node.Mark()};
  if (!node.IsMap()) refuse(where, "each restriction must be a map");
  // Read ahead of the other keys, so that the refusals that follow can give the name along with
  // the position.
  if (node[key(kName)]) where.name = text_of(node[key(kName)], where, kName);
  TarqYamlValidation::AtPlace(node.Mark(), [&] { TarqYamlValidation::CheckAllowedKeys(node, entry_keys()); });
  if (!node[key(kKind)] || !node[key(kSense)]) refuse(where, "\"kind\" and \"sense\" are required");
  const std::string kind_name = text_of(node[key(kKind)], where, kKind);
  const MultiObjectKind* kind = multi_object_kind_by_name(kind_name);
  if (kind == nullptr) refuse(where, fmt::format("the kind \"{:s}\" is unknown", kind_name));
  std::string sense = text_of(node[key(kSense)], where, kSense);
  // The sense is accepted in either case and kept in upper case: "l" is stored as L.
  std::ranges::transform(sense, sense.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (sense != "L" && sense != "G" && sense != "E") refuse(where, fmt::format("the sense \"{:s}\" is not L, G or E", sense));
  if (!node[key(kValue)]) refuse(where, "\"value\" is required");
  // Only the exact text "true" selects the object's own data; a missing key or another text means
  // an ordinary member list.
  const bool own_data = node[key(kOwnObjectData)] && text_of(node[key(kOwnObjectData)], where, kOwnObjectData) == "true";
  const std::string name = UTF8toISO8859_1(where.name);

  tarq_sys* sys = handle->core.get();
  // Remembered so that the catch block can tell lists added for this restriction from those that
  // were there already.
  const int lists_before = TARQ_object_lists_count(sys);
  try {
    const int list = member_list(handle, node, kind, own_data, name, where);
    // Ramping kinds give their series per time unit, so this is the one call of read_value that
    // may ask for rescaling.
    MultiObjectValue value =
        read_value(handle, node[key(kValue)], kind, kValueUnits, kind->constraint_class == kClassRamping, where, kValue);
    // A per-step curve is what restrictions made from an object's own data
    // hold, whatever their kind.
    if (value.type != kMultiObjectCurveValue && !TARQ_multi_object_kind_allows_type(kind, value.type)) {
      refuse(where, fmt::format("the kind {:s} takes no value of this form", kind->name));
    }
    std::unique_ptr<TimeIntervalList> intervals;
    if (node[key(kIntervals)]) intervals = read_intervals(node[key(kIntervals)], where);
    auto item = TARQ_multi_object_item_new(list, std::move(intervals), kind->code, std::move(value));
    item->sense = sense.front();
    item->name = name;
    if (node[key(kPenalty)]) item->penalty = read_penalty(handle, node[key(kPenalty)], kind, where);
    if (node[key(kInitialAccumulated)]) {
      item->initial_accumulated = std::make_unique<MultiObjectValue>(read_value(
          handle, node[key(kInitialAccumulated)], kind, kAccumulatedUnits, false, where, kInitialAccumulated));
    }
    // Set before the key is looked for, matching restriction_node, which leaves a default mode
    // out.
    item->ramping_mode = TARQ_default_ramping_mode(kind->code);
    if (node[key(kRampingMode)]) {
      const double mode = number_of(node[key(kRampingMode)], where, kRampingMode);
      // The range is tested before the casts, because converting a double that does not fit an int
      // is undefined. Written as a negated condition, it also refuses a NaN. A mode of 1e12 fails
      // the range, and 8.5 fails the comparison with its truncated value.
      if (!(mode >= 0.0 && mode <= 10.0) || mode != std::trunc(mode) ||
          !TARQ_ramping_mode_known(static_cast<int>(mode))) {
        refuse(where, fmt::format("\"{:s}\" holds {:g}, which is none of 8 (sequential), 9 (amplitude) and 10 "
                                  "(non-sequential)",
                                  key(kRampingMode), mode));
      }
      item->ramping_mode = static_cast<int>(mode);
    }
    item->object_flag = own_data ? 1 : 0;
    // Comes last, so the system receives only a restriction with all its parts set, and takes over
    // its ownership.
    TARQ_multi_object_list_put(sys, std::move(item));
  } catch (...) {
    // A restriction that is not built leaves no list behind.
    TARQ_object_lists_drop_last(sys, TARQ_object_lists_count(sys) - lists_before);
    throw;
  }
}

}  // namespace

// Leaves the caller's node untouched when there is no restriction. The entries follow the order of
// the system's own list.
void EmitRestrictionsSection(tarq_lib_system* handle, YAML::Node& node) {
  tarq_sys* sys = handle->core.get();
  if (sys == nullptr || sys->multi_object_restrictions.empty()) return;
  YAML::Node list(YAML::NodeType::Sequence);
  for (const auto& item : sys->multi_object_restrictions) list.push_back(restriction_node(handle, *item));
  node = list;
}

// Entries are loaded in document order, each one handed to the system before the next is read,
// which lets a later entry share the member list of an earlier one. A refusal ends the loop;
// entries already loaded are not taken back here.
void LoadRestrictionsSection(tarq_lib_system* handle, const YAML::Node& section) {
  if (!section.IsSequence()) {
    throw TarqYamlException(R"(The upper level of "multi_object_restrictions" should be a "Sequence")");
  }
  std::size_t position = 0;
  for (const auto& entry : section) load_restriction(handle, entry, position++);
}

}  // namespace TarqYaml
