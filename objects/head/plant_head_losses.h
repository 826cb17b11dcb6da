// Head losses of a plant's waterways for a discharge q (m3/s), in metres:
// the main waterway, the penstocks, the intake and the tailrace. The losses
// in tunnel networks are computed by the networks themselves.
#pragma once

#include <span>

class tarq_plant;
class tarq_sys;

// The sum of the `main_loss` factors times q |q|: negative for a negative q.
double TARQ_plant_main_loss(const tarq_plant& plant, double q);

// The loss in each penstock (as many as `penstock_loss` has factors) into
// `out`: the penstock's factor times the square of the summed flows of the
// listed generators (1-based numbers in the plant, with `flows` beside
// them) that sit on it. A generator number outside the plant, lists of
// different lengths or an `out` shorter than the penstock count throw
// TarqCoreException.
void TARQ_plant_penstock_losses(const tarq_plant& plant, std::span<const int> generator_numbers,
                                std::span<const double> flows, std::span<double> out);

// The loss in the outlet sections the plant shares with other plants (m):
// 0 without a shared outlet; else the sum over the outlet's sections of the
// section's factor times the square of its flow, which counts q for this
// plant and the `discharge` at (t, s) of each other plant of the section.
double TARQ_plant_shared_loss(const tarq_plant& plant, int t, int s, double q);

// The intake loss at (t, s): 0 without `intake_loss` curves. The flow is q,
// plus, where `intake_loss_from_bypass_flag` is above 0.5, the `discharge`
// of the plant's intake-bypass gates and the `flow` (upstream flow) of its
// intake-bypass rivers (the run preparation lists them). A flow that is not
// positive loses nothing. One curve is read as it is; several are read at
// the plant's intake level (floor "outlet_line").
double TARQ_plant_intake_loss(tarq_sys& system, const tarq_plant& plant, int t, int s, double q);

// The tailrace loss at (t, s): 0 without `tailrace_loss` curves. The flow
// is q, plus, where `tailrace_loss_from_bypass_flag` is above 0 or the
// setting "bypass_loss" is on, the `discharge` of the plant's
// tailrace-bypass gates and the `flow` (upstream flow) of its tailrace-bypass
// rivers (the run preparation lists them), less the plant's own `discharge`
// when that river is the plant's outlet. A flow that is not positive loses
// nothing. One curve is read as it is; several are read at the plant's
// outlet level.
double TARQ_plant_tailrace_loss(tarq_sys& system, const tarq_plant& plant, int t, int s, double q);
