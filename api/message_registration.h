// Registration of the message catalogue into an interface handle.
#pragma once

class tarq_lib_system;

// Registers every catalogue row with the handle's AddMessageType, in order.
void TARQ_register_messages(tarq_lib_system* lib);
