#include <gtest/gtest.h>

#include <algorithm>

#include "cockpit/player_controller.h"
#include "flight_fixture.h"
#include "piloting/flight_view.h"
#include "platform/render/camera.h"
#include "stages/zibbet_sound.h"

namespace {

using flight_test::FlightTest;
using platform::GameObject;

/// The flown fighter: the one active craft with the player's controls.
GameObject* Flown(platform::World& w) {
  for (GameObject* o : w.objects())
    if (o->GetComponent<sortie::PlayerController>() && o->activeInHierarchy()) return o;
  return nullptr;
}

/// Chatter clips among every sound the world has played.
int ChatterPlayed(const platform::World& w, const sortie::ZibbetSound& chatter) {
  int n = 0;
  for (const auto& shot : w.audio.history)
    n += std::find(chatter.sound_zibbet.begin(), chatter.sound_zibbet.end(), shot.clip) != chatter.sound_zibbet.end();
  return n;
}

struct ChatterCase {
  int campaign;
  int fighter;
  int switches;  ///< presses of the camera button before the first chatter is due
  bool heard;
};

class CoPilotChatter : public FlightTest, public ::testing::WithParamInterface<ChatterCase> {};

TEST_P(CoPilotChatter, IsHeardFromThePilotsSeatOnly) {
  const ChatterCase c = GetParam();
  Load(c.campaign, c.fighter);
  Frames(1);
  GameObject* craft = Flown(*world);
  ASSERT_NE(craft, nullptr);
  const auto chatters = craft->GetComponentsInChildren<sortie::ZibbetSound>();
  ASSERT_EQ(chatters.size(), 1u) << "one co-pilot per fighter";
  const sortie::ZibbetSound& chatter = *chatters[0];
  ASSERT_FALSE(chatter.sound_zibbet.empty());
  ASSERT_TRUE(chatter.thiscamera);
  EXPECT_EQ(chatter.thiscamera->transform()->parent(), craft->transform()) << "the flown fighter's own seat";

  auto* view = world->FindObjectOfType<sortie::FlightView>();
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < c.switches; ++i) view->SwitchCameras();
  EXPECT_EQ(chatter.thiscamera->GetComponent<platform::Camera>()->isActiveAndEnabled(), c.heard);
  // The first chatter is due 5 s after the fighter starts.
  Frames(static_cast<int>(5.2f * 60));
  EXPECT_EQ(ChatterPlayed(*world, chatter), c.heard ? 1 : 0);
}

// A mission starts in the pilot's seat; the camera button goes on to the tail view, then the chase camera.
INSTANTIATE_TEST_SUITE_P(Views, CoPilotChatter,
                         ::testing::Values(ChatterCase{0, 0, 0, true}, ChatterCase{0, 0, 1, false},
                                           ChatterCase{0, 0, 2, false}, ChatterCase{1, 5, 0, true},
                                           ChatterCase{0, 4, 0, true}, ChatterCase{1, 5, 2, false}));

}  // namespace
