// An estimate of a plant's head losses at a given head: the loss one
// generator meets at its own minimal discharge, and the loss with every
// generator of the plant at its maximal discharge. The turbine-curve check
// warns when the latter is a large part of a curve's reference head.
#pragma once

class tarq_plant;
class tarq_sys;

struct PlantHeadLossEstimate {
  double total_discharge = 0.0;     // Qtot: every generator at its maximal discharge
  double penstock_discharge = 0.0;  // Qpen: the generators on the same penstock as the one estimated
  double at_min_discharge = 0.0;    // (K + M) Qmin^2 + J(Qmin)
  double at_max_discharge = 0.0;    // M Qtot^2 + K Qpen^2 + J(Qtot)
  double penstock_part = 0.0;       // K Qpen^2
};

// For generator g (0-based) at head H and (t, s), with the discharge limits
// at (t, s), production and discharge limits combined. M is the sum of the
// plant's main-loss factors, K the loss factor of g's penstock and J the
// loss between the junction above the plant and the plant. A generator
// without a penstock, or on a penstock without a loss factor, loses nothing.
// A generator whose turbine curves are missing or hold a curve without
// points counts with no discharge: its fault is reported by its own check.
PlantHeadLossEstimate TARQ_plant_head_loss_estimate(tarq_sys* system, tarq_plant& plant, int g, int t, double head,
                                                    int s);
