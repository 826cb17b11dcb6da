// How a battery joins the partners it takes: its busbar and the reserve
// groups it serves.
#pragma once

class tarq_battery;
class tarq_reserve_group;

// The battery joins the group for every reserve type k (0-7) whose
// obligation series the group holds now: each is listed with the other
// under k. A type whose series is set later is not joined.
void TARQ_battery_join_reserve_group(tarq_battery& battery, tarq_reserve_group& group);
