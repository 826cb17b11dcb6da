// Head lost in a penstock or in the main tunnel that several units share:
// the loss grows with the square of the shared flow, so the power lost grows
// with its cube. The flow is cut into ten segments of equal width (the last
// open above), each with the slope of the cubic loss over it; the plant's
// power loss is collected in one column, which leaves the power balance of
// the plant's busbar. The generators' own builders put their discharges into
// the flow rows.
#pragma once

class tarq_plant;
class tarq_sys;

// Penstock k (0-based), or the main tunnel for k = the number of penstocks:
// the row "Plant penstock flow" (t, s, plant, k) (segments less the
// generators' discharges = 0), the columns "Plant penstock discharge
// segment" (t, s, plant, k, i) and their slopes in the row "Plant power
// loss" (t, s, plant). Nothing when the conduit's generators cannot
// discharge at the head. The main tunnel adds the loss up to a junction
// above the plant, and its intake, tailrace and shared-outlet losses at the
// previous discharge as a constant loss per m3/s. A k outside 0 .. the
// number of penstocks throws TarqCoreException.
void plant_penstock_loss_rows(tarq_sys& system, const tarq_plant& plant, int t, int s, int p, int k);

// The column "Plant power loss" (t, s, plant) at +1 in the power-loss row,
// when that row exists.
void plant_power_loss_column(tarq_sys& system, int t, int s, int p);

// The power-loss column at -1 in "Busbar power balance" (t, s, busbar), when
// both exist.
void plant_power_loss_to_busbar(tarq_sys& system, int t, int s, int p, int busbar);
