#pragma once

#include <string>

#include "platform/math.h"

struct SDL_Window;

namespace platform::desktop {

/// The SDL window with its OpenGL 3.3 core context, high-DPI aware and resizable.
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window (hidden when asked) and makes its context current; false with error filled on failure.
  bool Open(int width, int height, const std::string& title, bool fullscreen, bool vsync, bool hidden,
            std::string& error);
  /// Switches between a desktop-sized fullscreen window and the windowed size.
  void ToggleFullscreen();
  /// Window size in points (mouse coordinates).
  Vec2 size() const;
  /// Drawable size in pixels (the interface's screen size).
  Vec2 drawableSize() const;
  /// Presents the back buffer (waits for vsync when it is on).
  void Swap();
  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace platform::desktop
