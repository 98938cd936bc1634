/*
 * Opens the doors of a tunnel and follows the clock that ends in its collapse, for several
 * difficulties. Build() sets the difficulty before adding the script, then wires the exit, door,
 * main body and effect and runs a frame. All_door_Open() shows the exit, hides the door and starts
 * the clock; when it runs out, the player is killed, the main body destroyed and the effect
 * spawned. On normal difficulty a countdown also writes the seconds left to game_pass_cnt, the
 * shared counter.
 */
#include "stages/vmii_tunnel.h"

#include <gtest/gtest.h>

#include <string>

#include "capital_fixture.h"
#include "platform/scene/templates.h"

namespace {

using capital_testing::KillerProbe;
using capital_testing::StageTest;
using platform::GameObject;
using platform::Ref;
using sortie::GameManagerState;
using R = sortie::MenuStartRecord;

constexpr int kFps = 60;

class Tunnel : public StageTest {
 protected:
  void Build(int difficulty, bool withPlayer = true) {
    R::diffcult = difficulty;
    platform::templates::Register("TestCollapse", [](platform::World& w) { return w.CreateGameObject("Collapse"); });
    if (!withPlayer) world->Destroy(player);
    else player->AddComponent<KillerProbe>(&killerName);
    // Held as a Ref, which reads as empty after the craft is destroyed, so the tests can ask
    // whether the player survived.
    craft = player;
    GameObject* o = Make("VMII_Tunnel");
    tunnel = o->AddComponent<sortie::VMII_Tunnel>();
    exit = Make("ExitVMII_Tunnel");
    door = Make("Door1");
    tunnelMain = Make("Tunnel_Main");
    tunnel->ExitObj = exit;
    tunnel->Door1 = door;
    tunnel->Tunnel_Main = tunnelMain;
    tunnel->Effect = "TestCollapse";
    GameManagerState::target_type = GameManagerState::TARGET_VMII;
    GameManagerState::game_pass_cnt = 1;
    Frames(1);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * kFps)); }

  sortie::VMII_Tunnel* tunnel = nullptr;
  std::string killerName;
  Ref<GameObject> exit, door, tunnelMain, craft;
};

struct Difficulty {
  int diffcult;
  const char* startLine;
  const char* openLine;  // empty: the countdown runs instead
  int seconds;
};

// The row for 7 matches the one for 1: a value outside 0 to 3 falls back to normal.
const Difficulty kDifficulties[] = {
    {0, "Easy, 10s", "easy, 95", 95},
    {1, "Normal, 8s", "", 80},
    {2, "Hard, 6s", "diffcult, 75", 75},
    {3, "Super, 5s", "super, 70", 70},
    {7, "Normal, 8s", "", 80},
};

class TunnelByDifficulty : public Tunnel, public testing::WithParamInterface<Difficulty> {};

TEST_P(TunnelByDifficulty, OpensAndCollapsesOnTheDifficultysClock) {
  const Difficulty& d = GetParam();
  {
    Build(d.diffcult);
    EXPECT_TRUE(logs.Has(d.startLine));
    EXPECT_FALSE(exit->activeSelf());
    EXPECT_TRUE(door->activeSelf());

    tunnel->All_door_Open();
    Frames(1);
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_FALSE(door->activeSelf());
    // With an open line, time_left holds the full time at this point; with the countdown it must
    // differ from d.seconds.
    EXPECT_EQ(tunnel->time_left == d.seconds, std::string(d.openLine).size() > 0);
    if (*d.openLine) {
      EXPECT_TRUE(logs.Has(d.openLine));
    }

    Seconds(10.5f);
    const bool countdown = !*d.openLine;
    // Ten whole ticks have passed after 10.5 s, so normal reads 80 - 10 = 70; elsewhere the
    // counter keeps the 1 from Build().
    EXPECT_EQ(GameManagerState::game_pass_cnt, countdown ? d.seconds - 10 : 1);

    // This wait ends half a second before the collapse: for 95 s, 10.5 + 84 = 94.5. The next one
    // ends half a second after it.
    Seconds(static_cast<float>(d.seconds) - 11.0f);
    ASSERT_TRUE(craft) << "collapsed early";
    EXPECT_TRUE(tunnelMain);
    EXPECT_FALSE(logs.Has("ApplyDamage"));

    Seconds(1.0f);
    EXPECT_FALSE(craft) << "the collapse kills the player";
    EXPECT_EQ(killerName, "VMII_Tunnel");
    EXPECT_TRUE(logs.Has("ApplyDamage"));
    EXPECT_FALSE(tunnelMain);
    EXPECT_NE(world->Find("TestCollapse(Clone)"), nullptr);
    if (countdown) {
      EXPECT_EQ(GameManagerState::game_pass_cnt, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, TunnelByDifficulty, testing::ValuesIn(kDifficulties));

TEST_F(Tunnel, CollapseWithoutThePlayerStillBringsTheTunnelDown) {
  Build(1, false);
  tunnel->All_door_Open();
  Seconds(81.0f);
  EXPECT_FALSE(logs.Has("ApplyDamage"));
  EXPECT_FALSE(tunnelMain);
  EXPECT_NE(world->Find("TestCollapse(Clone)"), nullptr);
}

TEST_F(Tunnel, OpeningAgainRestartsTheClock) {
  Build(2);
  tunnel->All_door_Open();
  // Difficulty 2 allows 75 s. The first clock would end at 75 and the second at 50 + 75 = 125, so
  // a living player at 100 and a dead one at 126 fit the second alone.
  Seconds(50.0f);
  tunnel->All_door_Open();
  Seconds(50.0f);
  EXPECT_TRUE(craft) << "the first clock was cancelled";
  Seconds(26.0f);
  EXPECT_FALSE(craft);
}

TEST_F(Tunnel, TheExitReachedOnNormalKeepsTheWinFromTheNextTick) {
  Build(1);
  tunnel->All_door_Open();
  Seconds(30.5f);
  EXPECT_EQ(GameManagerState::game_pass_cnt, 50);
  // What booking "Exit" does to the counter.
  GameManagerState::game_pass_cnt = 0;
  // Two more ticks would fall in these 2 s. The first finds the counter at zero and must end the
  // countdown instead of writing over it.
  Seconds(2.0f);
  EXPECT_EQ(GameManagerState::game_pass_cnt, 0);
  EXPECT_FALSE(tunnel->IsInvoking("print_time"));
}

TEST_F(Tunnel, TheReactorsDeathOpensTheDoors) {
  Build(0);
  sortie::EnemyDead* reactor = Target("Reactor(Clone)");
  GameObject* housing = Make("VMII reactor housing");
  reactor->VMIIReactor = true;
  reactor->VMII_Reactor = housing;
  Frames(1);
  // The test makes no call to All_door_Open() itself; the death of the marked reactor has to reach
  // the tunnel script.
  PlayerKills(reactor->gameObject());
  EXPECT_TRUE(logs.Has("All_door_Open"));
  EXPECT_TRUE(logs.Has("easy, 95"));
  EXPECT_TRUE(exit->activeSelf());
  EXPECT_FALSE(door->activeSelf());
}

}  // namespace
