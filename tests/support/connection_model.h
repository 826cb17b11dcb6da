// A small model for the connection tests: a handle with its system object,
// hydraulic objects filed with records in the object tables, and access to
// the texts printed for a message number.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"

class ConnectionModel : public ::testing::Test {
 protected:
  // A hydraulic object with its record, registered with the handle; the
  // record's table owns it.
  template <typename T>
  T* add(HKW_HYDCO kind, const std::string& name) {
    auto object = std::make_unique<T>(name);
    ObjectRecord* record = TARQ_file_object_record(&sys, kind, name, object.get());
    object->record = record;
    handle.RegisterObject(object.get(), record);
    return object.release();
  }
  ObjectRecord* reservoir(const std::string& name) { return rec(add<tarq_reservoir>(HKW_RESERVOIR, name)); }
  ObjectRecord* gate(const std::string& name) { return rec(add<tarq_gate>(HKW_GATE, name)); }
  ObjectRecord* plant(const std::string& name) { return rec(add<tarq_plant>(HKW_PLANT, name)); }
  ObjectRecord* junction(const std::string& name) { return rec(add<tarq_junction>(HKW_JUNCTION, name)); }
  ObjectRecord* junction_gate(const std::string& name) {
    return rec(add<tarq_junction_gate>(HKW_JUNCTION_GATE, name));
  }
  ObjectRecord* creek_intake(const std::string& name) {
    return rec(add<tarq_creek_intake>(HKW_CREEK_INTAKE, name));
  }
  ObjectRecord* tunnel(const std::string& name) { return rec(add<tarq_tunnel>(HKW_TUNNEL, name)); }

  tarq_generator* generator(const std::string& name) {
    sys.generators.push_back(std::make_unique<tarq_generator>(name));
    handle.RegisterObject(sys.generators.back().get(), nullptr);
    return sys.generators.back().get();
  }

  static ObjectRecord* rec(CoreObject* object) { return TARQ_record_of(object); }

  // Links by the kind rules with the record kinds and names; returns the status.
  int link(ObjectRecord* from, ObjectRecord* to, int link_kind = LINK_STANDARD) {
    return TARQ_connect_by_kind(&sys, "TEST/LINK", from->kind, to->kind, link_kind, not_found,
                                from->name, to->name, refused);
  }

  std::vector<std::string> printed(int number) {
    const MessageTypeDescriptor* type = TARQ_mess_find_type(&sys, number);
    return type == nullptr ? std::vector<std::string>() : type->printed_texts;
  }
  std::string last_printed(int number) {
    const auto texts = printed(number);
    return texts.empty() ? std::string() : texts.back();
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
  int not_found = 0;
  int refused = 0;
};
