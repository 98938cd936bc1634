/*
 * Checks small ambient components by placing them in the fixture's world, running frames and
 * reading the transform, draw list, audio source or scene that results. The spinner tests put the
 * component on one object and let it turn another through a transform pointer. The title and level
 * selection tests cover behaviour with and without the optional texture or clip, then the input
 * that quits or loads a scene.
 */
#include <gtest/gtest.h>

#include "ambient/spinners.h"
#include "ambient/title_screens.h"
#include "platform/audio/audio_source.h"
#include "support/world_fixture.h"

using namespace platform;

namespace {

using Ambient = testing_support::WorldTest;

TEST_F(Ambient, SpinnersTurnAboutTheChosenLocalAxisOnly) {
  // Values 0, 1 and 2 select right, up and forward; a zero axis marks values that must not turn
  // anything.
  struct Case { int xyz; Vec3 axis; } cases[] = {{0, Vec3::Right()}, {1, Vec3::Up()}, {2, Vec3::Forward()}, {3, {}}, {-1, {}}};
  for (const auto& c : cases) {
    GameObject* target = Make("hole");
    // The starting yaw makes the object's right and forward axes differ from the world's, so a
    // turn about the wrong space would show.
    target->transform()->SetLocalRotation(Quat::Euler(0, 30, 0));
    Quat before = target->transform()->localRotation();
    auto* s = Make("spin")->AddComponent<sortie::blackhole_rotate>();
    s->helicoper1 = target->transform();
    s->xyz = c.xyz;
    host->RunSeconds(0.5f);
    Quat after = target->transform()->localRotation();
    if (c.axis == Vec3{}) {
      EXPECT_EQ(after, before) << c.xyz;
    } else {
      // 120 deg/s for 0.5 s about the object's own axis.
      Quat expected = before * Quat::AngleAxis(60.0f, c.axis);
      // The tolerance of half a degree leaves room for the rotation being built up over many
      // frames.
      EXPECT_LT(Quat::Angle(after, expected), 0.5f) << c.xyz;
    }
  }
}

TEST_F(Ambient, ZeroDurationFrameLeavesRotationAlone) {
  GameObject* target = Make("rotor");
  auto* s = Make("spin")->AddComponent<sortie::plane_rotate>();
  s->helicoper1 = target->transform();
  s->xyz = 1;
  // Frames still run at this scale but with no elapsed game time, so the angle per frame is zero.
  world->time.timeScale = 0.0f;
  Frames(10);
  EXPECT_EQ(target->transform()->localRotation(), Quat::Identity());
}

TEST_F(Ambient, TitleScreensDrawBackgroundAndQuitOnBack) {
  auto* m = Make("title")->AddComponent<sortie::Menustart>();
  Frames(1);
  EXPECT_TRUE(world->gui.drawList().commands.empty()) << "no background, nothing drawn";
  m->bg = std::make_shared<Texture>("bg", 4, 4);
  Frames(1);
  ASSERT_EQ(world->gui.drawList().commands.size(), 1u);
  EXPECT_EQ(world->gui.drawList().commands[0].rect, Rect(0, 0, 1024, 600));
  EXPECT_FALSE(world->quitRequested());
  host->input().SetKey(Key::Escape, true);
  Frames(1);
  EXPECT_TRUE(world->quitRequested());
}

TEST_F(Ambient, SelectLvMusicOnlyWithAClipAndButtonReloads) {
  GameObject* o = Make("select");
  auto* src = o->AddComponent<AudioSource>();
  src->volume = 0.3f;
  o->AddComponent<sortie::SelectLV>();
  // With no clip the source must be left as it was: not started, and still at the 0.3 set above.
  Frames(1);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->volume, 0.3f);

  GameObject* o2 = Make("select2");
  auto* src2 = o2->AddComponent<AudioSource>();
  auto* sel = o2->AddComponent<sortie::SelectLV>();
  sel->sound_bg = std::make_shared<AudioClip>("music", 100, std::vector<float>(1000, 0.1f));
  Frames(1);
  EXPECT_TRUE(src2->isPlaying());
  EXPECT_FLOAT_EQ(src2->volume, 0.8f);
  int built = 0;
  scenes::Register("selectlv", {{}, [&](World& w) { ++built; w.CreateGameObject("fresh"); }});
  // Two SelectLV components exist when the tap lands, yet the scene must be built exactly once.
  host->Tap({50, 50});
  Frames(1);
  EXPECT_EQ(built, 1);
  EXPECT_NE(world->Find("fresh"), nullptr);
}

}  // namespace
