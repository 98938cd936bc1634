/*
 * Drives a world frame by frame from injected pointer input. The pointer helpers edit a list of
 * touches kept here and also feed the world's pointer events, with finger 0 doubling as the mouse.
 * RunFrame hands over the touches, steps the world, and only then clears the edges and ages the
 * touches, so input injected between frames is seen by exactly one step as new.
 */
#include "platform/headless/headless_host.h"

#include <algorithm>

namespace platform {

HeadlessHost::HeadlessHost(World& world, Options options) : world_(world), options_(options) {
  world_.SetScreenSize(options_.screenSize);
}

void HeadlessHost::RunFrame() {
  world_.input.SetTouches(touches_);
  World::SetCurrent(&world_);
  world_.Step(options_.frameTime);
  world_.audio.pending.clear();  // nothing mixes here; the history keeps what was asked for
  world_.input.BeginFrame();
  AgeTouches();
  ++frames_;
}

void HeadlessHost::RunFrames(int n) {
  for (int i = 0; i < n; ++i) RunFrame();
}

void HeadlessHost::RunSeconds(float seconds) {
  // The small slack absorbs float error: a quotient of 60.00001 gives 60 frames, not 61, while 2.4
  // still rounds up to 3.
  int n = static_cast<int>(std::ceil(seconds / options_.frameTime - 1e-4f));
  RunFrames(std::max(n, 0));
}

// Finished touches go only after a step has seen them; the rest count as still until the next
// PointerMove.
void HeadlessHost::AgeTouches() {
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
}

namespace {
Vec2 ToTouchSpace(Vec2 p, float h) { return {p.x, h - p.y}; }
}  // namespace

void HeadlessHost::PointerDown(Vec2 p, int finger) {
  float h = world_.screenSize().y;
  // Drops an earlier touch with this id, so one finger never has two entries.
  std::erase_if(touches_, [finger](const Touch& t) { return t.fingerId == finger; });
  touches_.push_back({finger, ToTouchSpace(p, h), {}, TouchPhase::Began});
  world_.input.AddPointerEvent({PointerEventType::Down, p, finger});
  if (finger == 0) {
    world_.input.SetMousePosition(ToTouchSpace(p, h));
    world_.input.SetMouseButton(0, true);
  }
}

void HeadlessHost::PointerMove(Vec2 p, int finger) {
  float h = world_.screenSize().y;
  for (Touch& t : touches_)
    if (t.fingerId == finger) {
      Vec2 np = ToTouchSpace(p, h);
      t.deltaPosition = np - t.position;
      t.position = np;
      // A touch not yet seen by a step stays Began, or its press would be lost.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
  world_.input.AddPointerEvent({PointerEventType::Move, p, finger});
  if (finger == 0) world_.input.SetMousePosition(ToTouchSpace(p, h));
}

void HeadlessHost::PointerUp(Vec2 p, int finger) {
  float h = world_.screenSize().y;
  for (Touch& t : touches_)
    if (t.fingerId == finger) {
      t.position = ToTouchSpace(p, h);
      t.phase = TouchPhase::Ended;
    }
  world_.input.AddPointerEvent({PointerEventType::Up, p, finger});
  if (finger == 0) world_.input.SetMouseButton(0, false);
}

// The frame in between matters: PointerUp overwrites the phase of the same touch, so without it no
// step would see Began.
void HeadlessHost::Tap(Vec2 p) {
  PointerDown(p);
  RunFrame();
  PointerUp(p);
  RunFrame();
}

}  // namespace platform
