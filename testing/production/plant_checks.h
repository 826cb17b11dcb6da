// The sub-driver of one plant's checks: units present, head-loss curves,
// then the plant's limit, schedule, efficiency and ramping checks in their
// fixed order.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Adds the counts to `errors` and `warnings` without zeroing them; returns
// the worst kind printed. A plant without units or with a faulty head-loss
// curve gets one error and no further checks.
int TARQ_check_plant(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
