/*
 * Lets ships drift for a set number of frames and compares where they end up with the distance
 * their speed gives. The last test puts a wreck on a timer and checks that it goes in time and
 * leaves its blast behind.
 */
#include "stages/ship_move.h"

#include <gtest/gtest.h>

#include "capital_fixture.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "stages/corvette_dead.h"

namespace {

using capital_testing::StageTest;
using platform::GameObject;
using platform::Quat;
using platform::Ref;
using platform::Vec3;

class Movers : public StageTest {};

TEST_F(Movers, MoveAlongTheirOwnAxisAtTheirSpeed) {
  struct Case {
    int dir;
    bool forward;
    Vec3 local;  // unit direction in the ship's own axes
  };
  // Values 0, 1 and 2 choose x, y and z; 5 shows that a value beyond these moves along z too.
  const Case cases[] = {{0, true, {1, 0, 0}}, {1, true, {0, 1, 0}}, {2, true, {0, 0, 1}},
                        {5, false, {0, 0, -1}}, {0, false, {-1, 0, 0}}};
  // With the ship turned a quarter about y, its own x and z no longer match the world's, so moving
  // along world axes would fail.
  const Quat turn = Quat::Euler({0, 90, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    GameObject* o = Make("Ship");
    o->transform()->SetRotation(turn);
    auto* m = o->AddComponent<sortie::ship_move>();
    m->dir = c.dir;
    m->forward = c.forward;
    Frames(60);
    const Vec3 moved = o->transform()->position();
    // The speed is left at its default of 30 units a second, and 60 frames make one second: 30
    // units.
    const Vec3 expected = turn * c.local * (30.0f * 60.0f / 60.0f);
    EXPECT_NEAR(moved.x, expected.x, 1e-2f);
    EXPECT_NEAR(moved.y, expected.y, 1e-2f);
    EXPECT_NEAR(moved.z, expected.z, 1e-2f);
    world->Destroy(o);
  }
}

TEST_F(Movers, UnionStarshipsRunBackwardsAlongXByDefault) {
  GameObject* o = Make("UnionStartShip(Clone)");
  o->AddComponent<sortie::Union_ShipMove>();
  Frames(60);
  // Neither direction nor speed is set, so this pins the defaults: 70 units a second toward -x.
  EXPECT_NEAR(o->transform()->position().x, -70.0f, 1e-2f);
}

TEST_F(Movers, AWreckBlowsUpAfterItsKillTime) {
  platform::templates::Register("TestWreckBlast", [](platform::World& w) { return w.CreateGameObject("blast"); });
  GameObject* holder = Make("CorvetteDead1(Clone)");
  GameObject* wreck = Make("Corvette wreck");
  wreck->transform()->SetPosition({820, -370, -1440});
  Ref<GameObject> wreckRef = wreck;
  auto* dead = holder->AddComponent<sortie::CorvetteDead>();
  dead->CorvetteObj = wreck;
  dead->Effect = "TestWreckBlast";
  // Checked from both sides of three seconds: at 174 frames, or 2.9 s, the wreck is still there,
  // and at 186, or 3.1 s, it is gone.
  Frames(174);
  EXPECT_TRUE(wreckRef);
  Frames(12);
  EXPECT_FALSE(wreckRef);
  GameObject* blast = world->Find("TestWreckBlast(Clone)");
  ASSERT_NE(blast, nullptr);
  // The blast must appear at the wreck, which was moved to x 820, and not at the holder that
  // carries the timer.
  EXPECT_NEAR(blast->transform()->position().x, 820.0f, 1e-3f);
}

}  // namespace
