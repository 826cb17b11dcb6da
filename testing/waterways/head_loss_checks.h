// The checks of a plant's head-loss curves: intake loss and tailrace loss
// belong to plants without pumps, their reference levels must lie within the
// levels of the reservoir they depend on, and every curve starts at (0, 0)
// with strictly increasing discharges.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Each fault prints its message, adds one error and ends the checks with the
// message's kind; 0 when the curves pass.
int TARQ_check_plant_head_losses(tarq_sys* system, ObjectRecord* plant, int& errors);
