// Sample values of every data type for round-trip tests: one value each,
// unlike any registered default. Texts hold no '"' and array items no
// blanks, so that every model format can carry them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "include/tarq_lib_interface.h"

namespace tarq_test {

// Sets one value of the data type; false when the setter refuses it.
using SampleSetter = bool (*)(TarqSystem* lib, int object, int attribute);

struct SampleValue {
  const char* data_type;
  SampleSetter set;
};

constexpr double kX[] = {0, 1, 2};
constexpr double kY[] = {1, 2, 4};
constexpr const double* kCurvesX[] = {kX, kX};
constexpr const double* kCurvesY[] = {kY, kY};
constexpr int kCurvePoints[] = {3, 2};
// Hours from 2024-01-01: a series over a one-day horizon and its end, so that
// a writer that leaves out the point past the horizon loses no change point.
constexpr int kSeriesOffsets[] = {0, 3, 24};

// clang-format off
constexpr SampleValue kSampleValues[] = {
    {"int",          [](TarqSystem* l, int o, int a) { return TarqSetIntAttribute(l, o, a, 3); }},
    {"double",       [](TarqSystem* l, int o, int a) { return TarqSetDoubleAttribute(l, o, a, 12.5); }},
    {"string",       [](TarqSystem* l, int o, int a) { return TarqSetStringAttribute(l, o, a, std::string_view("t\xE6xt")); }},
    {"int_array",    [](TarqSystem* l, int o, int a) { const int v[] = {1, 2}; return TarqSetIntArrayAttribute(l, o, a, std::span<const int>(v)); }},
    {"double_array", [](TarqSystem* l, int o, int a) { return TarqSetDoubleArrayAttribute(l, o, a, std::span<const double>(kY)); }},
    {"xy",           [](TarqSystem* l, int o, int a) { return TarqSetXyAttribute(l, o, a, 0.5, 3, kX, kY); }},
    {"sy",           [](TarqSystem* l, int o, int a) { return TarqSetSyAttribute(l, o, a, std::vector<std::pair<std::string, double>>{{"a", 1}, {"b", 2}}); }},
    {"xy_array",     [](TarqSystem* l, int o, int a) { const double refs[] = {1, 2}; return TarqSetXyArrayAttribute(l, o, a, 2, refs, kCurvePoints, kCurvesX, kCurvesY); }},
    {"xyt",          [](TarqSystem* l, int o, int a) { const char* times[] = {"20240101000000000", "20240101050000000"}; return TarqSetXytAttribute(l, o, a, 2, times, kCurvePoints, kCurvesX, kCurvesY); }},
    {"txy",          [](TarqSystem* l, int o, int a) { const double* rows[] = {kY}; return TarqSetTxyAttribute(l, o, a, "20240101000000000", 3, 1, kSeriesOffsets, rows); }},
};
// clang-format on

// A capability's reserve type is read as its first word in upper case: its
// sample is a reserve type name, which every format carries unchanged.
constexpr std::string_view kReserveTypeAttribute = "reserve_type_name";
constexpr std::string_view kReserveTypeSample = "FCR_D_UP";

inline void set_sample_value(TarqSystem* lib, int object, int attribute) {
  if (TarqGetAttributeName(lib, attribute) == kReserveTypeAttribute) {
    TarqSetStringAttribute(lib, object, attribute, kReserveTypeSample);
    return;
  }
  const std::string data_type = TarqGetAttributeDatatype(lib, attribute);
  for (const SampleValue& sample : kSampleValues) {
    if (data_type == sample.data_type) sample.set(lib, object, attribute);
  }
}


}  // namespace tarq_test
