// The head each unit of a plant works at when its generators and pumps run
// at given flows: the gross head less the losses the flows cause in the
// waterways the units share and in each unit's own penstock.
#pragma once

#include <cstdint>
#include <span>

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// The losses every unit of the plant sees at plant flow q and (t, s): main,
// intake, tailrace and shared-outlet losses (m).
double TARQ_plant_common_loss(tarq_sys& system, const tarq_plant& plant, int32_t t, int32_t s, double q);

// Heads (m) of every generator and pump of the plant at (t, s) for the
// generators' discharges and the pumps' upflows (m3/s, one per unit in
// plant order) and gross head H. The plant flow is the discharge less the
// upflow. Every unit loses the main, intake, tailrace and shared-outlet
// losses at the plant flow and its penstock's loss (factor x q x |q| of the
// penstock's own net flow; none for a penstock number without a factor);
// generators also lose the junction loss and the inlet and outlet tunnel
// losses, which pumps do not see. A negative flow makes q |q| negative, so
// pumps that dominate work above the gross head. Spans shorter than the
// plant's unit counts throw TarqCoreException.
void TARQ_plant_unit_heads(tarq_sys* system, const ObjectRecord* plant_record, int32_t t, int32_t s,
                           std::span<const double> generator_flows, std::span<const double> pump_flows,
                           double gross_head, std::span<double> generator_heads, std::span<double> pump_heads);
