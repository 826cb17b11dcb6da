// The THERMAL_UNIT section: a unit named by "name" (registered like any
// object), its
// series and value keys, unknown keys, values that are not numbers, and keys
// of a unit not named before.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/power_system/thermal_units.h"
#include "records/power_system/thermal.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// Feeds THERMAL_UNIT lines to the reader as text and checks what comes back: the status, the error
// and warning counts, the messages printed under a number, and the unit itself. A unit has to be
// introduced by its name line before a key can be stored, so each text starts with one. Most
// checks then follow a chain from text through read() to a member of the unit that unit() looks
// up. A trailing PLANT declaration serves as a probe: whether that plant exists afterwards tells
// if the reader went on or stopped.
class ThermalSection : public AsciiReaderTest {
 protected:
  tarq_thermal_unit* unit(const char* name) const { return TARQ_thermal_find(sys(), name); }
  // The header's last field is the number of points, so exactly one dated line follows it.
  // std::to_string writes six decimals, so 1.0 arrives as 1.000000.
  static std::string block(const std::string& key, double value) {
    return "THERMAL_UNIT U1 " + key + "\n0 0 20240101000000000 HOUR 0 -1 MW 1\n20240101000000000 " +
           std::to_string(value) + "\n";
  }
};

TEST_F(ThermalSection, UnitIsNamedGivenValuesAndASecondNameEndsTheRead) {
  EXPECT_EQ(read(time_section() +
                 "THERMAL_UNIT U1 name\n"
                 "THERMAL_UNIT U1 max_prod\n"
                 "0 0 20240101000000000 HOUR 0 -1 MW 1\n"
                 "20240101000000000 50\n"
                 "THERMAL_UNIT U1 max_ramping_up_mw 25\n"
                 "THERMAL_UNIT U1 foo 3\n"
                 "THERMAL_UNIT U1 name\n"
                 "PLANT declaration After\n"),
            5);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(warnings_, 1);
  // The unknown key costs one warning and does not stop the read, since the second name line after
  // it is still reached.
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: foo.\n"});
  EXPECT_EQ(printed(3535), std::vector<std::string>{"THERMAL_UNIT U1 name in line 12: the unit is named twice. The "
                                                    "lines after it are not read.\n"});
  ASSERT_EQ(sys()->thermal_units.size(), 1u);
  tarq_thermal_unit* u1 = unit("U1");
  // Fatal, because the lines below dereference the unit.
  ASSERT_NE(u1, nullptr);
  ASSERT_NE(u1->entry, nullptr) << "a unit read from the model text is registered with the handle";
  EXPECT_TRUE(object("thermal", "U1"));
  ASSERT_NE(u1->max_prod, nullptr);
  EXPECT_EQ(u1->max_prod->get_value(0, 0), 50.0);
  EXPECT_EQ(u1->max_ramping_up_mw, 25.0);
  EXPECT_FALSE(object("plant", "After")) << "nothing is read after the second name";
}

TEST_F(ThermalSection, KeysReachTheirMembers) {
  using Member = std::variant<int tarq_thermal_unit::*, double tarq_thermal_unit::*>;
  // clang-format off
  const struct {
    const char* key;
    const char* value;
    // Either alternative fits, so one table covers int and double members alike. The text 90.7 is
    // expected as 90 because the minutes are held as an int and lose their fraction.
    Member member;
    double expected;
  } values[] = {
      {"efficiency_percent",    "87.5", &tarq_thermal_unit::efficiency_percent,    87.5},
      {"initial_production_mw", "20",   &tarq_thermal_unit::initial_production_mw, 20.0},
      {"min_downtime_minutes",  "120",  &tarq_thermal_unit::min_downtime_minutes,  120.0},
      {"min_uptime_minutes",    "90.7", &tarq_thermal_unit::min_uptime_minutes,    90.0},
      {"minutes_since_startup", "30",   &tarq_thermal_unit::minutes_since_startup, 30.0},
      {"minutes_since_stop",    "45",   &tarq_thermal_unit::minutes_since_stop,    45.0},
      {"max_ramping_up_mw",     "25",   &tarq_thermal_unit::max_ramping_up_mw,     25.0},
      {"max_ramping_down_mw",   "1e1",  &tarq_thermal_unit::max_ramping_down_mw,   10.0},
  };
  const struct {
    const char* key;
    // The keys need not match the member names: startup_cost fills startcost and stop_cost fills
    // stopcost.
    std::unique_ptr<TimeSeries> tarq_thermal_unit::*member;
  } series[] = {
      {"fuel_cost",           &tarq_thermal_unit::fuel_cost},
      {"quadratic_fuel_cost", &tarq_thermal_unit::quadratic_fuel_cost},
      {"min_prod",            &tarq_thermal_unit::min_prod},
      {"max_prod",            &tarq_thermal_unit::max_prod},
      {"startup_cost",        &tarq_thermal_unit::startcost},
      {"stop_cost",           &tarq_thermal_unit::stopcost},
  };
  // clang-format on
  std::string text = time_section() + "THERMAL_UNIT U1 name\n";
  for (const auto& v : values) text += std::string("THERMAL_UNIT U1 ") + v.key + " " + v.value + "\n";
  // Numbers the series 1.0 to 6.0 in table order, so a series stored in the wrong member shows up
  // as a wrong value.
  double value = 1.0;
  for (const auto& s : series) text += block(s.key, value++);
  EXPECT_EQ(read(text), 0);
  EXPECT_EQ(errors_ + warnings_, 0);
  const tarq_thermal_unit& u1 = *unit("U1");
  for (const auto& v : values) {
    // The generic lambda is instantiated for both pointer types, and the cast to double gives them
    // one common type to compare with the expected value.
    const double read_value = std::visit(
        [&](auto member) { return static_cast<double>(u1.*member); }, v.member);
    EXPECT_EQ(read_value, v.expected) << v.key;
  }
  // Starts the count again, as building the text left it at 7.0; both loops must walk the table in
  // the same order.
  value = 1.0;
  for (const auto& s : series) {
    ASSERT_NE(u1.*s.member, nullptr) << s.key;
    EXPECT_EQ((u1.*s.member)->get_value(0, 0), value++) << s.key;
  }
}

// A value that is missing, not a number or beyond the int range is refused
// by name and line, the member keeps its value and the read goes on.
TEST_F(ThermalSection, ValuesThatAreNotNumbersAreRefused) {
  // clang-format off
  const struct {
    const char* unit;
    const char* line;
    const char* message;
  } cases[] = {
      {"U1", "THERMAL_UNIT U1 min_uptime_minutes abc\n",
       "THERMAL_UNIT U1 min_uptime_minutes in line 3: the value abc is not a number; the line is not read.\n"},
      {"U2", "THERMAL_UNIT U2 initial_production_mw\n",
       "THERMAL_UNIT U2 initial_production_mw in line 3: the value is missing; the line is not read.\n"},
      {"U3", "THERMAL_UNIT U3 minutes_since_stop 99999999999\n",
       "THERMAL_UNIT U3 minutes_since_stop in line 3: the value 99999999999 is not a number; the line is not read.\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Adds the refused line to any failure message, which would otherwise not tell which case
    // failed.
    SCOPED_TRACE(c.line);
    const std::string unit_name = c.unit;
    // Each case has its own unit, because naming one unit twice ends the read. The valid ramping
    // value before the bad line and the plant after it show that only the bad line is lost, and
    // the status is 4 instead of 5.
    EXPECT_EQ(read("THERMAL_UNIT " + unit_name + " name\n"
                   "THERMAL_UNIT " + unit_name + " max_ramping_down_mw 7\n" +
                   std::string(c.line) + "PLANT declaration After_" + unit_name + "\n"),
              4);
    EXPECT_EQ(errors_, 1);
    EXPECT_EQ(printed(3535).back(), c.message);
    const tarq_thermal_unit& unit_read = *unit(c.unit);
    // The checks are the same for all cases: a member is zero either because its line was refused
    // or because the case never mentions it.
    EXPECT_EQ(unit_read.min_uptime_minutes + unit_read.minutes_since_stop, 0);
    EXPECT_EQ(unit_read.initial_production_mw, 0.0);
    EXPECT_EQ(unit_read.max_ramping_down_mw, 7.0);
    EXPECT_TRUE(object("plant", ("After_" + unit_name).c_str()));
  }
}

TEST_F(ThermalSection, AKeyOfAUnitNotNamedEndsTheRead) {
  // U1 is named and U2 is not, so a unit being present is not enough: the key must belong to a
  // named one. The read stops at the key line with status 5.
  EXPECT_EQ(read("THERMAL_UNIT U1 name\nTHERMAL_UNIT U2 min_prod\n0 0 20240101000000000 HOUR 0 -1 MW 1\n"
                 "20240101000000000 5\nPLANT declaration After\n"),
            5);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(3535),
            std::vector<std::string>{
                "THERMAL_UNIT U2 has not been properly defined before attribute min_prod was read.\n"});
  // A key line does not create the unit it mentions.
  EXPECT_EQ(unit("U2"), nullptr);
  EXPECT_FALSE(object("plant", "After"));
}

}  // namespace
