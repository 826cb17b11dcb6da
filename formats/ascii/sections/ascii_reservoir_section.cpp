/*
 * Reads one data block of a reservoir and stores it on the reservoir object.
 * TARQ_read_reservoir_section makes a ReservoirBlock, looks the data code up in kDataCodes and
 * runs the reader of that row; several rows share one template, with the target members or the
 * ramping side as template arguments. The readers take lines from the shared input and add
 * messages to the block's result, which is returned at the end. Where two blocks set the same
 * member, as the attributes line and the volume-head curve do, the later one wins. Storage-ramping
 * codes are passed on to become multi-object restrictions instead of reservoir fields.
 */
#include "formats/ascii/sections/ascii_reservoir_section.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_checks.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "formats/ascii/reading/ascii_input.h"
#include "formats/ascii/reading/ascii_number_syntax.h"
#include "formats/ascii/reading/ascii_section_support.h"
#include "formats/ascii/sections/ascii_reservoir_ramping.h"
#include "records/reservoir/cut_correction.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr const char* kObjectText = "Reservoir";
// The least maximum volume, and the least gap between the regulation levels.
constexpr double kLeastMaxVolume = 1e-5;
constexpr double kLeastLevelGap = 0.0099;
// Slightly above the tested gap, so a repaired pair passes the test again even if rounding takes a
// little off: 0.01 against 0.0099.
constexpr double kLevelGapRepair = 0.01;
constexpr int kCutCorrectionValueType = 1;

// Curve kinds used here.
constexpr int kVolumeHeadKind = 1;
constexpr int kHeadFlowKind = 2;
constexpr int kEndpointKind = 3;
constexpr int kWaterValueKind = 142;
constexpr int kMinConstraintFlagKind = 21;
constexpr int kMaxConstraintFlagKind = 23;

// What a reader needs for one block. It is passed by reference, so all messages of the call add up
// in `result`.
struct ReservoirBlock {
  AsciiInput& input;
  ObjectRecord& record;
  tarq_reservoir& reservoir;
  // A view of the caller's text, to be used no longer than that call runs.
  std::string_view code;
  BlockResult result;

  tarq_sys* sys() const { return input.sys(); }
  const char* name() const { return record.name; }
};

void check_curve(ReservoirBlock& block, int curve_kind, const XY& curve) {
  // The check reports and counts, nothing more: the callers keep the curve whatever its units are.
  count_unit_check(block.result, TARQ_verify_xy_curve_units(block.sys(), kObjectText, block.name(), curve_kind, curve));
}

// ---- The attributes line ----

// Values missing at the end of the line keep what they had.
void scan_attributes(std::string_view line, tarq_reservoir& reservoir) {
  // The pointers stand in the order of the words on the line, so the maximum volume comes before
  // the two levels.
  scan_line_fields(line, {&reservoir.id, &reservoir.water_course, &reservoir.type, &reservoir.max_vol, &reservoir.lrl,
                          &reservoir.hrl});
}

void replace_invalid(ReservoirBlock& block, const char* word, double& value, double replacement) {
  // The message shows the old value, so it has to be printed before the value is overwritten.
  count_message(block.result,
                TARQ_mess_print_mess(block.sys(), kMessageInvalidDataReplaced, kObjectText, block.name(), word, value,
                                     replacement),
                false);
  value = replacement;
}

// Both levels are adjusted by the same elevation, so their gap is tested as
// read.
void read_attributes(ReservoirBlock& block) {
  const char* line = next_block_line(block.input);
  // At the end of the input the reservoir stays as it was, its volume-head curve included.
  if (line == nullptr) return;
  tarq_reservoir& reservoir = block.reservoir;
  scan_attributes(line, reservoir);
  // A volume of 0 or below is raised to 0.00001, which keeps the curve made below from having two
  // points at the same volume.
  if (reservoir.max_vol < kLeastMaxVolume) replace_invalid(block, "maxvol", reservoir.max_vol, kLeastMaxVolume);
  // With lrl 100 and hrl 100.005 the gap of 0.005 is too small and hrl becomes 100.01. An hrl
  // below lrl is caught by the same test.
  if (reservoir.hrl - reservoir.lrl < kLeastLevelGap) {
    replace_invalid(block, "hlr", reservoir.hrl, reservoir.lrl + kLevelGapRepair);
  }
  // A straight line from volume 0 at lrl to the maximum volume at hrl, built after the repairs so
  // that both axes rise. It replaces a curve read earlier, so a "vol_head" block has to follow the
  // attributes line to take effect.
  reservoir.vol_head = std::make_unique<XY>(std::vector<double>{0.0, reservoir.max_vol},
                                            std::vector<double>{reservoir.lrl, reservoir.hrl}, unit::MM3, unit::METER);
}

// ---- Curves ----

// The curve replaces the member whatever was read; a curve that was read has
// its units checked when the code has a curve kind.
template <std::unique_ptr<XY> tarq_reservoir::*member, int curve_kind>
void read_curve(ReservoirBlock& block) {
  std::unique_ptr<XY>& slot = block.reservoir.*member;
  // A null result frees the old curve too, so a block that gives nothing leaves the reservoir
  // without this curve.
  slot = read_xy_block(block.input);
  if (slot && curve_kind != 0) check_curve(block, curve_kind, *slot);
}

void use_as_water_value_curve(tarq_reservoir& reservoir, std::unique_ptr<XY> curve) {
  // The units that were read are overwritten here, so the callers check them first.
  curve->set_units(unit::MM3, unit::NOK_MM3);
  // A new collection with this single curve; curves from an earlier block are dropped with the old
  // one.
  reservoir.water_value_input = std::make_unique<XYN>();
  reservoir.water_value_input->add(std::move(curve));
}

// An end-point description in money per energy is the energy value;
// otherwise it becomes the water-value curve.
void read_endpoint_description(ReservoirBlock& block) {
  std::unique_ptr<XY> curve = read_xy_block(block.input);
  if (!curve) return;
  check_curve(block, kEndpointKind, *curve);
  tarq_reservoir& reservoir = block.reservoir;
  // Cleared for both outcomes, so a description in money per energy also removes a water-value
  // curve read before it.
  reservoir.water_value_input.reset();
  if (curve->y_unit() == unit::NOK || curve->y_unit() == unit::NOK_MWH) {
    // The first y value counts and the x values play no part: y values 250 and 300 give the energy
    // value 250. An empty curve leaves the earlier energy value.
    if (!curve->empty()) reservoir.energy_value_input = curve->y().front();
    return;
  }
  use_as_water_value_curve(reservoir, std::move(curve));
}

void read_water_value_description(ReservoirBlock& block) {
  std::unique_ptr<XY> curve = read_xy_block(block.input);
  if (!curve) return;
  // Unlike in the end-point description, the y unit decides nothing here: the curve becomes the
  // water value in any unit.
  check_curve(block, kWaterValueKind, *curve);
  use_as_water_value_curve(block.reservoir, std::move(curve));
}

// ---- Constraint series ----

struct ConstraintMembers {
  // Used in the error text; the pointers below tell where a series in volume or level, and its
  // flags, are stored.
  const char* code;
  std::unique_ptr<TimeSeries> tarq_reservoir::*volume;
  std::unique_ptr<TimeSeries> tarq_reservoir::*volume_flag;
  std::unique_ptr<TimeSeries> tarq_reservoir::*level;
  std::unique_ptr<TimeSeries> tarq_reservoir::*level_flag;
  int flag_kind;
};
// Given to the templates as an argument, so a table row such as read_constraint<kMaxConstraint>
// needs no further data.
constexpr ConstraintMembers kMaxConstraint = {"max_constr", &tarq_reservoir::max_vol_constr,
                                              &tarq_reservoir::max_vol_constr_flag, &tarq_reservoir::max_head_constr,
                                              &tarq_reservoir::max_head_constr_flag, kMaxConstraintFlagKind};
constexpr ConstraintMembers kMinConstraint = {"min_constr", &tarq_reservoir::min_vol_constr,
                                              &tarq_reservoir::min_vol_constr_flag, &tarq_reservoir::min_head_constr,
                                              &tarq_reservoir::min_head_constr_flag, kMinConstraintFlagKind};

// A constraint in volume or level; a series with unset values brings its
// flag series, else the old flag series stays.
template <const ConstraintMembers& members>
void read_constraint(ReservoirBlock& block) {
  std::unique_ptr<TimeSeries> series;
  const BlockResult read = read_txy_attribute(block.input, series, false, false, 0);
  add_block_result(block.result, read);
  // Nothing on the reservoir has changed yet, so a failed block leaves the older constraint and
  // flags in place.
  if (!block_succeeded(read) || !series) return;
  // Made while the series is still held here; the move below takes it away.
  std::unique_ptr<TimeSeries> flags = series->has_unset_value() ? series->make_flag_series() : nullptr;
  tarq_reservoir& reservoir = block.reservoir;
  const bool volume = series->y_unit == unit::MM3;
  // Neither volume nor level: the series and its flags are dropped with an error.
  if (!volume && series->y_unit != unit::METER) {
    section_error(block.sys(), fmt::format("Unexpected unit for {:s} on reservoir {:s}", members.code, block.name()),
                  block.result);
    return;
  }
  // Volume and level have slots of their own: a series in meters goes to the level slot and leaves
  // a volume constraint from an earlier block as it is.
  reservoir.*(volume ? members.volume : members.level) = std::move(series);
  if (flags) reservoir.*(volume ? members.volume_flag : members.level_flag) = std::move(flags);
}

// One flag series serves the volume and the level constraint.
template <const ConstraintMembers& members>
void read_constraint_flag(ReservoirBlock& block) {
  // A reference to the volume slot, so the reader writes straight into the reservoir; the level
  // slot follows at the end.
  std::unique_ptr<TimeSeries>& flags = block.reservoir.*members.volume_flag;
  const BlockResult read = read_txy_attribute(block.input, flags, false, false, 0);
  add_block_result(block.result, read);
  if (!block_succeeded(read) || !flags) return;
  count_unit_check(block.result, TARQ_verify_xy_units(block.sys(), kObjectText, block.name(), members.flag_kind, *flags));
  // A separate copy, so that both slots own their series. It is made even if the unit check above
  // found something to count.
  block.reservoir.*members.level_flag = std::make_unique<TimeSeries>(*flags);
}

// ---- Ramping limits ----

void store_ramping(tarq_reservoir& reservoir, RampSide side, std::unique_ptr<TimeSeries> series) {
  // Any unit but MM3 is taken as level. The test has to come before the series is moved on.
  const bool volume = series->y_unit == unit::MM3;
  // RampingSlots refers to the reservoir's own members, so store_ramping_series can fill them
  // directly.
  const RampingSlots slots = volume ? RampingSlots{reservoir.volume_ramping_up, reservoir.volume_ramping_up_flag,
                                                   reservoir.volume_ramping_down, reservoir.volume_ramping_down_flag}
                                    : RampingSlots{reservoir.level_ramping_up, reservoir.level_ramping_up_flag,
                                                   reservoir.level_ramping_down, reservoir.level_ramping_down_flag};
  store_ramping_series(slots, side, std::move(series));
}

// The series is stored whatever the block reader said; a status other than 0
// counts as one error instead of the reader's counts.
template <RampSide side>
void read_ramping(ReservoirBlock& block) {
  std::unique_ptr<TimeSeries> series;
  const BlockResult read = read_txy_attribute(block.input, series, false, false, 0);
  if (read.status != 0) count_message(block.result, read.status, true);
  if (series) store_ramping(block.reservoir, side, std::move(series));
}

// ---- Cut correction ----

void read_cut_correction(ReservoirBlock& block) {
  std::unique_ptr<CutCorrection> correction = TARQ_read_cut_correction(block.input);
  // Without a complete block the earlier correction stays.
  if (!correction) return;
  count_unit_check(block.result, TARQ_verify_xu_unit(block.sys(), kObjectText, block.name(), kCutCorrectionValueType,
                                              correction->unit));
  // Stored whatever the unit check found.
  block.reservoir.cut_correction = std::move(correction);
}

// ---- Storage-ramping restrictions ----

template <ReservoirRampingBlock kind>
void read_ramping_restriction(ReservoirBlock& block) {
  // These restrictions are tied to the object record and not to fields of the reservoir, which is
  // why the record and the code go along.
  add_block_result(block.result, TARQ_read_reservoir_ramping_block(block.input, block.record, block.code, kind));
}

// clang-format off
constexpr DataCodeRow<ReservoirBlock> kDataCodes[] = {
    {"attributes",             read_attributes},
    {"vol_head",               read_curve<&tarq_reservoir::vol_head, kVolumeHeadKind>},
    {"head_area",              read_curve<&tarq_reservoir::head_area, 0>},
    {"flow_descr",             read_curve<&tarq_reservoir::flow_descr, kHeadFlowKind>},
    {"endpoint_desc",          read_endpoint_description},
    {"watervalue_desc",        read_water_value_description},
    {"water_value_input",      read_water_value_description},
    {"max_constr",             read_constraint<kMaxConstraint>},
    {"max_constr_flag",        read_constraint_flag<kMaxConstraint>},
    {"min_constr",             read_constraint<kMinConstraint>},
    {"min_constr_flag",        read_constraint_flag<kMinConstraint>},
    {"ramping_down",           read_ramping<RampSide::kDown>},
    {"ramping_down_flag",      read_ramping_restriction<ReservoirRampingBlock::kDownFlag>},
    {"ramping_up",             read_ramping<RampSide::kUp>},
    {"ramping_up_flag",        read_ramping_restriction<ReservoirRampingBlock::kUpFlag>},
    {"ramping",                read_ramping<RampSide::kBoth>},
    {"ramping_flag",           read_ramping_restriction<ReservoirRampingBlock::kFlag>},
    {"cut_corr",               read_cut_correction},
    {"amplitude_ramping",      read_ramping_restriction<ReservoirRampingBlock::kAmplitude>},
    {"amplitude_ramping_up",   read_ramping_restriction<ReservoirRampingBlock::kAmplitudeUp>},
    {"amplitude_ramping_down", read_ramping_restriction<ReservoirRampingBlock::kAmplitudeDown>},
    {"nonseq_ramping",         read_ramping_restriction<ReservoirRampingBlock::kNonSequential>},
    {"nonseq_ramping_up",      read_ramping_restriction<ReservoirRampingBlock::kNonSequentialUp>},
    {"nonseq_ramping_down",    read_ramping_restriction<ReservoirRampingBlock::kNonSequentialDown>},
};
// clang-format on

}  // namespace

BlockResult TARQ_read_reservoir_section(AsciiInput& input, ObjectRecord& record, std::string_view code) {
  BlockResult result;
  auto* reservoir = dynamic_cast<tarq_reservoir*>(record.object);
  // The type is tested first: a record that holds no reservoir gives an empty result without a
  // message, while a lacking time axis is noted in `result`.
  if (reservoir == nullptr || !section_has_time_axis(input.sys(), result)) return result;
  // From here on the counts live in the block's own result, which starts empty.
  ReservoirBlock block{input, record, *reservoir, code, {}};
  // On a match the row's reader has run by the time this returns; false means that no row has the
  // code.
  if (!read_data_code(kDataCodes, code, block)) {
    section_unknown_data(block.sys(), kObjectText, block.name(), code, block.result);
  }
  return block.result;
}

std::unique_ptr<CutCorrection> TARQ_read_cut_correction(AsciiInput& input) {
  const char* unit_line = next_block_line(input);
  if (unit_line == nullptr) return nullptr;
  const std::vector<std::string_view> unit_words = split_words(unit_line, kBlankSeparators);
  // Copied before the next line is read, so nothing depends on the reader keeping the first line's
  // text.
  std::string unit(unit_words.empty() ? std::string_view() : unit_words.front());
  const char* value_line = next_block_line(input);
  if (value_line == nullptr) return nullptr;
  const std::optional<double> value = read_leading_double(value_line);
  // The unit read above is dropped as well, so the caller does not see a half-filled correction.
  if (!value) return nullptr;
  auto correction = std::make_unique<CutCorrection>();
  correction->value = *value;
  correction->unit = TARQ_unit_code(unit.data());
  return correction;
}
