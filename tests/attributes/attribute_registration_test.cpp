// Registering attributes of an object class into a handle and reaching their
// storage through the descriptors.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "attributes/attribute_registration.h"
#include "attributes/documentation_address.h"
#include "core/tarq_core_exception.h"
#include "core/values/time_series.h"

namespace {

// Registers members of a small test class as attributes of a handle, then reads and writes an
// object through the resulting descriptors. TARQ_lib_add_attribute_type appends a descriptor built
// from a member pointer; its storage() call turns an object into a typed place, which storage_as
// and the int helpers open. The handle already holds attributes, so the tests note
// attribute_types.size() first and count their own indices from there. This enum supplies a member
// that is registered as "int" without being one.
enum class SimMode : int { normal = 0, build = 1, solve = 2 };

// A small object class standing in for a model class.
class test_reservoir : public CoreObject {
 public:
  test_reservoir() : CoreObject("R1") {}
  std::string_view type_name() const override { return "reservoir"; }

  int id = 0;
  double max_vol = 0.0;
  std::string note;
  std::vector<double> levels;
  // The series members cover both kinds of slot: schedule and schedule_flag own their series,
  // while borrowed is a raw pointer.
  std::unique_ptr<TimeSeries> schedule;
  std::unique_ptr<TimeSeries> schedule_flag;
  TimeSeries* borrowed = nullptr;
  SimMode mode = SimMode::normal;
};

class AttributeRegistrationTest : public ::testing::Test {
 protected:
  // Registers a double attribute with the given texts.
  void add_double(const char* object_type, const char* data_type, const char* name,
                  const char* description = "", const char* default_value = "") {
    // The member is max_vol whatever type, data type or name is passed, so callers can test
    // naming, order and refusals but not the storage of other members.
    TARQ_lib_add_attribute_type(&lib, object_type, 4, data_type, name, "", "", &test_reservoir::max_vol, -1, -1, 1,
                                "13.0.0.a", description, default_value, false, nullptr);
  }
  std::string refusal(const std::function<void()>& call) {
    try {
      call();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "no exception";
  }

  // The test framework builds a new fixture for each test, so registrations made in one test are
  // not seen by the next.
  tarq_lib_system lib;
  test_reservoir object;
};

}  // namespace

TEST_F(AttributeRegistrationTest, DescriptorHoldsEveryField) {
  // A name the catalogue does not use, so lookups find this registration.
  const size_t index = lib.attribute_types.size();
  TARQ_lib_add_attribute_type(&lib, "reservoir", 4, "double", "sample_vol", "sample_volume", "Max volume",
                              &test_reservoir::max_vol, 23, 24, 1, "13.0.0.a", "Highest volume", "1e40", true,
                              nullptr);
  // Must hold before the next line indexes the list.
  ASSERT_EQ(lib.attribute_types.size(), index + 1);
  const AttributeDescriptor& d = *lib.attribute_types[index];
  EXPECT_EQ(d.legacy_kind_code, 4);
  EXPECT_EQ(d.attribute_index, index);
  // The object type and data type are kept as positions in the handle's lists, not as names.
  EXPECT_EQ(d.object_type_index, 0u);
  EXPECT_EQ(d.data_type_index, 2u);
  EXPECT_EQ(d.name, "sample_vol");
  EXPECT_EQ(d.data_func_name, "sample_volume");
  EXPECT_EQ(d.full_name, "Max volume");
  EXPECT_EQ(d.x_unit, 23);
  EXPECT_EQ(d.y_unit, 24);
  EXPECT_TRUE(d.required);
  EXPECT_EQ(d.io_kind, 1);
  EXPECT_TRUE(d.is_input());
  EXPECT_FALSE(d.is_output());
  EXPECT_EQ(d.default_value, "1e40");
  EXPECT_EQ(d.description, "Highest volume");
  // The page address is put together from the base address and a fixed page name; the attribute's
  // own name plays no part in it.
  EXPECT_EQ(d.documentation_url, std::string(TARQ_DOCUMENTATION_BASE_ADDRESS) + "/attribute-table.html");
  EXPECT_EQ(lib.example_url_prefix, TARQ_DOCUMENTATION_BASE_ADDRESS);
  EXPECT_TRUE(d.example.empty());
  EXPECT_EQ(d.version_added, "13.0.0.a");
  EXPECT_FALSE(d.flag_accessor);
  EXPECT_EQ(lib.FindAttributeTypeIndex(0, "sample_vol"), index);
  // The own name and the second name lead to the same index, but only within the object type they
  // were registered for.
  EXPECT_EQ(lib.FindAttributeTypeIndex(0, "sample_volume"), index);
  EXPECT_FALSE(lib.FindAttributeTypeIndex(1, "sample_vol"));
  EXPECT_EQ(lib.GetAttributeDataTypeName(index), "double");
  // index + 1 is the size of the list, one past the last attribute, and gives an empty result
  // instead of an exception.
  EXPECT_FALSE(lib.GetAttributeDataTypeName(index + 1));
}

TEST_F(AttributeRegistrationTest, WritingThroughTheAccessorChangesTheObject) {
  const size_t first = lib.attribute_types.size();
  TARQ_lib_add_attribute_type(&lib, "reservoir", 4, "int", "id", "", "", &test_reservoir::id, -1, -1, 0, "1",
                              "", "", false, nullptr);
  add_double("reservoir", "double", "max_vol");
  TARQ_lib_add_attribute_type(&lib, "reservoir", 4, "string", "note", "", "", &test_reservoir::note, -1, -1, 1,
                              "1", "", "", false, nullptr);
  TARQ_lib_add_attribute_type(&lib, "reservoir", 4, "double_array", "levels", "", "", &test_reservoir::levels,
                              -1, -1, 1, "1", "", "", false, nullptr);
  TARQ_lib_add_attribute_type(&lib, "reservoir", 4, "int", "mode", "", "", &test_reservoir::mode, -1, -1, 1, "1",
                              "", "", false, nullptr);

  // k is the position in the calls above: 0 is id, 1 max_vol, 2 note, 3 levels and 4 mode.
  // Reordering those calls changes what each line below writes.
  const auto storage = [&](size_t k) { return lib.attribute_types[first + k]->storage(object); };
  *storage_as<int>(storage(0)) = 7;
  *storage_as<double>(storage(1)) = 12.5;
  *storage_as<std::string>(storage(2)) = "high";
  storage_as<std::vector<double>>(storage(3))->push_back(3.0);
  // An enum member is written through the int helper, which turns 2 into SimMode::solve.
  ASSERT_TRUE(write_int_storage(storage(4), 2));

  EXPECT_EQ(object.id, 7);
  EXPECT_EQ(object.max_vol, 12.5);
  EXPECT_EQ(object.note, "high");
  EXPECT_EQ(object.levels, std::vector<double>{3.0});
  EXPECT_EQ(object.mode, SimMode::solve);
  EXPECT_EQ(read_int_storage(storage(4)), 2);
  // The storage is the member's own address, not a copy, which is why the writes above show up in
  // the object.
  EXPECT_EQ(storage_as<double>(storage(1)), &object.max_vol);
  // A reader that asks for another type sees nothing rather than the wrong bytes.
  EXPECT_EQ(storage_as<int>(storage(1)), nullptr);
  // The int helper also refuses a double instead of converting the value.
  EXPECT_FALSE(write_int_storage(storage(1), 3));
}

TEST_F(AttributeRegistrationTest, SeriesSlotsAndFlagAccessor) {
  const size_t first = lib.attribute_types.size();
  TARQ_lib_add_attribute_type(&lib, "reservoir", 4, "txy", "schedule", "", "", &test_reservoir::schedule, -1, -1,
                              1, "1", "", "", false, &test_reservoir::schedule_flag);
  TARQ_lib_add_attribute_type(&lib, "reservoir", 4, "txy", "borrowed", "", "", &test_reservoir::borrowed, -1, -1,
                              1, "1", "", "", false, nullptr);
  const AttributeDescriptor& owned = *lib.attribute_types[first];
  // The result is the address of the slot, not of a series. Both slots are still empty here, so a
  // caller can use the address to store the first series.
  EXPECT_EQ(storage_as<std::unique_ptr<TimeSeries>>(owned.storage(object)), &object.schedule);
  EXPECT_EQ(owned.flag_storage(object), &object.schedule_flag);  // whether or not a series is stored
  const AttributeDescriptor& plain = *lib.attribute_types[first + 1];
  EXPECT_EQ(storage_as<TimeSeries*>(plain.storage(object)), &object.borrowed);
  // Registered with a null flag member, so there is no companion slot to return.
  EXPECT_EQ(plain.flag_storage(object), nullptr);
  // The slot exists but holds no series, which stored_series reports as null.
  EXPECT_EQ(stored_series(plain.storage(object)), nullptr);
}

TEST_F(AttributeRegistrationTest, RefusalsLeaveNoTrace) {
  add_double("reservoir", "double", "first", "", "5");
  const size_t count = lib.attribute_types.size();
  // A copy, because the list in the handle is what a refused registration might change. The
  // attribute registered above has a default, so there is an entry to compare.
  const auto defaults = lib.default_attributes;

  struct Case {
    const char* object_type;
    const char* data_type;
    const char* description;
    const char* text;
    // True when the refusal must be a runtime error other than TarqCoreException.
    bool plain_runtime_error;
  };
  // The rows follow the order of the checks: description, object type, data type. Type names are
  // case-sensitive, so "Reservoir" is unknown.
  const std::vector<Case> cases = {
      {"reservoir", "double", "Maks volum i m\xE5ned", "Got ASCII code-point over 0x7F in description for double attribute 'max_vol'", true},
      // The description is checked before the object type.
      {"Reservoir", "double", "\xE5", "Got ASCII code-point over 0x7F in description for double attribute 'max_vol'", true},
      {"Reservoir", "double", "", "Unknown object type Reservoir for attribute type max_vol", false},
      {"reservoir", "float", "", "Unable to find datatype float for attribute max_vol on object type reservoir", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // The default "7" matters: a call that noted the default before failing would change
      // default_attributes.
      add_double(c.object_type, c.data_type, "max_vol", c.description, "7");
      ADD_FAILURE() << "no exception";
    } catch (const TarqCoreException& error) {
      // Handlers are tried in order, so the runtime_error handler below sees only errors that are
      // not a TarqCoreException.
      EXPECT_FALSE(c.plain_runtime_error);
      EXPECT_STREQ(error.what(), c.text);
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(c.plain_runtime_error);
      EXPECT_STREQ(error.what(), c.text);
    }
    EXPECT_EQ(lib.attribute_types.size(), count);
    EXPECT_EQ(lib.default_attributes, defaults);
  }
  // A failed registration uses up no index.
  add_double("reservoir", "stxy", "next");  // "stxy" is a listed data type
  // After four refusals the next attribute still gets index count, the size before them.
  EXPECT_EQ(lib.attribute_types.back()->attribute_index, count);
}

TEST_F(AttributeRegistrationTest, IndexOfDefaultsFollowsRegistrationOrder) {
  const size_t first = lib.attribute_types.size();
  // Drops the entries of attributes the handle already had. The attributes themselves stay, so new
  // indices still begin at first.
  lib.default_attributes.clear();
  add_double("plant", "double", "a");
  // A type without defaults has no entry at all, not an empty list. This has to be asked before
  // operator[] is used, since that would insert one.
  EXPECT_FALSE(lib.default_attributes.contains("plant"));
  add_double("plant", "double", "b", "", "1.5");
  add_double("gate", "double", "c", "", "0");
  add_double("plant", "double", "d", "", "NOT SET");
  // a to d take the indices first to first + 3. a has no default and c belongs to gate, which
  // leaves first + 1 and first + 3. Any text that is not empty counts as a default, "NOT SET" and
  // "0" included.
  EXPECT_EQ(lib.default_attributes["plant"], (std::vector<size_t>{first + 1, first + 3}));
  EXPECT_EQ(lib.default_attributes["gate"], (std::vector<size_t>{first + 2}));
}

TEST_F(AttributeRegistrationTest, FirstOfTwoSameNamesWinsLookups) {
  const size_t first = lib.attribute_types.size();
  add_double("reservoir", "double", "twice");
  add_double("reservoir", "double", "twice");
  // A repeated name is accepted and gets a descriptor of its own, yet a lookup by that name stops
  // at the earlier one.
  EXPECT_EQ(lib.attribute_types[first + 1]->attribute_index, first + 1);
  EXPECT_EQ(lib.FindAttributeTypeIndex(0, "twice"), first);
}
