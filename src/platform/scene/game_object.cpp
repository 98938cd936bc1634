/*
 * Builds a scene object around its Transform and keeps the World informed as its name, tag,
 * components and effective active state change. Active state flows down the tree: SetActive works
 * it out from the parent, and RefreshActive carries it to components and children. Messages reach
 * one object, its active descendants or its ancestors.
 */
#include "platform/scene/game_object.h"

#include "platform/scene/world.h"

namespace platform {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->object_ = this;
  t->transform_ = t.get();
  t->world_ = world_;
  static const uint32_t transformType = TypeIdOf(typeid(Transform));
  t->typeId_ = transformType;
  transform_ = t.get();
  // Room for a typical object's components, so attaching them does not regrow the list.
  components_.reserve(8);
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  // Told before the move, while the old and new names can both still be read.
  world_->OnNameChanged(this, name_, name);
  name_ = std::move(name);
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  world_->OnTagChanged(this, tag_, tag);
  tag_ = std::move(tag);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  c->transform_ = transform_;
  c->world_ = world_;
  c->objectActive_ = activeInHierarchy_;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->OnComponentAttached(raw);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  // Components get the new flag before the world reacts, so isActiveAndEnabled already agrees with
  // the object by then.
  if (changed)
    for (auto& c : components_) c->objectActive_ = now;
  if (changed && !now) world_->OnDeactivated(this);
  if (changed && now) world_->OnActivated(this);
  for (Transform* child : transform_->children()) child->gameObject()->RefreshActive(now);
}

void GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  // Handlers may add components; iterate by index over a stable count.
  size_t n = components_.size();
  // Components added by a handler lie past n and miss this message; the second test covers a list
  // that shrank.
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyRequested_) c->ReceiveMessage(name, arg);
  }
}

void GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg) {
  if (!activeInHierarchy_) return;
  // A handler may free this object, so the Ref is checked before its children are read.
  Ref<GameObject> self(this);
  SendMessage(name, arg);
  if (!self) return;
  // Held as Refs because a handler under one child may free or move a sibling.
  std::vector<Ref<GameObject>> kids;
  for (Transform* child : transform_->children()) kids.emplace_back(child->gameObject());
  for (auto& k : kids)
    if (GameObject* g = k.Get()) g->BroadcastMessage(name, arg);
}

void GameObject::SendMessageUpwards(std::string_view name, const MessageArg& arg) {
  for (Transform* t = transform_; t; t = t->parent()) t->gameObject()->SendMessage(name, arg);
}

}  // namespace platform
