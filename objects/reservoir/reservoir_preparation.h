// What the run prepares in every reservoir before its programs are built.
#pragma once

class tarq_sys;

// At the start of every iteration: `tactical_limit_max`,
// `tactical_limit_min`, `schedule`, `upper_slack` and `lower_slack` given
// in % or metres become Mm3, and with the setting "prefer_start_vol" 0 no
// reservoir prefers its start volume over its start level any more.
void TARQ_reservoir_prepare_model(tarq_sys& system);

// In the first program of a run: the working storage path `storage` of
// every reservoir (point 0 the start, point t+1 the end of step t, one row
// per scenario) holds the start volume at every point, made on the time
// axis where it is missing or too short.
void TARQ_reservoir_init_storage_paths(tarq_sys& system);
