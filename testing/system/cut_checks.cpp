// The water-value cuts: every cut group needs its right-hand sides, and every
// reservoir and cut inflow series of a group needs coefficients of the same
// shape (one curve per price level, one point per cut). A reservoir or
// inflow series may belong to one group only.
#include <fmt/core.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/values/xyn.h"
#include "records/cut/cut_group.h"
#include "records/cut/inflow_series.h"
#include "records/reservoir/reservoir.h"
#include "testing/check_findings.h"
#include "testing/system/system_checks.h"

namespace {

// The texts of one kind of cut member.
struct MemberTexts {
  // The comments give the order of the arguments that check_member passes to each text.
  const char* no_coefficients;  // member, group
  const char* level_count;      // member's levels, member, group's levels, group
  const char* cut_count;        // member's cuts, level, member, group's cuts, group
};

// These texts are formatted through fmt::runtime, which skips the compile-time check: the
// placeholders must keep the order and types of the arguments, here and in the inflow series
// texts, or formatting throws.
constexpr MemberTexts kReservoirTexts{
    "No cut coefficients exist for reservoir {:s} connected to cut group {:s}.",
    "The number of price levels ({:d}) specified in the cut coefficients for reservoir {:s} is different from the "
    "number of price levels ({:d}) in the rhs of the connected cut group {:s}.",
    "The number of cut coefficients ({:d}) for price level {:d} on reservoir {:s} does not match the number of cuts "
    "({:d}) on the rhs for the connected cut group {:s}.",
};
constexpr MemberTexts kInflowSeriesTexts{
    "No cut coefficients have been specified for cut inflow series {:s} connected to cut group {:s}.",
    "The number of price levels ({:d}) specified in the cut coefficients for cut inflow series {:s} is different "
    "from the number of price levels ({:d}) in the rhs of the connected cut group {:s}.",
    "The number of cut coefficients ({:d}) for price level {:d} on cut inflow series {:s} does not match the number "
    "of cuts ({:d}) on the rhs for the connected cut group {:s}.",
};

// Missing curves count as zero price levels.
int level_count(const XYN* curves) { return curves != nullptr ? curves->size() : 0; }

// The coefficients of one member against the group's right-hand sides.
void check_member(CheckFindings& findings, const cut_group& group, const std::string& member,
                  const XYN* coefficients, const MemberTexts& texts) {
  // A member without coefficients gets this one error; comparing its levels and cuts would only
  // repeat it.
  if (coefficients == nullptr || coefficients->empty()) {
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format(fmt::runtime(texts.no_coefficients), member, group.name));
    return;
  }
  const int group_levels = level_count(group.rhs.get());
  // A different number of levels does not end the check; the levels that both sides have are still
  // compared below.
  if (coefficients->size() != group_levels) {
    findings.report_text(kMessageDiagnosisErrorText, fmt::format(fmt::runtime(texts.level_count), coefficients->size(),
                                                                 member, group_levels, group.name));
  }
  // Stops at the shorter side so that curve(i) exists in both. With 3 member levels against 2 in
  // the rhs, the level count is told once and then levels 1 and 2 are compared.
  for (int i = 0; i < std::min(coefficients->size(), group_levels); ++i) {
    const int cuts = group.rhs->curve(i).point_count();
    const int member_cuts = coefficients->curve(i).point_count();
    if (member_cuts == cuts) continue;
    // Levels are counted from 0 in the code and from 1 in the texts.
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format(fmt::runtime(texts.cut_count), member_cuts, i + 1, member, cuts, group.name));
  }
}

// A group without rhs is told so and nothing more: without price levels
// every member would only repeat the fault.
void check_group(CheckFindings& findings, const cut_group& group) {
  if (group.rhs == nullptr || group.rhs->empty()) {
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("Cut group {:s} does not have a specified rhs.", group.name));
    return;
  }
  // Goes on past an empty level, so each one is told, and the members are still checked
  // afterwards.
  for (int i = 0; i < group.rhs->size(); ++i) {
    if (!group.rhs->curve(i).empty()) continue;
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("The rhs for cut group {:s} is empty for price level {:d}.", group.name, i + 1));
  }
  // Only a warning: a group may still have inflow series, which are checked below.
  if (group.reservoirs.empty()) {
    findings.report_text(kMessageDiagnosisWarningText,
                         fmt::format("Cut group {:s} does not have any connected reservoirs.", group.name));
  }
  // A reservoir keeps its cut coefficients in its water value input, an inflow series in
  // cut_coeffs; both go through the same check with their own texts.
  for (const tarq_reservoir* reservoir : group.reservoirs) {
    check_member(findings, group, reservoir->name, reservoir->water_value_input.get(), kReservoirTexts);
  }
  for (const cut_inflow_series* series : group.inflow_series) {
    check_member(findings, group, series->name, series->cut_coeffs.get(), kInflowSeriesTexts);
  }
}

template <typename Member>
bool holds(const std::vector<Member*>& members, const Member* member) {
  // Compares addresses, not names, so two objects with the same name are not taken for a shared
  // member.
  return std::find(members.begin(), members.end(), member) != members.end();
}

// Members of group a that group b holds too.
void check_shared_members(CheckFindings& findings, const cut_group& a, const cut_group& b) {
  // Told once per pair of groups: a reservoir in three groups gives three errors, one for each
  // pair.
  for (const tarq_reservoir* reservoir : a.reservoirs) {
    if (!holds(b.reservoirs, reservoir)) continue;
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("Reservoir {:s} is connected to multiple cut groups: {:s} and {:s}.",
                                     reservoir->name, a.name, b.name));
  }
  for (const cut_inflow_series* series : a.inflow_series) {
    if (!holds(b.inflow_series, series)) continue;
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("Inflow series {:s} is connected to multiple cut groups: {:s} and {:s}.",
                                     series->name, a.name, b.name));
  }
}

}  // namespace

int TARQ_check_cut_inflow_series(tarq_sys* system, int& errors, int& warnings) {
  // Findings are counted in local counters and added at the end, so what the caller has counted
  // before is kept.
  int e = 0;
  int w = 0;
  CheckFindings findings(system, e, w);
  // The two links are tested separately, so a series with neither gives two warnings.
  for (const auto& series : system->inflow_series) {
    if (series->groups.empty()) {
      findings.report_text(kMessageDiagnosisWarningText,
                           fmt::format("Cut inflow series {:s} is not connected to any cut groups.", series->name));
    }
    if (series->reservoirs.empty()) {
      findings.report_text(kMessageDiagnosisWarningText,
                           fmt::format("Cut inflow series {:s} is not connected to any reservoirs.", series->name));
    }
  }
  errors += e;
  warnings += w;
  return findings.status();
}

int TARQ_check_cuts(tarq_sys* system, int& errors, int& warnings) {
  int status = 0;
  // Adds its findings straight to the caller's counters, so they are not part of e and w below and
  // are not counted twice.
  if (!system->inflow_series.empty()) status = TARQ_check_cut_inflow_series(system, errors, warnings);
  int e = 0;
  int w = 0;
  CheckFindings findings(system, e, w);
  // Carries the status of the inflow series check into the one returned at the end.
  findings.fold(status);
  const auto& groups = system->cut_groups;
  for (const auto& group : groups) check_group(findings, *group);
  for (std::size_t a = 0; a < groups.size(); ++a) {
    // Starting after a visits each pair once and never a group with itself: three groups give 0-1,
    // 0-2 and 1-2.
    for (std::size_t b = a + 1; b < groups.size(); ++b) check_shared_members(findings, *groups[a], *groups[b]);
  }
  errors += e;
  warnings += w;
  return findings.status();
}
