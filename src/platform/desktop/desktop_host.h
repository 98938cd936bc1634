#pragma once

#include <memory>
#include <string>

#include "platform/scene/scenes.h"
#include "platform/scene/world.h"

namespace platform::desktop {

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Sortie";
  /// A background load whose progress the host draws as a bar until it is done (optional).
  std::shared_ptr<const SceneLoad> loading;
};

/// Timings of the last Run or Screenshot, for benchmarks and the start-up figure.
struct FrameStats {
  long frames = 0;
  double startupMs = 0.0;     ///< from the call to the first presented frame
  double avgCpuMs = 0.0;      ///< the renderer's own work: gathering, culling, batching, ribbons, text layout
  double avgRenderMs = 0.0;   ///< the render call as a whole, with the GL calls and the driver's work behind them
  double avgStepMs = 0.0;     ///< world step only
  double avgFrameMs = 0.0;    ///< whole frame including the GPU (waits for it to finish)
  double medianFrameMs = 0.0; ///< Measure only: the middle whole frame, steadier than the mean on a busy machine
  double medianRenderMs = 0.0;  ///< Measure only: the middle render call
  int drawCalls = 0;          ///< of the last frame
};

/// Opens the window and runs the world until the window closes or the game quits. Returns an exit code.
int Run(World& world, const WindowOptions& options);

/// Opens a window, runs `frames` frames of the world, saves the last frame as PNG. Returns 0 on success.
/// Frames step at a fixed 1/60 s so a shot is repeatable; the image has the options' size.
int Screenshot(World& world, const WindowOptions& options, int frames, const std::string& pngPath);

/// Runs `frames` frames as fast as possible (no vsync) and measures them; false when no window opens.
bool Measure(World& world, const WindowOptions& options, int frames, FrameStats& out);

/// True when a window with an OpenGL 3.3 context can be opened here (tests skip otherwise).
bool DisplayAvailable();

/// Timings of the most recent Run, Screenshot or Measure.
const FrameStats& LastStats();

}  // namespace platform::desktop
