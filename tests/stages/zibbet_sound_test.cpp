/*
 * Runs the chatter component in simulated time and counts the plays in the world's audio history.
 * The fixture keeps the watched camera on its own object, so a test can switch the camera off
 * without touching the sound or its schedule.
 */
#include "stages/zibbet_sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "capital_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"

namespace {

using capital_testing::StageTest;
using platform::GameObject;

class Chatter : public StageTest {
 protected:
  Chatter() {
    GameObject* cockpit = Make("Cockpit camera");
    camera = cockpit->AddComponent<platform::Camera>();
    GameObject* o = Make("Zibbet");
    source = o->AddComponent<platform::AudioSource>();
    zibbet = o->AddComponent<sortie::ZibbetSound>();
    zibbet->thiscamera = cockpit;
    zibbet->sound_zibbet = {std::make_shared<platform::AudioClip>("beep", 8000, std::vector<float>(800, 0.0f)),
                            std::make_shared<platform::AudioClip>("whistle", 8000, std::vector<float>(800, 0.0f))};
  }
  size_t Played() const { return world->audio.history.size(); }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f)); }

  platform::Camera* camera = nullptr;
  platform::AudioSource* source = nullptr;
  sortie::ZibbetSound* zibbet = nullptr;
};

TEST_F(Chatter, FirstAfterFiveSecondsThenEverySevenToFourteen) {
  Seconds(4.9f);
  EXPECT_EQ(Played(), 0u);
  Seconds(0.2f);
  EXPECT_EQ(Played(), 1u);
  // Each pause is a whole number of seconds from 7 to 14.
  Seconds(6.8f);
  EXPECT_EQ(Played(), 1u);
  // This brings the total to 19.3 s, past the latest possible second sound at 5 + 14 = 19 s.
  Seconds(7.4f);
  EXPECT_EQ(Played(), 2u);
  EXPECT_TRUE(zibbet->IsInvoking("ZIBBETSound"));
}

TEST_F(Chatter, SilentOutsideTheCockpitButStillScheduled) {
  camera->SetEnabled(false);
  Seconds(40.0f);
  EXPECT_EQ(Played(), 0u);
  EXPECT_TRUE(zibbet->IsInvoking("ZIBBETSound"));
  camera->SetEnabled(true);
  // 15 s outlast the longest pause of 14 s, so at least one sound must fall due.
  Seconds(15.0f);
  EXPECT_GE(Played(), 1u);
}

TEST_F(Chatter, StopsForGoodAfterAPause) {
  Seconds(5.1f);
  EXPECT_EQ(Played(), 1u);
  sortie::GameUIState::modestatic = 2;
  // Longer than the longest pause, so the next call comes due while the mode is 2 and the chain
  // ends there.
  Seconds(15.0f);
  sortie::GameUIState::modestatic = 0;
  Seconds(40.0f);
  EXPECT_EQ(Played(), 1u);
  EXPECT_FALSE(zibbet->IsInvoking("ZIBBETSound"));
}

}  // namespace
