// Registration of the message catalogue into an interface handle.
#include "api/message_registration.h"

#include "api/tarq_lib_system.h"
#include "core/messages/message_catalogue.h"

void TARQ_register_messages(tarq_lib_system* lib) {
  for (const MessageCatalogueRow& row : message_catalogue_rows()) {
    lib->AddMessageType(row.separator, row.kind, row.code, row.format);
  }
}
