#pragma once

// Shared strokes and painters of the sprite modules (not part of the kit's public surface).

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "content/kit/canvas.h"
#include "content/kit/palette.h"
#include "content/kit/sprites.h"

namespace content::kit::draw {

/// A sprite of the shared texture cache: painted once by paint, then the same TextureRef.
platform::TextureRef Cached(std::string_view name, int width, int height, const std::function<void(Canvas&)>& paint,
                            bool smooth = true);

/// Draws stroke(width, colour) three times, wide and faint to thin and full: the HUD's neon look.
template <class Stroke>
void Neon(Color color, float width, Stroke&& stroke) {
  stroke(width * 3.4f, WithAlpha(color, color.a * 0.16f));
  stroke(width * 1.9f, WithAlpha(color, color.a * 0.32f));
  stroke(width, color);
}

/// Light glyph colour of icons, and the dark tile under them.
inline constexpr Color kGlyph{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr Color kTile{0.04f, 0.07f, 0.12f, 0.72f};

/// Round button backdrop in a 0..100 box: dark disc, coloured rim, soft top light.
void IconDisc(Canvas& c, Color rim);
/// Space gradient with nebula clouds and stars over the whole canvas.
void SpaceBackdrop(Canvas& c, uint32_t seed, float nebula, int stars);
/// Lit planet disc with noise-painted land, a terminator and an atmosphere rim. light points
/// toward the sun in canvas space (y down).
void PlanetDisc(Canvas& c, Vec2 center, float radius, PlanetKind kind, uint32_t seed, Vec2 light);
/// Side view of a wedge-shaped capital ship, nose toward +x, as seen in briefings and menus.
void CapitalShipProfile(Canvas& c, Vec2 nose, float length, Color hull, Color glow);
/// Small fighter seen from above, nose along heading (degrees, clockwise from +X).
void FighterMark(Canvas& c, Vec2 at, float size, float headingDeg, Color hull, Color glow);

// Painters of the sprite modules, each into a canvas of the sprite's own size.
void PaintHud(SpriteId id, Canvas& c);
void PaintIcon(SpriteId id, Canvas& c);
void PaintMenuBackground(Canvas& c);
void PaintBlip(MarkKind kind, Canvas& c);
void PaintMarker(MarkKind kind, Canvas& c);
void PaintTargetIcon(TargetIcon icon, Canvas& c);
void PaintSilhouette(FighterShape shape, Side side, Canvas& c);
void PaintBriefing(BriefingScene scene, uint32_t variant, Canvas& c);

/// Colour of a mark kind (enemy red, ally green, objective yellow, neutral white).
Color MarkColor(MarkKind kind);

/// Mirrors points across the vertical line x = axis (for symmetric outlines drawn half at a time).
std::vector<Vec2> MirrorX(std::span<const Vec2> half, float axis);
/// A half outline (top to bottom on one side) closed with its mirror image.
std::vector<Vec2> Symmetric(std::span<const Vec2> half, float axis);

}  // namespace content::kit::draw
