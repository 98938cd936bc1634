#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace platform {

class World;
class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ObjectList;
}

/// An object's components, in attach order (the Transform first); kept in the engine's pool.
using ComponentList = std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>;

/// A scene object: name, tag, active flag, a Transform and components.
/// Owned by its World; create through World and hold Ref<GameObject> across frames.
class GameObject final : public Object {
 public:
  GameObject(World* world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer = 0;

  Transform* transform() { return transform_; }
  const Transform* transform() const { return transform_; }
  World* world() const { return world_; }

  /// Own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Own flag and every ancestor's.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; a first activation runs the awake steps of the subtree.
  void SetActive(bool active);
  /// True from Destroy until the object is freed at the frame's next safe point.
  bool destroyRequested() const { return destroyRequested_; }

  /// Adds a component; its Awake runs now if the object is active (or when the template build finishes).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    static const uint32_t typeId = TypeIdOf(typeid(T));
    static_cast<Component*>(raw)->hooks_ = HooksOf<T>();
    static_cast<Component*>(raw)->lifeHooks_ = LifeHooksOf<T>();
    static_cast<Component*>(raw)->startless_ = HooksOf<T>() == 0 && !HasStart<T>();
    static_cast<Component*>(raw)->typeId_ = typeId;
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyRequested_ && IsA<T>(c.get())) return CastComponent<T>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    ForEachComponent<T>([&out](T* c) { out.push_back(c); });
    return out;
  }
  /// Calls f on each live T of this object, in GetComponents order, without building the list.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (const auto& c : components_)
      if (!c->destroyRequested_ && IsA<T>(c.get())) f(CastComponent<T>(c.get()));
  }
  /// This object first, then descendants depth-first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// Calls f on each T that GetComponentsInChildren would list, in its order, without the list.
  template <class T, class F>
  void ForEachComponentInChildren(bool includeInactive, F&& f) const;
  template <class T>
  T* GetComponentInParent() const;
  const ComponentList& components() const { return components_; }

  /// Calls the method name on every component of this object that answers it; unknown names are ignored.
  void SendMessage(std::string_view name, const MessageArg& arg = {});
  /// As SendMessage, on this object and every active descendant.
  void BroadcastMessage(std::string_view name, const MessageArg& arg = {});
  /// As SendMessage, on this object and each ancestor.
  void SendMessageUpwards(std::string_view name, const MessageArg& arg = {});

 private:
  friend class World;
  friend class Transform;
  friend class PhysicsWorld;
  void Attach(std::unique_ptr<Component> c);
  void RefreshActive(bool parentActive);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform* transform_ = nullptr;
  ComponentList components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool staged_ = false;   // built by a background scene load, not yet part of the world
  bool awakened_ = false;
  size_t worldIndex_ = 0;  // position in World::objects_, for O(1) removal
  size_t tagIndex_ = 0;    // position in the world's list of objects with this tag
  size_t nameIndex_ = 0;   // position in the world's list of objects with this name
  // Those two lists, so a rename, a retag or a free finds them without hashing the strings.
  detail::ObjectList* tagList_ = nullptr;
  detail::ObjectList* nameList_ = nullptr;
  // The Rigidbody of this object that physics registered (at most one is), kept here so finding
  // a collider's body reads a field per ancestor instead of asking each component.
  Rigidbody* registeredBody_ = nullptr;
};

template <class T>
T* Component::GetComponent() const {
  return object_ ? object_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachComponentInChildren<T>(includeInactive, [&out](T* c) { out.push_back(c); });
  return out;
}

template <class T, class F>
void GameObject::ForEachComponentInChildren(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return;
  ForEachComponent<T>(f);
  for (Transform* child : transform_->children()) child->gameObject()->ForEachComponentInChildren<T>(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace platform
