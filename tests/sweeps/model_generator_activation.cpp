// Reserve activation on the plants of a model with a reserve group: for one
// or two of the reserve types the group asks, some of the plants expect a
// share of what their units hold to be activated for half an hour to three
// hours (beyond the horizon's end near it), and hold their reservoirs'
// limits for the water it moves or pay for it, now and then at a price of
// their own.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/sweeps/model_generator_parts.h"

namespace sweeps::gen {
namespace {

constexpr const char* kObligation = "_obligation";

// The reserve types the group asks for ("frr_up" ...), in its order.
std::vector<std::string> asked_types(const Object& group) {
  std::vector<std::string> types;
  for (const std::string& l : group.lines) {
    const auto at = l.find(kObligation);
    if (at != std::string::npos) types.push_back(l.substr(0, at));
  }
  return types;
}

const Object* reserve_group(const Draft& draft) {
  for (const Object& o : draft.objects) {
    if (o.kind == "reserve_group") return &o;
  }
  return nullptr;
}

Object* plant_object(Draft& draft, const std::string& name) {
  for (Object& o : draft.objects) {
    if (o.kind == "plant" && o.name == name) return &o;
  }
  return nullptr;
}

}  // namespace

void draw_activation(Draw& draw, Draft& draft, const Facts& facts) {
  const Object* group = reserve_group(draft);
  if (group == nullptr) return;
  const std::vector<std::string> types = asked_types(*group);
  if (types.empty()) return;
  for (const Facts::Plant& plant : facts.plants) {
    Object* object = plant_object(draft, plant.name);
    if (object == nullptr || !draw.chance(0.6)) continue;
    const int count = draw.whole(1, 2);
    for (int k = 0; k < count; ++k) {
      const std::string& type = draw.pick(types);
      const std::string time = type + "_activation_time";
      if (std::any_of(object->lines.begin(), object->lines.end(),
                      [&](const std::string& l) { return l.rfind(time, 0) == 0; })) {
        continue;
      }
      const double factor = std::round(draw.real(0.05, 0.8) * 100) / 100;
      object->lines.push_back(line(time, number(draw.real(0.5, 3.0), 2)));
      object->lines.push_back(line(type + "_activation_factor", constant(factor)));
      if (draw.chance(0.3)) {
        const double price = std::round(draw.real(1000, 20000));
        object->lines.push_back(line(type + "_activation_penalty_cost", constant(price)));
      }
    }
  }
}

}  // namespace sweeps::gen
