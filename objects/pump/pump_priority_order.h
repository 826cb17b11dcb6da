// The order in which a plant's pumps are loaded in the full description
// when units are ordered by efficiency: each pump's `loading_rank`, which
// makes its upflow segments slightly dearer the later it comes.
#pragma once

class tarq_plant;
class tarq_sys;

// Sets the `loading_rank` of every pump of the plant at (t, s) and head h:
// unavailable pumps take the last places (the first found the very last),
// scheduled pumps the first ones in plant order, then committed pumps in
// plant order, then the rest by least consumption per upflow at their best
// point with the water of the pumps placed before them (ties: the wider
// consumption range, then fewer conduits shared with units that may run
// too; pumps without upflow only when no other is left). Nothing changes
// while the plant is unavailable.
void plant_pump_priority_order(tarq_sys& system, tarq_plant& plant, int t, int s, double head);
