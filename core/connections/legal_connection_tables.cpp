// The legal-connections tables as data: one key type per line with the types
// it may connect to, separated by blanks. Keys are entered in this order.
#include "core/connections/legal_connection_tables.h"

namespace {

// clang-format off
constexpr LegalConnectionRow kMainRows[] = {
    {"river",                          "discharge_group"},
    {"reservoir",                      "cut_group inflow_series volume_constraint"},
    {"plant",                          "discharge_group production_group bid_group generator pump plant_reserve_capability unit_combination"},
    {"discharge_group",                "plant gate river tunnel"},
    {"production_group",               "plant"},
    {"bid_group",                      "plant"},
    {"cut_group",                      "reservoir inflow_series"},
    {"inflow_series",                  "reservoir cut_group"},
    {"reserve_group",                  "generator pump battery market"},
    {"market",                         "reserve_group busbar"},
    {"commit_group",                   "commit_group generator pump"},
    {"volume_constraint",              "reservoir"},
    {"tunnel",                         "discharge_group"},
    {"generator",                      "plant reserve_group commit_group needle_combination busbar gen_reserve_capability"},
    {"pump",                           "plant reserve_group commit_group busbar pump_reserve_capability"},
    {"needle_combination",             "generator needle_comb_reserve_capability"},
    {"gate",                           "discharge_group"},
    {"thermal",                        "busbar"},
    {"battery",                        "busbar reserve_group"},
    {"solar",                          "busbar"},
    {"wind",                           "busbar"},
    {"busbar",                         "market generator pump thermal contract battery solar wind"},
    {"gen_reserve_capability",         "generator"},
    {"pump_reserve_capability",        "pump"},
    {"plant_reserve_capability",       "plant"},
    {"needle_comb_reserve_capability", "needle_combination"},
    {"contract",                       "busbar"},
    {"unit_combination",               "plant"},
};

// A pair is allowed only in the direction written, so the reverse needs an entry of its own. The
// reservoir row lists junction_gate but the junction_gate row does not list reservoir, so only
// reservoir to junction_gate is found; reservoir and gate list each other and work both ways, as
// do ac_line and busbar. A type that lists itself, such as tunnel, may follow another of its kind.
// river, reservoir, plant, tunnel, gate and busbar are keys of kMainRows too, and their two rows
// stay separate.
constexpr LegalConnectionRow kSpecialRows[] = {
    {"river",                "river reservoir"},
    {"reservoir",            "plant river gate tunnel junction_gate junction creek_intake"},
    {"plant",                "river reservoir tunnel junction"},
    {"tunnel",               "tunnel plant reservoir river interlock_constraint"},
    {"gate",                 "reservoir junction"},
    {"junction_gate",        "plant junction_gate"},
    {"junction",             "plant junction_gate junction reservoir"},
    {"creek_intake",         "plant gate junction creek_intake"},
    {"ac_line",              "busbar"},
    {"dc_line",              "busbar"},
    {"busbar",               "ac_line dc_line"},
    {"interlock_constraint", "tunnel"},
};
// clang-format on

}  // namespace

// The span refers to the constexpr array itself, which has static storage, so it stays valid for
// the whole run and its length follows the number of rows. A pair added to one row must be added
// to the partner's row as well, since a lookup reads only the from-type's set; commit_group lists
// itself and needs no second entry.
std::span<const LegalConnectionRow> legal_connection_main_rows() { return kMainRows; }
std::span<const LegalConnectionRow> legal_connection_special_rows() { return kSpecialRows; }
