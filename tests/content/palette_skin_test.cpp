/*
 * Checks the shared colours, materials, skies and interface skin by their relations rather than by
 * exact values, so a shade can be retuned while, say, the Rebellion hull stays warmer than it is
 * blue. Materials, skies and the game skin are fetched twice and must come back as the same
 * handle, which callers need in order to share them. The skin tests then tie each style to the
 * sprite it draws and run two widgets through a repaint pass to see those sprites arrive in the
 * draw list.
 */
#include "content/kit/palette.h"
#include "content/kit/skin.h"
#include "content/kit/sprites.h"

#include <gtest/gtest.h>

#include "platform/gui/gui.h"

using namespace content::kit;
using platform::BlendMode;

namespace {

// Weighted brightness. The weights add up to 1, so white gives 1.0 and a grey gives its own level;
// alpha plays no part.
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(Palette, SidesHaveTheirOwnColourFamilies) {
  const ColorFamily& reb = Family(Side::Rebellion);
  const ColorFamily& rep = Family(Side::Republic);
  const ColorFamily& drekk = Family(Side::Drekk);
  const ColorFamily& uni = Family(Side::Union);
  EXPECT_GT(reb.hull.r, reb.hull.b);        // warm whites
  EXPECT_GT(reb.accent.r, 2 * reb.accent.b);  // orange-red markings
  EXPECT_GT(rep.hull.b, rep.hull.r);        // cool
  EXPECT_GT(rep.accent.b, rep.accent.r);
  EXPECT_LT(Luma(drekk.hull), 0.35f);       // dark greys...
  // The 0.3 margin demands a clear lead of green over blue, where a bare greater-than would accept
  // a nearly neutral accent.
  EXPECT_GT(drekk.accent.g, drekk.accent.b + 0.3f);  // ...with a green-yellow glow
  EXPECT_GT(uni.hull.r, uni.hull.g);        // ochre
  EXPECT_GT(uni.hull.g, uni.hull.b);
  for (Side s : {Side::Rebellion, Side::Republic, Side::Drekk, Side::Union}) {
    const ColorFamily& f = Family(s);
    EXPECT_GT(Luma(f.hullLight), Luma(f.hull));
    EXPECT_LT(Luma(f.hullDark), Luma(f.hull));
    EXPECT_LT(f.canopy.a, 1.0f);  // see-through glass
  }
  EXPECT_GT(GlowColor(Glow::Blue).b, GlowColor(Glow::Blue).r);
  EXPECT_GT(GlowColor(Glow::Orange).r, GlowColor(Glow::Orange).b);
  EXPECT_GT(BoltTone(BoltColor::Red).r, 0.9f);
  EXPECT_GT(BoltTone(BoltColor::Green).g, 0.9f);
  EXPECT_GT(BoltTone(BoltColor::Blue).b, 0.9f);
}

TEST(Palette, MaterialsAreSharedPerLookAndSetUpForTheirJob) {
  EXPECT_EQ(HullMaterial(), HullMaterial());
  EXPECT_EQ(BoltMaterial(BoltColor::Red), BoltMaterial(BoltColor::Red));
  // A cache that ignored its key would pass the two equality checks above, so different keys must
  // also give different materials.
  EXPECT_NE(BoltMaterial(BoltColor::Red), BoltMaterial(BoltColor::Green));
  EXPECT_NE(EngineGlowMaterial(Glow::Blue), EngineGlowMaterial(Glow::Orange));
  EXPECT_NE(PlanetMaterial(PlanetKind::Ice), PlanetMaterial(PlanetKind::Lava));

  auto hull = HullMaterial();
  EXPECT_EQ(hull->blend, BlendMode::Opaque);
  EXPECT_FALSE(hull->unlit);
  auto glass = CanopyMaterial();
  EXPECT_EQ(glass->blend, BlendMode::Alpha);
  EXPECT_LT(glass->baseColor.a, 1.0f);
  auto glow = EngineGlowMaterial(Glow::Blue);
  EXPECT_TRUE(glow->unlit);
  EXPECT_GT(glow->emissive.a, 0.0f);
  auto bolt = BoltMaterial(BoltColor::Blue);
  EXPECT_EQ(bolt->blend, BlendMode::Additive);
  EXPECT_TRUE(bolt->unlit);
  // A bolt adds light to what is behind it; writing depth would let it hide see-through things
  // drawn later at a greater distance.
  EXPECT_FALSE(bolt->depthWrite);
  auto shield = ShieldMaterial();
  EXPECT_EQ(shield->blend, BlendMode::Alpha);
  EXPECT_TRUE(shield->doubleSided);
  EXPECT_FALSE(shield->depthWrite);
  auto air = AtmosphereMaterial(PlanetKind::Ocean);
  EXPECT_EQ(air->blend, BlendMode::Additive);
  EXPECT_FALSE(air->depthWrite);
  EXPECT_GT(PlanetMaterial(PlanetKind::Lava)->emissive.a, 0.0f);  // lava glows on the night side
  EXPECT_EQ(PlanetMaterial(PlanetKind::Ocean)->emissive.a, 0.0f);
  EXPECT_TRUE(FlatMaterial()->unlit);
  EXPECT_EQ(GroundMaterial(GroundKind::Sand)->baseColor, GroundTone(GroundKind::Sand));
  EXPECT_NE(RockMaterial()->name, HullMaterial()->name);
}

TEST(Palette, SkiesDifferByLook) {
  EXPECT_EQ(Sky(SkyLook::Nebula), Sky(SkyLook::Nebula));
  EXPECT_GT(Sky(SkyLook::DeepSpace)->starDensity, 0.0f);
  EXPECT_EQ(Sky(SkyLook::DesertDay)->starDensity, 0.0f);
  EXPECT_GT(Sky(SkyLook::DesertDay)->sunColor.a, 0.0f);
  EXPECT_GT(Luma(Sky(SkyLook::IceDay)->horizon), Luma(Sky(SkyLook::DeepSpace)->horizon));
}

TEST(Skin, SharedSkinCarriesTheGameLookAndNamedStyles) {
  auto skin = GameSkin();
  EXPECT_EQ(skin, GameSkin());
  // The maker must build a new skin on each call, so changing one made this way leaves the shared
  // skin alone.
  EXPECT_NE(skin, MakeGameSkin());
  EXPECT_EQ(skin->box.normal.background, Sprite(SpriteId::Panel));
  EXPECT_EQ(skin->button.normal.background, Sprite(SpriteId::ButtonNormal));
  EXPECT_EQ(skin->button.hover.background, Sprite(SpriteId::ButtonHover));
  EXPECT_EQ(skin->button.active.background, Sprite(SpriteId::ButtonPressed));
  // Nine-slice borders must fit inside their images.
  for (const platform::GuiStyle* s : {&skin->box, &skin->button}) {
    ASSERT_TRUE(s->normal.background);
    EXPECT_GT(s->border, 0);
    // Strictly less, so at least one pixel is left between the borders to stretch. The
    // 48-pixel-high button image allows a border of 23 at most, as 2 * 24 is already 48.
    EXPECT_LT(2 * s->border, s->normal.background->width());
    EXPECT_LT(2 * s->border, s->normal.background->height());
  }
  for (const char* name : {"btn_gateo", "title", "briefing", "hud_label", "small_button"})
    EXPECT_NE(skin->FindStyle(name), nullptr) << name;
  const platform::GuiStyle* gate = skin->FindStyle("btn_gateo");
  ASSERT_NE(gate, nullptr);
  // Checked before the comparisons below, because a missing image beside a present one would count
  // as different and pass.
  ASSERT_TRUE(gate->normal.background && gate->hover.background && gate->active.background);
  EXPECT_NE(gate->normal.background, gate->hover.background);
  EXPECT_NE(gate->hover.background, gate->active.background);
}

// The entry screen's button, drawn through the interface pass as a screen would.
TEST(Skin, NamedStyleReachesTheDrawList) {
  platform::Gui gui;
  gui.BeginFrame();
  gui.BeginPass(platform::GuiEvent::Repaint, {500, 500});
  gui.skin = GameSkin();
  gui.Button({0, 0, 100, 100}, "", "btn_gateo");
  gui.Box({10, 10, 300, 200}, "Pause");
  gui.EndPass();
  const auto& cmds = gui.drawList().commands;
  // One command per widget, in call order: the button first, then the box. This is an ASSERT
  // because the lines below index both entries.
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].texture, Sprite(SpriteId::IconGate));
  EXPECT_EQ(cmds[1].texture, Sprite(SpriteId::Panel));
  EXPECT_EQ(cmds[1].border, 24);
}

}  // namespace
