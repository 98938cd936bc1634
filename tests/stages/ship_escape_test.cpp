/*
 * Follows an escaping transport from its approach to its jump and on to the one that takes its
 * place. Speed and phase depend on where it starts and on time passed, so the tests pick a start z
 * and let seconds go by. With a director in the world and the player outside any zone, a new
 * transport appears a few seconds after the old one has gone.
 */
#include "stages/ship_escape.h"

#include <gtest/gtest.h>

#include "capital_fixture.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace {

using capital_testing::StageTest;
using platform::GameObject;
using platform::Ref;
using platform::Vec3;
using sortie::GameManagerState;
using E = sortie::ship_escape;

class Escape : public StageTest {
 protected:
  // A bare object stands in for the real transport, so a replacement stays where it is put and its
  // position can be checked exactly.
  Escape() {
    platform::templates::Register("TransportEscapeObj",
                                  [](platform::World& w) { return w.CreateGameObject("TransportEscapeObj"); });
  }
  void WithDirector() {
    Make("GameManager")->AddComponent<sortie::GameManager>();
    Frames(1);
  }
  // Runs one frame before returning, so the transport has already moved one step toward -z. Each
  // call points the fixture's references at the new objects.
  E* Transport(float z) {
    GameObject* o = Make("TransportEscapeObj(Clone)");
    o->transform()->SetPosition({760, 17, z});
    auto* e = o->AddComponent<E>();
    e->dir = 2;
    e->forward = false;
    enemies = Make("Enemy group");
    hidden = Make("Transport escort view");
    e->EnemyG = enemies;
    e->TransportEscapeObj = hidden;
    transport = o;
    Frames(1);
    return e;
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f)); }
  int Replacements() const {
    int n = 0;
    for (GameObject* o : world->objects())
      if (o->name() == "TransportEscapeObj(Clone)" && !o->destroyRequested() && o != transport.Get()) ++n;
    return n;
  }

  Ref<GameObject> transport, enemies, hidden;
};

TEST_F(Escape, ApproachSpeedDependsOnWhereItStarts) {
  struct Case {
    float z, speed;
  };
  // The last two cases sit on either side of z -3000, where the approach changes from fast to
  // slow.
  for (Case c : {Case{-500, E::kFastSpeed}, Case{-2999, E::kFastSpeed}, Case{-3001, E::kSlowSpeed}}) {
    SCOPED_TRACE(c.z);
    E* e = Transport(c.z);
    EXPECT_EQ(e->speed, c.speed);
    EXPECT_FALSE(enemies->activeSelf());
    // One frame's travel is a sixtieth of the speed.
    EXPECT_NEAR(transport->transform()->position().z, c.z - c.speed / 60.0f, 1e-3f) << "moves toward -z";
    world->Destroy(transport.Get());
    Frames(1);
  }
}

TEST_F(Escape, PhasesRunAttackAccelerationJumpAndReplacement) {
  WithDirector();
  E* e = Transport(-3790);
  EXPECT_FALSE(e->start_attack);
  // Running time at the checks is 1 s for the attack, 59 s with the enemies still there, 61 s for
  // the acceleration, 68 s for the jump, 73 s gone and 77 s replaced.
  Seconds(1.0f);
  EXPECT_TRUE(e->start_attack);
  EXPECT_EQ(e->speed, E::kSlowSpeed);
  EXPECT_TRUE(enemies->activeSelf());
  Seconds(58.0f);
  EXPECT_TRUE(enemies->activeSelf());
  Seconds(2.0f);
  EXPECT_FALSE(enemies->activeSelf());
  EXPECT_EQ(e->speed, E::kAccelerationSpeed);
  Seconds(7.0f);
  EXPECT_EQ(e->speed, E::kJumpSpeed);
  Seconds(5.0f);
  EXPECT_FALSE(transport);
  EXPECT_TRUE(logs.Has("gamemanger good"));
  EXPECT_EQ(Replacements(), 0) << "the next one comes 4 s later";
  Seconds(4.0f);
  ASSERT_EQ(Replacements(), 1);
  // The old transport is destroyed by now, so the name can only find the new one.
  GameObject* next = world->Find("TransportEscapeObj(Clone)");
  const Vec3 p = next->transform()->position();
  EXPECT_NEAR(p.x, 760.0f, 1e-3f);
  EXPECT_NEAR(p.z, -500.0f, 1e-3f);
}

TEST_F(Escape, NoReplacementWhileThePlayerIsInAZoneOrWithoutADirector) {
  for (bool director : {true, false}) {
    SCOPED_TRACE(director);
    if (director) WithDirector();
    // Each pass has its own reason for no replacement: a zone in the first, no director in the
    // second.
    GameManagerState::inTheVoidmoon = director;
    E* e = Transport(-3900);
    // Only the pass with a director makes a demand here; in the other the condition is false
    // anyway.
    EXPECT_FALSE(hidden->activeSelf() && director) << "hidden inside a zone";
    // Called directly to end the run at once, without waiting out the phases.
    e->Timer5s2();
    Frames(1);
    EXPECT_FALSE(transport);
    EXPECT_TRUE(logs.Has(director ? "gamemanger good" : "gamemanger fail"));
    Seconds(5.0f);
    EXPECT_EQ(Replacements(), 0);
    // Removes the director and the old log lines, so the second pass can't lean on the first.
    if (director) world->Destroy(world->FindObjectOfType<sortie::GameManager>()->gameObject());
    Frames(1);
    logs.Clear();
  }
}

}  // namespace
