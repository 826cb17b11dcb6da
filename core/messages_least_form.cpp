// Least form of the message functions the system object needs at
// construction; completed (and this file removed) with the numbered messages.
#include "core/messages.h"
#include "core/tarq_sys.h"

int TARQ_mess_init(tarq_sys* sys) {
  sys->message_state = MessageState{};
  return 0;
}

int TARQ_mess_print_mess(tarq_sys* /*sys*/, int /*number*/, ...) { return 0; }
int TARQ_mess_set_mess(tarq_sys* /*sys*/, int /*number*/, ...) { return 0; }
int TARQ_set_sever_code(tarq_sys* /*sys*/, int code) { return code; }
int TARQ_mess_flush(tarq_sys* /*sys*/) { return 0; }
