/*
 * Checks what happens between pressing Back and the menu standing: the loading overlay's layout,
 * its progress bar and the scene change. One test sets load_progress by hand and runs the
 * interface pass alone, so the numbers are exact; the other lets frames run until the active scene
 * is the menu. Both read the draw list.
 */
#include "hangar_fixture.h"
#include "platform/scene/world.h"

namespace hangar_test {
namespace {

// Returns the first match in draw order, or null if the texture was not drawn. The pointer leads
// into list.commands, so look it up again after another interface pass.
const platform::DrawCommand* TextureDrawn(const platform::DrawList& list, const std::string& name) {
  for (const auto& c : list.commands)
    if (c.kind == platform::DrawCommand::Kind::Texture && c.texture && c.texture->name() == name) return &c;
  return nullptr;
}

class Leaving : public HangarTest {
 protected:
  Leaving() {
    RegisterMenu(4);
    // An odd screen, so integer division shows in the overlay layout.
    host = std::make_unique<platform::HeadlessHost>(*world, platform::HeadlessHost::Options{1.0f / 60.0f, {1001, 601}});
  }
  // The overlay sprites are set after Build and before the first frame runs.
  void BuildWithOverlay() {
    Build();
    touch->gui_dialogb = Sprite("gui_dialogb");
    touch->gui_loadbot = Sprite("gui_loadbot");
    touch->gui_load = Sprite("gui_load");
  }
};

TEST_F(Leaving, OverlayIsLaidOutInScreenPixels) {
  BuildWithOverlay();
  Frames(1);
  EXPECT_EQ(touch->DisplayStr, "Loading....");
  EXPECT_FALSE(touch->load_flg);
  EXPECT_EQ(TextureDrawn(world->gui.drawList(), "gui_dialogb"), nullptr) << "no overlay before leaving";

  touch->But_GoMenu_P();
  // No frame runs after this, just the interface pass, so loading cannot move the bar away from
  // the value set here.
  touch->load_progress = 100.0f;
  world->RunInterface();
  const auto& list = world->gui.drawList();
  const auto* back = TextureDrawn(list, "gui_dialogb");
  const auto* frame = TextureDrawn(list, "gui_loadbot");
  const auto* fill = TextureDrawn(list, "gui_load");
  ASSERT_TRUE(back && frame && fill);
  EXPECT_EQ(back->rect, (Rect{0, 0, 1001, 601}));
  // 1001 div 3 is 333, and (1001 - 333) / 2 is 334, which centres the bar. Vertically (601 - 40) /
  // 2 is 280.5, cut to 280, and the label starts right below at 280 + 40 = 320.
  EXPECT_EQ(frame->rect, (Rect{334, 280, 333, 40}));
  EXPECT_EQ(fill->rect, (Rect{334, 280, 333, 40})) << "a full bar is W div 3 wide";
  auto labels = list.FindText("Loading...");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->rect, (Rect{0, 320, 1001, 120}));
  EXPECT_EQ(labels[0]->fontSize, 48);
  EXPECT_EQ(labels[0]->alignment, platform::TextAnchor::MiddleCenter);
  EXPECT_EQ(labels[0]->textColor, (platform::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));

  touch->load_progress = 25.0f;
  world->RunInterface();
  // The fill keeps its fraction: a quarter of 333 is 83.25, not a whole pixel count.
  EXPECT_FLOAT_EQ(TextureDrawn(world->gui.drawList(), "gui_load")->rect.width, 83.25f);
}

TEST_F(Leaving, BackButtonHidesTheHangarAndLoadsTheMenuBehindTheOverlay) {
  BuildWithOverlay();
  Frames(1);
  // The press alone starts the leaving; no release is sent.
  host->PointerDown(at::Centre(at::kBack));
  Frames(1);
  EXPECT_FALSE(objects.AllUI->activeSelf());
  EXPECT_TRUE(touch->load_flg);
  EXPECT_EQ(touch->DisplayStr, "Loading...");
  EXPECT_FALSE(world->gui.drawList().HasText("Settings")) << "the hangar is hidden under the overlay";
  EXPECT_TRUE(world->gui.drawList().HasText("Loading..."));

  // Starting below zero lets a first progress of 0 pass the check that the bar does not run
  // backwards.
  float last = -1.0f;
  int frames = 0;
  // The limit of 20 frames ends the test if the menu does not arrive. touch is read before the
  // frame runs, because the hangar objects are gone once the scene has changed.
  while (world->activeScene() != "mymenu" && frames < 20) {
    ASSERT_TRUE(touch->load_flg);
    EXPECT_GE(touch->load_progress, last);
    EXPECT_LE(touch->load_progress, 100.0f);
    last = touch->load_progress;
    Frames(1);
    ++frames;
  }
  EXPECT_GT(last, 0.0f) << "the bar moved while the menu loaded";
  EXPECT_EQ(world->activeScene(), "mymenu");
  EXPECT_NE(world->Find("TestMenu"), nullptr);
  EXPECT_EQ(world->Find("Hangar"), nullptr);
  EXPECT_EQ(Clicks(), 1);
}

}  // namespace
}  // namespace hangar_test
