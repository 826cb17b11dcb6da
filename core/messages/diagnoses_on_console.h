// Diagnoses shown on the console: while such a scope lives, the diagnoses
// (kinds 2 and 4) that would reach only the log are shown where warnings and
// errors are (the console) and still copied into the log. A diagnosis that
// is the reason why something the user asked for was not done (a model file
// that fails to read, a command that writes nothing) belongs next to what
// the user watches, not only in a file the user may never open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>

#include "core/messages/message_state.h"

class tarq_sys;

class DiagnosesShownOnConsole {
 public:
  explicit DiagnosesShownOnConsole(tarq_sys& sys);
  // The channels are as they were, unless the log was replaced meanwhile.
  ~DiagnosesShownOnConsole();
  DiagnosesShownOnConsole(const DiagnosesShownOnConsole&) = delete;
  DiagnosesShownOnConsole& operator=(const DiagnosesShownOnConsole&) = delete;

 private:
  std::array<std::FILE*, kOutputSlotCount>& slots_;
  std::FILE* log_ = nullptr;
  std::array<bool, kMessageKindCount> moved_{};
};
