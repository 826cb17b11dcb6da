// Diagnoses shown on the console; see diagnoses_on_console.h.
#include "core/messages/diagnoses_on_console.h"

#include "core/messages/message_output.h"
#include "core/tarq_sys.h"

namespace {

// Each diagnosis kind is shown where the next kind (its warning or error) is.
struct Reroute {
  std::size_t diagnosis;
  std::size_t shown_like;
};
constexpr Reroute kReroutes[] = {{2, 3}, {4, 5}};

}  // namespace

DiagnosesShownOnConsole::DiagnosesShownOnConsole(tarq_sys& sys) : slots_(sys.output_channels.slots) {
  // The log opens with the first message a system prints and takes the
  // diagnoses then: it is opened (by the log header) before they are moved.
  if (slots_[static_cast<std::size_t>(kLogSlot)] == nullptr) TARQ_mess_log_header(&sys);
  log_ = slots_[static_cast<std::size_t>(kLogSlot)];
  if (log_ == nullptr) return;
  for (const Reroute& reroute : kReroutes) {
    if (slots_[reroute.diagnosis] != log_ || slots_[reroute.shown_like] == nullptr) continue;
    slots_[reroute.diagnosis] = slots_[reroute.shown_like];
    moved_[reroute.diagnosis] = true;
  }
}

DiagnosesShownOnConsole::~DiagnosesShownOnConsole() {
  if (log_ == nullptr || slots_[static_cast<std::size_t>(kLogSlot)] != log_) return;
  for (const Reroute& reroute : kReroutes) {
    if (moved_[reroute.diagnosis]) slots_[reroute.diagnosis] = log_;
  }
}
