// Attribute rows that generators and pumps share: the limits and schedules
// of the reserves a unit delivers. Both tables splice this run into their
// own at the same place; the rows differ between the two only in the prefix
// of their second names ("gen_frr_up_min", "pump_frr_up_min").
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/generator/reserve_unit.h"

namespace catalogue {

namespace detail {

// A string literal as a template argument.
template <size_t N>
struct FixedText {
  // The characters are held by value because a pointer to a string literal is not allowed as a
  // template argument. The member must stay public: C++20 accepts a class type as a template
  // parameter only if its bases and members are public and not mutable. Two texts with equal
  // characters and equal length then count as the same argument and select the same instantiation.
  // N includes the terminating null, so "frr_up_min" with its 10 characters gives N = 11, and an
  // empty literal gives N = 1 rather than a zero-length array.
  char text[N]{};
  // Left without explicit on purpose of use: a literal written between the angle brackets, as in
  // second_name<Prefix, "frr_up_min">, is converted through this constructor, and N is deduced
  // from the array reference. With explicit, that implicit conversion would no longer compile. All
  // N characters are copied, the terminating null among them, so sizeof(text) equals the literal's
  // own size; the joining code below relies on that when it subtracts one for the prefix. The copy
  // runs during compilation, which needs the constexpr std::copy of C++20.
  constexpr FixedText(const char (&source)[N]) { std::copy(source, source + N, text); }
};

// Prefix and name joined into one static, null-terminated text.
template <FixedText Prefix, FixedText Name>
inline constexpr auto kJoinedText = [] {
  // The prefix's terminating null is taken off here, since a null in the middle would end the
  // joined text early for any reader of C strings. A char is one byte, so sizeof gives the element
  // count directly: "gen_" occupies 5 bytes and yields 4, "pump_" occupies 6 and yields 5. An
  // empty prefix occupies 1 byte and yields 0, so the subtraction cannot wrap below zero for a
  // literal. The value has to be constexpr because it enters the array type on the next line.
  constexpr size_t prefix_length = sizeof(Prefix.text) - 1;
  // Only the name's null is counted, so the array has room for exactly one terminator. With "gen_"
  // and "frr_up_min" the size is 4 + 11 = 15, which is 14 visible characters and the null; with
  // "pump_" it is 5 + 11 = 16. Each pair of texts thus has an array type of its own length, which
  // is why the variable is declared auto. A std::array is used because the lambda has to return
  // the result by value, which a built-in array does not allow.
  std::array<char, prefix_length + sizeof(Name.text)> joined{};
  // Copies the prefix without its null. For "gen_" this fills indices 0 to 3 and leaves index 4
  // for the first character of the name. The end of the range is prefix_length, not
  // sizeof(Prefix.text), and the same number serves as the offset of the next copy, so the two
  // parts meet without a gap or an overlap. With an empty prefix the range is empty, nothing is
  // written, and the joined text is just the name.
  std::copy(Prefix.text, Prefix.text + prefix_length, joined.begin());
  // Here the full sizeof is used, without subtracting one, so that the name's null travels along
  // and ends the joined text. In the "gen_" example, 11 characters go to indices 4 to 14, the null
  // lands at 14, and the array of 15 is filled exactly. The three lengths must be changed
  // together: since all this is evaluated as a constant, a copy that ran past the end of the array
  // would be rejected by the compiler rather than corrupt memory.
  std::copy(Name.text, Name.text + sizeof(Name.text), joined.begin() + prefix_length);
  // The lambda is called on the spot, and its result initialises the variable, so the work is done
  // once per pair of texts during compilation and costs nothing at run time. It needs no captures,
  // because Prefix and Name are template parameters and are visible inside. The value moves from
  // the local array into a variable with static storage; that step gives the characters their
  // lasting address. Being inline, the variable is one and the same object in all translation
  // units that include this header and use the same pair.
  return joined;
}();

}  // namespace detail

// The second name Prefix + Name, as a text that lives as long as the program.
template <detail::FixedText Prefix, detail::FixedText Name>
constexpr const char* second_name() {
  // The pointer refers to the static array in kJoinedText, not to a temporary, so it stays valid
  // for the whole program and can be a constant inside the constexpr row tables. Building the text
  // in a local array here would leave the rows with dangling pointers. The length is lost in the
  // conversion to const char*, so readers depend on the null copied last. For "gen_" and
  // "frr_up_min" the result reads "gen_frr_up_min"; the "pump_" table gets a different array, so
  // kReserveLimitRows is a separate table for each prefix.
  return detail::kJoinedText<Prefix, Name>.data();
}

// The reserve limit and schedule rows, their second names carrying the
// object type's own prefix.
// clang-format off
template <detail::FixedText Prefix>
inline constexpr AttributeRow kReserveLimitRows[] = {
    {"txy",          "frr_up_min",                       second_name<Prefix, "frr_up_min">(),               unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_up_min>(),                       NO_FLAG,                                 "Frr up min per time step, in MW."},
    {"txy",          "frr_up_max",                       second_name<Prefix, "frr_up_max">(),               unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_up_max>(),                       NO_FLAG,                                 "Frr up max per time step, in MW."},
    {"txy",          "frr_down_min",                     second_name<Prefix, "frr_down_min">(),             unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_down_min>(),                     NO_FLAG,                                 "Frr down min per time step, in MW."},
    {"txy",          "frr_down_max",                     second_name<Prefix, "frr_down_max">(),             unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_down_max>(),                     NO_FLAG,                                 "Frr down max per time step, in MW."},
    {"txy",          "fcr_n_up_min",                     second_name<Prefix, "fcr_n_up_min">(),             unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_up_min>(),                     NO_FLAG,                                 "Fcr n up min per time step, in MW."},
    {"txy",          "fcr_n_up_max",                     second_name<Prefix, "fcr_n_up_max">(),             unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_up_max>(),                     NO_FLAG,                                 "Fcr n up max per time step, in MW."},
    {"txy",          "fcr_n_down_min",                   second_name<Prefix, "fcr_n_down_min">(),           unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_down_min>(),                   NO_FLAG,                                 "Fcr n down min per time step, in MW."},
    {"txy",          "fcr_n_down_max",                   second_name<Prefix, "fcr_n_down_max">(),           unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_down_max>(),                   NO_FLAG,                                 "Fcr n down max per time step, in MW."},
    {"txy",          "fcr_d_up_min",                     second_name<Prefix, "fcr_d_up_min">(),             unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_d_up_min>(),                     NO_FLAG,                                 "Fcr d up min per time step, in MW."},
    {"txy",          "fcr_d_up_max",                     second_name<Prefix, "fcr_d_up_max">(),             unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_d_up_max>(),                     NO_FLAG,                                 "Fcr d up max per time step, in MW."},
    {"txy",          "fcr_d_down_min",                   second_name<Prefix, "fcr_d_down_min">(),           unit::NONE,   unit::MW,        INPUT,    "14.2.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_min>(),                   NO_FLAG,                                 "Fcr d down min per time step, in MW."},
    {"txy",          "fcr_d_down_max",                   second_name<Prefix, "fcr_d_down_max">(),           unit::NONE,   unit::MW,        INPUT,    "14.2.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_max>(),                   NO_FLAG,                                 "Fcr d down max per time step, in MW."},
    {"txy",          "rr_up_min",                        second_name<Prefix, "rr_up_min">(),                unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_up_min>(),                        NO_FLAG,                                 "Rr up min per time step, in MW."},
    {"txy",          "rr_up_max",                        second_name<Prefix, "rr_up_max">(),                unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_up_max>(),                        NO_FLAG,                                 "Rr up max per time step, in MW."},
    {"txy",          "rr_down_min",                      second_name<Prefix, "rr_down_min">(),              unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_down_min>(),                      NO_FLAG,                                 "Rr down min per time step, in MW."},
    {"txy",          "rr_down_max",                      second_name<Prefix, "rr_down_max">(),              unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_down_max>(),                      NO_FLAG,                                 "Rr down max per time step, in MW."},
    {"txy",          "fcr_n_up_schedule",                second_name<Prefix, "fcr_n_up_schedule">(),        unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_up_schedule>(),                flag<&tarq_reserve_unit::fcr_n_up_schedule_flag>(),      "Fcr n up schedule per time step, in MW."},
    {"txy",          "fcr_n_up_schedule_flag",           second_name<Prefix, "fcr_n_up_schedule_flag">(),   unit::NONE,   unit::NONE,      INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_up_schedule_flag>(),           NO_FLAG,                                 "Flag series of fcr_n_up_schedule: 0 switches it off in a time step, any other value leaves it on."},
    {"txy",          "fcr_n_down_schedule",              second_name<Prefix, "fcr_n_down_schedule">(),      unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_down_schedule>(),              flag<&tarq_reserve_unit::fcr_n_down_schedule_flag>(),    "Fcr n down schedule per time step, in MW."},
    {"txy",          "fcr_n_down_schedule_flag",         second_name<Prefix, "fcr_n_down_schedule_flag">(), unit::NONE,   unit::NONE,      INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_down_schedule_flag>(),         NO_FLAG,                                 "Flag series of fcr_n_down_schedule: 0 switches it off in a time step, any other value leaves it on."},
    {"txy",          "fcr_d_up_schedule",                second_name<Prefix, "fcr_d_up_schedule">(),        unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_d_up_schedule>(),                flag<&tarq_reserve_unit::fcr_d_up_schedule_flag>(),      "Fcr d up schedule per time step, in MW."},
    {"txy",          "fcr_d_up_schedule_flag",           second_name<Prefix, "fcr_d_up_schedule_flag">(),   unit::NONE,   unit::NONE,      INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_d_up_schedule_flag>(),           NO_FLAG,                                 "Flag series of fcr_d_up_schedule: 0 switches it off in a time step, any other value leaves it on."},
    {"txy",          "fcr_d_down_schedule",              second_name<Prefix, "fcr_d_down_schedule">(),      unit::NONE,   unit::MW,        INPUT,    "14.2.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_schedule>(),              flag<&tarq_reserve_unit::fcr_d_down_schedule_flag>(),    "Fcr d down schedule per time step, in MW."},
    {"txy",          "fcr_d_down_schedule_flag",         second_name<Prefix, "fcr_d_down_schedule_flag">(), unit::NONE,   unit::NONE,      INPUT,    "14.2.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_schedule_flag>(),         NO_FLAG,                                 "Flag series of fcr_d_down_schedule: 0 switches it off in a time step, any other value leaves it on."},
    {"txy",          "frr_up_schedule",                  second_name<Prefix, "frr_up_schedule">(),          unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_up_schedule>(),                  flag<&tarq_reserve_unit::frr_up_schedule_flag>(),        "Frr up schedule per time step, in MW."},
    {"txy",          "frr_up_schedule_flag",             second_name<Prefix, "frr_up_schedule_flag">(),     unit::NONE,   unit::NONE,      INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_up_schedule_flag>(),             NO_FLAG,                                 "Flag series of frr_up_schedule: 0 switches it off in a time step, any other value leaves it on."},
    {"txy",          "frr_down_schedule",                second_name<Prefix, "frr_down_schedule">(),        unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_down_schedule>(),                flag<&tarq_reserve_unit::frr_down_schedule_flag>(),      "Frr down schedule per time step, in MW."},
    {"txy",          "frr_down_schedule_flag",           second_name<Prefix, "frr_down_schedule_flag">(),   unit::NONE,   unit::NONE,      INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_down_schedule_flag>(),           NO_FLAG,                                 "Flag series of frr_down_schedule: 0 switches it off in a time step, any other value leaves it on."},
    {"txy",          "rr_up_schedule",                   second_name<Prefix, "rr_up_schedule">(),           unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_up_schedule>(),                   flag<&tarq_reserve_unit::rr_up_schedule_flag>(),         "Rr up schedule per time step, in MW."},
    {"txy",          "rr_up_schedule_flag",              second_name<Prefix, "rr_up_schedule_flag">(),      unit::NONE,   unit::NONE,      INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_up_schedule_flag>(),              NO_FLAG,                                 "Flag series of rr_up_schedule: 0 switches it off in a time step, any other value leaves it on."},
    {"txy",          "rr_down_schedule",                 second_name<Prefix, "rr_down_schedule">(),         unit::NONE,   unit::MW,        INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_down_schedule>(),                 flag<&tarq_reserve_unit::rr_down_schedule_flag>(),       "Rr down schedule per time step, in MW."},
    {"txy",          "rr_down_schedule_flag",            second_name<Prefix, "rr_down_schedule_flag">(),    unit::NONE,   unit::NONE,      INPUT,    FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_down_schedule_flag>(),            NO_FLAG,                                 "Flag series of rr_down_schedule: 0 switches it off in a time step, any other value leaves it on."},
};
// clang-format on

// The reserve cost rows and the caps on spinning reserve.
// clang-format off
inline constexpr AttributeRow kReserveCostRows[] = {
    {"txy",          "fcr_n_up_cost",                    "",                              unit::NONE,   unit::NOK_MWH,   INPUT,    "14.3.4.0",    "",    false, member<&tarq_reserve_unit::fcr_n_up_cost>(),                    NO_FLAG,                                 "Fcr n up cost per time step, in NOK/MWh."},
    {"txy",          "fcr_n_down_cost",                  "",                              unit::NONE,   unit::NOK_MWH,   INPUT,    "14.3.4.0",    "",    false, member<&tarq_reserve_unit::fcr_n_down_cost>(),                  NO_FLAG,                                 "Fcr n down cost per time step, in NOK/MWh."},
    {"txy",          "fcr_d_up_cost",                    "",                              unit::NONE,   unit::NOK_MWH,   INPUT,    "14.3.4.0",    "",    false, member<&tarq_reserve_unit::fcr_d_up_cost>(),                    NO_FLAG,                                 "Fcr d up cost per time step, in NOK/MWh."},
    {"txy",          "fcr_d_down_cost",                  "",                              unit::NONE,   unit::NOK_MWH,   INPUT,    "14.3.4.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_cost>(),                  NO_FLAG,                                 "Fcr d down cost per time step, in NOK/MWh."},
    {"txy",          "frr_up_cost",                      "",                              unit::NONE,   unit::NOK_MWH,   INPUT,    "14.3.4.0",    "",    false, member<&tarq_reserve_unit::frr_up_cost>(),                      NO_FLAG,                                 "Frr up cost per time step, in NOK/MWh."},
    {"txy",          "frr_down_cost",                    "",                              unit::NONE,   unit::NOK_MWH,   INPUT,    "14.3.4.0",    "",    false, member<&tarq_reserve_unit::frr_down_cost>(),                    NO_FLAG,                                 "Frr down cost per time step, in NOK/MWh."},
    {"txy",          "rr_up_cost",                       "",                              unit::NONE,   unit::NOK_MWH,   INPUT,    "14.3.4.0",    "",    false, member<&tarq_reserve_unit::rr_up_cost>(),                       NO_FLAG,                                 "Rr up cost per time step, in NOK/MWh."},
    {"txy",          "rr_down_cost",                     "",                              unit::NONE,   unit::NOK_MWH,   INPUT,    "14.3.4.0",    "",    false, member<&tarq_reserve_unit::rr_down_cost>(),                     NO_FLAG,                                 "Rr down cost per time step, in NOK/MWh."},
    {"txy",          "spinning_reserve_up_max",          "",                              unit::NONE,   unit::MW,        INPUT,    "14.3.5.0",    "",    false, member<&tarq_reserve_unit::spinning_reserve_up_max>(),          NO_FLAG,                                 "Spinning reserve up max per time step, in MW."},
    {"txy",          "spinning_reserve_down_max",        "",                              unit::NONE,   unit::MW,        INPUT,    "14.3.5.0",    "",    false, member<&tarq_reserve_unit::spinning_reserve_down_max>(),        NO_FLAG,                                 "Spinning reserve down max per time step, in MW."},
};
// clang-format on

// The separate droop inputs of FCR-D up and down and of all three reserves
// (the FCR-N droop cost row differs in text and stays with each type).
// clang-format off
inline constexpr AttributeRow kSeparateDroopRows[] = {
    {"txy",          "fcr_d_up_droop_cost",              "",                              unit::NONE,   unit::NOK,       INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_up_droop_cost>(),              NO_FLAG,                                 "Fcr d up droop cost per time step, in NOK."},
    {"txy",          "fcr_d_down_droop_cost",            "",                              unit::NONE,   unit::NOK,       INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_droop_cost>(),            NO_FLAG,                                 "Fcr d down droop cost per time step, in NOK."},
    {"txy",          "fcr_n_fixed_droop",                "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_n_fixed_droop>(),                NO_FLAG,                                 "Fcr n fixed droop per time step."},
    {"txy",          "fcr_d_up_fixed_droop",             "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_up_fixed_droop>(),             NO_FLAG,                                 "Fcr d up fixed droop per time step."},
    {"txy",          "fcr_d_down_fixed_droop",           "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_fixed_droop>(),           NO_FLAG,                                 "Fcr d down fixed droop per time step."},
    {"txy",          "fcr_n_droop_min",                  "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_n_droop_min>(),                  NO_FLAG,                                 "Fcr n droop min per time step."},
    {"txy",          "fcr_d_up_droop_min",               "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_up_droop_min>(),               NO_FLAG,                                 "Fcr d up droop min per time step."},
    {"txy",          "fcr_d_down_droop_min",             "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_droop_min>(),             NO_FLAG,                                 "Fcr d down droop min per time step."},
    {"txy",          "fcr_n_droop_max",                  "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_n_droop_max>(),                  NO_FLAG,                                 "Fcr n droop max per time step."},
    {"txy",          "fcr_d_up_droop_max",               "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_up_droop_max>(),               NO_FLAG,                                 "Fcr d up droop max per time step."},
    {"txy",          "fcr_d_down_droop_max",             "",                              unit::NONE,   unit::NONE,      INPUT,    "15.1.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_droop_max>(),             NO_FLAG,                                 "Fcr d down droop max per time step."},
};
// clang-format on

// The reserve delivery results, their schedule penalties and the droop result.
// clang-format off
inline constexpr AttributeRow kReserveDeliveryRows[] = {
    {"txy",          "fcr_n_up_delivery",                "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_up_delivery>(),                NO_FLAG,                                 "Fcr n up delivery per time step, in MW."},
    {"txy",          "fcr_n_down_delivery",              "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_down_delivery>(),              NO_FLAG,                                 "Fcr n down delivery per time step, in MW."},
    {"txy",          "fcr_d_up_delivery",                "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_d_up_delivery>(),                NO_FLAG,                                 "Fcr d up delivery per time step, in MW."},
    {"txy",          "fcr_d_down_delivery",              "output",                        unit::NONE,   unit::MW,        OUTPUT,   "14.2.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_delivery>(),              NO_FLAG,                                 "Fcr d down delivery per time step, in MW."},
    {"txy",          "frr_up_delivery",                  "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_up_delivery>(),                  NO_FLAG,                                 "Frr up delivery per time step, in MW."},
    {"txy",          "frr_down_delivery",                "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_down_delivery>(),                NO_FLAG,                                 "Frr down delivery per time step, in MW."},
    {"txy",          "rr_up_delivery",                   "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_up_delivery>(),                   NO_FLAG,                                 "Rr up delivery per time step, in MW."},
    {"txy",          "rr_down_delivery",                 "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_down_delivery>(),                 NO_FLAG,                                 "Rr down delivery per time step, in MW."},
    {"txy",          "fcr_n_up_delivery_physical",       "output",                        unit::NONE,   unit::MW,        OUTPUT,   "14.3.3.0",    "",    false, member<&tarq_reserve_unit::fcr_n_up_delivery_physical>(),       NO_FLAG,                                 "Fcr n up delivery physical per time step, in MW."},
    {"txy",          "fcr_n_down_delivery_physical",     "output",                        unit::NONE,   unit::MW,        OUTPUT,   "14.3.3.0",    "",    false, member<&tarq_reserve_unit::fcr_n_down_delivery_physical>(),     NO_FLAG,                                 "Fcr n down delivery physical per time step, in MW."},
    {"txy",          "fcr_d_up_delivery_physical",       "output",                        unit::NONE,   unit::MW,        OUTPUT,   "14.3.3.0",    "",    false, member<&tarq_reserve_unit::fcr_d_up_delivery_physical>(),       NO_FLAG,                                 "Fcr d up delivery physical per time step, in MW."},
    {"txy",          "fcr_d_down_delivery_physical",     "output",                        unit::NONE,   unit::MW,        OUTPUT,   "14.3.3.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_delivery_physical>(),     NO_FLAG,                                 "Fcr d down delivery physical per time step, in MW."},
    {"txy",          "fcr_n_up_schedule_penalty",        "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_up_schedule_penalty>(),        NO_FLAG,                                 "Fcr n up schedule penalty per time step, in MW."},
    {"txy",          "fcr_n_down_schedule_penalty",      "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_n_down_schedule_penalty>(),      NO_FLAG,                                 "Fcr n down schedule penalty per time step, in MW."},
    {"txy",          "fcr_d_up_schedule_penalty",        "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::fcr_d_up_schedule_penalty>(),        NO_FLAG,                                 "Fcr d up schedule penalty per time step, in MW."},
    {"txy",          "fcr_d_down_schedule_penalty",      "output",                        unit::NONE,   unit::MW,        OUTPUT,   "14.2.0.0",    "",    false, member<&tarq_reserve_unit::fcr_d_down_schedule_penalty>(),      NO_FLAG,                                 "Fcr d down schedule penalty per time step, in MW."},
    {"txy",          "frr_up_schedule_penalty",          "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_up_schedule_penalty>(),          NO_FLAG,                                 "Frr up schedule penalty per time step, in MW."},
    {"txy",          "frr_down_schedule_penalty",        "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::frr_down_schedule_penalty>(),        NO_FLAG,                                 "Frr down schedule penalty per time step, in MW."},
    {"txy",          "rr_up_schedule_penalty",           "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_up_schedule_penalty>(),           NO_FLAG,                                 "Rr up schedule penalty per time step, in MW."},
    {"txy",          "rr_down_schedule_penalty",         "output",                        unit::NONE,   unit::MW,        OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::rr_down_schedule_penalty>(),         NO_FLAG,                                 "Rr down schedule penalty per time step, in MW."},
    {"txy",          "droop_result",                     "output",                        unit::NONE,   unit::NONE,      OUTPUT,   FIRST_RELEASE, "",    false, member<&tarq_reserve_unit::droop_result>(),                     NO_FLAG,                                 "Droop result per time step."},
};
// clang-format on

// Row tables joined, in order, into one table.
template <size_t... N>
constexpr std::array<AttributeRow, (N + ...)> join_rows(const AttributeRow (&... parts)[N]) {
  // The size is the sum of the lengths deduced from the array references, so it follows the tables
  // without a number to maintain: kReserveCostRows with 10 rows and kSeparateDroopRows with 11
  // give 21. Taking the parts by reference is what preserves their lengths; as pointers they would
  // lose them. At least one table must be passed, since a fold over + has no value for an empty
  // pack and would not compile. The rows are first created empty and then overwritten, so
  // AttributeRow must stay default-constructible and assignable in constant expressions.
  std::array<AttributeRow, (N + ...)> rows{};
  // The write position shared by all the copies in the fold below. std::copy returns the place
  // after the last row written, and assigning that back makes the next table start there. The
  // comma operator evaluates from left to right, so the tables land in argument order. With the 10
  // cost rows followed by the 11 droop rows, the first copy fills indices 0 to 9 and moves the
  // position to 10; the second fills 10 to 20 and leaves it at the end. Dropping the assignment
  // would make each table overwrite the one before it.
  auto next = rows.begin();
  ((next = std::copy(parts, parts + N, next)), ...);
  // At this point the copies have replaced all the empty rows, because the array size and the
  // copied ranges come from the same lengths. Rows are neither sorted nor checked for duplicates,
  // so a table passed twice appears twice. The caller receives an array of its own and must give
  // it static storage if anything keeps pointers into it. Texts from second_name are static and
  // outlive any copy of a row. A schedule row names its flag series by member, not by row number,
  // so shifting the rows to another offset leaves that link intact.
  return rows;
}

}  // namespace catalogue
