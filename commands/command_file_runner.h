// The command-file runner: runs the lines of a command file through the
// command executor one after another, switching to another command file on a
// line '<' name, and, for a stand-alone front end, goes on with commands typed
// on standard input after a prompt. Every line read is echoed as message 1001
// and the statuses of the lines are combined into the status returned.
#pragma once

#include <cstddef>
#include <cstdio>

class tarq_sys;

// Longest command-file name the runner opens (the path argument and a name
// after '<'); a longer one is refused as not found, never cut.
inline constexpr std::size_t kCommandFileNameMax = 271;

// Runs commands from `file` when it is given (the runner closes it), else
// from the file named by `path`, which is announced with message 1049.
// The flags are passed on to the executor for every line:
//  - interactive: after an error or at the end of the file go on at the
//    console instead of ending the run;
//  - batch: end the run at the end of the file and on every error;
//  - extra_data: the extra-data hook runs at its fixed points; the runner
//    first runs its own point (3), allows console input and reads `file`
//    only (not `path`).
// A path that cannot be opened, or is longer than kCommandFileNameMax, is
// reported with message 1403 and its kind (5) returned. Each file is read
// whole before its first line runs: a name that is not a regular file (a
// folder, a device, a pipe) or a file already opened through the current '<'
// chain is refused with a reason (3540) and 1403; a file that holds a NUL
// byte, is UTF-16 text or cannot be read to its end is refused with 3540.
// "\n", "\r\n" and a lone "\r" all end a line; blank lines are skipped. A
// file that starts with the UTF-8 byte-order mark is read after the mark. A
// line longer than the line reader holds is refused as a whole (pending
// message 1406, code 0) rather than run piece by piece. A line that returns
// an error status, or a '<' line whose file is refused, ends a batch or
// non-interactive run with "Program aborted." in front of the pending
// message; an interactive run goes on at the console, where a '<' line
// starts a new chain. Returns the worst status of the lines run
// (TARQ_worst_status), starting from the status of the extra-data point.
// Unless the decoder holds definitions already, they are first set up from
// the command table; when that fails TarqCoreException "The command
// definitions could not be set up (<status>)" is thrown.
int TARQ_read_command_file(tarq_sys* sys, std::FILE* file, const char* path, int interactive, int batch,
                           int extra_data);

// The extra-data points of a stand-alone front end (the runner's own is
// point 3). The model-file layer that runs their files registers itself
// while the library loads; the runner calls it only when TARQ_EXTRA_DATA is
// set.
using ExtraDataRunner = int (*)(tarq_sys* sys, int interactive, int batch, int point);
void TARQ_cmd_set_extra_data_runner(ExtraDataRunner runner);
// Runs the files of an extra-data point through the registered runner and
// returns the worst of their statuses; the run driver and "quit" call it.
int TARQ_cmd_run_extra_data(tarq_sys* sys, int interactive, int batch, int point);
