// Writers of the value blocks of the ASCII model format: a series as a TXY
// block or a period block, a curve as an XY block, and a series at the
// intervals of a list. `separator` follows each field (the section writers
// pass one blank). What they write reads back through the block readers.
#pragma once

#include <cstdio>

// The intervals are those of a multi-object restriction: start and end time
// texts, one pair per interval.
#include "records/groups/multi_object_restriction.h"

class TimeSeries;
class XY;
class tarq_sys;

// Each returns the result of its last print.
int write_txy_block(std::FILE* file, const TimeSeries& series, const char* separator, int scenario);
int write_xy_block(std::FILE* file, const XY& curve, const char* separator);
int write_period_block(std::FILE* file, const TimeSeries& series, const char* separator, int scenario);
int write_interval_txy_block(const tarq_sys* sys, std::FILE* file, const TimeSeries& series,
                             const char* separator, const TimeIntervalList& intervals, int scenario);
int write_interval_period_block(const tarq_sys* sys, std::FILE* file, const TimeSeries& series,
                                const char* separator, const TimeIntervalList& intervals, int scenario);
// The same, writing nothing (result 0) when the series or the list is missing.
int write_interval_txy_block(const tarq_sys* sys, std::FILE* file, const TimeSeries* series,
                             const char* separator, const TimeIntervalList* intervals, int scenario);
int write_interval_period_block(const tarq_sys* sys, std::FILE* file, const TimeSeries* series,
                                const char* separator, const TimeIntervalList* intervals, int scenario);
