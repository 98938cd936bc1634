#include "platform/scene/object.h"

#include <vector>

namespace platform {

namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null handle
  std::vector<uint32_t> free;
  int live = 0;
};
SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

Object::Object() {
  SlotTable& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(handle_.index);
  --t.live;
}

Object* Object::Resolve(Handle h) {
  const SlotTable& t = Table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

int Object::LiveCount() { return Table().live; }

}  // namespace platform
