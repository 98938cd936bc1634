/*
 * Wires up two capital ship shield chains from bare objects and checks how they come down. In the
 * first, generators killed by the player report to the component on the reactor, which drops one
 * shield piece for each and, with the second, the bubble, after which the reactor can be hurt. In
 * the second, the bridge keeps separate counts of energy tanks and generators, one for each of its
 * two shields. Where a test sends the messages itself, it runs frames before checking which
 * objects are left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "capital_fixture.h"
#include "platform/scene/object.h"
#include "stages/ravager.h"
#include "stages/rv_bridge.h"

namespace {

using capital_testing::StageTest;
using platform::GameObject;
using platform::Ref;
using sortie::DamageManager;

// [SECTION] capital ship

// One capital ship as its template wires it: the chain on the solar reactor, two generators.
struct Ship {
  GameObject* reactor = nullptr;
  DamageManager* reactorHp = nullptr;
  sortie::Ravager* ravager = nullptr;
  // A Ref turns false once its object is destroyed, which is how the tests see a piece fall; a raw
  // pointer would be left dangling.
  Ref<GameObject> piece1, piece2, bubble;
  std::vector<Ref<GameObject>> generators;
};

class CapitalShields : public StageTest {
 protected:
  Ship MakeShip() {
    Ship s;
    s.reactor = Make("Solar reactor(Clone)");
    s.reactorHp = s.reactor->AddComponent<DamageManager>();
    s.reactorHp->solorreactor = true;
    s.reactorHp->HPmax = 50;
    s.ravager = s.reactor->AddComponent<sortie::Ravager>();
    s.piece1 = Make("Shield piece 1");
    s.piece2 = Make("Shield piece 2");
    s.bubble = Make("Shield bubble");
    s.ravager->Shield1 = s.piece1;
    s.ravager->Shield2 = s.piece2;
    s.ravager->ShieldPatrick = s.bubble;
    for (int i = 0; i < 2; ++i) {
      // Generator 0 answers for the first shield piece and generator 1 for the second; both point
      // back at the same reactor, so their deaths end up in one count.
      sortie::EnemyDead* g = Target("Deflector-Shield(Clone)");
      (i == 0 ? g->DeflectorShield1 : g->DeflectorShield2) = true;
      g->SolorReactor = s.reactor;
      s.generators.push_back(g->gameObject());
    }
    Frames(1);
    return s;
  }
  // Probes the shield with one point of damage from the player. When the shield is down the point
  // stays lost, so each successful probe lowers the reactor's HP.
  bool ReactorTakesDamage(const Ship& s) {
    const int before = s.reactorHp->HP;
    s.reactorHp->ApplyDamage(1, player);
    return s.reactorHp->HP < before;
  }
};

TEST_F(CapitalShields, GeneratorsInEitherOrderDropTheBubbleOnlyWithTheSecond) {
  struct Case {
    size_t first, second;
  };
  // Each pass builds its own ship and leaves the last one in the world, so the checks go through
  // the references in s and not through names.
  for (Case c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.first);
    Ship s = MakeShip();
    const Ref<GameObject>& firstPiece = c.first == 0 ? s.piece1 : s.piece2;
    const Ref<GameObject>& otherPiece = c.first == 0 ? s.piece2 : s.piece1;
    PlayerKills(s.generators[c.first].Get());
    EXPECT_FALSE(firstPiece);
    EXPECT_TRUE(otherPiece);
    EXPECT_TRUE(s.bubble);
    EXPECT_EQ(s.ravager->Shield_G_Num, 1);
    EXPECT_FALSE(ReactorTakesDamage(s));

    PlayerKills(s.generators[c.second].Get());
    EXPECT_FALSE(otherPiece);
    EXPECT_FALSE(s.bubble);
    EXPECT_EQ(s.ravager->Shield_G_Num, 0);
    EXPECT_TRUE(ReactorTakesDamage(s));
  }
}

TEST_F(CapitalShields, AGeneratorKilledByAnAllyLeavesTheShieldsUp) {
  Ship s = MakeShip();
  GameObject* ally = Make("Dashel Flighter(Clone)");
  // The hit names the ally as its source and is far above any HP set here, so what keeps the count
  // at 2 is who fired, not how hard.
  s.generators[0]->GetComponent<DamageManager>()->ApplyDamage(100000, ally);
  Frames(1);
  EXPECT_TRUE(s.piece1);
  EXPECT_EQ(s.ravager->Shield_G_Num, 2);
  EXPECT_FALSE(ReactorTakesDamage(s));
}

TEST_F(CapitalShields, CountersBelowZeroAreHarmless) {
  Ship s = MakeShip();
  // Alternates the two messages, two of each, so the count runs 2, 1, 0, -1, -2. The reactor must
  // stay open to damage below zero as well as at zero.
  for (int i = 0; i < 4; ++i) s.reactor->BroadcastMessage(i % 2 ? "Shield2_Dead" : "Shield1_Dead");
  Frames(2);
  EXPECT_EQ(s.ravager->Shield_G_Num, -2);
  EXPECT_FALSE(s.bubble);
  EXPECT_TRUE(ReactorTakesDamage(s));
}

// [SECTION] super capital ship bridge

class BridgeShields : public StageTest {
 protected:
  BridgeShields() {
    bridgeObj = Make("Bridge(Clone)");
    bridge = bridgeObj->AddComponent<sortie::RV_Bridge>();
    shield1 = Make("Bridge shield 1");
    shield2 = Make("Bridge shield 2");
    laser1 = Make("Dual-Laser(Clone)");
    laser2 = Make("Dual-Laser(Clone)");
    laser1->SetActive(false);
    laser2->SetActive(false);
    bridge->Shield1 = shield1;
    bridge->Shield2 = shield2;
    bridge->DualLaser1 = laser1;
    bridge->DualLaser2 = laser2;
    Frames(1);
  }
  GameObject* bridgeObj = nullptr;
  sortie::RV_Bridge* bridge = nullptr;
  Ref<GameObject> shield1, shield2, laser1, laser2;
};

TEST_F(BridgeShields, TheFirstShieldFallsWithTheFourthEnergyTank) {
  EXPECT_EQ(bridge->E_Tank_cnt, 5);
  std::vector<Ref<GameObject>> tanks;
  // The flag marks the target as a tank and the back reference tells it which bridge to report to.
  for (int i = 0; i < 5; ++i) {
    sortie::EnemyDead* t = Target("Energy Tank(Clone)");
    t->isEnergyTank = true;
    t->RV_Bridge = bridgeObj;
    tanks.push_back(t->gameObject());
  }
  Frames(1);
  struct Step {
    int count;
    bool shield1Up;
  };
  // What must hold after each kill, counting down from 5: the first shield goes when one tank is
  // left, and the fifth kill changes nothing but the count.
  const Step steps[] = {{4, true}, {3, true}, {2, true}, {1, false}, {0, false}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    PlayerKills(tanks[i].Get());
    EXPECT_EQ(bridge->E_Tank_cnt, steps[i].count);
    EXPECT_TRUE(logs.Has("Energy:" + std::to_string(steps[i].count)));
    EXPECT_EQ(static_cast<bool>(shield1), steps[i].shield1Up);
    EXPECT_TRUE(shield2);
    EXPECT_FALSE(laser1->activeSelf());
  }
}

TEST_F(BridgeShields, BothGeneratorsDropTheSecondShieldAndBringOutTheDualLasers) {
  struct Case {
    const char* first;
    const char* second;
  };
  // The last case sends the same message twice: the bridge goes by how many generator messages
  // arrive, not by which ones.
  for (Case c : {Case{"Shield1_Dead", "Shield2_Dead"}, Case{"Shield2_Dead", "Shield1_Dead"},
                 Case{"Shield2_Dead", "Shield2_Dead"}}) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    // All passes share one bridge, so its state is put back by hand: the count to 2, new shields
    // for those destroyed, and the lasers off again.
    bridge->Shield_G_Num = 2;
    shield1 = Make("Bridge shield 1");
    shield2 = Make("Bridge shield 2");
    laser1->SetActive(false);
    laser2->SetActive(false);
    bridge->Shield1 = shield1;
    bridge->Shield2 = shield2;
    bridgeObj->BroadcastMessage(c.first);
    Frames(1);
    EXPECT_FALSE(shield1);
    EXPECT_TRUE(shield2);
    EXPECT_FALSE(laser1->activeSelf());
    bridgeObj->BroadcastMessage(c.second);
    Frames(1);
    EXPECT_FALSE(shield2);
    EXPECT_TRUE(laser1->activeSelf());
    EXPECT_TRUE(laser2->activeSelf());
  }
}

TEST_F(BridgeShields, ExtraMessagesAfterEverythingFellAreHarmless) {
  for (int i = 0; i < 4; ++i) bridgeObj->BroadcastMessage("Shield1_Dead");
  for (int i = 0; i < 7; ++i) bridgeObj->BroadcastMessage("Energy_Tank_Dead");
  Frames(2);
  // Four messages take the generator count from 2 to -2, and seven take the tank count from 5 to
  // -2.
  EXPECT_EQ(bridge->Shield_G_Num, -2);
  EXPECT_EQ(bridge->E_Tank_cnt, -2);
  EXPECT_TRUE(laser1->activeSelf());
}

}  // namespace
