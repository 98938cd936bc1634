#include "platform/desktop/desktop_host.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/desktop/audio_mixer.h"
#include "platform/desktop/input_mapper.h"
#include "platform/desktop/renderer.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/window.h"
#include "platform/log.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL frees D-Bus's connection cache only in SDL_Quit, and quitting SDL would unload the GL driver
// with allocations of its own; the host keeps SDL up until the process ends, so neither is a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace platform::desktop {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

FrameStats gStats;

// Window, renderer, input and sound of one run. Members go down in reverse order, so the GL objects
// are freed while the context still exists and the controllers close before SDL stops.
struct Session {
  Window window;
  InputMapper input;
  Renderer renderer;
  std::unique_ptr<AudioDevice> audio;

  /// An interactive session also plays sound and reads the accelerometer.
  bool Open(const WindowOptions& o, bool hidden, bool vsync, bool interactive, std::string& error) {
    if (!window.Open(o.width, o.height, o.title, o.fullscreen && !hidden, vsync, hidden, error)) return false;
    if (!renderer.Init(error)) return false;
    log::WriteOnce("desktop.gl", renderer.glInfo());
    if (interactive) {
      audio = std::make_unique<AudioDevice>();
      input.OpenSensors();
    }
    return true;
  }
};

// An offscreen colour target of an exact size (screenshots do not depend on the window's size).
struct OffscreenTarget {
  GLuint fbo = 0, color = 0;
  OffscreenTarget(int w, int h) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  }
  ~OffscreenTarget() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
  }
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
};

// Events of a run without player input (shots, measurements): only a close request matters.
bool DrainEvents() {
  SDL_Event e;
  bool quit = false;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_QUIT) quit = true;
  return quit;
}

}  // namespace

const FrameStats& LastStats() { return gStats; }

bool DisplayAvailable() {
  static int cached = -1;
  if (cached >= 0) return cached == 1;
  Window w;
  std::string error;
  cached = w.Open(64, 64, "probe", false, false, true, error) ? 1 : 0;
  return cached == 1;
}

int Run(World& world, const WindowOptions& options) {
  auto start = Clock::now();
  gStats = {};
  Session s;
  std::string error;
  if (!s.Open(options, false, options.vsync, true, error)) {
    log::Write("Cannot open the window: " + error);
    return 1;
  }
  World::SetCurrent(&world);
  if (options.loading && !options.loading->isDone) {
    // The loading screen shows before the first preparation step runs.
    Vec2 px = s.window.drawableSize();
    world.SetScreenSize(px);
    int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
    s.renderer.Render(world, 0, w, h);
    s.renderer.DrawProgress(options.loading->progress, w, h);
    s.window.Swap();
    gStats.startupMs = Ms(start, Clock::now());
  }
  auto last = Clock::now();
  double stepSum = 0, cpuSum = 0, renderSum = 0, frameSum = 0;
  bool running = true;
  while (running) {
    auto frameStart = Clock::now();
    Vec2 px = s.window.drawableSize();
    s.input.SetWindowSize(s.window.size(), px);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        running = false;
      } else if (e.type == SDL_WINDOWEVENT) {
        // Pausing is the game's choice; the host only lets go of what was held.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s.input.ReleaseAll(world.input);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
      } else {
        s.input.Handle(e, world.input);
      }
    }
    if (s.input.TakeFullscreenToggle()) s.window.ToggleFullscreen();
    px = s.window.drawableSize();
    s.input.SetWindowSize(s.window.size(), px);
    world.SetScreenSize(px);
    s.input.FinishEvents(world.input);

    auto now = Clock::now();
    float dt = static_cast<float>(std::clamp(Ms(last, now) / 1000.0, 0.0, 0.25));
    last = now;
    world.Step(dt);
    auto stepped = Clock::now();
    int w = static_cast<int>(px.x), h = static_cast<int>(px.y);
    s.renderer.Render(world, 0, w, h);
    if (options.loading && !options.loading->isDone) s.renderer.DrawProgress(options.loading->progress, w, h);
    s.audio->Update(world);
    auto issued = Clock::now();
    s.window.Swap();
    world.input.BeginFrame();
    s.input.EndFrame();
    auto end = Clock::now();
    if (gStats.startupMs == 0.0) gStats.startupMs = Ms(start, end);
    ++gStats.frames;
    stepSum += Ms(frameStart, stepped);
    cpuSum += s.renderer.prepareMs();
    renderSum += Ms(stepped, issued);
    frameSum += Ms(frameStart, end);
    if (world.quitRequested()) running = false;
  }
  if (gStats.frames > 0) {
    gStats.avgStepMs = stepSum / gStats.frames;
    gStats.avgCpuMs = cpuSum / gStats.frames;
    gStats.avgRenderMs = renderSum / gStats.frames;
    gStats.avgFrameMs = frameSum / gStats.frames;
  }
  gStats.drawCalls = s.renderer.drawCalls();
  return 0;
}

int Screenshot(World& world, const WindowOptions& options, int frames, const std::string& pngPath) {
  auto start = Clock::now();
  gStats = {};
  Session s;
  std::string error;
  if (!s.Open(options, true, false, false, error)) {
    log::Write("Cannot open the window: " + error);
    return 1;
  }
  World::SetCurrent(&world);
  int w = std::max(1, options.width), h = std::max(1, options.height);
  OffscreenTarget target(w, h);
  world.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
  for (int i = 0; i < std::max(1, frames); ++i) {
    if (DrainEvents()) break;
    world.Step(1.0f / 60.0f);
    s.renderer.Render(world, target.fbo, w, h);
    if (options.loading && !options.loading->isDone) s.renderer.DrawProgress(options.loading->progress, w, h);
    world.audio.pending.clear();
    // The window stays hidden: nothing is presented, the frame is read back from the target.
    world.input.BeginFrame();
    if (gStats.frames++ == 0) gStats.startupMs = Ms(start, Clock::now());
  }
  if (!SaveFramebufferPng(target.fbo, w, h, pngPath, error)) {
    log::Write("Screenshot failed: " + error);
    return 1;
  }
  gStats.drawCalls = s.renderer.drawCalls();
  return 0;
}

bool Measure(World& world, const WindowOptions& options, int frames, FrameStats& out) {
  auto start = Clock::now();
  gStats = {};
  Session s;
  std::string error;
  if (!s.Open(options, false, false, false, error)) {
    log::Write("Cannot open the window: " + error);
    return false;
  }
  World::SetCurrent(&world);
  double stepSum = 0, cpuSum = 0, renderSum = 0, frameSum = 0;
  std::vector<double> frameTimes, renderTimes;
  int w = std::max(1, options.width), h = std::max(1, options.height);
  world.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
  for (int i = 0; i < frames; ++i) {
    DrainEvents();
    auto t0 = Clock::now();
    world.Step(1.0f / 60.0f);
    auto t1 = Clock::now();
    s.renderer.Render(world, 0, w, h);
    world.audio.pending.clear();
    auto t2 = Clock::now();
    glFinish();
    s.window.Swap();
    world.input.BeginFrame();
    auto t3 = Clock::now();
    if (i == 0) {
      gStats.startupMs = Ms(start, t3);
      continue;  // the first frame uploads everything; it is not a steady frame
    }
    stepSum += Ms(t0, t1);
    cpuSum += s.renderer.prepareMs();
    renderSum += Ms(t1, t2);
    frameSum += Ms(t0, t3);
    renderTimes.push_back(Ms(t1, t2));
    frameTimes.push_back(Ms(t0, t3));
  }
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  gStats.medianFrameMs = median(frameTimes);
  gStats.medianRenderMs = median(renderTimes);
  gStats.frames = frames;
  int steady = std::max(1, frames - 1);
  gStats.avgStepMs = stepSum / steady;
  gStats.avgCpuMs = cpuSum / steady;
  gStats.avgRenderMs = renderSum / steady;
  gStats.avgFrameMs = frameSum / steady;
  gStats.drawCalls = s.renderer.drawCalls();
  out = gStats;
  return true;
}

}  // namespace platform::desktop
