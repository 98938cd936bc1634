#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/scene/object_pool.h"

namespace platform {

/// Slot index and generation of an engine object; index 0 is the null handle.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const Handle&) const = default;
};

/// Base of everything a Ref can point at (game objects and components).
/// Each object owns one slot in a process-wide table; freeing bumps the slot's
/// generation so every outstanding Ref reads as missing from then on.
class Object {
 public:
  // Inline, as is the destructor: every object and component of a bolt comes through here, every shot.
  Object() {
    const uint32_t index = freeCount_ ? freeSlots_[--freeCount_] : NewSlot();
    slots_[index].object = this;
    handle_ = {index, slots_[index].generation};
    ++live_;
  }
  virtual ~Object() {
    Slot& s = slots_[handle_.index];
    s.object = nullptr;
    ++s.generation;
    if (freeCount_ == freeCapacity_) GrowFreeSlots();
    freeSlots_[freeCount_++] = handle_.index;
    --live_;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Pooled by size; the deleting destructor passes the dynamic type's size.
  static void* operator new(size_t size) { return detail::PoolAllocate(size); }
  static void operator delete(void* p, size_t size) { detail::PoolFree(p, size); }
  static void* operator new(size_t size, std::align_val_t a) { return detail::PoolAllocate(size, a); }
  static void operator delete(void* p, size_t size, std::align_val_t a) { detail::PoolFree(p, size, a); }
  static void* operator new(size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  Handle handle() const { return handle_; }
  /// The live object in a slot, or null when it has been freed.
  static Object* Resolve(Handle h) {
    // Inline: every Ref read comes through here, thousands of times a frame.
    if (h.index >= slotCount_) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.object : nullptr;
  }
  /// Number of live engine objects (leak checks in tests).
  static int LiveCount() { return live_; }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  /// A slot never used yet (the table grows when full).
  static uint32_t NewSlot();
  static void GrowFreeSlots();
  // The process-wide slot table, and the freed slots to reuse, last freed first. Plain arrays that
  // are never freed: objects of static lifetime may outlive every other static, and a Ref read
  // during exit must still find its slot.
  static inline Slot* slots_ = nullptr;
  static inline uint32_t slotCount_ = 0;
  static inline uint32_t slotCapacity_ = 0;
  static inline uint32_t* freeSlots_ = nullptr;
  static inline uint32_t freeCount_ = 0;
  static inline uint32_t freeCapacity_ = 0;
  static inline int live_ = 0;
  Handle handle_;
};

/// Liveness-checked handle. Holds no ownership; reads as null once the object is freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.Get())) {}

  /// The object, or null when missing.
  T* Get() const { return handle_.index ? static_cast<T*>(Object::Resolve(handle_)) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { handle_ = {}; }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

}  // namespace platform
