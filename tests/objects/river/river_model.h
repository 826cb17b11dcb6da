// A small model for the river tests: the reservoir model's system object
// and time axis (or the reservoir program's, for tests of the river
// builders), rivers made through TARQ_river_create, connections through the
// objects' own connect, and short-hand for curve families.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/river/river.h"
#include "tests/support/reservoir_model.h"

namespace tarq_test {

template <class Base>
class RiverModelOn : public Base {
 protected:
  tarq_river& river(const std::string& name = "R") { return *TARQ_river_create(&this->sys, name); }

  bool connect(CoreObject& from, CoreObject& to) {
    relations.push_back(std::make_unique<ObjectRelation>(relations.size(), &from, &to, RELATION_STANDARD));
    return from.connect(*relations.back());
  }

  // A family of curves, each {reference, points}.
  static std::unique_ptr<XYN> family(std::initializer_list<std::pair<double, std::vector<std::pair<double, double>>>> curves) {
    auto made = std::make_unique<XYN>();
    for (const auto& [reference, points] : curves) {
      auto one = std::make_unique<XY>(points, -1, -1);
      one->set_reference_value(reference);
      made->add(std::move(one));
    }
    return made;
  }
  static std::unique_ptr<XY> points(std::vector<std::pair<double, double>> xy) {
    return std::make_unique<XY>(xy, -1, -1);
  }

  std::vector<std::string> printed(int number) {
    const MessageTypeDescriptor* type = TARQ_mess_find_type(&this->sys, number);
    return type == nullptr ? std::vector<std::string>() : type->printed_texts;
  }

  OwnedList<ObjectRelation> relations;
};

using RiverModel = RiverModelOn<ReservoirModel>;

}  // namespace tarq_test
