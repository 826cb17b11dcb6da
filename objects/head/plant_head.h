// The water levels above and below a plant and its gross head.
#pragma once

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// The level above the plant by the kind of its intake record (the plant
// record's first input): none 0; a reservoir at least `floor` (and the
// plant's "intake_line"); a junction, junction gate or tunnel by their own
// rules; any other kind 0. Through a tunnel: the level of the network's
// reservoir (at least `floor`) when one tunnel joins one reservoir and at
// most two plant connections, else the pressure height at the plant's node
// of the network solved without the plant's own flow. A tunnel outside every
// network throws TarqCoreException.
double TARQ_plant_intake_level(tarq_sys* sys, const tarq_plant& plant, const ObjectRecord* intake, int t, int s,
                               double floor);
// The level below the plant by the kind of its outlet record (its first
// output), with "outlet_line" plus "tides" where the rules use them; below a
// tunnel the pressure height at the plant's outlet node of its network
// solved without the plant's own flow.
double TARQ_plant_outlet_level(tarq_sys* sys, const ObjectRecord* plant_record, int t, int s);
// Intake level (floor "outlet_line") minus outlet level; 0 when the intake
// level is exactly 0. A head of 0 or less puts the plant in maintenance at
// the step (creating "maintenance_flag" when missing) with message 1232,
// unless it is unavailable already, and gives 10.
double TARQ_plant_gross_head(tarq_sys* sys, ObjectRecord* plant_record, int t, int s);
