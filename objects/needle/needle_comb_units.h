// LP unit numbers of a plant's units. Units 0 to G-1 are the generators
// themselves (for a Pelton generator: its first needle combination); needle
// combination j >= 1 of generator g is unit first_extra[g] + j - 1.
#pragma once

class tarq_generator;
class tarq_sys;

// Frees any table and builds it from the current plant table.
void TARQ_build_needle_comb_unit_table(tarq_sys* sys);
// Frees the table and leaves it absent.
void TARQ_free_needle_comb_unit_table(tarq_sys* sys);

// The plant's number of LP units; 0 when the table is absent.
int TARQ_plant_unit_count(const tarq_sys* sys, int p);
// The number of LP units of generator g (0-based) of plant p: 1 for an
// ordinary generator, its needle-combination count for a Pelton one.
int TARQ_generator_unit_index_count(const tarq_sys* sys, int p, int g);
// The unit number of needle combination j of generator g.
int TARQ_needle_comb_unit_index(const tarq_sys* sys, int p, int g, int j);
// Writes the unit numbers of generator g into `out` and returns their count:
// g for an ordinary generator; g then first_extra[g], first_extra[g] + 1, ...
// (num_needle_comb numbers in all) for a Pelton generator, none when it has
// no needle combinations. `out` holds at least num_needle_comb + 1 ints.
int TARQ_generator_unit_indexes(const tarq_sys* sys, int p, const tarq_generator& generator, int g, int* out);
// The generator index of unit u with its needle combination in *j; G with
// *j = 0 when no generator matches.
int TARQ_unit_to_generator(const tarq_sys* sys, int p, int u, int* j);
