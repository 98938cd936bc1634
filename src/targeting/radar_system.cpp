/*
 * Draws a map square whose layout Start converts to real pixels and whose contents OnGUI redraws
 * each pass. OnGUI turns the GUI matrix, collects each tag's common values with Marks and lets
 * DrawMark place or reject the single objects, then adds backdrop and compass. The show_radar flag
 * is shared state that ModernIndicator also writes.
 */
#include "targeting/radar_system.h"

#include "platform/gui/gui.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::Rect;
using platform::Vec2;
using platform::Vec3;

namespace {
// Lets OnGUI bind a reference for a tag that has no texture of its own.
const platform::TextureRef kNoTexture;
}  // namespace

// Size, Scale and PositionOffset are converted in place, so a second run would scale them again.
void RadarSystem::Start() {
  show_radar = false;
  const Vec2 screen = world()->screenSize();
  screenw = screen.x;
  screenh = screen.y;
  screenScale[0] = screenw * (1.0f / STANDARD_SCREEN_WIDTH);
  screenScale[1] = screenh / STANDARD_SCREEN_HEIGHT;

  PositionOffset = Vec2{PositionOffset.x * screenScale[0], PositionOffset.y * screenScale[1]};
  // Uses the width factor alone, which keeps the radar square: on a 2048 pixel wide screen 400
  // becomes 800.
  Size *= screenScale[0];
  if (!Player) Player = gameObject();
  // Divided by the same factor, so the world span Size x Scale is unchanged: 400 x 1 equals 800 x
  // 0.5.
  Scale = Scale / screenScale[0];
  // The map formulas divide by Scale; the negated test also catches NaN.
  if (!(Scale > 0.0f)) Scale = 1.0f;

  const float W = screenw, H = screenh;
  const float halfW = static_cast<float>(static_cast<int>(W) / 2);
  Vec2 corner{};
  switch (PositionAlignment) {
    case Alignment::None: break;
    case Alignment::LeftTop: corner = {0.0f, 0.2f * H}; break;
    case Alignment::RightTop: corner = {W - Size, 0.0f}; break;
    case Alignment::LeftBot: corner = {0.0f, H - Size}; break;
    case Alignment::RightBot: corner = {W - Size, H - Size}; break;
    case Alignment::MiddleTop: corner = {halfW - Size / 2.0f, Size}; break;
    case Alignment::MiddleBot: corner = {halfW - Size / 2.0f, H - Size}; break;
  }
  inposition = corner + PositionOffset;
}

Vec2 RadarSystem::ConvertToNavPosition(Vec3 p) const {
  const platform::GameObject* player = Player.Get();
  if (!player) return {};
  const Vec3 q = player->transform()->position();
  const float half = Size * Scale * 0.5f;
  // With Size 400, Scale 2 and the square at 0,0, half is 400. An object 100 units along x lands
  // at 500 / 2 = 250, 50 pixels right of the centre; 100 units along z lands at 300 / 2 = 150,
  // above it, because pixels count downwards.
  return {inposition.x + ((p.x - q.x) + half) / Scale, inposition.y + (half - (p.z - q.z)) / Scale};
}

RadarSystem::NavMarks RadarSystem::Marks(const platform::GameObject& player, const platform::TextureRef& image) const {
  NavMarks m;
  m.image = &image;
  m.player = player.transform()->position();
  m.centre = Centre();
  // Markers shrink on a map with Scale above 1 but are not enlarged below it: a 64 pixel image is
  // drawn at 32 for Scale 2.
  const float s = Scale > 1.0f ? Scale : 1.0f;
  m.w = static_cast<float>(image->width()) / s;
  m.h = static_cast<float>(image->height()) / s;
  m.halfImage = static_cast<float>(image->width() / 2);
  return m;
}

void RadarSystem::DrawMark(const NavMarks& m, Vec3 p) {
  const Vec3& q = m.player;
  // Height counts in this range test, although the map position ignores it.
  if (!(Vec3::Distance(p, q) <= Distance * Scale)) return;
  // As ConvertToNavPosition, with the player's position read once per pass.
  const float half = Size * Scale * 0.5f;
  const Vec2 at{inposition.x + ((p.x - q.x) + half) / Scale, inposition.y + (half - (p.z - q.z)) / Scale};
  // Leave out markers that would cross the circle's edge.
  if (!(Vec2::Distance(at, m.centre) + m.halfImage < Size * 0.5f)) return;
  world()->gui.DrawTexture(Rect{at.x - m.w / 2.0f, at.y - m.h / 2.0f, m.w, m.h}, *m.image);
}

void RadarSystem::DrawNav(const std::vector<platform::GameObject*>& objects, const platform::TextureRef& image) {
  const platform::GameObject* player = Player.Get();
  if (!player || !image) return;
  const NavMarks marks = Marks(*player, image);
  for (platform::GameObject* o : objects)
    if (o) DrawMark(marks, o->transform()->position());
}

void RadarSystem::OnGUI() {
  if (!Show || !show_radar) return;
  platform::Gui& gui = world()->gui;
  const platform::Color keptColor = gui.color;
  const platform::Mat4 keptMatrix = gui.matrix;
  gui.color = platform::Color{ColorMult.r, ColorMult.g, ColorMult.b, Alpha};

  // The map turns with the player's heading (the own object's when the player is gone).
  const platform::GameObject* player = Player.Get();
  // Read once, because the same angle must later undo the map's turn exactly.
  const float heading = (player ? player->transform() : transform())->eulerAngles().y;
  const Vec2 centre = Centre();
  if (MapRotation) gui.RotateAroundPivot(-heading, centre);

  // The tagged objects are walked in place: the radar redraws every pass.
  for (size_t i = 0; i < EnemyTag.size(); ++i) {
    const platform::TextureRef& image = i < Navtexture.size() ? Navtexture[i] : kNoTexture;
    if (!player || !image) continue;
    const NavMarks marks = Marks(*player, image);
    world()->ForEachWithTag(EnemyTag[i], [&](platform::GameObject* o) { DrawMark(marks, o->transform()->position()); });
  }

  if (NavBG) gui.DrawTexture(Rect{inposition.x, inposition.y, Size, Size}, NavBG);

  // Cancels the map's turn; without it, this turns the compass alone.
  gui.RotateAroundPivot(heading, centre);
  if (NavCompass) {
    const float w = static_cast<float>(NavCompass->width()), h = static_cast<float>(NavCompass->height());
    gui.DrawTexture(Rect{centre.x - w / 2.0f, centre.y - h / 2.0f, w, h}, NavCompass);
  }

  // Colour and transform are the radar's own; later components in the pass start clean.
  gui.color = keptColor;
  gui.matrix = keptMatrix;
}

}  // namespace sortie
