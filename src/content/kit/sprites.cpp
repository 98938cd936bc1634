/*
 * Hands out the interface and effect textures, painting each on a canvas when it is first asked
 * for. The public functions look up or build a name, then pass it with a size and a paint function
 * to one shared cache, which runs the painter only on a miss. The names come from tables indexed
 * by enum value, so table order and enum order have to agree.
 */
#include "content/kit/sprites.h"

#include <array>
#include <string>

#include "content/kit/cache.h"
#include "content/kit/sprites_draw.h"

namespace content::kit {

namespace {

struct SpriteDef {
  SpriteId id;
  std::string_view name;
  int width, height;
};

// Width and height set the canvas the painter draws on. A row's position must equal its id's
// value, so a new sprite needs its row at the matching place.
constexpr SpriteDef kSprites[] = {
    {SpriteId::Reticle, "reticle", 128, 128},
    {SpriteId::ReticleWide, "reticle_wide", 128, 128},
    {SpriteId::Crosshair, "crosshair", 64, 64},
    {SpriteId::CockpitFrame, "cockpit_frame", 512, 512},
    {SpriteId::LockOn, "lock_on", 72, 72},
    {SpriteId::Locked, "locked", 72, 72},
    {SpriteId::RadarDisc, "radar_disc", 256, 256},
    {SpriteId::RadarCompass, "radar_compass", 48, 48},
    {SpriteId::HpFrame, "hp_frame", 320, 32},
    {SpriteId::HpGood, "hp_good", 256, 16},
    {SpriteId::HpLow, "hp_low", 256, 16},
    {SpriteId::SpeedFrame, "speed_frame", 256, 32},
    {SpriteId::SpeedFill, "speed_fill", 256, 16},
    {SpriteId::TrenchGaugeA, "trench_gauge_a", 160, 112},
    {SpriteId::TrenchGaugeB, "trench_gauge_b", 160, 112},
    {SpriteId::Panel, "panel", 256, 160},
    {SpriteId::ButtonNormal, "button_normal", 128, 48},
    {SpriteId::ButtonHover, "button_hover", 128, 48},
    {SpriteId::ButtonPressed, "button_pressed", 128, 48},
    {SpriteId::SelectOn, "select_on", 128, 128},
    {SpriteId::SelectOff, "select_off", 128, 128},
    {SpriteId::LoadingFrame, "loading_frame", 512, 32},
    {SpriteId::LoadingFill, "loading_fill", 512, 24},
    {SpriteId::JoystickBase, "joystick_base", 256, 256},
    {SpriteId::JoystickKnob, "joystick_knob", 128, 128},
    {SpriteId::IconFire, "icon_fire", 128, 128},
    {SpriteId::IconLaser, "icon_laser", 128, 128},
    {SpriteId::IconMissile, "icon_missile", 128, 128},
    {SpriteId::IconCamera, "icon_camera", 128, 128},
    {SpriteId::IconPause, "icon_pause", 128, 128},
    {SpriteId::IconSpeedUp, "icon_speed_up", 128, 128},
    {SpriteId::IconSpeedDown, "icon_speed_down", 128, 128},
    {SpriteId::IconLock, "icon_lock", 128, 128},
    {SpriteId::IconCancel, "icon_cancel", 128, 128},
    {SpriteId::IconJoystick, "icon_joystick", 128, 128},
    {SpriteId::IconTilt, "icon_tilt", 128, 128},
    {SpriteId::ToggleOn, "toggle_on", 128, 128},
    {SpriteId::ToggleOff, "toggle_off", 128, 128},
    {SpriteId::LaserOldLook, "laser_old_look", 128, 128},
    {SpriteId::LaserNewLook, "laser_new_look", 128, 128},
    {SpriteId::IconScore, "icon_score", 128, 128},
    {SpriteId::IconGate, "icon_gate", 128, 128},
    {SpriteId::ParticleGlow, "particle_glow", 64, 64},
    {SpriteId::Spark, "spark", 32, 32},
    {SpriteId::Smoke, "smoke", 64, 64},
    {SpriteId::MenuBackground, "menu_background", 1024, 576},
};
static_assert(std::size(kSprites) == static_cast<size_t>(SpriteId::MenuBackground) + 1);
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < std::size(kSprites); ++i)
    if (static_cast<size_t>(kSprites[i].id) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "kSprites must list the sprites in SpriteId order");

// Follows MarkKind order. A new kind needs a name here, a case in MarkColor and a higher bound in
// AllSprites, whose loop runs to a plain 4.
constexpr std::string_view kMarkNames[] = {"enemy", "ally", "objective", "neutral"};
// The size check below catches a missing name but not two swapped ones, which would file icons
// under each other's keys.
constexpr std::string_view kTargetNames[] = {
    "fighter",      "gunship",   "missile",    "cannon",       "shuttle",   "shield_generator", "reactor",
    "laser_tower",  "tower",     "bounty_hunter", "engine",    "walker",    "dual_laser",       "rover",
    "capital_ship", "landing_craft", "tank",   "energy_tank",  "control_ship", "core_ship",     "union_ship",
    "ion_cannon",   "radar"};
static_assert(std::size(kTargetNames) == kTargetIconCount);
constexpr std::string_view kShapeNames[] = {"cross_wing", "arrow", "twin_pod", "blade",
                                            "freighter",  "delta", "ring_wing", "hex_wing"};
static_assert(std::size(kShapeNames) == kFighterShapeCount);
constexpr std::string_view kSideNames[] = {"rebellion", "republic", "drekk", "union"};
constexpr std::string_view kSceneNames[] = {"planet", "capital_ship", "station", "fighters",
                                            "asteroids", "surface", "trench", "nebula"};
static_assert(std::size(kSceneNames) == kBriefingSceneCount);

// The span accepts name tables of different lengths, and the enum value indexes them without a
// check, so it must be one of the declared values.
template <class E>
std::string_view NameOf(std::span<const std::string_view> names, E e) {
  return names[static_cast<size_t>(e)];
}

// Depends on the enum's order: panels, buttons and loading bars count as HUD too because they come
// before JoystickKnob. A HUD sprite added after it would go to the icon painter.
bool IsHud(SpriteId id) { return id <= SpriteId::JoystickKnob; }

}  // namespace

namespace draw {

platform::TextureRef Cached(std::string_view name, int width, int height, const std::function<void(Canvas&)>& paint,
                            bool smooth) {
  // The sprite families share this cache and the name alone is the key, so size, painter and
  // smoothing have no effect on a hit. Prefixes keep families apart: "blip_enemy" and
  // "marker_enemy" are different textures.
  static NamedCache<const platform::Texture> cache;
  return cache.Get(name, [&] {
    Canvas c(width, height);
    paint(c);
    return c.ToTexture(std::string(name), smooth);
  });
}

Color MarkColor(MarkKind kind) {
  switch (kind) {
    case MarkKind::Enemy: return colors::kHudRed;
    case MarkKind::Ally: return colors::kHudGreen;
    case MarkKind::Objective: return colors::kHudYellow;
    case MarkKind::Neutral: return Color::White();
  }
  return Color::White();
}

}  // namespace draw

std::string_view SpriteName(SpriteId id) { return kSprites[static_cast<size_t>(id)].name; }

platform::TextureRef Sprite(SpriteId id) {
  const SpriteDef& d = kSprites[static_cast<size_t>(id)];
  return draw::Cached(d.name, d.width, d.height, [&](Canvas& c) {
    // Tested first because the background lies past JoystickKnob and would otherwise reach the
    // icon painter. The last branch also serves the glow, spark and smoke effects.
    if (id == SpriteId::MenuBackground) {
      draw::PaintMenuBackground(c);
    } else if (IsHud(id)) {
      draw::PaintHud(id, c);
    } else {
      draw::PaintIcon(id, c);
    }
  });
}

platform::TextureRef RadarBlip(MarkKind kind) {
  std::string name = "blip_" + std::string(NameOf(kMarkNames, kind));
  return draw::Cached(name, 10, 10, [&](Canvas& c) { draw::PaintBlip(kind, c); });
}

platform::TextureRef TargetMarker(MarkKind kind) {
  std::string name = "marker_" + std::string(NameOf(kMarkNames, kind));
  return draw::Cached(name, 32, 32, [&](Canvas& c) { draw::PaintMarker(kind, c); });
}

platform::TextureRef TargetIconSprite(TargetIcon icon) {
  std::string name = "target_" + std::string(NameOf(kTargetNames, icon));
  return draw::Cached(name, 128, 128, [&](Canvas& c) { draw::PaintTargetIcon(icon, c); });
}

platform::TextureRef FighterSilhouette(FighterShape shape, Side side) {
  // The picture depends on both shape and side, so both go into the key: "silhouette_delta_union"
  // is one of 8 × 4 = 32.
  std::string name =
      "silhouette_" + std::string(NameOf(kShapeNames, shape)) + "_" + std::string(NameOf(kSideNames, side));
  return draw::Cached(name, 256, 256, [&](Canvas& c) { draw::PaintSilhouette(shape, side, c); });
}

platform::TextureRef BriefingPicture(BriefingScene scene, uint32_t variant) {
  // The variant is part of the key, so variants of a scene stay separate: Trench with variant 2
  // becomes "briefing_trench_2".
  std::string name = "briefing_" + std::string(NameOf(kSceneNames, scene)) + "_" + std::to_string(variant);
  return draw::Cached(name, 320, 200, [&](Canvas& c) { draw::PaintBriefing(scene, variant, c); });
}

// Returns 46 sprites, 4 blips, 4 markers, 23 target icons, 32 silhouettes and 8 briefing pictures,
// 117 in all, with briefings in variant 0 only. Whatever is not cached yet gets painted during the
// call.
std::vector<platform::TextureRef> AllSprites() {
  std::vector<platform::TextureRef> all;
  for (const SpriteDef& d : kSprites) all.push_back(Sprite(d.id));
  for (int k = 0; k < 4; ++k) {
    all.push_back(RadarBlip(static_cast<MarkKind>(k)));
    all.push_back(TargetMarker(static_cast<MarkKind>(k)));
  }
  for (int i = 0; i < kTargetIconCount; ++i) all.push_back(TargetIconSprite(static_cast<TargetIcon>(i)));
  // Sides are counted by a plain 4, so a new Side needs this bound raised along with a name in
  // kSideNames.
  for (int s = 0; s < kFighterShapeCount; ++s)
    for (int side = 0; side < 4; ++side)
      all.push_back(FighterSilhouette(static_cast<FighterShape>(s), static_cast<Side>(side)));
  for (int b = 0; b < kBriefingSceneCount; ++b) all.push_back(BriefingPicture(static_cast<BriefingScene>(b)));
  return all;
}

}  // namespace content::kit
