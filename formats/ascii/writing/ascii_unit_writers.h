// The GENERATOR, NEEDLE_COMB and PUMP sections of the section form ("save
// case"): each unit's attributes line, its curves and its series, keyed by
// the plant's name and the unit's number in the plant.
#pragma once

#include <cstdio>

struct ObjectRecord;

// Generator n (from 1) of the plant of `record`, then the needle
// combinations of a Pelton generator. Nothing for a number outside the
// plant's generators. The values of a plant owned in part are written for
// the whole plant.
void TARQ_write_generator_section(const ObjectRecord* record, int n, std::FILE* file, const char* separator,
                                  int scenario);

// Pump n (from 1) of the plant of `record`; nothing for a number outside the
// plant's pumps.
void TARQ_write_pump_section(const ObjectRecord* record, int n, std::FILE* file, const char* separator, int scenario);
