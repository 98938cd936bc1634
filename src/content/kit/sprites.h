#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/kit/palette.h"
#include "platform/render/texture.h"

namespace content::kit {

/// The interface and effect sprites. Sizes are in pixels; sprites the interface draws at their
/// own pixel size (markers, lock brackets, blips, the compass, the outside crosshair) are made
/// at the size they should appear on a 600 to 1080 pixel tall screen.
enum class SpriteId {
  // Flight view
  Reticle,          ///< 128², fighter gunsight, stretched to a tenth of the screen height
  ReticleWide,      ///< 128², the freighter's wider sight
  Crosshair,        ///< 64², outside-view crosshair, drawn at pixel size
  CockpitFrame,     ///< 512², cockpit overlay stretched over a centred square; clear middle
  LockOn,           ///< 72², amber brackets of a target inside the lock cone
  Locked,           ///< 72², closed red brackets of the locked target
  RadarDisc,        ///< 256², radar backdrop, drawn over the blips so mostly see-through
  RadarCompass,     ///< 48², compass needle at the radar centre, pixel size
  HpFrame,          ///< 320×32 hit-point bar frame
  HpGood,           ///< 256×16 bar fill above the warning level
  HpLow,            ///< 256×16 bar fill at or below it
  SpeedFrame,       ///< 256×32 speed gauge background
  SpeedFill,        ///< 256×16 speed gauge bar
  TrenchGaugeA,     ///< 160×112 trench read-out, first blink frame
  TrenchGaugeB,     ///< 160×112 trench read-out, second blink frame
  // Interface
  Panel,            ///< 256×160 rounded translucent panel with a bright edge (nine-slice border 24)
  ButtonNormal,     ///< 128×48 button backgrounds (nine-slice border 14)
  ButtonHover,
  ButtonPressed,
  SelectOn,         ///< 128² frame of the chosen fighter
  SelectOff,        ///< 128² frame of the others
  LoadingFrame,     ///< 512×32 loading bar frame
  LoadingFill,      ///< 512×24 loading bar fill
  JoystickBase,     ///< 256² on-screen joystick zone
  JoystickKnob,     ///< 128² its knob
  // Icons, 128²
  IconFire,
  IconLaser,
  IconMissile,
  IconCamera,
  IconPause,
  IconSpeedUp,
  IconSpeedDown,
  IconLock,
  IconCancel,       ///< weapons locked
  IconJoystick,     ///< control type: on-screen stick
  IconTilt,         ///< control type: tilt
  ToggleOn,
  ToggleOff,
  LaserOldLook,     ///< setting preview: short bright bolts
  LaserNewLook,     ///< setting preview: long streaks
  IconScore,
  IconGate,         ///< round "go" mark of the entry button
  // Effects
  ParticleGlow,     ///< 64² soft round glow (white; tinted by the emitter)
  Spark,            ///< 32² four-pointed spark
  Smoke,            ///< 64² soft puff
  // Scenery
  MenuBackground,   ///< 1024×576 space backdrop with stars, nebula and a planet
};

/// Radar blips and target markers by what they mark.
enum class MarkKind { Enemy, Ally, Objective, Neutral };

/// Target icons, one consistent badge style (dark tile, coloured rim, light glyph).
enum class TargetIcon {
  Fighter, Gunship, Missile, Cannon, Shuttle, ShieldGenerator, Reactor, LaserTower, Tower, BountyHunter, Engine,
  Walker, DualLaser, Rover, CapitalShip, LandingCraft, Tank, EnergyTank, ControlShip, CoreShip, UnionShip,
  IonCannon, Radar,
};
inline constexpr int kTargetIconCount = static_cast<int>(TargetIcon::Radar) + 1;

/// Top-down fighter silhouettes by shape family, painted in a side's colours.
enum class FighterShape { CrossWing, Arrow, TwinPod, Blade, Freighter, Delta, RingWing, HexWing };
inline constexpr int kFighterShapeCount = static_cast<int>(FighterShape::HexWing) + 1;

/// Mission briefing pictures (320×200), each a small generated scene.
enum class BriefingScene { Planet, CapitalShip, Station, Fighters, Asteroids, Surface, Trench, Nebula };
inline constexpr int kBriefingSceneCount = static_cast<int>(BriefingScene::Nebula) + 1;

/// Stable name of a sprite (also its cache key).
std::string_view SpriteName(SpriteId id);
/// The shared texture of a sprite, generated on first use.
platform::TextureRef Sprite(SpriteId id);
/// 10² radar blip, drawn at pixel size.
platform::TextureRef RadarBlip(MarkKind kind);
/// 32² target marker (a downward chevron over a small diamond), drawn at pixel size.
platform::TextureRef TargetMarker(MarkKind kind);
/// 128² target icon.
platform::TextureRef TargetIconSprite(TargetIcon icon);
/// 256² fighter silhouette.
platform::TextureRef FighterSilhouette(FighterShape shape, Side side);
/// Briefing picture; variant picks colours and layout within the scene.
platform::TextureRef BriefingPicture(BriefingScene scene, uint32_t variant = 0);
/// Every sprite the kit can make (one of each parameter), for preloading and inspection.
std::vector<platform::TextureRef> AllSprites();

}  // namespace content::kit
