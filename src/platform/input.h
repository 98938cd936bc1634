#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

enum class Key {
  None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Tab, Return, Escape, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Up, Down, Left, Right, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger (or the mouse standing in for one). Positions in screen pixels, y up from the bottom.
struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class PointerEventType { Down, Up, Move };

/// A pointer event for the interface passes; position in interface pixels, y down from the top.
struct PointerEvent {
  PointerEventType type = PointerEventType::Down;
  Vec2 position;
  int fingerId = 0;
};

/// Per-frame input state. The host (or a test) fills it before each frame; the game reads it.
/// "Down" and "Up" queries are true only in the frame the change happened.
class Input {
 public:
  // [SECTION] game side
  /// Named axis value in [-1, 1]; 0 for an unknown name.
  float GetAxis(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  bool GetKey(Key k) const { return keys_[Idx(k)].held; }
  bool GetKeyDown(Key k) const { return keys_[Idx(k)].down; }
  bool GetKeyUp(Key k) const { return keys_[Idx(k)].up; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  /// Device acceleration in g (x right, y up, z out of the screen toward the user reversed).
  Vec3 acceleration() const { return acceleration_; }
  /// Mouse in screen pixels, y up from the bottom.
  Vec2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[static_cast<size_t>(b)].held; }
  bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouse_[static_cast<size_t>(b)].down; }
  bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouse_[static_cast<size_t>(b)].up; }
  /// Pointer events of this frame, in order (the interface passes replay them).
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  // [SECTION] host side
  /// Clears the per-frame edges and events; held state stays.
  void BeginFrame();
  void SetAxis(std::string_view name, float value);
  void SetButton(std::string_view name, bool held);
  void SetKey(Key k, bool held);
  void SetMouseButton(int b, bool held);
  void SetMousePosition(Vec2 screenPos) { mousePosition_ = screenPos; }
  void SetAcceleration(Vec3 a) { acceleration_ = a; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void AddPointerEvent(PointerEvent e) { pointerEvents_.push_back(e); }
  /// Releases everything held (focus loss, scene tests).
  void Reset();

 private:
  struct Edge {
    bool held = false, down = false, up = false;
    void Set(bool h) {
      if (h && !held) down = true;
      if (!h && held) up = true;
      held = h;
    }
  };
  static size_t Idx(Key k) { return static_cast<size_t>(k); }
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, Edge, std::less<>> buttons_;
  std::array<Edge, static_cast<size_t>(Key::Count)> keys_{};
  std::array<Edge, 3> mouse_{};
  std::vector<Touch> touches_;
  std::vector<PointerEvent> pointerEvents_;
  Vec3 acceleration_{0, 0, -1};
  Vec2 mousePosition_;
};

}  // namespace platform
