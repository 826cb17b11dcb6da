#include "testing/values/input_value_checks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "api/tarq_lib_system.h"
#include "attributes/attribute_descriptor.h"
#include "core/messages/message_numbers.h"
#include "core/settings/global_settings.h"
#include "core/settings/setting_ranges.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "records/groups/multi_object_restriction.h"
#include "testing/check_findings.h"
#include "testing/values/input_value_rules.h"

namespace {

// Where a number stands in its value, told as text only for a message: a
// model holds many numbers and few faults.
struct Place {
  enum Kind { kSingle, kSeriesPoint, kHistory, kEntry, kCurvePoint, kCurveReference, kKey } kind = kSingle;
  int index = 0;   // the point, entry or key (from 0); the history's minute
  int curve = -1;  // the curve of a list or table (from 0), -1 for a single curve
  bool x = false;  // a curve point's axis
  const TimeSeries* series = nullptr;
  const SY* table = nullptr;
};

// One number of a value: where it stands and, for the numbers a repair may
// change, the place that holds it.
struct Number {
  double value;
  Place where;
  double* slot;
};

// The place as a message tells it: "1/1 03:00", "curve 2 point 3 (y)",
// "entry 1"; empty for a single number.
std::string place_text(const tarq_sys* system, int s, const Place& place) {
  const std::string curve = place.curve >= 0 ? fmt::format("curve {:d} ", place.curve + 1) : "";
  switch (place.kind) {
    case Place::kSingle: return "";
    case Place::kSeriesPoint:
      return place.index < TARQ_check_step_count(system)
                 ? TARQ_check_series_step_text(system, place.series, place.index, s)
                 : fmt::format("point {:d}", place.index + 1);
    case Place::kHistory: return fmt::format("the history at minute {:d}", place.index);
    case Place::kEntry: return fmt::format("entry {:d}", place.index + 1);
    case Place::kCurvePoint: return fmt::format("{:s}point {:d} ({:s})", curve, place.index + 1, place.x ? "x" : "y");
    case Place::kCurveReference: return curve + "reference";
    case Place::kKey: return fmt::format("key '{:s}'", place.table->key_at(place.index));
  }
  return "";
}

bool is_schedule_marker(double value) {
  return std::find(std::begin(kScheduleMarkers), std::end(kScheduleMarkers), value) != std::end(kScheduleMarkers);
}

// The settings the reserve activation check judges itself (errors of their
// own); they are not told twice.
constexpr std::string_view kToldByActivationCheck[] = {
    "fcr_n_up_activation_factor",   "fcr_n_down_activation_factor", "fcr_d_up_activation_factor",
    "fcr_d_down_activation_factor", "frr_up_activation_factor",     "frr_down_activation_factor",
    "rr_up_activation_factor",      "rr_down_activation_factor",    "fcr_n_up_activation_time",
    "fcr_n_down_activation_time",   "fcr_d_up_activation_time",     "fcr_d_down_activation_time",
    "frr_up_activation_time",       "frr_down_activation_time",     "rr_up_activation_time",
    "rr_down_activation_time",      "reserve_tactical_activation_cost_scaling"};

// The numbers of one input attribute of one object, for one part of its
// value, and how to tell them.
class AttributeNumbers {
 public:
  // `given`: whether the host set the single number (a double or an int).
  // A value kept outside the object (a gate's schedule and curves) comes as
  // `outside_series` or `outside_curves`.
  AttributeNumbers(const tarq_sys* system, int s, const AttributeStorage& storage, bool given,
                   TimeSeries* outside_series = nullptr, const XYN* outside_curves = nullptr)
      : system_(system),
        s_(s),
        storage_(storage),
        given_(given),
        series_(outside_series != nullptr ? outside_series : stored_series(storage)),
        outside_curves_(outside_curves) {}

  bool is_series() const { return series_ != nullptr; }
  bool is_double() const { return storage_as<double>(storage_) != nullptr; }
  bool is_scalar() const { return is_double() || storage_as<int>(storage_) != nullptr; }
  bool given() const { return given_; }

  // The numbers this scenario judges; a scenario after the first judges
  // only the series rows of its own.
  std::vector<Number> of(ValuePart part) const {
    std::vector<Number> numbers;
    if (series_ != nullptr) {
      if (part == ValuePart::kNumbers) add_series(numbers, *series_);
      return numbers;
    }
    if (s_ > 0) return numbers;
    if (outside_curves_ != nullptr) {
      for (int32_t c = 0; c < outside_curves_->size(); ++c) add_curve(numbers, outside_curves_->curve(c), part, c);
    } else if (double* value = storage_as<double>(storage_)) {
      if (part == ValuePart::kNumbers) numbers.push_back({*value, {}, value});
    } else if (const int* whole = storage_as<int>(storage_)) {
      if (part == ValuePart::kNumbers) numbers.push_back({static_cast<double>(*whole), {}, nullptr});
    } else if (auto* list = storage_as<std::vector<double>>(storage_)) {
      if (part != ValuePart::kNumbers) return numbers;
      for (std::size_t i = 0; i < list->size(); ++i) {
        numbers.push_back({(*list)[i], {Place::kEntry, static_cast<int>(i)}, nullptr});
      }
    } else if (auto* curve = storage_as<std::unique_ptr<XY>>(storage_)) {
      if (*curve) add_curve(numbers, **curve, part, -1);
    } else if (auto* curves = storage_as<std::unique_ptr<XYN>>(storage_)) {
      if (!*curves) return numbers;
      for (int32_t c = 0; c < (*curves)->size(); ++c) add_curve(numbers, (*curves)->curve(c), part, c);
    } else if (auto* table = storage_as<std::unique_ptr<XYT>>(storage_)) {
      if (!*table) return numbers;
      for (int32_t c = 0; c < (*table)->size(); ++c) add_curve(numbers, (*table)->curve_at(c), part, c);
    } else if (auto* keyed = storage_as<std::unique_ptr<SY>>(storage_)) {
      if (!*keyed || part != ValuePart::kNumbers) return numbers;
      for (int32_t i = 0; i < (*keyed)->size(); ++i) {
        Place place{Place::kKey, i};
        place.table = keyed->get();
        numbers.push_back({(*keyed)->value_at(i), place, nullptr});
      }
    }
    return numbers;
  }

 private:
  void add_series(std::vector<Number>& numbers, TimeSeries& series) const {
    if (TARQ_check_row_told(&series, s_)) return;
    const int32_t row = series.row_of(s_);
    std::span<double> values = series.scenario_values(row);
    for (int32_t t = 0; t < series.point_count(); ++t) {
      Place place{Place::kSeriesPoint, t};
      place.series = &series;
      numbers.push_back({values[static_cast<std::size_t>(t)], place, &values[static_cast<std::size_t>(t)]});
    }
    if (s_ > 0) return;
    for (int32_t i = 0; i < series.history_size(); ++i) {
      numbers.push_back({series.history_value(i), {Place::kHistory, series.history_time(i)}, nullptr});
    }
  }

  // The numbers of one curve (`index` of a list or table, -1 alone).
  static void add_curve(std::vector<Number>& numbers, const XY& curve, ValuePart part, int index) {
    if (part == ValuePart::kCurveReference) {
      numbers.push_back({curve.reference_value(), {Place::kCurveReference, 0, index}, nullptr});
      return;
    }
    const bool x = part == ValuePart::kCurveX;
    if (part != ValuePart::kCurveX && part != ValuePart::kCurveY) return;
    const std::vector<double>& values = x ? curve.x() : curve.y();
    for (std::size_t i = 0; i < values.size(); ++i) {
      numbers.push_back({values[i], {Place::kCurvePoint, static_cast<int>(i), index, x}, nullptr});
    }
  }

  const tarq_sys* system_;
  int s_;
  const AttributeStorage& storage_;
  bool given_;
  TimeSeries* series_;
  const XYN* outside_curves_;
};

// Judges the objects of the handle one attribute at a time.
class InputValueCheck {
 public:
  InputValueCheck(tarq_sys* system, int s, CheckFindings& findings, tarq_lib_system& lib)
      : system_(system), s_(s), findings_(findings), lib_(lib) {}

  void check_object(const ObjectEntry& entry, const std::vector<const AttributeDescriptor*>& inputs) {
    const std::string type = lib_.GetObjectTypeName(entry.object_type).value_or("");
    object_ = type == entry.name ? type : type + " " + entry.name;
    for (const AttributeDescriptor* attribute : inputs) {
      const AttributeStorage storage = attribute->storage(*entry.object);
      const bool given = lib_.IsScalarGiven(entry.index, attribute->attribute_index);
      if (!std::holds_alternative<std::monostate>(storage)) {
        check_attribute(type, *attribute, AttributeNumbers(system_, s_, storage, given));
        continue;
      }
      // A value the object does not hold itself.
      bool found = false;
      if (TimeSeries* series = lib_.GetSpecialTxyValue(entry.index, attribute->attribute_index, found)) {
        check_attribute(type, *attribute, AttributeNumbers(system_, s_, storage, given, series));
      } else if (const XYN* curves = lib_.GetGateCurveList(entry.index, attribute->attribute_index, found)) {
        check_attribute(type, *attribute, AttributeNumbers(system_, s_, storage, given, nullptr, curves));
      }
    }
  }

  // The value and the penalties of a multi-object restriction, which the
  // document gives in a section of its own: the same test of the numbers,
  // and a penalty cost below 0 set to 0.
  void check_restriction(MultiObjectRestriction& restriction) {
    object_ = "multi_object restriction " + restriction.name;
    check_restriction_value("value", restriction.value, false);
    if (restriction.initial_accumulated) {
      check_restriction_value("initial_accumulated", *restriction.initial_accumulated, false);
    }
    if (!restriction.penalty) return;
    constexpr const char* kSlotNames[] = {"penalty up", "penalty down", "penalty capacity_up", "penalty capacity_down"};
    for (std::size_t k = 0; k < restriction.penalty->slots.size(); ++k) {
      const bool cost = k == kPenaltyUp || k == kPenaltyDown;
      check_restriction_value(kSlotNames[k], restriction.penalty->slots[k], cost);
    }
  }

 private:
  static AttributeStorage storage_of(MultiObjectValue& value) {
    switch (value.type) {
      case kMultiObjectSeriesValue:
        return value.series != nullptr ? AttributeStorage(&value.series->values) : AttributeStorage();
      case kMultiObjectConstantValue: return &value.constant;
      case kMultiObjectCurveValue: return &value.curve;
      default: return {};
    }
  }

  void check_restriction_value(const std::string& name, MultiObjectValue& value, bool cost) {
    const AttributeStorage storage = storage_of(value);
    if (std::holds_alternative<std::monostate>(storage)) return;
    // A constant not given is no value; the restriction's own checks tell it.
    const AttributeNumbers numbers(system_, s_, storage, false);
    if (told_uncarried("", name, numbers) || !cost) return;
    for (const Number& number : numbers.of(ValuePart::kNumbers)) {
      if (number.value < 0.0 && number.slot != nullptr) set_cost_to_zero(name, number);
    }
  }

  // Tells the first number of the value the program cannot carry; true
  // when there was one.
  bool told_uncarried(const std::string& type, const std::string& name, const AttributeNumbers& numbers) {
    for (ValuePart part : {ValuePart::kNumbers, ValuePart::kCurveX, ValuePart::kCurveY, ValuePart::kCurveReference}) {
      for (const Number& number : numbers.of(part)) {
        if (carried(type, name, numbers, number)) continue;
        report_uncarried(name, number);
        return true;
      }
    }
    return false;
  }

  void check_attribute(const std::string& type, const AttributeDescriptor& attribute, const AttributeNumbers& numbers) {
    // Numbers that cannot be carried are told first, once per attribute; the
    // ranges are judged on the others.
    if (told_uncarried(type, attribute.name, numbers)) return;
    if (type == "global_settings") check_setting(attribute.name, numbers);
    for (const InputValueRule& rule : TARQ_input_value_rules()) {
      if (rule.type == type && rule.attribute == attribute.name) check_rule(rule, numbers);
    }
  }

  // Whether the program can carry the number: below 1e20 in size, or in a
  // series a schedule marker or "not given" at a step (unless the series
  // needs every point, or its history there), or a double left at its default or whose "not
  // given" stands for none.
  static bool carried(const std::string& type, const std::string& attribute, const AttributeNumbers& numbers,
                      const Number& number) {
    // NaN in a value is "not given", as the interface stores it.
    const double value = std::isnan(number.value) ? kValueNotGiven : number.value;
    if (std::fabs(value) < kLargestInputNumber) return true;
    if (numbers.is_series()) {
      if (is_schedule_marker(value)) return true;
      const bool needed = TARQ_series_needs_every_point(type, attribute) ||
                          (number.where.kind == Place::kHistory && TARQ_series_needs_its_history(type, attribute));
      return value == kValueNotGiven && !needed;
    }
    if (!numbers.is_double() || value != kValueNotGiven) return false;
    return !numbers.given() || TARQ_value_may_be_left_out(type, attribute);
  }

  // " at <place>", or nothing for a single number.
  std::string at_text(const Number& number) const {
    const std::string place = place_text(system_, s_, number.where);
    return place.empty() ? place : " at " + place;
  }

  void report_uncarried(const std::string& attribute, const Number& number) {
    const std::string at = at_text(number);
    std::string text;
    if (number.value == kValueNotGiven || std::isnan(number.value)) {
      text = fmt::format("{:s}: the attribute {:s} is not given (NaN){:s}; the program needs a number there.", object_,
                         attribute, at);
    } else {
      text = fmt::format("{:s}: the attribute {:s} is {:g}{:s}; a number of 1e20 or more is no value the program can "
                         "carry.",
                         object_, attribute, number.value, at);
    }
    findings_.report_text(kMessageDiagnosisErrorText, text);
  }

  void check_rule(const InputValueRule& rule, const AttributeNumbers& numbers) {
    // A single number left at its default is what the library starts from.
    if (numbers.is_scalar() && !numbers.given()) return;
    for (const Number& number : numbers.of(rule.part)) {
      // Not given in a series, or a schedule marker, is no value to judge;
      // a double left out stands for none.
      if (number.value >= kValueNotGiven) continue;
      if (TARQ_value_in_range(rule.range, number.value)) continue;
      if (rule.outside == ValueOutside::kCostSetToZero && number.slot != nullptr) {
        set_cost_to_zero(std::string(rule.attribute), number);
        continue;
      }
      const std::string at = at_text(number);
      findings_.report_text(kMessageDiagnosisErrorText,
                            fmt::format("{:s}: the attribute {:s} is {:g}{:s}; it {:s}: {:s}.", object_, rule.attribute,
                                        number.value, at, TARQ_value_range_text(rule.range), rule.why));
      return;  // the first number outside is enough to say what is wrong
    }
  }

  // A setting given as an attribute of global_settings, by its range; a
  // setting at its default is always taken.
  void check_setting(const std::string& name, const AttributeNumbers& numbers) {
    const SettingRange* range = TARQ_setting_range(name);
    const GlobalSettingField* field = TARQ_find_global_setting(name);
    if (range == nullptr || field == nullptr) return;
    if (std::find(std::begin(kToldByActivationCheck), std::end(kToldByActivationCheck), name) !=
        std::end(kToldByActivationCheck)) {
      return;
    }
    for (const Number& number : numbers.of(ValuePart::kNumbers)) {
      if (number.value == field->number) continue;
      const std::optional<std::string> refusal = TARQ_setting_value_refusal(*range, number.value);
      if (!refusal) continue;
      if (range->outside == SettingOutside::kCostSetToZero && number.slot != nullptr) {
        set_cost_to_zero(name, number);
        continue;
      }
      findings_.report_text(kMessageDiagnosisErrorText,
                            fmt::format("{:s}: the attribute {:s} is {:g}; it {:s}{:s}.", object_, name, number.value,
                                        *refusal, TARQ_setting_range_why(*range)));
    }
  }

  // A cost below 0 would pay the program to break the limit it guards, or
  // to start and stop: it is set to 0 where it stands, with warning 3272
  // naming the object and the attribute.
  void set_cost_to_zero(const std::string& attribute, const Number& number) {
    const std::string at = at_text(number);
    findings_.report(kMessageNegativePenaltyCost, object_.c_str(), (attribute + at).c_str(), number.value);
    *number.slot = 0.0;
  }

  tarq_sys* system_;
  int s_;
  CheckFindings& findings_;
  tarq_lib_system& lib_;
  std::string object_;
};

bool judged_data_type(const tarq_lib_system& lib, const AttributeDescriptor& attribute) {
  if (attribute.data_type_index >= lib.data_types.size()) return false;
  const std::string& type = lib.data_types[attribute.data_type_index];
  return type == "int" || type == "double" || type == "double_array" || type == "txy" || type == "xy" ||
         type == "xy_array" || type == "xyt" || type == "sy";
}

// The input attributes of numbers, by object type.
std::vector<std::vector<const AttributeDescriptor*>> inputs_by_type(const tarq_lib_system& lib) {
  std::vector<std::vector<const AttributeDescriptor*>> inputs(lib.object_types.size());
  for (const auto& attribute : lib.attribute_types) {
    if (attribute == nullptr || !attribute->is_input() || attribute->object_type_index >= inputs.size()) continue;
    if (judged_data_type(lib, *attribute)) inputs[attribute->object_type_index].push_back(attribute.get());
  }
  return inputs;
}

}  // namespace

int TARQ_check_input_values(tarq_sys* system, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  tarq_lib_system* lib = system->lib_system;
  if (lib == nullptr) return 0;
  const std::vector<std::vector<const AttributeDescriptor*>> inputs = inputs_by_type(*lib);
  InputValueCheck check(system, s, findings, *lib);
  for (const auto& entry : lib->objects) {
    if (entry == nullptr || entry->object == nullptr || entry->object_type >= inputs.size()) continue;
    check.check_object(*entry, inputs[entry->object_type]);
  }
  for (const auto& restriction : system->multi_object_restrictions) check.check_restriction(*restriction);
  return findings.status();
}
