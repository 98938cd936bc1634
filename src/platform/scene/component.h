#pragma once

#include <functional>
#include <string>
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
  Transform* transform() const;
  World* world() const;
  const GameTime& time() const;
  Input& input() const;
  Random& random() const;
  bool enabled() const { return enabled_; }
  /// Enables or disables this component's updates (OnEnable/OnDisable follow).
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// First component of type T on the same object, or null.
  template <class T>
  T* GetComponent() const;

  // [SECTION] messages and timed calls by method name
  /// Registers the method answering a message name (SendMessage, BroadcastMessage, Invoke).
  void OnMessage(std::string name, std::function<void(const MessageArg&)> handler);
  void OnMessage(std::string name, std::function<void()> handler);
  /// Calls the handler registered for name; false when this component does not answer it.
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
  bool started() const { return started_; }
  bool destroyed() const { return destroyRequested_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  size_t worldIndex_ = static_cast<size_t>(-1);  // slot in World::components_
  std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> handlers_;
};

}  // namespace platform
