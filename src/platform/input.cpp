/*
 * Keeps named axes and buttons, keys, mouse buttons and touches for the game to query. The setters
 * turn changes of held state into down and up edges, which add up until BeginFrame clears them.
 * The host must therefore call BeginFrame once per frame, after the game has read the input and
 * before it injects more.
 */
#include "platform/input.h"

namespace platform {

float Input::GetAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

// Looking up an unknown name gives false and adds no entry.
bool Input::GetButton(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool Input::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool Input::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

void Input::BeginFrame() {
  for (auto& [name, e] : buttons_) e.down = e.up = false;
  for (auto& e : keys_) e.down = e.up = false;
  for (auto& e : mouse_) e.down = e.up = false;
  pointerEvents_.clear();
}

void Input::SetAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  float v = Clamp(value, -1.0f, 1.0f);
  if (it == axes_.end()) axes_.emplace(std::string(name), v);
  else it->second = v;
}

// The first use of a name creates it as released, so setting it held at once gives a down edge. A
// press and release within one frame leave both down and up set.
void Input::SetButton(std::string_view name, bool held) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Edge{}).first;
  it->second.Set(held);
}

void Input::SetKey(Key k, bool held) {
  // Count is the array's size, so as an index it would fall one past the end.
  if (k == Key::None || k == Key::Count) return;
  keys_[Idx(k)].Set(held);
}

void Input::SetMouseButton(int b, bool held) {
  if (b >= 0 && b < 3) mouse_[static_cast<size_t>(b)].Set(held);
}

// Goes through Set, so whatever was held also reports an up edge. Axis names stay known at 0.
void Input::Reset() {
  for (auto& [name, e] : buttons_) e.Set(false);
  for (auto& e : keys_) e.Set(false);
  for (auto& e : mouse_) e.Set(false);
  for (auto& [name, v] : axes_) v = 0.0f;
  touches_.clear();
}

}  // namespace platform
