/*
 * Checks the drawn sprites by reading their pixels: sizes, where they are clear or solid, and
 * whether each variant looks different. Small helpers reduce a region or a whole image to one
 * alpha figure, and a hash of the pixel bytes stands for the picture when two are compared. Most
 * probes are fixed coordinates that assume the sizes in the table, so changing a sprite's size
 * means moving its probes too.
 */
#include "content/kit/sprites.h"

#include <gtest/gtest.h>

#include <set>

using namespace content::kit;
using platform::Texture;

namespace {

// Both corners are included, so callers pass width - 1 and height - 1 to cover a whole image.
float MaxAlpha(const Texture& t, int x0, int y0, int x1, int y1) {
  float m = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) m = std::max(m, t.GetPixel(x, y).a);
  return m;
}

float MinAlpha(const Texture& t) {
  float m = 1;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) m = std::min(m, t.GetPixel(x, y).a);
  return m;
}

// Average alpha over the image: a half-transparent pixel counts as half covered.
float AlphaShare(const Texture& t) {
  double sum = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) sum += t.GetPixel(x, y).a;
  return static_cast<float>(sum / (t.width() * t.height()));
}

// Fingerprint of an image's pixels (FNV-1a).
uint64_t Fingerprint(const Texture& t) {
  uint64_t h = 1469598103934665603ull;
  // The unsigned product wraps at 64 bits, as the hash intends. Only the bytes go in, not the
  // width or height.
  for (uint8_t b : t.pixels()) h = (h ^ b) * 1099511628211ull;
  return h;
}

struct Size {
  SpriteId id;
  int w, h;
};

// The sizes the interface relies on (several sprites are drawn at their own pixel size).
const Size kSizes[] = {
    {SpriteId::Reticle, 128, 128},    {SpriteId::Crosshair, 64, 64},       {SpriteId::CockpitFrame, 512, 512},
    {SpriteId::LockOn, 72, 72},       {SpriteId::Locked, 72, 72},          {SpriteId::RadarDisc, 256, 256},
    {SpriteId::RadarCompass, 48, 48}, {SpriteId::HpFrame, 320, 32},        {SpriteId::HpGood, 256, 16},
    {SpriteId::Panel, 256, 160},      {SpriteId::ButtonNormal, 128, 48},   {SpriteId::LoadingFill, 512, 24},
    {SpriteId::JoystickBase, 256, 256}, {SpriteId::IconFire, 128, 128},    {SpriteId::ParticleGlow, 64, 64},
    {SpriteId::MenuBackground, 1024, 576},
};

TEST(Sprites, SizesNamesAndSharing) {
  for (const Size& s : kSizes) {
    auto t = Sprite(s.id);
    EXPECT_EQ(t->width(), s.w) << SpriteName(s.id);
    EXPECT_EQ(t->height(), s.h) << SpriteName(s.id);
    // Asking again must return the same texture, not an equal copy.
    EXPECT_EQ(t, Sprite(s.id));
    EXPECT_EQ(t->name(), SpriteName(s.id));
  }
  EXPECT_EQ(RadarBlip(MarkKind::Enemy)->width(), 10);
  EXPECT_EQ(TargetMarker(MarkKind::Ally)->width(), 32);
  EXPECT_EQ(TargetIconSprite(TargetIcon::Walker)->width(), 128);
  EXPECT_EQ(FighterSilhouette(FighterShape::Delta, Side::Drekk)->height(), 256);
  EXPECT_EQ(BriefingPicture(BriefingScene::Station, 3)->width(), 320);
  EXPECT_EQ(BriefingPicture(BriefingScene::Station, 3), BriefingPicture(BriefingScene::Station, 3));
  std::set<std::string> names;
  // insert reports false in second when the name is already in the set, which pins the failure on
  // the repeated sprite.
  for (const auto& t : AllSprites()) EXPECT_TRUE(names.insert(t->name()).second) << "duplicate " << t->name();
}

// Sights and frames leave the middle clear so the target shows through, and draw solid lines.
TEST(Sprites, SightsHaveClearCentresAndSolidStrokes) {
  for (SpriteId id : {SpriteId::Reticle, SpriteId::ReticleWide, SpriteId::Crosshair, SpriteId::CockpitFrame,
                      SpriteId::LockOn, SpriteId::Locked, SpriteId::SelectOn, SpriteId::SelectOff}) {
    auto t = Sprite(id);
    // The clear zone scales with the sprite: a 128-pixel reticle has r = 8 and is probed from 56
    // to 72 on both axes.
    int cx = t->width() / 2, cy = t->height() / 2, r = t->width() / 16;
    SCOPED_TRACE(std::string(SpriteName(id)));
    EXPECT_LT(MaxAlpha(*t, cx - r, cy - r, cx + r, cy + r), 0.05f);
    EXPECT_GT(MaxAlpha(*t, 0, 0, t->width() - 1, t->height() - 1), 0.5f);
  }
  // The reticle's ring: its arcs cross the diagonal at about 41 % of the size from the middle.
  auto ret = Sprite(SpriteId::Reticle);
  // A point on the diagonal lies equally far along both axes, hence the division by the root of 2:
  // 128 * 0.41 / 1.4142 is 37 after truncation. The probe is then a 5 by 5 box around (101, 27),
  // which allows for small shifts of the stroke.
  int d = static_cast<int>(128 * 0.41f / 1.4142f);
  EXPECT_GT(MaxAlpha(*ret, 64 + d - 2, 64 - d - 2, 64 + d + 2, 64 - d + 2), 0.9f);
  // Edges are smooth, not stair-stepped.
  bool soft = false;
  for (int x = 64; x < 128 && !soft; ++x) {
    float a = ret->GetPixel(x, 64).a;
    // A partly covered pixel is what smoothing leaves at a stroke's edge. One between centre and
    // right side is enough, and the loop stops there.
    soft = a > 0.1f && a < 0.9f;
  }
  EXPECT_TRUE(soft);
}

TEST(Sprites, RadarAndPanelsAreSeeThroughWhereTheyMustBe) {
  auto radar = Sprite(SpriteId::RadarDisc);  // drawn over the blips
  EXPECT_LT(radar->GetPixel(100, 150).a, 0.5f);
  EXPECT_GT(MaxAlpha(*radar, 126, 1, 130, 8), 0.9f);  // the rim
  // The disc is round, so the corner of its square image must be fully clear.
  EXPECT_EQ(radar->GetPixel(0, 0).a, 0.0f);

  auto panel = Sprite(SpriteId::Panel);
  float middle = panel->GetPixel(128, 80).a;
  EXPECT_GT(middle, 0.6f);
  // Bounded on both sides: solid enough to read text on, yet still letting the scene show through.
  EXPECT_LT(middle, 0.97f);
  EXPECT_EQ(panel->GetPixel(0, 0).a, 0.0f);  // rounded corner
  EXPECT_GT(MaxAlpha(*panel, 120, 3, 136, 7), 0.9f);  // bright edge

  for (SpriteId id : {SpriteId::ButtonNormal, SpriteId::ButtonHover, SpriteId::ButtonPressed}) {
    auto b = Sprite(id);
    EXPECT_GT(b->GetPixel(64, 24).a, 0.9f) << SpriteName(id);
    EXPECT_EQ(b->GetPixel(0, 0).a, 0.0f) << SpriteName(id);
  }
  // The states must differ in their pixels, as separate textures with the same picture would give
  // the player no feedback.
  EXPECT_NE(Fingerprint(*Sprite(SpriteId::ButtonNormal)), Fingerprint(*Sprite(SpriteId::ButtonHover)));
  EXPECT_NE(Fingerprint(*Sprite(SpriteId::ButtonHover)), Fingerprint(*Sprite(SpriteId::ButtonPressed)));
}

TEST(Sprites, BarFillsAreSolidAndColouredByState) {
  auto good = Sprite(SpriteId::HpGood), low = Sprite(SpriteId::HpLow);
  // Samples the middle row from x = 8 to 232 in steps of 16, staying clear of the ends, which may
  // be shaped.
  for (int x = 8; x < 248; x += 16) {
    EXPECT_GT(good->GetPixel(x, 8).a, 0.99f);
    EXPECT_GT(low->GetPixel(x, 8).a, 0.99f);
  }
  platform::Color g = good->GetPixel(128, 8), l = low->GetPixel(128, 8);
  EXPECT_GT(g.g, g.r);
  EXPECT_GT(l.r, l.g);
}

TEST(Sprites, ScenesAreOpaqueAndIconsSitOnClearGround) {
  // Exact equality is meant: one pixel below full alpha would let whatever lies behind a full
  // picture show.
  EXPECT_EQ(MinAlpha(*Sprite(SpriteId::MenuBackground)), 1.0f);
  for (int s = 0; s < kBriefingSceneCount; ++s)
    EXPECT_EQ(MinAlpha(*BriefingPicture(static_cast<BriefingScene>(s))), 1.0f) << s;
  for (SpriteId id : {SpriteId::IconFire, SpriteId::IconPause, SpriteId::IconLock, SpriteId::IconGate,
                      SpriteId::JoystickKnob, SpriteId::ParticleGlow, SpriteId::Spark, SpriteId::Smoke}) {
    auto t = Sprite(id);
    SCOPED_TRACE(std::string(SpriteName(id)));
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f);
    EXPECT_GT(t->GetPixel(t->width() / 2, t->height() / 2).a, 0.3f);
  }
  // A glow fades from the middle outward.
  auto glow = Sprite(SpriteId::ParticleGlow);
  // Three points on the middle row, 0, 12 and 26 pixels from the centre, must get steadily
  // fainter.
  EXPECT_GT(glow->GetPixel(32, 32).a, glow->GetPixel(44, 32).a);
  EXPECT_GT(glow->GetPixel(44, 32).a, glow->GetPixel(58, 32).a);
}

// Every parameter draws its own picture (no two icons or silhouettes come out the same).
TEST(Sprites, ParameterisedSpritesAreDistinct) {
  std::set<uint64_t> icons;
  for (int i = 0; i < kTargetIconCount; ++i) {
    auto t = TargetIconSprite(static_cast<TargetIcon>(i));
    // One set holds the hashes of all icons so far, so each new one is compared with every earlier
    // one.
    EXPECT_TRUE(icons.insert(Fingerprint(*t)).second) << t->name();
    EXPECT_GT(AlphaShare(*t), 0.5f) << t->name();  // tile plus glyph
  }
  std::set<uint64_t> shapes;
  for (int s = 0; s < kFighterShapeCount; ++s)
    for (int side = 0; side < 4; ++side) {
      auto t = FighterSilhouette(static_cast<FighterShape>(s), static_cast<Side>(side));
      // The set spans shapes and sides together, so the same shape must also look different for
      // each side.
      EXPECT_TRUE(shapes.insert(Fingerprint(*t)).second) << t->name();
      float share = AlphaShare(*t);
      // The two bounds catch an almost empty drawing and one that fills its whole image.
      EXPECT_GT(share, 0.08f) << t->name();
      EXPECT_LT(share, 0.7f) << t->name();
    }
  // Blips and markers share this set, so a blip may not match a marker either.
  std::set<uint64_t> marks;
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(marks.insert(Fingerprint(*RadarBlip(static_cast<MarkKind>(k)))).second);
    EXPECT_TRUE(marks.insert(Fingerprint(*TargetMarker(static_cast<MarkKind>(k)))).second);
  }
  EXPECT_NE(Fingerprint(*BriefingPicture(BriefingScene::Planet, 0)),
            Fingerprint(*BriefingPicture(BriefingScene::Planet, 1)));
}

}  // namespace
