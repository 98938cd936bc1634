#pragma once

namespace platform {

/// The world's clock. Game time advances by frame time x time scale; during a fixed
/// step deltaTime reads the fixed step, as the physics-step scripts expect.
struct GameTime {
  float time = 0.0f;               ///< game time in seconds ("now")
  float deltaTime = 0.0f;          ///< scaled frame time, or the fixed step inside fixed updates
  float unscaledTime = 0.0f;       ///< wall-clock-like time, ignores time scale
  float unscaledDeltaTime = 0.0f;  ///< frame time before scaling
  float fixedDeltaTime = 0.02f;    ///< physics step
  float fixedTime = 0.0f;          ///< game time of the last fixed step
  float timeScale = 1.0f;          ///< 0 freezes game time, fixed steps and timed calls
  float maximumDeltaTime = 1.0f / 3.0f;  ///< longest game-time step one frame may take
  long frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace platform
