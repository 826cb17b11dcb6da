// The extra-data hook: command files and an extra ASCII model file from the
// folder named by the environment variable TARQ_EXTRA_DATA, run at four
// fixed points of a stand-alone front end's run. Files may be general or
// belong to the case named by the model file (the setting model_name_suffix).
//
// Points 0 ("cmd_q"), 1 ("cmd_start_sim") and 3 ("init_start_sim") run
// command files; point 2 reads the extra model file: the setting
// extra_file_name in the folder, else the case's "_extra_data.ascii" file.
#pragma once

class tarq_sys;

// Runs the files of `point` (0 to 3) and returns the worst of their
// statuses; 0 when TARQ_EXTRA_DATA is not set, for another point, and for
// files that are not there (missing files are skipped without a message).
// The two flags are handed to the command-file runner unchanged.
int TARQ_run_extra_data(tarq_sys* sys, int interactive, int batch, int point);
