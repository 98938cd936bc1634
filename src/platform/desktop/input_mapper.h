#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/input.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace platform::desktop {

/// Turns SDL events into the engine's per-frame input state. Needs no window: tests feed it
/// synthetic events. Per frame: Handle each event, FinishEvents, step the world, then EndFrame.
class InputMapper {
 public:
  /// Radial dead zone of the gamepad's left stick (fraction of full deflection).
  static constexpr float kStickDeadZone = 0.2f;

  InputMapper() = default;
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  /// Window size in points and its drawable size in pixels; mouse points scale by their ratio.
  void SetWindowSize(Vec2 windowPoints, Vec2 drawablePixels);
  /// Applies one event: keys, named buttons, mouse and fingers, gamepad hot-plug, sensor readings.
  void Handle(const SDL_Event& e, Input& in);
  /// After the frame's events: axes from keys and stick, touches, acceleration.
  void FinishEvents(Input& in);
  /// After the world stepped and Input::BeginFrame: fingers age (Began/Moved to Stationary, Ended removed).
  void EndFrame();
  /// Opens the device's accelerometers, if any (needs SDL's sensor subsystem); their readings replace
  /// the mouse stand-in for the tilt.
  void OpenSensors();
  /// Focus loss: releases every key, button, stick and finger, here and in `in`.
  void ReleaseAll(Input& in);
  /// True once after F11 or Alt+Enter.
  bool TakeFullscreenToggle();
  /// Number of game controllers currently open.
  int controllerCount() const { return static_cast<int>(controllers_.size()); }

 private:
  struct Finger {
    Touch touch;
    int64_t sdlId = 0;  // SDL finger id; the mouse is finger 0 with sdlId -1
    bool endPending = false;  // released in the frame it began: report Began now, Ended next frame
  };
  Finger* FindFinger(int fingerId);
  void FingerDown(int fingerId, int64_t sdlId, Vec2 uiPos, Input& in);
  void FingerMove(int fingerId, Vec2 uiPos, Input& in);
  void FingerUp(int fingerId, Vec2 uiPos, Input& in);
  int FingerIdFor(int64_t sdlId, bool create);
  Vec2 ToPixels(float x, float y) const;
  Vec2 ToTouchSpace(Vec2 uiPos) const { return {uiPos.x, drawable_.y - uiPos.y}; }
  void PushPointer(PointerEventType type, Vec2 uiPos, int fingerId, Input& in);
  void FlushMove(Input& in);

  Vec2 window_{1280, 720};
  Vec2 drawable_{1280, 720};
  std::vector<Finger> fingers_;
  Vec2 mouseUi_{640, 360};
  bool mouseSeen_ = false;
  std::optional<PointerEvent> pendingMove_;
  Vec2 stick_{};
  std::optional<Vec3> sensor_;
  bool fullscreenToggle_ = false;
  std::vector<_SDL_GameController*> controllers_;
  std::vector<_SDL_Sensor*> sensors_;
};

}  // namespace platform::desktop
