// Object positions for drawing the watercourse: a vertical level (0 at the
// top for the most upstream objects) and a horizontal slot for every object,
// computed from the links between the objects' hydraulic records. Objects
// without a record get -1 both ways.
#include <algorithm>
#include <deque>
#include <vector>

#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/object_record.h"
#include "include/tarq_lib_interface.h"
#include "records/gate/gate.h"

namespace {

constexpr int kSpillGate = 1;
constexpr int kBypassGate = 2;
// The inputs of one object stand this many slots apart.
constexpr int kSlotSpacing = 5;
// A spill gate stands this many slots right of its reservoir, a bypass gate
// one slot left of it.
constexpr int kSpillGateOffset = 3;
constexpr int kBypassGateOffset = -1;

// The records linked in the slots, passing over empty slots, as many as the count.
template <size_t N>
std::vector<ObjectRecord*> linked(ObjectRecord* const (&slots)[N], int count) {
  std::vector<ObjectRecord*> records;
  for (size_t i = 0; i < N && static_cast<int>(records.size()) < count; ++i) {
    if (slots[i] != nullptr) records.push_back(slots[i]);
  }
  return records;
}

std::vector<ObjectRecord*> inputs_of(const ObjectRecord* record) { return linked(record->inputs, record->n_inputs); }
std::vector<ObjectRecord*> outputs_of(const ObjectRecord* record) { return linked(record->outputs, record->n_outputs); }

int gate_special_type(const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_GATE) return 0;
  const auto* gate = dynamic_cast<const tarq_gate*>(record->object);
  return gate == nullptr ? 0 : gate->special_type;
}

bool is_side_gate(const ObjectRecord* record) {
  const int type = gate_special_type(record);
  return type == kSpillGate || type == kBypassGate;
}

bool is_loose_side_gate(const ObjectRecord* record) { return is_side_gate(record) && record->n_outputs == 0; }

bool is_sink(const ObjectEntry& entry) { return entry.record != nullptr && entry.record->n_outputs == 0; }

// The working state of one breadth-first walk over the object list.
struct Walk {
  explicit Walk(size_t n) : marked(n, false) {}
  std::vector<bool> marked;
  std::deque<size_t> queue;
};

int write_position_replay(tarq_lib_system* lib, const char* name) {
  const int k = TARQ_replay_variable(lib);
  TARQ_replay_write(lib, "\n  int {:s}Position{:d};\n", name, k);
  return k;
}

}  // namespace

const ObjectEntry* tarq_lib_system::FindEntryByRecord(const ObjectRecord* record) const {
  if (record == nullptr) return nullptr;
  for (const auto& entry : objects) {
    if (entry->record == record) return entry.get();
  }
  return nullptr;
}

bool tarq_lib_system::GetPosition(size_t object_index, int& vertical, int& horizontal) {
  if (object_index >= objects.size() || objects[object_index] == nullptr) return false;
  // Positions describe the objects of their computation; a changed object
  // list is placed anew.
  if (vertical_positions.size() != objects.size() || horizontal_positions.size() != objects.size()) {
    ComputePositions();
  }
  vertical = vertical_positions[object_index];
  horizontal = horizontal_positions[object_index];
  return true;
}

void tarq_lib_system::ComputePositions() {
  vertical_positions.assign(objects.size(), -1);
  horizontal_positions.assign(objects.size(), -1);
  ComputeVerticalLevels();
  ComputeHorizontalSlots();
  int deepest = 0;
  for (const int level : vertical_positions) deepest = std::max(deepest, level);
  for (int& level : vertical_positions) {
    if (level >= 0) level = deepest - level;
  }
}

void tarq_lib_system::ComputeVerticalLevels() {
  std::vector<int>& level = vertical_positions;
  level.assign(objects.size(), -1);
  Walk walk(objects.size());
  // An object is placed one level above the highest of its placed outputs,
  // once all of them are placed; loose spill and bypass gates hold nothing back.
  const auto test = [&](const ObjectRecord* t, int start) {
    const ObjectEntry* x = FindEntryByRecord(t);
    if (x == nullptr) return;
    int m = start;
    for (const ObjectRecord* u : outputs_of(t)) {
      const ObjectEntry* u_entry = FindEntryByRecord(u);
      if (u_entry != nullptr && walk.marked[u_entry->index]) {
        m = std::max(m, level[u_entry->index]);
      } else if (!is_loose_side_gate(u)) {
        return;
      }
    }
    if (walk.marked[x->index]) return;
    walk.marked[x->index] = true;
    level[x->index] = m + 1;
    walk.queue.push_back(x->index);
  };
  for (;;) {
    size_t seed = objects.size();
    for (const auto& entry : objects) {
      if (is_sink(*entry) && !walk.marked[entry->index]) {
        seed = entry->index;
        break;
      }
    }
    if (seed == objects.size()) break;
    walk.marked[seed] = true;
    level[seed] = 0;
    walk.queue.push_back(seed);
    while (!walk.queue.empty()) {
      const ObjectRecord* r = objects[walk.queue.front()]->record;
      walk.queue.pop_front();
      if (r == nullptr) continue;
      for (const ObjectRecord* t : inputs_of(r)) test(t, 0);
      for (const ObjectRecord* t : outputs_of(r)) test(t, -1);
    }
  }
  // Gates between two objects stand one level above their upstream object.
  for (const auto& entry : objects) {
    const ObjectRecord* r = entry->record;
    if (r == nullptr || r->kind != HKW_GATE || r->n_inputs < 1 || r->n_outputs < 1) continue;
    const ObjectEntry* upstream = FindEntryByRecord(inputs_of(r).front());
    if (upstream != nullptr) level[entry->index] = level[upstream->index] - 1;
  }
}

void tarq_lib_system::ComputeHorizontalSlots() {
  std::vector<int>& slot = horizontal_positions;
  slot.assign(objects.size(), -1);
  Walk walk(objects.size());
  const auto place_inputs = [&]() {
    while (!walk.queue.empty()) {
      const size_t c = walk.queue.front();
      walk.queue.pop_front();
      const ObjectRecord* r = objects[c]->record;
      if (r == nullptr) continue;
      int f = 0;
      for (const ObjectRecord* t : inputs_of(r)) {
        const ObjectEntry* x = FindEntryByRecord(t);
        if (x == nullptr || is_side_gate(t) || walk.marked[x->index]) continue;
        walk.marked[x->index] = true;
        slot[x->index] = slot[c] + kSlotSpacing * f;
        walk.queue.push_back(x->index);
        f += 1;  // every object is one slot wide
      }
    }
  };
  for (const auto& entry : objects) {
    if (!is_sink(*entry) || walk.marked[entry->index]) continue;
    walk.marked[entry->index] = true;
    slot[entry->index] = 1;
    walk.queue.push_back(entry->index);
    place_inputs();
    break;
  }
  for (;;) {
    const ObjectEntry* seed = nullptr;
    for (const auto& entry : objects) {
      if (is_sink(*entry) && !walk.marked[entry->index] && !is_side_gate(entry->record)) {
        seed = entry.get();
        break;
      }
    }
    if (seed == nullptr) break;
    int g = 0;
    for (const int v : slot) {
      if (v > g) g = v + kSlotSpacing;
    }
    walk.marked[seed->index] = true;
    slot[seed->index] = g;
    walk.queue.push_back(seed->index);
    place_inputs();
  }
  for (const auto& entry : objects) {
    const ObjectRecord* r = entry->record;
    if (r == nullptr || r->kind != HKW_GATE || r->n_inputs < 1) continue;
    const ObjectEntry* upstream = FindEntryByRecord(inputs_of(r).front());
    if (upstream == nullptr) continue;
    const int type = gate_special_type(r);
    if (type == kBypassGate) slot[entry->index] = slot[upstream->index] + kBypassGateOffset;
    if (type == kSpillGate) slot[entry->index] = slot[upstream->index] + kSpillGateOffset;
  }
}

int TarqGetVerticalPosition(TarqSystem* libSys, int object_index, int& vertical) {
  TARQ_check_handle(libSys);
  const int k = write_position_replay(libSys, "vertical");
  TARQ_replay_write(libSys, "  TarqGetVerticalPosition(libSys, {:d}, verticalPosition{:d});\n\n", object_index, k);
  TARQ_replay_next_variable(libSys);
  int horizontal = 0;
  int level = 0;
  if (object_index < 0 || !libSys->GetPosition(static_cast<size_t>(object_index), level, horizontal)) return 0;
  vertical = level;
  return 1;
}

int TarqGetHorizontalPosition(TarqSystem* libSys, int object_index, int& horizontal) {
  TARQ_check_handle(libSys);
  const int k = write_position_replay(libSys, "horizontal");
  TARQ_replay_write(libSys, "  TarqGetHorizontalPosition(libSys, {:d}, horizontalPosition{:d});\n\n", object_index, k);
  TARQ_replay_next_variable(libSys);
  int vertical = 0;
  int slot = 0;
  if (object_index < 0 || !libSys->GetPosition(static_cast<size_t>(object_index), vertical, slot)) return 0;
  horizontal = slot;
  return 1;
}
