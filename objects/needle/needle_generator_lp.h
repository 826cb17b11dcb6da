// A needle-combination (Pelton) generator in the program at a time step.
// In the full description every needle combination is an LP unit of its
// own (the generator's own index for combination 0, the plant's extra unit
// numbers for the others) with the segments, production, on-off, P-Q and
// limit rows of an ordinary generator; the generator as a whole gets one
// start and one stop column and "Pelton exclusive", which lets at most one
// combination run (exactly one when committed or scheduled). In the
// incremental description only the combination that ran in the latest full
// solution is built, under the generator's own index, without commitment.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <span>

#include "objects/generator/generator_lp.h"

class XY;
class tarq_generator;
class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// Builds generator g of the plant for (t, s); 1 when at least one needle
// combination entered the program. unit_work[u] receives the maximum
// production of each built combination's unit u.
int pq_build_needle_generator(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                              std::FILE* pq_file, const PlantWaterLinks& links, std::span<double> unit_work);
// 1 when the committed combination was built; 0 when the generator is
// unavailable or off, or its curve cannot be made. Throws
// TarqCoreException when "committed_out" names no combination.
int pq_build_needle_generator_incremental(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                                          std::FILE* pq_file, const PlantWaterLinks& links);

// The original curve of needle combination j at the step, for callers that
// have the curves at hand; null for none.
using NeedleCurves = std::function<std::unique_ptr<XY>(int j)>;
int pq_build_needle_generator_from_curves(tarq_sys& system, const ObjectRecord* plant_record, int g, int t, int s,
                                          std::FILE* pq_file, const PlantWaterLinks& links,
                                          std::span<double> unit_work, const NeedleCurves& originals);
int pq_build_needle_generator_incremental_from_curves(tarq_sys& system, const ObjectRecord* plant_record, int g,
                                                      int t, int s, std::FILE* pq_file, const PlantWaterLinks& links,
                                                      const NeedleCurves& originals);

// "Generator startup" (t, s, p, g) with its "Gen startup" column: start >=
// the combinations running at t less those at t - 1, so that switching
// from one combination to another costs nothing. None at t = 0 for a
// generator that ran before the horizon.
void pq_needle_startup_rows(tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator, int t, int s,
                            int p, int g);
// "Generator stop" with "Gen stop", the reverse.
void pq_needle_stop_rows(tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator, int t, int s,
                         int p, int g);
// "Pelton exclusive": the on-off columns of the combinations at t sum to at
// most 1, to exactly 1 when the generator is committed or scheduled.
void pq_needle_exclusive_row(tarq_sys& system, const tarq_plant& plant, const tarq_generator& generator, int t,
                             int s, int p, int g);
