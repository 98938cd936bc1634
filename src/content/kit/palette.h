#pragma once

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/sky.h"

namespace content::kit {

using platform::Color;

// [SECTION] colours

/// Who a craft or building belongs to; neutral traders and stations use the Union colours.
enum class Side { Rebellion, Republic, Drekk, Union };

/// The few colours one side's hulls are painted in (flat vertex colours on the hull material).
struct ColorFamily {
  Color hull;       ///< main plating
  Color hullLight;  ///< raised panels, upper surfaces
  Color hullDark;   ///< recesses, undersides, engine housings
  Color accent;     ///< stripes and markings
  Color trim;       ///< second marking colour
  Color canopy;     ///< cockpit glass (alpha is its opacity)
  Color engine;     ///< engine glow
  Color bolt;       ///< the side's laser bolts
};

/// The colour family of a side.
const ColorFamily& Family(Side side);

enum class Glow { Blue, Orange, Green, Red, White };
enum class BoltColor { Red, Green, Blue };
enum class PlanetKind { Ocean, Desert, Ice, Lava, Gas, Forest, Moon };
enum class GroundKind { Sand, Rock, Snow, Deck };

/// Bright colour of an engine or light glow.
Color GlowColor(Glow glow);
/// Core colour of a laser bolt.
Color BoltTone(BoltColor bolt);

/// Surface and air colours of a planet, darkest to brightest.
struct PlanetTones {
  Color deep, low, mid, high;
  Color atmosphere;  ///< rim glow; alpha is its strength
};
/// The tones of a kind of planet.
const PlanetTones& Tones(PlanetKind kind);
/// Land colour of a planet at a noise height and detail (both 0..1) and a latitude (-1..1):
/// seas and coasts, dunes, ice, lava cracks, gas bands, craters; ocean worlds carry clouds.
Color PlanetSurface(PlanetKind kind, float height, float detail, float latitude);
/// Base colour of a kind of ground.
Color GroundTone(GroundKind kind);

namespace colors {
inline constexpr Color kHudCyan{0.45f, 0.90f, 1.00f, 1.0f};
inline constexpr Color kHudAmber{1.00f, 0.72f, 0.22f, 1.0f};
inline constexpr Color kHudRed{1.00f, 0.28f, 0.22f, 1.0f};
inline constexpr Color kHudGreen{0.45f, 1.00f, 0.45f, 1.0f};
inline constexpr Color kHudYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};  ///< the interface's label yellow
inline constexpr Color kPanelFill{0.03f, 0.07f, 0.13f, 0.82f};
inline constexpr Color kPanelEdge{0.50f, 0.82f, 1.00f, 1.0f};
inline constexpr Color kSpaceDeep{0.005f, 0.008f, 0.03f, 1.0f};
inline constexpr Color kSpaceHaze{0.06f, 0.05f, 0.16f, 1.0f};
inline constexpr Color kNebulaViolet{0.36f, 0.16f, 0.50f, 1.0f};
inline constexpr Color kNebulaTeal{0.10f, 0.36f, 0.46f, 1.0f};
inline constexpr Color kMetal{0.55f, 0.57f, 0.60f, 1.0f};
inline constexpr Color kMetalDark{0.22f, 0.23f, 0.26f, 1.0f};
}  // namespace colors

/// Colour with its rgb scaled by f (alpha kept), clamped to [0, 1].
inline Color Shade(Color c, float f) {
  return {platform::Clamp01(c.r * f), platform::Clamp01(c.g * f), platform::Clamp01(c.b * f), c.a};
}
/// Colour with another alpha.
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// [SECTION] materials: shared per look, so equal looks batch together. Treat them as read-only.

/// Lit plating that shows the mesh's vertex colours.
platform::MaterialRef HullMaterial();
/// Tinted see-through cockpit glass with a faint sheen.
platform::MaterialRef CanopyMaterial();
/// Unlit emissive glow for engines, lamps and windows.
platform::MaterialRef EngineGlowMaterial(Glow glow);
/// Additive unlit laser bolt (no depth write, so bolts overlap cleanly).
platform::MaterialRef BoltMaterial(BoltColor bolt);
/// Translucent double-sided shield bubble.
platform::MaterialRef ShieldMaterial(Glow tint = Glow::Blue);
/// Lit planet surface; the mesh carries the land colours, lava glows on its own.
platform::MaterialRef PlanetMaterial(PlanetKind kind);
/// Additive rim of a planet's air: put it on a slightly larger sphere turned inside out
/// (MeshBuilder::FlipSince), so only the far side shows around the planet's edge.
platform::MaterialRef AtmosphereMaterial(PlanetKind kind);
/// Lit ground of a surface mission (vertex colours times the ground's tone).
platform::MaterialRef GroundMaterial(GroundKind kind);
/// Lit rock for asteroids and cliffs.
platform::MaterialRef RockMaterial();
/// Unlit vertex colours (debris sparks, markers, interface props).
platform::MaterialRef FlatMaterial();

// [SECTION] skies

enum class SkyLook { DeepSpace, Nebula, Dusk, DesertDay, IceDay };
/// A shared sky material of one look.
platform::SkyMaterialRef Sky(SkyLook look);

}  // namespace content::kit
