// Running command files through a handle. The library decodes the lines of
// a command file with the commands it knows; the host needs nothing else.
#pragma once

class tarq_lib_system;
using TarqSystem = tarq_lib_system;

// Runs the commands of the file `path` one after another in batch use: every
// line is echoed, a line '<' name goes on in that file, and the run ends at
// the first line that reports an error. With a null path the commands are
// read from standard input after the prompt "Enter : " (left out with the
// option -silent) until "quit" or the end of the input. Returns the worst
// status (0-5) of the lines run; 4 or 5 means the run failed. Throws
// TarqCoreException for a bad handle and when the command definitions
// cannot be set up.
int TarqRunCommandFile(TarqSystem* libSys, const char* path);
// Reports why a run ended by an exception: prints any message the failed
// operation left pending, then "Program aborted." and `reason`, to the
// console and the log.
void TarqReportAbort(TarqSystem* libSys, const char* reason);
