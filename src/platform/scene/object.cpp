#include "platform/scene/object.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
struct SlotTable {
  std::vector<uint32_t> free;
  int live = 0;
};
SlotTable& Table() {
  static SlotTable table;
  return table;
}
}  // namespace

// Slots live in a plain array that is never freed: objects of static lifetime may outlive
// every other static, and a Ref read during exit must still find its slot.
Object::Object() {
  SlotTable& t = Table();
  static uint32_t capacity = 0;
  if (!slots_) {
    capacity = 1024;
    slots_ = new Slot[capacity];
    slotCount_ = 1;  // slot 0 stays empty: the null handle
  }
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    if (slotCount_ == capacity) {
      auto* grown = new Slot[capacity * 2];
      std::copy(slots_, slots_ + slotCount_, grown);
      delete[] slots_;
      slots_ = grown;
      capacity *= 2;
    }
    index = slotCount_++;
  }
  slots_[index].object = this;
  handle_ = {index, slots_[index].generation};
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = slots_[handle_.index];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(handle_.index);
  --t.live;
}

int Object::LiveCount() { return Table().live; }

}  // namespace platform
