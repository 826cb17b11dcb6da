// A handle with the attributes a test needs. An attribute the catalogue has
// registered is used as registered; one it has not (yet) is registered here
// as a stand-in with the catalogue's data type, kind, units, default and
// required flag, its value kept beside the object by the fixture.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "attributes/attribute_registration.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/progress_ring.h"
#include "core/tarq_sys.h"
#include "core/values/sy.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "tests/api/handle_fixture.h"

// How the catalogue registers an attribute.
struct AttributeShape {
  const char* data_type;
  int32_t io_kind = ATTRIBUTE_INPUT;
  int32_t x_unit = -1;
  int32_t y_unit = -1;
  const char* default_value = "";
  bool required = false;
  int32_t legacy_kind = 0;
  bool value_in_object = true;  // false: the value lives outside the object
  bool flag_series = false;
};

class AttributeTest : public HandleTest {
 protected:
  // The index of the attribute of the type, registering a stand-in first
  // when the handle has none of that name.
  int attribute(const char* type, const char* name, const AttributeShape& shape) {
    const auto type_index = lib->FindObjectTypeIndex(type);
    if (const auto found = lib->FindAttributeTypeIndex(*type_index, name)) return static_cast<int>(*found);
    const size_t index = lib->attribute_types.size();
    const AttributeRegistration registration{type, shape.legacy_kind, shape.data_type, name, "", "",
                                             shape.x_unit, shape.y_unit, shape.io_kind, "13.0.0.a", "",
                                             shape.default_value, shape.required};
    AttributeValueAccessor value;
    if (shape.value_in_object) {
      const std::string data_type = shape.data_type;
      value = [this, index, data_type](CoreObject& object) { return storage_of(values_[{&object, index}], data_type); };
    }
    AttributeFlagAccessor flag;
    if (shape.flag_series) {
      flag = [this, index](CoreObject& object) { return &values_[{&object, index}].flag; };
    }
    TARQ_lib_file_attribute(lib, registration, value, flag);
    return static_cast<int>(index);
  }

  int add(const char* type, const char* name) { return TarqAddObject(lib, type, name); }

  // Every text printed for the message number so far.
  std::vector<std::string> printed(int number) const {
    for (const auto& message : lib->message_types) {
      if (message->number == number) return message->printed_texts;
    }
    return {};
  }

  // The descriptions of the progress entries not yet read.
  std::vector<std::string> progress_texts() {
    std::vector<ProgressEntry> entries(1024);
    int count = static_cast<int>(entries.size());
    progress_pop(lib->core.get(), count, entries.data());
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(entries[static_cast<size_t>(i)].description);
    return texts;
  }

  // A horizon from 1 January 2026, 00:00, to `end`, in `unit`.
  void horizon(const char* end = "20260103", const char* unit = "hour") {
    ASSERT_TRUE(TarqSetTimeResolution(lib, "20260101", end, unit));
  }

 private:
  struct Values {
    int i = 0;
    double d = 0.0;
    std::string s;
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<std::string> strings;
    std::unique_ptr<XY> xy;
    std::unique_ptr<XYN> xyn;
    std::unique_ptr<SY> sy;
    std::unique_ptr<TimeSeries> txy;
    std::unique_ptr<XYT> xyt;
    std::unique_ptr<TimeSeries> flag;
  };

  static AttributeStorage storage_of(Values& v, const std::string& data_type) {
    if (data_type == "int") return &v.i;
    if (data_type == "double") return &v.d;
    if (data_type == "string") return &v.s;
    if (data_type == "int_array") return &v.ints;
    if (data_type == "double_array") return &v.doubles;
    if (data_type == "string_array") return &v.strings;
    if (data_type == "xy") return &v.xy;
    if (data_type == "xy_array") return &v.xyn;
    if (data_type == "sy") return &v.sy;
    if (data_type == "txy") return &v.txy;
    if (data_type == "xyt") return &v.xyt;
    return {};
  }

  std::map<std::pair<const CoreObject*, size_t>, Values> values_;
};

// Shapes of the catalogue attributes the tests use.
namespace shapes {
inline const AttributeShape kMaxVol{"double", ATTRIBUTE_INPUT, 101, 101, "", true, 4};
inline const AttributeShape kLrl{"double", ATTRIBUTE_INPUT, 102, 102, "", true, 4};
inline const AttributeShape kInflow{"txy", ATTRIBUTE_INPUT, -1, 108, "", false, 4, true, true};
inline const AttributeShape kStorage{"txy", ATTRIBUTE_OUTPUT, -1, 101, "", false, 4};
inline const AttributeShape kPenstock{"int", ATTRIBUTE_INPUT, -1, -1, "", true, 7};
inline const AttributeShape kPMax{"double", ATTRIBUTE_INPUT, 104, 104, "", true, 7};
inline const AttributeShape kPNom{"double", ATTRIBUTE_INPUT, 104, 104, "", true, 7};
inline const AttributeShape kTurbEffCurves{"xy_array", ATTRIBUTE_INPUT, 108, 103, "", true, 7};
inline const AttributeShape kGeneratorType{"int", ATTRIBUTE_OUTPUT, -1, -1, "", false, 7};
inline const AttributeShape kScheduleM3s{"txy", ATTRIBUTE_INPUT, -1, 108, "", false, 5, false};
inline const AttributeShape kSchedulePercent{"txy", ATTRIBUTE_INPUT, -1, 103, "", false, 5, false};
inline const AttributeShape kScheduleFlag{"txy", ATTRIBUTE_INPUT, -1, -1, "", false, 5, false};
inline const AttributeShape kFunctionsMeter{"xy_array", ATTRIBUTE_INPUT, 102, 108, "", false, 5, false};
inline const AttributeShape kFunctionsDeltaMeter{"xy_array", ATTRIBUTE_INPUT, 135, 108, "", false, 5, false};
inline const AttributeShape kMarketLoad{"txy", ATTRIBUTE_INPUT, -1, 104, "", false, 0, false};
inline const AttributeShape kMarketLoadPenalty{"txy", ATTRIBUTE_OUTPUT, -1, 104, "", false, 0, false};
inline const AttributeShape kSchedPenaltyCostDown{"double", ATTRIBUTE_INPUT, 126, 126, "1e40", false, 6};
}  // namespace shapes
