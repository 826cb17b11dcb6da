// The exported attribute setters: one per data type, each checking its
// arguments and whether the attribute may be written, building the value in
// the system's value types and storing it through the typed storage access.
// A NaN from the host marks "not given" and is stored as 1e40 where the data
// type carries that mark (doubles, series values, y values of xyt curves).
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/messages/progress_ring.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/time/time_text_fields.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "include/tarq_lib_interface.h"

namespace {

constexpr int32_t kTxyPeriod = 876000000;
constexpr size_t kStartTextLength = 17;

// Replay texts of arrays are long; they are built only while recording.
bool is_recording(const tarq_lib_system* lib) { return lib != nullptr && lib->recording; }

double not_given_for_nan(double value) { return std::isnan(value) ? kValueNotGiven : value; }

std::string attribute_name(const tarq_lib_system* lib, int attribute) {
  return lib->attribute_types[static_cast<size_t>(attribute)]->name;
}

std::string attribute_type_name(const tarq_lib_system* lib, int attribute) {
  return lib->object_types[lib->attribute_types[static_cast<size_t>(attribute)]->object_type_index]->name;
}

// The host's n points and m value rows from the start text, counted in the
// model's time unit, fitted onto the model's time axis.
std::unique_ptr<TimeSeries> fitted_series(tarq_sys& sys, const std::string& start, int32_t y_unit, int n, int m,
                                          const int* t, const double* const* y) {
  auto series = std::make_unique<TimeSeries>(std::max(sys.n_scenarios, 1), 0, 0, start.c_str(),
                                             sys.time_resolution->time_unit, kTxyPeriod, kInterpolateHoldPrevious,
                                             y_unit, n, m > 1);
  for (int i = 0; i < n; ++i) series->set_offset(i, t[i]);
  for (int s = 0; s < m; ++s) {
    for (int i = 0; i < n; ++i) series->set_value(i, s, not_given_for_nan(y[s][i]));
  }
  series->fit_to_time_resolution(&sys, false);
  return series;
}

// A value the setter cannot build, reported with the reason.
void refuse_value(tarq_lib_system* lib, int attribute, std::string_view reason) {
  TARQ_refuse_call(lib, fmt::format("Could not set attribute {:s} on object {:s}. {:s}", attribute_name(lib, attribute),
                                    attribute_type_name(lib, attribute), reason));
}

// Values built on the model's time axis cannot be built before it exists.
bool refuse_without_time_axis(tarq_lib_system* lib, int attribute) {
  if (lib->core->time_resolution != nullptr) return false;
  refuse_value(lib, attribute, "The time resolution is not set.");
  return true;
}

// Why the host's start text and offsets cannot make a series; empty when
// they can. A start that names no time, or offsets that go back or repeat,
// would be fitted onto the wrong steps without a word.
std::string series_time_fault(const std::string& start, bool start_given, int n, const int* t) {
  if (!start_given) return "The start time is missing.";
  if (!tarq_time::is_readable_time_text(start.c_str())) {
    return fmt::format("The start time \"{:s}\" is not a time.", start);
  }
  for (int i = 1; i < n; ++i) {
    if (t[i] <= t[i - 1]) {
      return fmt::format("The time offsets do not increase: offset {:d} is {:d} after {:d}.", i, t[i], t[i - 1]);
    }
  }
  return {};
}

// The common course of every setter after its replay text: object index,
// the settable test, the count test, then building and storing. The data
// type and the object's type are tested before the value is built, so that
// a call for the wrong attribute or object is refused as the storage access
// refuses it (silently, or with its progress warning) and never meets a
// refusal of the value itself, such as a missing time resolution.
template <typename Store>
bool run_setter(tarq_lib_system* lib, int object, int attribute, std::string_view data_type, bool count_ok,
                Store store) {
  TARQ_check_handle(lib);
  ReplaySuspend suspend(lib);
  if (object < 0) return false;
  if (!TarqCheckAttributeToSet(lib, attribute)) return false;
  if (!count_ok) return false;
  const auto o = static_cast<size_t>(object);
  const auto a = static_cast<size_t>(attribute);
  if (!lib->AttributeHasDataType(a, data_type) || !lib->ObjectTakesAttribute(o, a)) return false;
  if (!store(o, a)) return false;
  lib->MarkModelChanged();
  return true;
}

std::pair<int32_t, int32_t> units_of(const tarq_lib_system* lib, size_t attribute) {
  return lib->GetAttributeUnits(attribute).value_or(std::pair{-1, -1});
}

// A curve of n points copied from the host's arrays.
std::unique_ptr<XY> copy_curve(int n, const double* x, const double* y, int32_t x_unit, int32_t y_unit,
                               double reference, bool nan_as_not_given) {
  auto curve = std::make_unique<XY>(n, x_unit, y_unit, reference);
  for (int i = 0; i < n; ++i) {
    curve->set_point(i, x[i], nan_as_not_given ? not_given_for_nan(y[i]) : y[i]);
  }
  return curve;
}

// Whether every curve with points has both of its arrays; a null inside the
// host's arrays refuses the call rather than being read.
bool curve_arrays_given(int n, const int* nPoints, const double* const* x, const double* const* y) {
  if (nPoints == nullptr || x == nullptr || y == nullptr) return false;
  for (int i = 0; i < n; ++i) {
    if (nPoints[i] > 0 && (x[i] == nullptr || y[i] == nullptr)) return false;
  }
  return true;
}

std::string int_text(int n, const int* values) {
  return replay_array_text(std::span<const int>(values, values == nullptr ? 0 : static_cast<size_t>(std::max(n, 0))));
}

std::string double_text(int n, const double* values) {
  return replay_array_text(
      std::span<const double>(values, values == nullptr ? 0 : static_cast<size_t>(std::max(n, 0))));
}

// The replay lines of n curves: per curve i one x and one y array and their
// places in the pointer arrays x<k> and y<k>.
void replay_curves(tarq_lib_system* lib, int k, int n, const int* nPoints, const double* const* x,
                   const double* const* y) {
  TARQ_replay_write(lib, "  std::vector<double*> x{:d}({:d});\n", k, std::max(n, 0));
  TARQ_replay_write(lib, "  std::vector<double*> y{:d}({:d});\n", k, std::max(n, 0));
  for (int i = 0; i < n && nPoints != nullptr && x != nullptr && y != nullptr; ++i) {
    TARQ_replay_write(lib, "  std::vector<double> xArr{:d}_{:d} = {:s};\n", k, i, double_text(nPoints[i], x[i]));
    TARQ_replay_write(lib, "  std::vector<double> yArr{:d}_{:d} = {:s};\n", k, i, double_text(nPoints[i], y[i]));
    TARQ_replay_write(lib, "  x{:d}[{:d}] = xArr{:d}_{:d}.data();\n", k, i, k, i);
    TARQ_replay_write(lib, "  y{:d}[{:d}] = yArr{:d}_{:d}.data();\n", k, i, k, i);
  }
}

// The end of a curve-list setter's replay: the curves, the call of `function`
// with the caller's first array `first` and the point counts, and the step to
// the next variable number.
void replay_curve_list_call(tarq_lib_system* lib, int k, std::string_view function, std::string_view first,
                            int object, int attribute, int n, const int* nPoints, const double* const* x,
                            const double* const* y) {
  replay_curves(lib, k, n, nPoints, x, y);
  TARQ_replay_write(lib,
                    "  {:s}(libSys, {:d}, {:d}, {:d}, {:s}{:d}.data(), nPoints{:d}.data(), x{:d}.data(), "
                    "y{:d}.data());\n\n",
                    function, object, attribute, n, first, k, k, k, k);
  TARQ_replay_next_variable(lib);
}

}  // namespace

bool TarqCheckAttributeToSet(TarqSystem* libSys, int attribute) {
  TARQ_replay_write(libSys, "  TarqCheckAttributeToSet(libSys, {:d});\n", attribute);
  TARQ_check_handle(libSys);
  if (attribute < 0) return false;
  const auto index = static_cast<size_t>(attribute);
  if (index >= libSys->attribute_types.size() || libSys->attribute_types[index] == nullptr) {
    TARQ_refuse_call(libSys, fmt::format("Could not set attribute index {:d}. Invalid index.", attribute));
    return false;
  }
  if (!libSys->IsInputAttribute(index) && !libSys->online_optimization) {
    TARQ_refuse_call(libSys, fmt::format("Could not set attribute {:s} on object {:s}. Attribute is output.",
                                         attribute_name(libSys, attribute), attribute_type_name(libSys, attribute)));
    return false;
  }
  return true;
}

bool TarqSetIntAttribute(TarqSystem* libSys, int object, int attribute, int value) {
  TARQ_replay_write(libSys, "  TarqSetIntAttribute(libSys, {:d}, {:d}, {:d});\n", object, attribute, value);
  return run_setter(libSys, object, attribute, "int", true,
                    [&](size_t o, size_t a) { return libSys->SetIntValue(o, a, value); });
}

bool TarqSetDoubleAttribute(TarqSystem* libSys, int object, int attribute, double value) {
  TARQ_replay_write(libSys, "  TarqSetDoubleAttribute(libSys, {:d}, {:d}, {:s});\n", object, attribute,
                    replay_double(value));
  return run_setter(libSys, object, attribute, "double", true,
                    [&](size_t o, size_t a) { return libSys->SetDoubleValue(o, a, not_given_for_nan(value)); });
}

bool TarqSetStringAttribute(TarqSystem* libSys, int object, int attribute, std::string_view text) {
  TARQ_replay_write(libSys, "  TarqSetStringAttribute(libSys, {:d}, {:d}, {:s});\n", object, attribute,
                    replay_literal(text));
  return run_setter(libSys, object, attribute, "string", true,
                    [&](size_t o, size_t a) { return libSys->SetStringValue(o, a, text); });
}

bool TarqSetStringAttribute(TarqSystem* libSys, int object, int attribute, const char* text) {
  TARQ_replay_write(libSys, "  TarqSetStringAttribute(libSys, {:d}, {:d}, {:s});\n", object, attribute,
                    replay_literal(text == nullptr ? "" : text));
  if (text == nullptr) {
    // A null text is no text: refused like any other value that cannot be
    // stored, not taken as the empty text.
    return run_setter(libSys, object, attribute, "string", true, [&](size_t, size_t) {
      refuse_value(libSys, attribute, "The text is null.");
      return false;
    });
  }
  ReplaySuspend suspend(libSys);
  return TarqSetStringAttribute(libSys, object, attribute, std::string_view(text));
}

bool TarqSetStringArrayAttribute(TarqSystem* libSys, int object, int attribute,
                                 std::span<const std::string> values) {
  // No replay text of its own: the settable test records its line.
  TARQ_check_handle(libSys);
  if (object < 0) return false;
  if (!TarqCheckAttributeToSet(libSys, attribute)) return false;
  if (values.empty()) return false;
  if (!libSys->SetStringArrayValue(static_cast<size_t>(object), static_cast<size_t>(attribute), values.size(),
                                   values.data())) {
    return false;
  }
  libSys->MarkModelChanged();
  return true;
}

bool TarqSetIntArrayAttribute(TarqSystem* libSys, int object, int attribute, std::span<const int> values) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<int> values{:d} = {:s};\n", k, replay_array_text(values));
    TARQ_replay_write(libSys, "  TarqSetIntArrayAttribute(libSys, {:d}, {:d}, values{:d});\n\n", object, attribute, k);
    TARQ_replay_next_variable(libSys);
  }
  return run_setter(libSys, object, attribute, "int_array", !values.empty(), [&](size_t o, size_t a) {
    return libSys->SetIntArrayValue(o, a, values.size(), values.data());
  });
}

bool TarqSetIntArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, const int* values) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<int> attributeValues{:d} = {:s};\n", k, int_text(n, values));
    TARQ_replay_write(libSys, "  TarqSetIntArrayAttribute(libSys, {:d}, {:d}, {:d}, attributeValues{:d}.data());\n\n",
                      object, attribute, n, k);
    TARQ_replay_next_variable(libSys);
  }
  return run_setter(libSys, object, attribute, "int_array", n > 0 && values != nullptr, [&](size_t o, size_t a) {
    return libSys->SetIntArrayValue(o, a, static_cast<size_t>(n), values);
  });
}

bool TarqSetDoubleArrayAttribute(TarqSystem* libSys, int object, int attribute, std::span<const double> values) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<double> values{:d} = {:s};\n", k, replay_array_text(values));
    TARQ_replay_write(libSys, "  TarqSetDoubleArrayAttribute(libSys, {:d}, {:d}, values{:d});\n\n", object, attribute,
                      k);
    TARQ_replay_next_variable(libSys);
  }
  return run_setter(libSys, object, attribute, "double_array", !values.empty(), [&](size_t o, size_t a) {
    return libSys->SetDoubleArrayValue(o, a, values.size(), values.data());
  });
}

bool TarqSetDoubleArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, const double* values) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<double> attributeValues{:d} = {:s};\n", k, double_text(n, values));
    TARQ_replay_write(libSys,
                      "  TarqSetDoubleArrayAttribute(libSys, {:d}, {:d}, {:d}, attributeValues{:d}.data());\n\n",
                      object, attribute, n, k);
    TARQ_replay_next_variable(libSys);
  }
  return run_setter(libSys, object, attribute, "double_array", n > 0 && values != nullptr, [&](size_t o, size_t a) {
    return libSys->SetDoubleArrayValue(o, a, static_cast<size_t>(n), values);
  });
}

bool TarqSetXyAttribute(TarqSystem* libSys, int object, int attribute, double refValue, int n, const double* x,
                        const double* y) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<double> x{:d} = {:s};\n", k, double_text(n, x));
    TARQ_replay_write(libSys, "  std::vector<double> y{:d} = {:s};\n", k, double_text(n, y));
    TARQ_replay_write(libSys, "  TarqSetXyAttribute(libSys, {:d}, {:d}, {:s}, {:d}, x{:d}.data(), y{:d}.data());\n\n",
                      object, attribute, replay_double_literal(refValue), n, k, k);
    TARQ_replay_next_variable(libSys);
  }
  return run_setter(libSys, object, attribute, "xy", n > 0 && x != nullptr && y != nullptr, [&](size_t o, size_t a) {
    auto [x_unit, y_unit] = units_of(libSys, a);
    if (x_unit == unit::HOUR) {
      // Hours on the x axis count in the model's own time unit.
      if (refuse_without_time_axis(libSys, attribute)) return false;
      x_unit = libSys->core->time_resolution->time_unit;
    }
    auto curve = copy_curve(n, x, y, x_unit, y_unit, refValue, false);
    return libSys->SetXyValue(o, a, curve);
  });
}

bool TarqSetXyArrayAttribute(TarqSystem* libSys, int object, int attribute, int n, const double* refValue,
                             const int* nPoints, const double* const* x, const double* const* y) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<double> refValue{:d} = {:s};\n", k, double_text(n, refValue));
    TARQ_replay_write(libSys, "  std::vector<int> nPoints{:d} = {:s};\n", k, int_text(n, nPoints));
    replay_curve_list_call(libSys, k, "TarqSetXyArrayAttribute", "refValue", object, attribute, n, nPoints, x, y);
  }
  const bool arrays = refValue != nullptr && curve_arrays_given(n, nPoints, x, y);
  return run_setter(libSys, object, attribute, "xy_array", n > 0 && arrays, [&](size_t o, size_t a) {
    const auto [x_unit, y_unit] = units_of(libSys, a);
    auto list = std::make_unique<XYN>(n);
    for (int i = 0; i < n; ++i) list->add(copy_curve(nPoints[i], x[i], y[i], x_unit, y_unit, refValue[i], false));
    return libSys->SetXyArrayValue(o, a, list);
  });
}

bool TarqSetSyAttribute(TarqSystem* libSys, int object, int attribute, int n, const char* const* keys,
                        const double* values) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    const size_t count = keys == nullptr ? 0 : static_cast<size_t>(std::max(n, 0));
    TARQ_replay_write(libSys, "\n  std::vector<const char*> s{:d} = {:s};\n", k,
                      replay_array_text(std::span<const char* const>(keys, count)));
    TARQ_replay_write(libSys, "  std::vector<double> y{:d} = {:s};\n", k, double_text(n, values));
    TARQ_replay_write(libSys, "  TarqSetSyAttribute(libSys, {:d}, {:d}, {:d}, s{:d}.data(), y{:d}.data());\n\n",
                      object, attribute, n, k, k);
    TARQ_replay_next_variable(libSys);
  }
  return run_setter(libSys, object, attribute, "sy", n > 0 && keys != nullptr && values != nullptr,
                    [&](size_t o, size_t a) {
                      // A null key is no key: it is refused, not stored as "".
                      const int null_key = static_cast<int>(std::find(keys, keys + n, nullptr) - keys);
                      if (null_key < n) {
                        refuse_value(libSys, attribute, fmt::format("Key {:d} is null.", null_key));
                        return false;
                      }
                      auto table = std::make_unique<SY>(n);
                      for (int i = 0; i < n; ++i) table->add(std::string(keys[i]), values[i]);
                      return libSys->SetSyValue(o, a, table);
                    });
}

bool TarqSetSyAttribute(TarqSystem* libSys, int object, int attribute,
                        std::span<const std::pair<std::string, double>> entries) {
  // No replay text, and nothing inside is written either.
  ReplaySuspend suspend(libSys);
  return run_setter(libSys, object, attribute, "sy", !entries.empty(), [&](size_t o, size_t a) {
    auto table = std::make_unique<SY>(static_cast<int32_t>(entries.size()));
    for (const auto& [key, value] : entries) table->add(key, value);
    return libSys->SetSyValue(o, a, table);
  });
}

bool TarqSetTxyAttribute(TarqSystem* libSys, int object, int attribute, const char* start, int n, int m,
                         const int* t, const double* const* y) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<int> t{:d} = {:s};\n", k, int_text(n, t));
    TARQ_replay_write(libSys, "  std::vector<double*> y{:d}({:d});\n", k, std::max(m, 0));
    for (int s = 0; s < m && y != nullptr; ++s) {
      TARQ_replay_write(libSys, "  std::vector<double> yArr{:d}_{:d} = {:s};\n", k, s, double_text(n, y[s]));
      TARQ_replay_write(libSys, "  y{:d}[{:d}] = yArr{:d}_{:d}.data();\n", k, s, k, s);
    }
    TARQ_replay_write(libSys, "  TarqSetTxyAttribute(libSys, {:d}, {:d}, {:s}, {:d}, {:d}, t{:d}.data(), y{:d}.data());\n\n",
                      object, attribute, replay_literal(start == nullptr ? "" : start), n, m, k, k);
    TARQ_replay_next_variable(libSys);
  }
  // A negative count of value rows holds no rows: refused like a count of
  // points without its array.
  return run_setter(libSys, object, attribute, "txy", n > 0 && t != nullptr && m >= 0, [&](size_t o, size_t a) {
    if (refuse_without_time_axis(libSys, attribute)) return false;
    tarq_sys& sys = *libSys->core;
    // Without a value row there is no series to store: the one in place
    // stays, rather than becoming zeros.
    if (m < 1) {
      refuse_value(libSys, attribute, fmt::format("{:d} value rows were given; a series needs at least one.", m));
      return false;
    }
    // Rows beyond the model's scenarios would overwrite the first row.
    if (m > std::max(sys.n_scenarios, 1)) {
      refuse_value(libSys, attribute,
                   fmt::format("{:d} value rows were given for a model of {:d} scenarios.", m,
                               std::max(sys.n_scenarios, 1)));
      return false;
    }
    for (int s = 0; s < m; ++s) {
      if (y == nullptr || y[s] == nullptr) return false;
    }
    std::string start_text(start == nullptr ? "" : start);
    if (start_text.size() > kStartTextLength) start_text.resize(kStartTextLength);
    if (const std::string fault = series_time_fault(start_text, start != nullptr, n, t); !fault.empty()) {
      refuse_value(libSys, attribute, fault);
      return false;
    }
    auto series = fitted_series(sys, start_text, units_of(libSys, a).second, n, m, t, y);
    return libSys->SetTxyValue(o, a, series);
  });
}

namespace {

// Why curve i cannot take the step or time it was given; empty when it can.
// A curve placed outside the horizon, or at a text that names no time (or
// 30 February), would be stored where no step reads it.
std::string step_fault(const TimeResolution& axis, int i, int step) {
  if (step >= 0 && step < axis.step_count) return {};
  return fmt::format("Curve {:d} is given for time step {:d}, outside the {:d} steps of the time resolution.", i, step,
                     axis.step_count);
}

std::string time_text_fault(const tarq_sys& sys, int i, const char* text) {
  if (!tarq_time::is_readable_time_text(text)) {
    return fmt::format("Curve {:d} is given at \"{:s}\", which is not a time.", i, text == nullptr ? "" : text);
  }
  const TimeResolution& axis = *sys.time_resolution;
  if (tarq_time::milliseconds_between(axis.start_time.c_str(), text) < 0 ||
      TARQ_step_index_of_time_text(&sys, text) >= axis.step_count) {
    return fmt::format("Curve {:d} is given at {:s}, outside the time resolution from {:s}.", i, text,
                       axis.start_time);
  }
  return {};
}

// The two xyt setters differ only in how each curve finds its time step:
// both need the model's time axis, to place the curve and to refuse a place
// outside it before anything is stored.
template <typename Fault, typename Place>
bool set_xyt(tarq_lib_system* lib, int object, int attribute, int n, const int* nPoints, const double* const* x,
             const double* const* y, bool places_given, Fault fault, Place place) {
  const bool arrays = places_given && curve_arrays_given(n, nPoints, x, y);
  return run_setter(lib, object, attribute, "xyt", n > 0 && arrays, [&](size_t o, size_t a) {
    if (refuse_without_time_axis(lib, attribute)) return false;
    for (int i = 0; i < n; ++i) {
      if (const std::string why = fault(i); !why.empty()) {
        refuse_value(lib, attribute, why);
        return false;
      }
    }
    const auto [x_unit, y_unit] = units_of(lib, a);
    auto curves = std::make_unique<XYT>(n);
    for (int i = 0; i < n; ++i) place(*curves, i, copy_curve(nPoints[i], x[i], y[i], x_unit, y_unit, 0.0, true));
    return lib->SetXytValue(o, a, curves);
  });
}

}  // namespace

bool TarqSetXytAttribute(TarqSystem* libSys, int object, int attribute, int n, const char* const* times,
                         const int* nPoints, const double* const* x, const double* const* y) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<const char*> timeStrings{:d}({:d});\n", k, std::max(n, 0));
    TARQ_replay_write(libSys, "  std::vector<int> nPoints{:d} = {:s};\n", k, int_text(n, nPoints));
    for (int i = 0; i < n && times != nullptr; ++i) {
      const std::string text(times[i] == nullptr ? "" : std::string_view(times[i]).substr(0, kStartTextLength));
      TARQ_replay_write(libSys, "  timeStrings{:d}[{:d}] = {:s};\n", k, i, replay_literal(text));
    }
    replay_curve_list_call(libSys, k, "TarqSetXytAttribute", "timeStrings", object, attribute, n, nPoints, x, y);
  }
  return set_xyt(
      libSys, object, attribute, n, nPoints, x, y, times != nullptr,
      [&](int i) { return time_text_fault(*libSys->core, i, times[i]); },
      [&](XYT& curves, int i, std::unique_ptr<XY> curve) {
        curves.add_at_time_text(libSys->core.get(), std::move(curve), times[i]);
      });
}

bool TarqSetXytAttribute(TarqSystem* libSys, int object, int attribute, int n, const int* timeSteps,
                         const int* nPoints, const double* const* x, const double* const* y) {
  if (is_recording(libSys)) {
    const int k = TARQ_replay_variable(libSys);
    TARQ_replay_write(libSys, "\n  std::vector<int> timeSteps{:d} = {:s};\n", k, int_text(n, timeSteps));
    TARQ_replay_write(libSys, "  std::vector<int> nPoints{:d} = {:s};\n", k, int_text(n, nPoints));
    replay_curve_list_call(libSys, k, "TarqSetXytAttribute", "timeSteps", object, attribute, n, nPoints, x, y);
  }
  return set_xyt(
      libSys, object, attribute, n, nPoints, x, y, timeSteps != nullptr,
      [&](int i) { return step_fault(*libSys->core->time_resolution, i, timeSteps[i]); },
      [&](XYT& curves, int i, std::unique_ptr<XY> curve) {
        curves.add_at_step(libSys->core.get(), std::move(curve), timeSteps[i]);
      });
}
