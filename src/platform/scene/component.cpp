/*
 * Gives components their type ids, enable switching, hook pausing and name-based messages. State
 * changes are recorded on the component first and then passed to the World, which holds the hook
 * lists, start queue and timers. Messages try the handlers registered through OnMessage before the
 * type's own answers.
 */
#include "platform/scene/component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

uint32_t TypeIdOf(const std::type_info& type) {
  static std::unordered_map<std::type_index, uint32_t> ids;
  // The size is read before the insert, so the first type gets 1 and the second 2, leaving 0 to
  // mean not attached; a known type keeps its id.
  auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<uint32_t>(ids.size() + 1));
  return it->second;
}

const GameTime& Component::time() const { return world_->time; }
Input& Component::input() const { return world_->input; }
Random& Component::random() const { return world_->random; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake, or on an inactive object, only the flag changes: no hook runs and no start is
  // queued.
  if (!awoken_ || !object_ || !object_->activeInHierarchy()) return;
  if (enabled) {
    if (lifeHooks_ & kLifeEnable) OnEnable();
    object_->world()->QueueStart(this);
  } else if (lifeHooks_ & kLifeDisable) {
    OnDisable();
  }
}

void Component::PauseHook(uint8_t hooks) {
  // Keeps only the bits not paused yet: with 1 already paused, a request for 5 passes on just 4,
  // so a repeated pause does not unlist a hook twice.
  const uint8_t fresh = hooks & ~pausedHooks_;
  pausedHooks_ |= hooks;
  // Before attaching, the world lists only what is not paused.
  if (fresh && world_ && attachSeq_) world_->UnlistHooks(this, fresh);
}

void Component::ResumeHook(uint8_t hooks) {
  const uint8_t back = hooks & pausedHooks_;
  pausedHooks_ &= ~hooks;
  if (back && world_ && attachSeq_) world_->RelistHooks(this, back);
}

void Component::OnMessage(std::string name, std::function<void(const MessageArg&)> handler) {
  for (Handler& h : handlers_)
    if (h.name == name) {
      h.withArg = std::move(handler);
      // Clearing the other form matters, since ReceiveMessage picks plain whenever it is set.
      h.plain = nullptr;
      return;
    }
  handlers_.push_back({std::move(name), std::move(handler), nullptr});
}

void Component::OnMessage(std::string name, std::function<void()> handler) {
  for (Handler& h : handlers_)
    if (h.name == name) {
      h.withArg = nullptr;
      h.plain = std::move(handler);
      return;
    }
  handlers_.push_back({std::move(name), nullptr, std::move(handler)});
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  for (const Handler& h : handlers_)
    if (h.name == name) {
      // The handler may re-register itself.
      if (h.plain) {
        auto copy = h.plain;
        copy();
      } else {
        auto copy = h.withArg;
        copy(arg);
      }
      return true;
    }
  if (!AnswersOwn(name)) return false;
  ReceiveOwn(name, arg);
  return true;
}

bool Component::Answers(std::string_view name) const {
  for (const Handler& h : handlers_)
    if (h.name == name) return true;
  return AnswersOwn(name);
}

void Component::Invoke(std::string name, float delay) {
  // Without a world there is nothing to hold the timer, so the request is dropped.
  if (World* w = world()) w->ScheduleTimer(this, std::move(name), delay, 0.0f, false);
}

void Component::InvokeRepeating(std::string name, float delay, float interval) {
  if (World* w = world()) w->ScheduleTimer(this, std::move(name), delay, interval, interval > 0.0f);
}

void Component::CancelInvoke() {
  if (World* w = world()) w->CancelTimers(this);
}

void Component::CancelInvoke(std::string_view name) {
  if (World* w = world(); w && !name.empty()) w->CancelTimers(this, name);
}

bool Component::IsInvoking(std::string_view name) const {
  World* w = world();
  return w && w->HasTimer(this, name);
}

}  // namespace platform
