/*
 * Grows the process-wide slot table and free list behind Object and Ref, doubling each when full;
 * handles survive the move because they hold indexes, not addresses.
 */
#include "platform/scene/object.h"

#include <algorithm>

namespace platform {

uint32_t Object::NewSlot() {
  if (!slots_) {
    slotCapacity_ = 1024;
    slots_ = new Slot[slotCapacity_];
    slotCount_ = 1;  // slot 0 stays empty: the null handle
  }
  if (slotCount_ == slotCapacity_) {
    auto* grown = new Slot[slotCapacity_ * 2];
    std::copy(slots_, slots_ + slotCount_, grown);
    delete[] slots_;
    slots_ = grown;
    slotCapacity_ *= 2;
  }
  return slotCount_++;
}

void Object::GrowFreeSlots() {
  const uint32_t capacity = freeCapacity_ ? freeCapacity_ * 2 : 1024;
  auto* grown = new uint32_t[capacity];
  // On the first call freeCount_ is 0, so nothing is read through the null array.
  std::copy(freeSlots_, freeSlots_ + freeCount_, grown);
  delete[] freeSlots_;
  freeSlots_ = grown;
  freeCapacity_ = capacity;
}

}  // namespace platform
