/*
 * Moves a player near to and away from a trench and checks how its sections are revealed. The
 * fixture hands the script three hidden sections, a visible cover and a hidden wall, with a hide
 * distance of 1000. The script checks the distance once a second, so the waits are chosen to end
 * between two checks.
 */
#include "stages/trench_hide.h"

#include <gtest/gtest.h>

#include <vector>

#include "capital_fixture.h"
#include "platform/scene/transform.h"

namespace {

using capital_testing::StageTest;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;

class Trench : public StageTest {
 protected:
  Trench() {
    GameObject* o = Make("TrenchObj(Clone)");
    trench = o->AddComponent<sortie::TrenchHide>();
    trench->hide_distance = 1000.0f;
    for (int i = 0; i < 3; ++i) {
      GameObject* s = Make("Trench section");
      s->SetActive(false);
      sections.push_back(s);
      trench->TrenchObj.push_back(s);
    }
    cover = Make("Trench cover");
    wall = Make("Trench wall");
    wall->SetActive(false);
    trench->DelObj = cover;
    trench->Wall = wall;
    craft = player;
  }
  int Shown() const {
    int n = 0;
    for (const auto& s : sections) n += s->activeSelf() ? 1 : 0;
    return n;
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f)); }

  sortie::TrenchHide* trench = nullptr;
  std::vector<Ref<GameObject>> sections;
  Ref<GameObject> cover, wall, craft;
};

TEST_F(Trench, RevealsOneSectionASecondWhileThePlayerIsNear) {
  player->transform()->SetPosition({0, 0, 999});
  Seconds(0.9f);
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(cover->activeSelf());
  // The reads fall at 1.9, 2.9 and 3.9 s, just before the next check, so one section is added per
  // read until the three run out.
  const int expected[] = {1, 2, 3, 3, 3};
  for (int n : expected) {
    Seconds(1.0f);
    EXPECT_EQ(Shown(), n);
  }
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_TRUE(wall->activeSelf());
  EXPECT_FALSE(trench->IsInvoking("Check_Distance")) << "all shown: no further checks";
}

TEST_F(Trench, WaitsWhileThePlayerIsFarAndCarriesOnWhenNear) {
  player->transform()->SetPosition({0, 0, 1001});
  // Checks at about 1, 2 and 3 s find the player one unit too far, yet the repeating check lives
  // on for the one at 4 s.
  Seconds(3.5f);
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_FALSE(wall->activeSelf());
  player->transform()->SetPosition({0, 0, 500});
  Seconds(1.0f);
  EXPECT_EQ(Shown(), 1);
  EXPECT_FALSE(cover->activeSelf());
}

TEST_F(Trench, StopsForGoodWhenThePlayerIsMissingOnce) {
  player->transform()->SetPosition({0, 0, 10});
  Seconds(1.5f);
  EXPECT_EQ(Shown(), 1);
  player->SetTag("Untagged");
  // The player is found by tag, and the tag is gone across the check at about 2 s. That one failed
  // lookup ends the repeat, so restoring the tag changes nothing.
  Seconds(1.0f);
  player->SetTag("User");
  Seconds(5.0f);
  EXPECT_EQ(Shown(), 1);
  EXPECT_FALSE(trench->IsInvoking("Check_Distance"));
}

TEST_F(Trench, DebugFlagLogsTheTruncatedDistance) {
  trench->debug_flg = true;
  // Rounding would give 124 here, truncation gives 123.
  player->transform()->SetPosition({0, 0, 123.9f});
  Seconds(1.1f);
  EXPECT_TRUE(logs.Has("distance=123"));
}

}  // namespace
