// Model files of the ASCII model format: finding a file by the names a user
// may give, and reading it through the dispatcher as the model text, with
// messages located by file and line.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

class tarq_sys;

// Opens the model file for `name`: the name itself when it holds a '.', then
// the name with ".ascii" appended, then the bare name. `resolved` receives
// the name that opened (or the name itself when none did). A folder is no
// model file and is passed over. A file refused with permission denied gives
// message 3460. Null when none opened; the file returned is registered with
// the line reader.
std::FILE* TARQ_open_model_file(tarq_sys* sys, const std::string& name, std::string& resolved);

// How a command reads a model file: what it does to the model once the file
// is found and is to be read (and only then), and whether a file that holds
// nothing but blanks is refused as a read that would read nothing.
struct ModelFileRead {
  std::function<void()> before_reading;
  bool refuse_empty = false;
};

// Reads one model file (builds the time axis first when there is none yet).
// Returns 0, the kind of the pending message 1207 (3) when the file gave
// warnings, 5 with pending message 1434 when it gave errors, 5 with pending
// message 1404 when no file was found, 5 after message 3540 naming a folder
// given for the file (or, with refuse_empty, a file of blanks), or the
// reader's status. errors and warnings count what the read reported. A file
// refused changes nothing.
int TARQ_read_model_file(tarq_sys* sys, const std::string& name, int& errors, int& warnings,
                         const ModelFileRead& how = {});
