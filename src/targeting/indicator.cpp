/*
 * Draws a craft's overlay: markers over tagged objects ahead of it, a crosshair or frame, and in
 * the derived class a turning reticle and a speed gauge. Start works out the pixel layout once
 * from the screen size, and OnGUI draws with it. In a pass, DrawNavEnemy filters objects by range
 * and angle, projects the rest through ScreenPoints and hands them to DrawMarker. The Gui object
 * is shared through the world, so both OnGUI methods put back the state they change.
 */
#include "targeting/indicator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/flight_system.h"
#include "platform/gui/gui.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::Rect;
using platform::Vec2;
using platform::Vec3;

namespace {

/// Camera::WorldToScreenPoint with the camera's matrices worked out once for a pass's markers
/// (the same arithmetic, so the same pixels).
struct ScreenPoints {
  ScreenPoints(const platform::Camera& cam, Vec2 screen)
      : view(cam.ViewMatrix()), projection(cam.ProjectionMatrix(screen)), viewport(cam.viewport), screen(screen) {}
  // Goes from world to view to clip space, then maps -1..1 onto the viewport. With a full viewport
  // 1000 pixels wide, clip.x / w = 0.5 becomes 0.75 and so pixel 750. The returned z is the
  // view-space depth, not the clip depth.
  Vec3 At(Vec3 worldPos) const {
    const Vec3 v = view.MultiplyPoint3x4(worldPos);
    const platform::Vec4 clip = projection * platform::Vec4{v.x, v.y, v.z, 1.0f};
    float w = clip.w;
    // Keeps the division finite for a point lying in the camera's plane.
    if (std::fabs(w) < 1e-9f) w = 1e-9f;
    const Vec3 vp{(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, v.z};
    return {(viewport.x + vp.x * viewport.width) * screen.x, (viewport.y + vp.y * viewport.height) * screen.y, vp.z};
  }
  platform::Mat4 view, projection;
  Rect viewport;
  Vec2 screen;
};

// Half of a screen side in whole pixels, as the layout centres things.
float HalfPixels(float side) { return static_cast<float>(static_cast<int>(side) / 2); }

// Reads through the reference, so the texture must be tested before the call.
float Width(const platform::TextureRef& t) { return static_cast<float>(t->width()); }
float Height(const platform::TextureRef& t) { return static_cast<float>(t->height()); }

}  // namespace

// [SECTION] Indicator

void Indicator::Awake() {
  // A list that already has entries is kept; the child cameras are just the fallback.
  if (CockpitCamera.empty())
    for (platform::Camera* cam : gameObject()->GetComponentsInChildren<platform::Camera>(true))
      CockpitCamera.emplace_back(cam);
  flight = GetComponent<FlightSystem>();
}

void Indicator::Start() {
  const Vec2 screen = world()->screenSize();
  // A centred square, 70% of the screen's height: at 1000 x 600 the side is 420, placed at x = 500
  // - 210 = 290 and y = 300 - 210 = 90.
  hid_w = hid_h = 0.7f * screen.y;
  hid_x = HalfPixels(screen.x) - hid_w / 2.0f;
  hid_y = HalfPixels(screen.y) - hid_h / 2.0f;
}

void Indicator::DrawNavEnemy() {
  const platform::Camera* cam = platform::Camera::Main(*world());
  if (!cam) return;
  const Vec3 here = transform()->position();
  const Vec3 forward = transform()->forward();
  // Filled by the first object that passes both tests, so a pass without markers skips the matrix
  // work.
  std::optional<ScreenPoints> points;
  // Walked in place rather than listed: the markers are redrawn every pass.
  for (size_t i = 0; i < TargetTag.size(); ++i) {
    // The two lists may differ in length; a tag without a texture gets null here and its objects
    // are dropped below.
    const platform::TextureRef* image = i < NavTexture.size() && NavTexture[i] ? &NavTexture[i] : nullptr;
    world()->ForEachWithTag(TargetTag[i], [&](platform::GameObject* o) {
      const Vec3 pos = o->transform()->position();
      const Vec3 offset = pos - here;
      const float distance = offset.Magnitude();
      // An object at the craft's own position gets a zero direction instead of a division by zero;
      // its dot product of 0 then fails the angle test.
      const Vec3 dir = distance > 0.00001f ? offset / distance : Vec3{};
      // A dot product of 0.7 is about 45.6 degrees off the nose.
      if (!image || !(Vec3::Dot(dir, forward) >= 0.7f && distance < DistanceSee)) return;
      // The rendering camera may face another way than the craft, so it has its own test, at 60
      // degrees. Without it, a point behind the camera would still project onto the screen,
      // mirrored.
      if (!(Vec3::Dot((pos - cam->transform()->position()).Normalized(), cam->transform()->forward()) > 0.5f)) return;
      if (!points) points.emplace(*cam, world()->screenSize());
      DrawMarker(points->At(pos), *image);
    });
  }
}

void Indicator::DrawMarker(Vec3 sp, const platform::TextureRef& image) {
  platform::World& w = *world();
  const Vec2 screen = w.screenSize();
  const int halfW = image->width() / 2, halfH = image->height() / 2;
  // Screen points count y upwards and the GUI counts it downwards, hence the flip: on a 600 pixel
  // high screen, y = 450 with a 40 pixel high image gives a top edge of 150 - 20 = 130.
  w.gui.DrawTexture(Rect{sp.x - static_cast<float>(halfW), (screen.y - sp.y) - static_cast<float>(halfH),
                         Width(image), Height(image)},
                    image);
}

void Indicator::DrawTargetLockon(platform::Transform* target, int type) {
  DrawTargetLockon(platform::Camera::Main(*world()), target, type);
}

// Applies the camera angle test of DrawNavEnemy but neither its range limit nor its nose angle, so
// a target beyond DistanceSee is still marked.
void Indicator::DrawTargetLockon(const platform::Camera* cam, platform::Transform* target, int type) {
  if (!cam || !target || type < 0 || static_cast<size_t>(type) >= NavTexture.size()) return;
  const platform::TextureRef& image = NavTexture[static_cast<size_t>(type)];
  if (!image) return;
  platform::World& w = *world();
  const Vec3 pos = target->position();
  if (!(Vec3::Dot((pos - cam->transform()->position()).Normalized(), cam->transform()->forward()) > 0.5f)) return;

  DrawMarker(cam->WorldToScreenPoint(pos, w.screenSize()), image);
}

void Indicator::OnGUI() {
  if (!Show) return;
  platform::Gui& gui = world()->gui;
  const platform::Color kept = gui.color;
  gui.color = platform::Color{1.0f, 1.0f, 1.0f, Alpha};
  const Vec2 screen = world()->screenSize();
  switch (Mode) {
    case NavMode::Third:
      if (Crosshair) {
        const int halfW = Crosshair->width() / 2, halfH = Crosshair->height() / 2;
        gui.DrawTexture(Rect{HalfPixels(screen.x) - static_cast<float>(halfW) + CrosshairOffset.x,
                             HalfPixels(screen.y) - static_cast<float>(halfH) + CrosshairOffset.y,
                             Width(Crosshair), Height(Crosshair)},
                        Crosshair);
      }
      DrawNavEnemy();
      break;
    case NavMode::Cockpit:
      if (Crosshair_in) gui.DrawTexture(Rect{hid_x, hid_y, hid_w, hid_h}, Crosshair_in);
      DrawNavEnemy();
      break;
    case NavMode::None:
      break;
  }
  // The tint is this overlay's own; other components in the pass draw with theirs.
  gui.color = kept;
}

// [SECTION] ModernIndicator

void ModernIndicator::Start() {
  Indicator::Start();
  const Vec2 screen = world()->screenSize();
  const float W = screen.x, H = screen.y;
  hud_w = hud_h = H;
  hud_x = HalfPixels(W) - hud_w / 2.0f;
  hud_y = HalfPixels(H) - hud_h / 2.0f;

  // At 1000 x 600 the gauge is 150 x 36 at x = 1000 - 180 = 820 and y = 300 - 54 = 246, which
  // leaves a margin of 30 pixels on the right.
  speed_w = 0.15f * W;
  speed_h = 0.06f * H;
  speed_x = W - 1.2f * speed_w;
  speed_y = HalfPixels(H) - 1.5f * speed_h;
  speed2_w = 0.8f * speed_w;
  speed2_h = 0.8f * speed_h;
  // Centres a rectangle of 0.8 times the size in the background: 820 + 75 - 60 = 835.
  speed2_x = speed_x + 0.5f * speed_w - 0.5f * speed2_w;
  speed2_y = speed_y + 0.5f * speed_h - 0.5f * speed2_h;

  const bool freighter = !MenuStartRecord::IsRepublic() && MenuStartRecord::fighter_type == 4;
  HlineTexture = freighter ? ZephranTargetTexture : KorvaneTargetTexture;
  // The reticle's size goes with its texture: at a height of 600 it is 90 pixels for the freighter
  // and 60 otherwise.
  const float c = freighter ? 0.15f : 0.1f;
  hlinew = hlineh = c * H;
  hlinex = HalfPixels(W) - hlinew / 2.0f;
  hliney = HalfPixels(H) - hlineh / 2.0f;
}

namespace {
/// Writes the speed read-out into buf (two decimals and " SPD"); returns its length.
size_t FormatSpeed(char (&buf)[48], float speed) {
  // A float times 100 is exact in a double, and rounding it to the nearest whole number, ties to
  // even, is what printf's "%.2f" does; the read-out is redrawn every pass, printf is slow.
  if (!std::signbit(speed) && speed < 1e9f) {
    // Speeds below 1e9 give at most 11 digits here, so digits has room to spare.
    auto hundredths = static_cast<unsigned long long>(std::nearbyint(static_cast<double>(speed) * 100.0));
    char digits[24];
    size_t count = 0;
    // Stores the lowest digit first and pads to three digits, so that one stands before the point:
    // 0.05 becomes 5, then '5', '0', '0', and reads back as "0.05".
    do {
      digits[count++] = static_cast<char>('0' + hundredths % 10);
      hundredths /= 10;
    } while (hundredths > 0 || count < 3);
    size_t n = 0;
    while (count > 2) buf[n++] = digits[--count];
    buf[n++] = '.';
    buf[n++] = digits[1];
    buf[n++] = digits[0];
    for (const char c : std::string_view(" SPD")) buf[n++] = c;
    buf[n] = '\0';
    return n;
  }
  // Takes what the branch above refuses: negative values, NaN, infinity and speeds from 1e9 up.
  // snprintf returns the length it wanted, so the result is held to what fits in buf.
  const int n = std::snprintf(buf, sizeof buf, "%.2f SPD", static_cast<double>(speed));
  return n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof buf - 1);
}
}  // namespace

std::string ModernIndicator::SpeedText(float speed) {
  char buf[48];
  // Both arguments are evaluated before the string is built, so buf is filled by the time it is
  // read.
  return std::string(buf, FormatSpeed(buf, speed));
}

void ModernIndicator::OnGUI() {
  // Leaving here keeps show_radar at its last value.
  if (GameUIState::modestatic != 0 || !Show) return;
  platform::Gui& gui = world()->gui;
  const platform::GuiSkinRef keptSkin = gui.skin;
  // From here on, each way out has to restore keptSkin.
  if (skin) gui.skin = skin;

  switch (FlightViewState::indexCamera) {
    case 0:
    case 2:
      RadarSystemState::show_radar = false;
      gui.skin = keptSkin;
      return;
    case 1:
      RadarSystemState::show_radar = true;
      break;
    default:
      gui.skin = keptSkin;
      return;
  }

  if (Crosshair_in) gui.DrawTexture(Rect{hud_x, hud_y, hud_w, hud_h}, Crosshair_in);
  DrawNavEnemy();

  const Vec2 screen = world()->screenSize();
  const platform::Mat4 keptMatrix = gui.matrix;
  // Only the reticle turns with the roll; the matrix is restored straight after it so that the
  // gauge stays level.
  gui.RotateAroundPivot(transform()->eulerAngles().z, Vec2{HalfPixels(screen.x), HalfPixels(screen.y)});
  if (HlineTexture) gui.DrawTexture(Rect{hlinex, hliney, hlinew, hlineh}, HlineTexture);
  gui.matrix = keptMatrix;

  // A copy of the skin's label, so the read-out's look does not leak into other components.
  platform::GuiStyle label = gui.CurrentSkin().label;
  label.alignment = platform::TextAnchor::MiddleCenter;
  label.fontSize = static_cast<int>(speed_h * 0.4f);

  const platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
  const float v = body ? body->velocity().Magnitude() : 0.0f;
  if (gui_but) gui.DrawTexture(Rect{speed_x, speed_y, speed_w, speed_h}, gui_but);
  // The MaxSpeed test also guards the division below. With the default of 1000, the cap of 210
  // holds the bar to 0.21 of speed_w.
  if (gui_speed && MaxSpeed > 0) {
    const float shown = std::min({v, static_cast<float>(MaxSpeed), kBarSpeedCap});
    gui.DrawTexture(Rect{speed2_x, speed2_y, speed_w * shown / static_cast<float>(MaxSpeed), speed2_h}, gui_speed);
  }
  char text[48];
  gui.Label(Rect{speed_x, speed_y, speed_w, speed_h}, std::string_view(text, FormatSpeed(text, v)), &label);
  gui.skin = keptSkin;
}

}  // namespace sortie
