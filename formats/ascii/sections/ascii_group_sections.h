// The group sections of the ASCII model format: COMMIT_GROUP (groups that
// exclude each other), DISCHARGE_GROUP (series of a discharge group),
// PRODUCTION_GROUP / PLANT_GROUP (member plants and power-limit flags), and
// INITIAL_STATE (start states of generators and pumps). Each reader returns
// the worst message kind it met and counts its errors and warnings.
#pragma once

#include <string_view>

#include "formats/ascii/reading/ascii_value_blocks.h"

class AsciiInput;
class tarq_commit_group;
class tarq_discharge_group;
class tarq_sys;
class CoreObject;

BlockResult TARQ_read_commit_group_section(AsciiInput& input, tarq_commit_group& group, std::string_view code);
BlockResult TARQ_read_discharge_group_section(AsciiInput& input, tarq_discharge_group& group, std::string_view code);
BlockResult TARQ_read_production_group_section(AsciiInput& input, std::string_view code, std::string_view name);
// `count` is the second word of the keyword line: the number of state lines.
// A count of 0 reads nothing; a negative one reads nothing and gives message
// 3535 (status 4). Reading of the model goes on in both cases.
BlockResult TARQ_read_initial_state_section(AsciiInput& input, std::string_view count);

// The group of that type and name, made when there is none (null when it
// cannot be made).
CoreObject* TARQ_find_or_create_group(tarq_sys* sys, std::string_view type_name, std::string_view name);
