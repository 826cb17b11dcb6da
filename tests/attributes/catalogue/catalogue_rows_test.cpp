// The table form of the catalogue: rows registered by the block loop, the
// accessor variant, display names and the compile-time table checks.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "attributes/catalogue/attribute_accessor_registration.h"
#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "core/settings/keywords.h"
#include "core/tarq_core_exception.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"

namespace {

// An enumeration over int, so its row registers it with data type "int". Writes go through
// write_int_storage, where 1 ends up as build.
enum class Mode : int { normal = 0, build = 1 };

// Stands in for a real object: it has a member for each accessor kind the rows use, namely a plain
// int and double, an enumeration, owned curves and an array element. inflow_flag gets no row of
// its own and is reached through the flag accessor of the inflow row. The type name matches the
// "reservoir" block the rows are filed under.
class sample_object : public CoreObject {
 public:
  sample_object() : CoreObject("S") {}
  std::string_view type_name() const override { return "reservoir"; }

  int id = 0;
  double level = 0.0;
  Mode mode = Mode::normal;
  std::unique_ptr<XY> curve;
  std::unique_ptr<TimeSeries> inflow;
  std::unique_ptr<TimeSeries> inflow_flag;
  std::array<double, 5> factors{};
};

// The attribute names count from one while the array counts from zero, so factor_2 is factors[1].
// The function is passed as a template argument to element<>, which turns it into the accessor of
// that row.
double* second_factor(sample_object& object) { return &object.factors[1]; }

using namespace catalogue;

// clang-format off
constexpr AttributeRow kRows[] = {
    {"int",    "id",          "internal",  unit::NONE,  unit::NONE,  INTERNAL, FIRST_RELEASE, "",    false, member<&sample_object::id>(),     NO_FLAG,                          ""},
    {"double", "level",       "",          unit::METER, unit::METER, INPUT,    "14.0.0.1",    "1e40", true,  member<&sample_object::level>(),  NO_FLAG,                          "Level of the sample."},
    {"int",    "mode",        "run_mode",  unit::NONE,  unit::NONE,  INPUT,    FIRST_RELEASE, "0",   false, member<&sample_object::mode>(),   NO_FLAG,                          ""},
    {"xy",     "curve",       "",          unit::MM3,   unit::METER, INPUT,    FIRST_RELEASE, "",    false, member<&sample_object::curve>(),  NO_FLAG,                          ""},
    {"txy",    "inflow",      "",          unit::NONE,  unit::M3S,   INPUT,    FIRST_RELEASE, "",    false, member<&sample_object::inflow>(), flag<&sample_object::inflow_flag>(), ""},
    {"double", "factor_2",    "",          unit::S2_M5, unit::S2_M5, INPUT,    FIRST_RELEASE, "",    false, element<&second_factor>(),        NO_FLAG,                          ""},
    {"xy_array", "functions", "",          unit::METER, unit::M3S,   INPUT,    FIRST_RELEASE, "",    false, no_accessor("xy_array"),          NO_FLAG,                          ""},
};
// clang-format on
static_assert(rows_are_consistent(kRows));

// Each fault the table check must catch.
constexpr AttributeRow kWrongDataType[] = {
    {"double", "id", "", -1, -1, INPUT, FIRST_RELEASE, "", false, member<&sample_object::id>(), NO_FLAG, ""},
};
// Each row is sound by itself; the fault is that the name "id" occurs twice.
constexpr AttributeRow kDuplicateName[] = {
    {"int", "id", "", -1, -1, INPUT, FIRST_RELEASE, "", false, member<&sample_object::id>(), NO_FLAG, ""},
    {"int", "id", "", -1, -1, INPUT, FIRST_RELEASE, "", false, member<&sample_object::id>(), NO_FLAG, ""},
};
// The names differ, but the first row's second name "mode" is also the second row's name.
// Attributes are found by either kind of name, so "mode" would fit both rows.
constexpr AttributeRow kNameIsEarlierSecondName[] = {
    {"int", "id", "mode", -1, -1, INPUT, FIRST_RELEASE, "", false, member<&sample_object::id>(), NO_FLAG, ""},
    {"int", "mode", "", -1, -1, INPUT, FIRST_RELEASE, "", false, member<&sample_object::mode>(), NO_FLAG, ""},
};
// The flag series is attached to a double. In kRows the one row with a flag is the "txy" row.
constexpr AttributeRow kFlagOnNonSeries[] = {
    {"double", "level", "", -1, -1, INPUT, FIRST_RELEASE, "", false, member<&sample_object::level>(),
     flag<&sample_object::inflow_flag>(), ""},
};
// The negated checks run at compile time, so a table check that let one of these faults through
// would stop the build rather than fail a test run.
static_assert(!rows_are_consistent(kWrongDataType));
static_assert(!rows_are_consistent(kDuplicateName));
static_assert(!rows_are_consistent(kNameIsEarlierSecondName));
static_assert(!rows_are_consistent(kFlagOnNonSeries));

// Each test gets its own library with the seven sample rows already registered, and its own object
// for the accessors to work on.
class CatalogueRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before the rows are registered: it is the index that row 0 will get. The tests
    // therefore hold whether or not a new library already contains attributes.
    first = lib.attribute_types.size();
    // The 4 is the legacy kind code, given once for the block and expected in every descriptor
    // made from it.
    TARQ_register_attribute_block(&lib, "reservoir", 4, kRows);
  }
  // k is the position in kRows, from 0 to 6, and is not range checked.
  const AttributeDescriptor& at(size_t k) const { return *lib.attribute_types[first + k]; }

  tarq_lib_system lib;
  size_t first = 0;
  sample_object object;
};

}  // namespace

TEST_F(CatalogueRowsTest, RowsBecomeDescriptorsInOrder) {
  // An assertion, since the loop below calls at(k) for each row and would index past the end if
  // rows were not registered.
  ASSERT_EQ(lib.attribute_types.size(), first + std::size(kRows));
  for (size_t k = 0; k < std::size(kRows); ++k) {
    SCOPED_TRACE(kRows[k].name);
    const AttributeDescriptor& d = at(k);
    // The index counts through the whole library, not from the start of the block: row 2 has first
    // + 2.
    EXPECT_EQ(d.attribute_index, first + k);
    EXPECT_EQ(d.name, kRows[k].name);
    // The descriptor keeps a row's second name as data_func_name.
    EXPECT_EQ(d.data_func_name, kRows[k].second_name);
    EXPECT_EQ(*lib.GetAttributeDataTypeName(first + k), kRows[k].data_type);
    EXPECT_EQ(d.legacy_kind_code, 4);
    EXPECT_EQ(d.object_type_index, *lib.FindObjectTypeIndex("reservoir"));
    EXPECT_EQ(d.x_unit, kRows[k].x_unit);
    EXPECT_EQ(d.y_unit, kRows[k].y_unit);
    EXPECT_EQ(d.io_kind, kRows[k].kind);
    EXPECT_EQ(d.version_added, kRows[k].version_added);
    EXPECT_EQ(d.default_value, kRows[k].default_text);
    EXPECT_EQ(d.required, kRows[k].required);
    EXPECT_EQ(d.description, kRows[k].description);
  }
}

TEST_F(CatalogueRowsTest, DisplayNamesAreTheNameInWordsExceptForInternalAttributes) {
  // Row 0 is INTERNAL and gets an empty display name. For the others, underscores become spaces
  // and the first letter a capital, so "factor_2" turns into "Factor 2".
  EXPECT_EQ(at(0).full_name, "");
  EXPECT_EQ(at(1).full_name, "Level");
  EXPECT_EQ(at(5).full_name, "Factor 2");
}

TEST_F(CatalogueRowsTest, AccessorsReachTheMembersAndElements) {
  *storage_as<int>(at(0).storage(object)) = 7;
  *storage_as<double>(at(1).storage(object)) = 2.5;
  // The member is an enumeration, so the value is written with the int helper, which converts it
  // and reports whether the write succeeded, instead of through an int pointer.
  ASSERT_TRUE(write_int_storage(at(2).storage(object), 1));
  *storage_as<double>(at(5).storage(object)) = 0.25;
  EXPECT_EQ(object.id, 7);
  EXPECT_EQ(object.level, 2.5);
  EXPECT_EQ(object.mode, Mode::build);
  EXPECT_EQ(object.factors[1], 0.25);
  // For curves and series the storage is the address of the owning pointer itself, not of the
  // value it owns. It is therefore valid here although both members are still null.
  EXPECT_EQ(storage_as<std::unique_ptr<XY>>(at(3).storage(object)), &object.curve);
  EXPECT_EQ(storage_as<std::unique_ptr<TimeSeries>>(at(4).storage(object)), &object.inflow);
}

TEST_F(CatalogueRowsTest, OnlyTheFlaggedSeriesHasAFlagAccessor) {
  EXPECT_EQ(at(4).flag_storage(object), &object.inflow_flag);
  // These are the rows with NO_FLAG; index 4, the inflow row, is left out.
  for (size_t k : {0, 1, 2, 3, 5, 6}) EXPECT_FALSE(at(k).flag_accessor) << kRows[k].name;
}

TEST_F(CatalogueRowsTest, RowWithoutAccessorGivesNoStorage) {
  EXPECT_FALSE(at(6).value_accessor);
  // storage() may still be called on a row without an accessor; it answers with the empty
  // alternative of the variant.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(at(6).storage(object)));
}

TEST_F(CatalogueRowsTest, DefaultsAreIndexedPerObjectType) {
  const std::vector<size_t>& defaults = lib.default_attributes.at("reservoir");
  // Two rows carry a default text, "1e40" in row 1 and "0" in row 2. They are filed in row order,
  // so they are the last two entries, and the list may hold others before them.
  ASSERT_GE(defaults.size(), 2u);
  EXPECT_EQ(defaults[defaults.size() - 2], first + 1);
  EXPECT_EQ(defaults.back(), first + 2);
}

TEST(AttributeAccessorRegistration, FilesTheGivenAccessorsAndRefusesLikeTheTemplate) {
  tarq_lib_system lib;
  sample_object object;
  const size_t count = lib.attribute_types.size();
  // Registers one attribute without a table row, with a lambda as accessor. The cast inside is
  // valid because the object passed in below is a sample_object. The closing empty braces are the
  // flag accessor, which is why none is expected afterwards.
  TARQ_lib_add_attribute_accessor(&lib, "reservoir", 4, "double", "factor_1", "", "Factor 1",
                                  [](CoreObject& o) -> AttributeStorage {
                                    return &static_cast<sample_object&>(o).factors[0];
                                  },
                                  unit::S2_M5, unit::S2_M5, INPUT, FIRST_RELEASE, "", "", false, {});
  ASSERT_EQ(lib.attribute_types.size(), count + 1);
  *storage_as<double>(lib.attribute_types[count]->storage(object)) = 3.0;
  EXPECT_EQ(object.factors[0], 3.0);
  EXPECT_FALSE(lib.attribute_types[count]->flag_accessor);

  // Returns the message of the exception, or "no exception" when the call goes through, so that a
  // missing refusal shows up as a text mismatch.
  const auto refusal = [&](const char* type, const char* data_type, const char* description) -> std::string {
    try {
      TARQ_lib_add_attribute_accessor(&lib, type, 0, data_type, "x", "", "", {}, -1, -1, INPUT, FIRST_RELEASE,
                                      description, "", false, {});
    } catch (const std::exception& error) {
      return error.what();
    }
    return "no exception";
  };
  // Both the description and the object type are wrong here, and the description is the one
  // reported, so the text check comes before the type lookup.
  EXPECT_EQ(refusal("lake", "double", "\xe6"), "Got ASCII code-point over 0x7F in description for double attribute 'x'");
  EXPECT_EQ(refusal("lake", "double", ""), "Unknown object type lake for attribute type x");
  EXPECT_EQ(refusal("reservoir", "float", ""), "Unable to find datatype float for attribute x on object type reservoir");
  // The refused calls must leave no descriptor behind: the count still includes just the factor_1
  // attribute.
  EXPECT_EQ(lib.attribute_types.size(), count + 1);
}

TEST(CatalogueUnits, EachUnitCodePrintsAsItsName) {
  // The printed name can't be derived from the constant's name, as PERCENT prints "%" and M3S
  // prints "M3/S", so each pair is written out.
  struct Case {
    int32_t code;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
      {unit::NONE, "NO_UNIT"},           {unit::SECOND, "SECOND"},           {unit::MINUTE, "MINUTE"},
      {unit::HOUR, "HOUR"},              {unit::TIME_STEP_LENGTH, "TIME_STEP_LENGTH"},
      {unit::MM3, "MM3"},                {unit::METER, "METER"},             {unit::PERCENT, "%"},
      {unit::MW, "MW"},                  {unit::MWH, "MWH"},                 {unit::M3S, "M3/S"},
      {unit::KM2, "KM2"},                {unit::NOK, "NOK"},                 {unit::NOK_MWH, "NOK/MWH"},
      {unit::NOK_MM3, "NOK/MM3"},        {unit::NOK_METER, "NOK/METER"},     {unit::NOK_H_M3S, "NOK/H/M3/S"},
      {unit::DELTA_METER, "DELTA_METER"}, {unit::NOK_MM3H, "NOK/MM3H"},      {unit::NOK_MW, "NOK/MW"},
      {unit::M3SEC_HOUR, "M3SEC_HOUR"},  {unit::MW_HOUR, "MW_HOUR"},         {unit::NOK_M3S, "NOK/M3/S"},
      {unit::KWH_MM3, "KWH/MM3"},        {unit::MWH_MM3, "MWH/MM3"},         {unit::S2_M5, "S2/M5"},
      {unit::METER_HOUR, "METER/HOUR"},  {unit::NOK_METER_HOUR, "NOK/METER_HOUR"}, {unit::MM3_HOUR, "MM3/HOUR"},
      {unit::INVALID, "INVALID"},        {unit::DAY, "DAY"},                 {unit::WEEK, "WEEK"},
      {unit::MONTH, "MONTH"},            {unit::YEAR, "YEAR"},               {unit::M3, "M3"},
      {unit::GWH, "GWH"},                {unit::M2, "M2"},                   {unit::MWH_H, "MWH/H"},
  };
  // clang-format on
  char buffer[32];
  // The longest name listed, TIME_STEP_LENGTH, needs 17 bytes with its terminator and so fits the
  // 32-byte buffer. The texts are compared, not the pointers, and a failure prints the code.
  for (const Case& c : cases) EXPECT_STREQ(TARQ_unit_name(c.code, buffer), c.name) << c.code;
}
