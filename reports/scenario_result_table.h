// The scenario result table: the main results of the last run side by side
// for every scenario, one block per quantity and object (a title line, a
// header naming the scenarios, one row per time step), for people and
// spreadsheets. Nothing reads it back.
#pragma once

#include <string>

class tarq_sys;

// Writes the table to `file_name` (".txt" appended to a name without '.'),
// or to standard output when the name is empty. Blocks in order: every
// reservoir (storage with a first row at 0, head, marginal cost, penalties,
// inflow), every plant (production, discharge, consumption and upflow when
// it has pumps, the four limit penalties), every generator and pump, every
// gate, every market's sale, buy and prices, and the network's load, its
// price, its load penalty (when the area table holds such series) and the
// contract trade. Returns 0, or the kind of message 3460 when the file
// cannot be created.
int TARQ_write_scenario_result_table(tarq_sys* system, const std::string& file_name);
