// The keyword groups as data: one row per line, code then synonyms (the first
// synonym is the code's name), each group ended by the terminator row.
#include <array>

#include "core/settings/keywords.h"

namespace {

// Closes each group and is what the lookups rely on to stop. TARQ_keyword_text treats its code as
// matching any code and returns its text, while TARQ_keyword_code leaves the loop when it meets
// it. It must therefore stay the last row of a group: a row placed after it would never be found.
// Code 10 is not in group 0, for instance, so the search for its name runs down to this row and
// gives "INVALID". The four synonym places not filled here are null.
constexpr KeywordRow kTerminator = {kKeywordInvalid, {"INVALID"}};

// clang-format off
// Group 0: units.
constexpr KeywordRow kGroup0[] = {
    {   2, {"SECOND"}},
    {   3, {"MINUTE"}},
    {   4, {"HOUR"}},
    {   5, {"DAY"}},
    {   6, {"WEEK"}},
    {   7, {"MONTH"}},
    {   8, {"YEAR"}},
    { 104, {"MW"}},
    { 106, {"MWH"}},
    { 108, {"M3/S", "M3/SEC", "M3S", "M3SEC"}},
    { 111, {"M2"}},
    { 112, {"KM2"}},
    { 100, {"M3"}},
    { 101, {"MM3"}},
    { 102, {"METER", "M"}},
    { 103, {"%", "PERCENT", "PROSENT"}},
    { 105, {"GWH"}},
    { 129, {"MWH/H"}},
    { 126, {"NOK", "KRONER", "KR"}},
    { 128, {"NOK/MWH", "NOK_MWH", "KR/MWH"}},
    { 132, {"NOK/MM3", "KR/MM3", "NOK_MM3"}},
    { 133, {"NOK/METER", "KR/METER", "NOK_METER"}},
    { 137, {"NOK/MW", "NOK_MW", "KR/MW"}},
    { 134, {"NOK/H/M3/S", "KR/T/M3/S", "NOK_H_M3_S"}},
    { 135, {"DELTA_METER", "DMETER", "DM"}},
    { 136, {"NOK/MM3H", "KR/MM3H", "NOK_MM3H"}},
    {   9, {"TIME_STEP_LENGTH"}},
    {  -1, {"NO_UNIT"}},
    { 139, {"M3SEC_HOUR"}},
    { 140, {"MW_HOUR"}},
    { 141, {"NOK/M3/S", "KR/M3/S", "NOK_M3_S"}},
    { 144, {"S2/M5"}},
    { 142, {"KWH/MM3"}},
    { 143, {"MWH/MM3"}},
    { 145, {"METER/HOUR"}},
    { 146, {"NOK/METER_HOUR"}},
    { 147, {"MM3/HOUR"}},
    {   0, {"INVALID"}},
    kTerminator,
};

// Group 1: function types of curves and series.
constexpr KeywordRow kGroup1[] = {
    {   0, {"Unknown"}},
    {   1, {"Volume/Head"}},
    {   2, {"Head/Flow"}},
    {   3, {"Endpoint volume/value"}},
    {   4, {"Turbine eff."}},
    {   5, {"Generator eff."}},
    {   6, {"Max generator discharge limited by water level of downstream reservoir"}},
    {   7, {"Generator discharge cost curve"}},
    {   8, {"Generator prohib. zones."}},
    {   9, {"Tailrace loss"}},
    {  10, {"Intake loss"}},
    {  11, {"Market data"}},
    {  12, {"Gate flow function,"}},
    {  13, {"Gate shape discharge"}},
    {  14, {"Plant shape discharge"}},
    {  15, {"Plant ramping steps"}},
    {  16, {"Plant max discharge limited by water level of upstream reservoir"}},
    {  17, {"Plant max discharge limited by water level of downstream reservoir"}},
    {  18, {"Reservoir ramping"}},
    {  19, {"Reservoir ramping flag"}},
    {  20, {"Reservoir min constraint"}},
    {  21, {"Reservoir min constraint flag"}},
    {  22, {"Reservoir max constraint"}},
    {  23, {"Reservoir max constraint flag"}},
    {  24, {"Reservoir upper slack"}},
    {  25, {"Reservoir upper slack flag"}},
    {  26, {"Reservoir lower slack"}},
    {  27, {"Reservoir lower slack flag"}},
    {  28, {"Reservoir schedule"}},
    {  29, {"Reservoir schedule_flag"}},
    {  30, {"Reservoir storage"}},
    {  31, {"Plant ramping"}},
    {  32, {"Plant ramping flag"}},
    {  33, {"Plant min prod constraint"}},
    {  34, {"Plant min prod constraint flag"}},
    {  35, {"Plant max prod constraint"}},
    {  36, {"Plant max prod constraint flag"}},
    {  37, {"Plant min discharge constraint"}},
    {  38, {"Plant min discharge constraint flag"}},
    {  39, {"Plant max discharge constraint"}},
    {  40, {"Plant max discharge constraint flag"}},
    {  41, {"Plant production schedule"}},
    {  42, {"Plant production schedule flag"}},
    {  43, {"Plant discharge schedule"}},
    {  44, {"Plant discharge schedule flag"}},
    {  45, {"Plant consumption schedule"}},
    {  46, {"Plant consumption schedule flag"}},
    {  47, {"Plant upflow schedule"}},
    {  48, {"Plant upflow schedule flag"}},
    {  49, {"Plant mip flag"}},
    {  57, {"Generator production schedule"}},
    {  58, {"Generator production schedule flag"}},
    {  59, {"Generator discharge schedule"}},
    {  60, {"Generator discharge schedule flag"}},
    {  70, {"Pump consumption schedule"}},
    {  71, {"Pump consumption schedule flag"}},
    {  72, {"Pump upflow schedule"}},
    {  73, {"Pump upflow schedule flag"}},
    {  74, {"Generator startcost flag"}},
    {  75, {"Generator stopcost flag"}},
    {  80, {"Thremal plant ramping"}},
    {  81, {"Thermal plant min production"}},
    {  82, {"Thermal plant max production"}},
    {  84, {"System production limit"}},
    {  89, {"Plant feeding fee"}},
    {  90, {"Plant feeding fee flag"}},
    {  91, {"Generator min production constraint"}},
    {  92, {"Generator min production constraint flag"}},
    {  93, {"Generator max production constraint"}},
    {  94, {"Generator max production constraint flag"}},
    {  95, {"Generator min discharge constraint"}},
    {  96, {"Generator min discharge constraint flag"}},
    {  97, {"Generator max discharge constraint"}},
    {  98, {"Generator max discharge constraint flag"}},
    { 107, {"Gate setting"}},
    { 108, {"Gate setting flag"}},
    { 110, {"Block generation"}},
    { 111, {"Overflow cost"}},
    { 112, {"Overflow cost flag"}},
    { 113, {"Plant min prod constraint cost"}},
    { 114, {"Plant min prod constraint cost flag"}},
    { 115, {"Plant max prod constraint cost"}},
    { 116, {"Plant max prod constraint cost flag"}},
    { 117, {"Plant min discharge constraint cost"}},
    { 118, {"Plant min discharge constraint cost flag"}},
    { 119, {"Plant max discharge constraint cost"}},
    { 120, {"Plant max discharge constraint cost flag"}},
    { 121, {"Gate min discharge constraint cost"}},
    { 122, {"Gate min discharge constraint cost flag"}},
    { 123, {"Gate max discharge constraint cost"}},
    { 124, {"Gate max discharge constraint cost flag"}},
    { 125, {"Overflow mip flag"}},
    { 126, {"Gate ramping"}},
    { 127, {"Gate ramping flag"}},
    { 128, {"Gate ramping penalty cost"}},
    { 129, {"Gate ramping penalty cost flag"}},
    { 134, {"Multi object data values txy flag"}},
    { 130, {"Pump startcost flag"}},
    { 131, {"Pump stopcost flag"}},
    { 132, {"Contract area"}},
    { 133, {"Contract definition"}},
    { 138, {"Plant ramping step method"}},
    { 139, {"Plant ramping close down method"}},
    { 140, {"Plant ramping start up method"}},
    { 141, {"Plant ramping step method inc"}},
    { 142, {"Watervalue description"}},
    { 164, {"Tailrace loss from bypass flag"}},
    { 165, {"Intake loss from bypass flag"}},
    { 166, {"Plant discharge cost curve"}},
    { 167, {"Plant unbalance recommit"}},
    { 168, {"Original PQ curve built by discharge limits"}},
    { 169, {"Generator reserve ramping cost"}},
    { 170, {"Discharge group"}},
    { 171, {"Discharge group max accumulated deviation"}},
    { 172, {"Discharge group weighted discharge"}},
    { 173, {"Discharge group penalty cost"}},
    { 174, {"Junction minimum pressure"}},
    kTerminator,
};

// Group 2: object kinds.
constexpr KeywordRow kGroup2[] = {
    {   4, {"Reservoir", "RESERVOIR"}},
    {   5, {"Gate", "GATE"}},
    {   6, {"Plant", "PLANT"}},
    {   7, {"Generator", "GENERATOR"}},
    {   9, {"Needle_comb", "NEEDLE_COMB"}},
    {  10, {"Pump", "PUMP"}},
    {  21, {"Junction", "JUNCTION"}},
    {  22, {"Junction_Gate", "JUNCTION_GATE"}},
    {  13, {"Contract", "CONTRACT"}},
    {  24, {"Multi_Object", "MULTI_OBJECT"}},
    {  23, {"Plant_Group", "PLANT_GROUP"}},
    {  26, {"Creek_Intake", "CREEK_INTAKE"}},
    {  27, {"Tunnel", "TUNNEL"}},
    kTerminator,
};

// Group 3: monotonicity.
constexpr KeywordRow kGroup3[] = {
    {   0, {"increasing"}},
    {   1, {"decreasing"}},
    {   3, {"non increasing"}},
    {   2, {"non decreasing"}},
    kTerminator,
};

// Group 4: reservoir upper-limit kind.
constexpr KeywordRow kGroup4[] = {
    {   0, {"maxvol"}},
    {   1, {"hlr"}},
    kTerminator,
};

// Group 5: special gates.
constexpr KeywordRow kGroup5[] = {
    {   0, {"Unknown special gate"}},
    {   1, {"Spill", "SPILL"}},
    {   2, {"Bypass", "BYPASS"}},
    kTerminator,
};

// Group 6: power-system objects.
constexpr KeywordRow kGroup6[] = {
    {   0, {"INVALID"}},
    {   1, {"Thermal", "THERMAL"}},
    {   2, {"Market", "MARKET"}},
    {   3, {"Load", "LOAD"}},
    {   4, {"Prod limit", "PROD LIMIT"}},
    {   5, {"System object", "SYSTEM OBJECT"}},
    {   6, {"Reserve area", "RESERVE AREA"}},
    {   7, {"Power input area", "POWER INPUT AREA"}},
    {   8, {"Plant group", "PLANT GROUP"}},
    kTerminator,
};

// Group 7: yes and no.
constexpr KeywordRow kGroup7[] = {
    {   0, {"INVALID"}},
    {   1, {"No", "NO", "N"}},
    {   2, {"Yes", "YES", "Y"}},
    kTerminator,
};

// Group 8: correction kinds.
constexpr KeywordRow kGroup8[] = {
    {   0, {"Unknown"}},
    {   1, {"Cut correction"}},
    {   2, {"instant value"}},
    kTerminator,
};

// Group 9: directions.
constexpr KeywordRow kGroup9[] = {
    {   1, {"Up", "UP", "up"}},
    {   0, {"Down", "DOWN", "down"}},
    kTerminator,
};

// Group 10: data-value kinds.
constexpr KeywordRow kGroup10[] = {
    {   0, {"Undefined", "UNDEFINED", "undefined"}},
    {   1, {"TXY_SERIES_VALUE", "TXY_data", "TXY_DATA", "txy_data"}},
    {   2, {"DATA_VALUE", "Scalar_data", "SCALAR_DATA", "scalar_data"}},
    kTerminator,
};

// clang-format on

struct KeywordGroupInfo {
  // A view of one of the arrays above, not a copy; the arrays have static storage, so the view
  // stays valid for the whole run. Its length includes the terminator: group 4 gives three rows,
  // "maxvol", "hlr" and the terminator. Rows are not sorted by code (group 3 has 3 before 2, group
  // 9 has 1 before 0), so a code can't serve as an index and the lookups scan from the top, the
  // first match winning.
  std::span<const KeywordRow> rows;
  // What an unmatched text turns into. Groups 3, 4 and 9 can't use 0 for this, because there 0 is
  // a real answer ("increasing", "maxvol", "Down"). Groups 8 and 10 have a row for 0 as well, and
  // with kKeywordInvalid a caller can tell an unmatched text from a written "Unknown" or
  // "Undefined". In group 1 the two cases look alike: "Unknown" and an unmatched text both give 0.
  int default_code;
};

// clang-format off
constexpr std::array<KeywordGroupInfo, kKeywordGroupCount> kGroups = {{
    {kGroup0,                0},
    {kGroup1,                0},
    {kGroup2,                0},
    {kGroup3,  kKeywordInvalid},
    {kGroup4,  kKeywordInvalid},
    {kGroup5,                0},
    {kGroup6,                0},
    {kGroup7,                0},
    {kGroup8,  kKeywordInvalid},
    {kGroup9,  kKeywordInvalid},
    {kGroup10, kKeywordInvalid},
}};
// clang-format on

}  // namespace

// The group number is the position in kGroups, so the order of that array has to follow the
// KeywordGroup values. A new group needs an enumerator, a higher kKeywordGroupCount and its own
// entry in kGroups. Raising the count alone still compiles: the missing entry is then filled with
// an empty view and the default code 0.
std::span<const KeywordRow> TARQ_keyword_group(int group) {
  // An empty view makes the callers' loops run zero times, so they need no check of their own: for
  // group 11 TARQ_keyword_text reaches its final "INVALID" and TARQ_keyword_code goes on to the
  // default. The negative test has to come before the cast below, which would turn -1 into a huge
  // index.
  if (group < 0 || group >= kKeywordGroupCount) return {};
  // The view is returned by value and points into static data, so callers may keep it and have
  // nothing to release.
  return kGroups[static_cast<std::size_t>(group)].rows;
}

// Kept apart from the rows because the terminator's code is the same in each group while the
// answer for an unmatched text is not. TARQ_keyword_code calls this after a search without a match
// or for a null text, and TARQ_unit_code calls it directly when its text is null.
int TARQ_keyword_group_default(int group) {
  // A wrong group number gives kKeywordInvalid rather than 0, which is an ordinary code in many
  // groups. "Yes" gives 2 in group 7, but -999999 when asked for in group 12.
  if (group < 0 || group >= kKeywordGroupCount) return kKeywordInvalid;
  // "Maybe" in group 7 ends here with 0, the code of that group's "INVALID" row. "Sideways" in
  // group 9 ends here with -999999, since 0 would read as "Down".
  return kGroups[static_cast<std::size_t>(group)].default_code;
}
