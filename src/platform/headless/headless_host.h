#pragma once

#include <cstdint>

#include "platform/scene/world.h"

namespace platform {

/// Runs a world without a window at a fixed frame time, as fast as the machine allows.
/// Tests, bots and `sortie sim` inject input between frames; drawing and sound are only recorded.
class HeadlessHost {
 public:
  struct Options {
    float frameTime = 1.0f / 60.0f;
    Vec2 screenSize{1024, 600};
  };
  explicit HeadlessHost(World& world) : HeadlessHost(world, Options{}) {}
  HeadlessHost(World& world, Options options);

  /// One frame: the injected input is seen by this frame, then per-frame edges clear.
  void RunFrame();
  void RunFrames(int n);
  /// Runs frames until seconds of unscaled time have passed.
  void RunSeconds(float seconds);
  /// Runs until pred() holds or maxFrames pass; true when it held.
  template <class Pred>
  bool RunUntil(Pred pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      RunFrame();
    }
    return pred();
  }

  World& world() { return world_; }
  Input& input() { return world_.input; }
  long frames() const { return frames_; }

  // [SECTION] pointer helpers (interface pixels, y down from the top-left)
  /// Finger down at p: a touch Began and an interface press.
  void PointerDown(Vec2 p, int finger = 0);
  void PointerMove(Vec2 p, int finger = 0);
  void PointerUp(Vec2 p, int finger = 0);
  /// Press and release at p over two frames (runs them).
  void Tap(Vec2 p);

 private:
  void AgeTouches();
  World& world_;
  Options options_;
  long frames_ = 0;
  std::vector<Touch> touches_;
};

}  // namespace platform
