/*
 * Loads the title scene in a test world, checks its music and its full-screen backdrop, then taps
 * the screen and expects a fresh scene object in place of the first.
 */
#include <gtest/gtest.h>

#include "ambient/title_screens.h"
#include "content/content.h"
#include "platform/audio/audio_source.h"
#include "support/world_fixture.h"

using namespace platform;

namespace {

using TitleScene = testing_support::WorldTest;

TEST_F(TitleScene, PlaysMusicDrawsTheBackdropAndTheGateReloadsIt) {
  content::RegisterAll();
  ASSERT_TRUE(world->LoadSceneNow("selectlv"));
  Frames(1);
  auto* screen = world->FindObjectOfType<sortie::SelectLV>();
  ASSERT_NE(screen, nullptr);
  auto* source = screen->GetComponent<AudioSource>();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume, 0.8f);
  const auto& cmds = world->gui.drawList().commands;
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].rect, Rect(0, 0, 1024, 600)) << "backdrop over the whole screen";
  // A Ref turns false once its object is destroyed, while the raw pointer would be left dangling
  // after the reload.
  Ref<sortie::SelectLV> before(screen);
  host->Tap({50, 50});
  Frames(1);
  EXPECT_FALSE(before) << "the gate loads the scene again";
  EXPECT_NE(world->FindObjectOfType<sortie::SelectLV>(), nullptr);
}

}  // namespace
