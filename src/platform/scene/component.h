#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/message.h"
#include "platform/scene/object.h"
#include "platform/time.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider;
class Input;
class Random;
struct Collision;

// Life hooks a component type may override (awake, enable, disable, destroy): the world calls only
// those, since a battle makes and frees bolts whose components mostly leave them empty.
inline constexpr uint8_t kLifeAwake = 1;
inline constexpr uint8_t kLifeEnable = 2;
inline constexpr uint8_t kLifeDisable = 4;
inline constexpr uint8_t kLifeDestroy = 8;
inline constexpr uint8_t kLifeAll = 15;

/// A behaviour attached to a GameObject. The engine calls the hooks below in the
/// frame order documented on World::Step. Hooks of inactive objects and disabled
/// components are not called (awake aside, which waits for first activation).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // [SECTION] hooks the engine calls
  /// Once, when the object is first active (after the whole template tree exists).
  virtual void Awake() {}
  /// Once, before the first fixed update or update.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  /// Interface pass; may run more than once a frame (one per input event plus the repaint).
  virtual void OnGUI() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}

  // [SECTION] access
  GameObject* gameObject() const { return object_; }
  Transform* transform() const { return transform_; }
  World* world() const { return world_; }
  const GameTime& time() const;
  Input& input() const;
  Random& random() const;
  bool enabled() const { return enabled_; }
  /// Enables or disables this component's updates (OnEnable/OnDisable follow).
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && object_ && objectActive_ && !destroyRequested_; }
  /// Takes this component out of the passes of the given kHook* frame hooks until ResumeHook,
  /// so a component with nothing to do costs its hook nothing; safe from inside the hook itself.
  /// Not a disable: OnEnable/OnDisable, messages, timed calls and contacts go on as before.
  void PauseHook(uint8_t hooks);
  /// Puts paused hooks back at this component's attach-order place; a pass running now goes on
  /// without it. A component being destroyed stays out.
  void ResumeHook(uint8_t hooks);
  /// The kHook* bits paused by PauseHook.
  uint8_t pausedHooks() const { return pausedHooks_; }
  /// First component of type T on the same object, or null.
  template <class T>
  T* GetComponent() const;

  // [SECTION] messages and timed calls by method name
  /// Registers the method answering a message name (SendMessage, BroadcastMessage, Invoke).
  void OnMessage(std::string name, std::function<void(const MessageArg&)> handler);
  void OnMessage(std::string name, std::function<void()> handler);
  /// Calls the handler registered for name, else the type's own answer; false when this
  /// component answers neither way.
  bool ReceiveMessage(std::string_view name, const MessageArg& arg = {});
  bool Answers(std::string_view name) const;
  /// Calls this component's method name after delay seconds of game time.
  void Invoke(std::string name, float delay);
  /// As Invoke, then again every interval seconds; an interval of 0 or less runs once.
  void InvokeRepeating(std::string name, float delay, float interval);
  /// Removes every pending timed call of this component.
  void CancelInvoke();
  /// Removes the pending timed calls of this component with that method name.
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  // Engine bookkeeping.
  bool awoken() const { return awoken_; }
  /// Its Start has run; a type with no Start and no frame hooks counts as started once enabled.
  bool started() const { return started_; }
  bool destroyed() const { return destroyRequested_; }
  /// Dense id of this component's dynamic type (see TypeIdOf); 0 before it is attached.
  uint32_t typeId() const { return typeId_; }
  /// Attach order within the world: later components have larger numbers.
  uint64_t attachSeq() const { return attachSeq_; }

 protected:
  /// Message names a type answers on every instance without registering each one (a battle
  /// makes hundreds of bolts a second); asked after the registered handlers.
  virtual bool AnswersOwn(std::string_view name) const { return false; }
  /// Answers one of AnswersOwn's names.
  virtual void ReceiveOwn(std::string_view name, const MessageArg& arg) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  // The object's, kept here: components ask for them all the time and the object is another cache line.
  Transform* transform_ = nullptr;
  World* world_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  bool objectActive_ = true;  // the object's activeInHierarchy, kept here so hook passes read one object
  // Its type has no start step and no frame hook, so the start pass would only mark it: it counts
  // as started from its first enable instead (a bolt's body and collider are such).
  bool startless_ = false;
  uint8_t hooks_ = 0;  // kHook* bits of the frame hooks its type overrides
  uint8_t lifeHooks_ = kLifeAll;  // kLife* bits of the life hooks its type overrides
  uint8_t pausedHooks_ = 0;  // asked out by PauseHook
  uint8_t unlisted_ = 0;     // of hooks_, the ones it is out of the world's lists for (paused, or waiting to rejoin)
  uint32_t typeId_ = 0;
  uint64_t attachSeq_ = 0;
  size_t hookIndex_[4] = {};  // slot in each of the world's per-hook lists
  // A handler without an argument is kept as it is: wrapping it would put it on the heap.
  struct Handler {
    std::string name;
    std::function<void(const MessageArg&)> withArg;
    std::function<void()> plain;
  };
  std::vector<Handler, detail::PoolAllocator<Handler>> handlers_;
};

// Frame hooks a component type may override; the world visits a component only in the loops of
// the hooks its type overrides, so a scene of bolts does not pay for their empty updates.
inline constexpr uint8_t kHookUpdate = 1;
inline constexpr uint8_t kHookFixedUpdate = 2;
inline constexpr uint8_t kHookLateUpdate = 4;
inline constexpr uint8_t kHookGui = 8;
inline constexpr int kHookCount = 4;

/// The kHook* bits of the frame hooks T (or a base below Component) overrides; a hook that
/// cannot be inspected (hidden or overloaded) counts as overridden.
template <class T>
constexpr uint8_t HooksOf() {
  uint8_t bits = 0;
#define PLATFORM_HOOK_BIT(hook, bit)                                                   \
  if constexpr (requires { &T::hook; }) {                                              \
    if constexpr (!std::is_same_v<decltype(&T::hook), void (Component::*)()>) bits |= bit; \
  } else {                                                                             \
    bits |= bit;                                                                       \
  }
  PLATFORM_HOOK_BIT(Update, kHookUpdate)
  PLATFORM_HOOK_BIT(FixedUpdate, kHookFixedUpdate)
  PLATFORM_HOOK_BIT(LateUpdate, kHookLateUpdate)
  PLATFORM_HOOK_BIT(OnGUI, kHookGui)
  return bits;
}

/// The kLife* bits of the life hooks T (or a base below Component) overrides; one that cannot
/// be inspected counts as overridden.
template <class T>
constexpr uint8_t LifeHooksOf() {
  uint8_t bits = 0;
  PLATFORM_HOOK_BIT(Awake, kLifeAwake)
  PLATFORM_HOOK_BIT(OnEnable, kLifeEnable)
  PLATFORM_HOOK_BIT(OnDisable, kLifeDisable)
  PLATFORM_HOOK_BIT(OnDestroy, kLifeDestroy)
  return bits;
}
#undef PLATFORM_HOOK_BIT

/// Whether T (or a base below Component) has a start step of its own; one that cannot be
/// inspected counts as one.
template <class T>
constexpr bool HasStart() {
  if constexpr (requires { &T::Start; }) return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
  else return true;
}

/// Dense id (from 1) of a dynamic component type, the same for the whole process run.
uint32_t TypeIdOf(const std::type_info& type);

/// Whether c is a T: dynamic_cast's answer, remembered per dynamic type so lookups by type cost
/// a table read instead of a walk of the class hierarchy.
namespace detail {
// By dynamic type id: -1 not asked yet, else the answer. Plain data, constant-initialised and never
// freed: a read needs no first-use guard (lookups by type run thousands of times a frame), and a
// lookup during exit still finds it.
struct IsATable {
  int8_t* known = nullptr;
  uint32_t size = 0;
};
template <class T>
inline IsATable gIsA;

// The first question per type, kept out of line so the table read inlines into the lookups.
template <class T>
[[gnu::noinline]] bool LearnIsA(const Component* c) {
  const bool is = dynamic_cast<const T*>(c) != nullptr;
  if (const uint32_t id = c->typeId(); id != 0) {
    IsATable& t = gIsA<T>;
    if (id >= t.size) {
      const uint32_t size = id + 1;
      auto* grown = new int8_t[size];
      std::fill(grown, grown + size, int8_t{-1});
      std::copy(t.known, t.known + t.size, grown);
      delete[] t.known;
      t.known = grown;
      t.size = size;
    }
    t.known[id] = is ? 1 : 0;
  }
  return is;
}
}  // namespace detail

template <class T>
bool IsA(const Component* c) {
  const detail::IsATable& t = detail::gIsA<T>;
  const uint32_t id = c->typeId();
  if (id < t.size && t.known[id] >= 0) return t.known[id] != 0;
  return detail::LearnIsA<T>(c);
}

/// c as a T, once IsA<T>(c) holds.
template <class T>
T* CastComponent(Component* c) {
  if constexpr (requires { static_cast<T*>(c); }) return static_cast<T*>(c);
  else return dynamic_cast<T*>(c);
}

}  // namespace platform
