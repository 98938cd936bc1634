/*
 * Kills game objects through their damage component and checks what the death sets off: score,
 * objective messages, healing, respawn, mission loss, camera switch, debris and blast forces. The
 * fixture builds a small scene with an interface, a director, a player, an ally and an enemy, and
 * its helpers create a started victim and deal it fatal damage on behalf of a chosen killer.
 * Results are read from the director, the interface probe and static mission state. Counters and
 * messages are checked right after the blow, while object removal is checked once a frame has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "combat/explosion.h"
#include "missions/game_manager.h"
#include "missions/game_ui_base.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/player_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vec3;
using sortie::DamageManager;
using sortie::EnemyDead;
using sortie::GameManager;
using sortie::GameManagerState;
using sortie::GameUIBase;
using R = sortie::MenuStartRecord;

// The in-mission interface as the death reactions meet it: it answers "ShowHP".
class InterfaceProbe : public GameUIBase {
 public:
  // The handler is in place from construction, so no frame has to run before the probe can count.
  // std::get<int> throws if the argument holds another type, so the payload type is checked as
  // well.
  InterfaceProbe() {
    OnMessage("ShowHP", [this](const platform::MessageArg& a) {
      ++shown;
      lastShown = std::get<int>(a);
    });
  }
  int shown = 0;
  int lastShown = 0;
};

// Records the objective messages that reach it.
class MessageProbe : public platform::Component {
 public:
  MessageProbe() {
    // Capturing m by value is sound after the loop ends, because it copies a pointer to a string
    // literal, which lives as long as the program.
    for (const char* m : {"Shield1_Dead", "Shield2_Dead", "Energy_Tank_Dead", "Energy_Bunker_Dead", "All_door_Open"})
      OnMessage(m, [this, m] { got.emplace_back(m); });
  }
  std::vector<std::string> got;
};

// Common scene for the tests. Mission state sits in static variables that outlive a test, so it is
// reset both before the scene is built and after the test ends; without that, one test's losses or
// score mode would carry into the next.
class Deaths : public testing_support::WorldTest {
 protected:
  Deaths() {
    ResetStatics();
    ui = Make("GameUI")->AddComponent<InterfaceProbe>();
    director = Make("GameManager")->AddComponent<GameManager>();
    player = Make("Korvane");
    player->AddComponent<sortie::PlayerManager>();
    playerHp = player->AddComponent<DamageManager>();
    playerHp->korvane = true;
    ally = Make("Dashel Flighter(Clone)");
    enemy = Make("Drekk(Clone)");
    Frames(1);
    // The mission setup has run; each test sets the target kind it needs.
    GameManagerState::target_type = GameManagerState::TARGET_DREKK;
    // High enough that the player's kills do not use up the count by accident: the healing test
    // makes the most Drekk kills for the player, three, which could bring 10 down to 7 at the
    // lowest.
    GameManagerState::game_pass_cnt = 10;
  }
  ~Deaths() override { ResetStatics(); }

  static void ResetStatics() {
    R::ResetToInitial();
    GameManagerState::ResetToInitial();
    sortie::GameUIState::victory = false;
    sortie::GameUIState::modestatic = 0;
  }

  /// A started enemy with hit points and a death reaction.
  EnemyDead* Enemy(const std::string& name, const std::function<void(EnemyDead&)>& setup = {}) {
    GameObject* o = Make(name);
    o->AddComponent<DamageManager>();
    auto* reaction = o->AddComponent<EnemyDead>();
    // Setup runs before the first frame, so flags, links and position are already set when the
    // reaction starts.
    if (setup) setup(*reaction);
    Frames(1);
    return reaction;
  }

  // The damage is far above the hit points used here, so one call is fatal. The killer may be
  // null, which stands for a death nobody caused. The victim needs its DamageManager on the same
  // object as the reaction.
  static void Kill(EnemyDead* e, GameObject* killer) { e->GetComponent<DamageManager>()->ApplyDamage(100000, killer); }

  // These raw pointers do not notice when their object is destroyed. A test that outlives one of
  // them must hold a Ref instead, as the player's death test does with craft.
  InterfaceProbe* ui = nullptr;
  GameManager* director = nullptr;
  GameObject* player = nullptr;
  DamageManager* playerHp = nullptr;
  GameObject* ally = nullptr;
  GameObject* enemy = nullptr;
};

// [SECTION] the player's kills

TEST_F(Deaths, ObjectiveRolesActOnlyForThePlayersKills) {
  // One row of the table: how to give a dying object its role and link it to a receiver, and what
  // should follow when the player is the killer.
  struct Role {
    const char* label;
    std::function<void(EnemyDead&, GameObject*)> set;
    const char* message;  // expected at the receiver's child, or null
    bool destroysReceiver;
    const char* logLine;  // or null
  };
  const Role roles[] = {
      {"DeflectorShield1", [](EnemyDead& e, GameObject* r) { e.DeflectorShield1 = true; e.SolorReactor = r; },
       "Shield1_Dead", false, nullptr},
      {"DeflectorShield2", [](EnemyDead& e, GameObject* r) { e.DeflectorShield2 = true; e.SolorReactor = r; },
       "Shield2_Dead", false, nullptr},
      {"isSolorReactor", [](EnemyDead& e, GameObject* r) { e.isSolorReactor = true; e.RavagerObj = r; }, nullptr,
       true, nullptr},
      {"isHole", [](EnemyDead& e, GameObject* r) { e.isHole = true; e.VoidmoonObj = r; }, nullptr, true, nullptr},
      {"isEnergyTank", [](EnemyDead& e, GameObject* r) { e.isEnergyTank = true; e.RV_Bridge = r; },
       "Energy_Tank_Dead", false, nullptr},
      {"isBunker", [](EnemyDead& e, GameObject* r) { e.isBunker = true; e.Tavisk_Obj = r; }, "Energy_Bunker_Dead",
       false, nullptr},
      {"isReactor", [](EnemyDead& e, GameObject* r) { e.isReactor = true; e.Automek_Control_Obj = r; }, nullptr,
       true, nullptr},
      {"isUnionShip", [](EnemyDead& e, GameObject* r) { e.isUnionShip = true; e.UnionShipObj = r; }, nullptr, true,
       nullptr},
      {"VMIIReactor", [](EnemyDead& e, GameObject* r) { e.VMIIReactor = true; e.VMII_Reactor = r; }, nullptr, true,
       "All_door_Open"},
  };
  // No role is handed this object, so the message for the VMIIReactor row has to reach it without
  // a link from the dying object.
  GameObject* tunnel = Make("VMII_Tunnel");
  auto* tunnelProbe = tunnel->AddComponent<MessageProbe>();

  for (const Role& role : roles) {
    // Nine roles times four killers gives 36 rounds. The cast is needed because a braced list in a
    // range-for must have one element type, and a bare nullptr has its own.
    for (GameObject* killer : {player, ally, enemy, static_cast<GameObject*>(nullptr)}) {
      const bool byPlayer = killer == player;
      SCOPED_TRACE(testing::Message() << role.label << " killed by " << (killer ? killer->name() : "nobody"));
      GameObject* receiver = Make("Receiver");
      // The probe sits on a child, so a message sent to the receiver counts here only if it also
      // travels down the hierarchy.
      GameObject* receiverPart = world->CreateGameObject("ReceiverPart", receiver->transform());
      auto* heard = receiverPart->AddComponent<MessageProbe>();
      // A Ref turns false once its object is destroyed, which lets the check below ask whether the
      // receiver survived without touching a dead pointer.
      Ref<GameObject> receiverRef = receiver;
      EnemyDead* dying = Enemy("Objective(Clone)", [&](EnemyDead& e) { role.set(e, receiver); });
      // The score adds up over the rounds, so each round compares against its own starting value.
      const int scoreBefore = director->Score;
      // Cleared after the victim is set up and just before the kill, so what is found afterwards
      // comes from this death.
      tunnelProbe->got.clear();
      logs.Clear();

      Kill(dying, killer);
      const std::vector<std::string> got = heard->got;  // the receiver may be gone after the frame
      Frames(1);

      // 250 is what a kill brings the player when ScoreAdd is left alone.
      EXPECT_EQ(director->Score - scoreBefore, byPlayer ? 250 : 0);
      if (role.message) {
        EXPECT_EQ(got, byPlayer ? std::vector<std::string>{role.message} : std::vector<std::string>{});
      } else {
        EXPECT_TRUE(got.empty());
      }
      // The left side is true when the receiver is gone. It must be gone exactly when the role
      // destroys it and the player made the kill, so a receiver that vanishes wrongly fails as
      // well.
      EXPECT_EQ(!receiverRef, role.destroysReceiver && byPlayer);
      if (role.logLine) {
        EXPECT_EQ(logs.Has(role.logLine), byPlayer);
        EXPECT_EQ(tunnelProbe->got.size(), byPlayer ? 1u : 0u);
      }
      // A surviving receiver is removed so that the next round starts with a fresh one; the frame
      // after it lets the removal take effect.
      if (receiverRef) world->Destroy(receiverRef.Get());
      Frames(1);
    }
  }
}

// With two roles set on one object, just the earlier one acts: the Ravager goes and the Voidmoon
// stays, although both links are filled in.
TEST_F(Deaths, FirstRoleInOrderWins) {
  Ref<GameObject> ravager = Make("Ravager(Clone)");
  Ref<GameObject> voidmoon = Make("Voidmoon(Clone)");
  EnemyDead* dying = Enemy("Solar reactor(Clone)", [&](EnemyDead& e) {
    e.isSolorReactor = true;
    e.RavagerObj = ravager.Get();
    e.isHole = true;
    e.VoidmoonObj = voidmoon.Get();
  });
  Kill(dying, player);
  Frames(1);
  EXPECT_FALSE(ravager);
  EXPECT_TRUE(voidmoon);
}

TEST_F(Deaths, ShieldGeneratorDownedByAnAllyLeavesTheShieldUp) {
  GameObject* ship = Make("Ravager(Clone)");
  GameObject* reactor = world->CreateGameObject("Solar reactor(Clone)", ship->transform());
  auto* reactorHp = reactor->AddComponent<DamageManager>();
  reactorHp->solorreactor = true;
  // The capital ship script: the shield falls with its generator.
  auto* script = ship->AddComponent<MessageProbe>();
  // Second link of the chain: the dying generator messages the ship, the ship broadcasts to its
  // children, and the reactor's DamageManager drops is_shild in response.
  script->OnMessage("Shield1_Dead", [ship] { ship->BroadcastMessage("Shield_Gone"); });

  EnemyDead* byAlly = Enemy("Deflector-Shield(Clone)", [&](EnemyDead& e) {
    e.DeflectorShield1 = true;
    e.SolorReactor = ship;
  });
  Kill(byAlly, ally);
  EXPECT_TRUE(reactorHp->is_shild);

  // The first generator is already dead, so a second one, set up the same way, shows that the
  // killer alone makes the difference.
  EnemyDead* byPlayer = Enemy("Deflector-Shield(Clone)", [&](EnemyDead& e) {
    e.DeflectorShield1 = true;
    e.SolorReactor = ship;
  });
  Kill(byPlayer, player);
  EXPECT_FALSE(reactorHp->is_shild);
}

TEST_F(Deaths, KillsByAlliesAreNeverBooked) {
  // The victims match the mission target, so the count staying at 2 is due to the killer and not
  // to a wrong target kind. The player's kill at the end then takes it from 2 to 1.
  GameManagerState::target_type = GameManagerState::TARGET_SHIELDG;
  GameManagerState::game_pass_cnt = 2;
  Kill(Enemy("ShieldG(Clone)"), ally);
  Kill(Enemy("ShieldG(Clone)"), enemy);
  Kill(Enemy("ShieldG(Clone)"), nullptr);
  EXPECT_EQ(director->Score, 0);
  EXPECT_EQ(director->Killed, 0);
  EXPECT_EQ(GameManagerState::game_pass_cnt, 2);

  Kill(Enemy("ShieldG(Clone)", [](EnemyDead& e) { e.ScoreAdd = 400; }), player);
  EXPECT_EQ(director->Score, 400);
  EXPECT_EQ(director->Killed, 1);
  EXPECT_EQ(GameManagerState::game_pass_cnt, 1);
}

TEST_F(Deaths, PlayerKillHealsUpToMaximumAndShowsTheWholeGain) {
  // Five points below the maximum, a gain of 20 is cut to 5 in HP, yet the interface is still told
  // 20.
  playerHp->HP = playerHp->HPmax - 5;
  Kill(Enemy("Drekk(Clone)"), player);
  EXPECT_EQ(playerHp->HP, playerHp->HPmax);
  EXPECT_EQ(ui->shown, 1);
  EXPECT_EQ(ui->lastShown, 20);

  playerHp->HP = 100;
  Kill(Enemy("Drekk(Clone)", [](EnemyDead& e) { e.hpAdd = 35; }), player);
  EXPECT_EQ(playerHp->HP, 135);
  EXPECT_EQ(ui->lastShown, 35);

  // Neither a gain of zero nor an ally's kill sends ShowHP, so the count stays at the two earlier
  // messages and HP stays at 100 + 35 = 135.
  Kill(Enemy("Drekk(Clone)", [](EnemyDead& e) { e.hpAdd = 0; }), player);
  Kill(Enemy("Drekk(Clone)"), ally);
  EXPECT_EQ(playerHp->HP, 135);
  EXPECT_EQ(ui->shown, 2);
}

TEST_F(Deaths, CannonRespawnsWhereItDiedWhenThePlayerKillsIt) {
  platform::templates::Register("CanonNormal", [](platform::World& w) { return w.CreateGameObject("CanonNormal"); });
  GameObject* base = Make("CannonBase");
  EnemyDead* cannon = Enemy("Cannon(Clone)", [&](EnemyDead& e) {
    e.reborn = true;
    e.Canon = base;
    e.transform()->SetPosition({30, -2, 400});
  });
  // This cannon asks to be reborn but has no Canon link. It dies first, so the position read from
  // tempv3 after both deaths is that of the linked one.
  EnemyDead* unlinked = Enemy("Cannon(Clone)", [](EnemyDead& e) {
    e.reborn = true;
    e.transform()->SetPosition({-99, 0, 0});
  });
  Kill(unlinked, player);
  Kill(cannon, player);
  EXPECT_EQ(director->tempv3, (Vec3{30, -2, 400}));
  // Gives the replacement 5.2 seconds of game time to appear. It must stand at the place saved in
  // tempv3, since the old cannon is no longer there to ask.
  host->RunSeconds(5.2f);
  GameObject* risen = world->Find("CanonNormal(Clone)");
  ASSERT_NE(risen, nullptr);
  EXPECT_EQ(risen->transform()->position(), (Vec3{30, -2, 400}));
}

// [SECTION] dock wings

TEST_F(Deaths, SeventhLostDockWingLosesTheMissionWhoeverDestroysIt) {
  // Six losses spread over the player, ally, enemy and no killer at all. Each adds one to
  // game_fail_cnt, unlike score and healing, which depend on the player; the mission is still
  // running at 6 and is lost at 7.
  GameObject* killers[] = {player, ally, enemy, nullptr, player, ally};
  for (GameObject* killer : killers) Kill(Enemy("Dock Wing(Clone)", [](EnemyDead& e) { e.is_dockwing = true; }), killer);
  EXPECT_EQ(GameManagerState::game_fail_cnt, 6);
  EXPECT_EQ(logs.Count("This is dock wing"), 6);
  EXPECT_EQ(ui->Mode, GameUIBase::MODE_FLIGHT);
  EXPECT_EQ(director->Score, 0) << "dock wings give no score";
  EXPECT_EQ(ui->shown, 0) << "nor hit points";

  Kill(Enemy("Dock Wing(Clone)", [](EnemyDead& e) { e.is_dockwing = true; }), ally);
  EXPECT_EQ(GameManagerState::game_fail_cnt, 7);
  EXPECT_EQ(ui->Mode, GameUIBase::MODE_DEFEAT);
}

// [SECTION] the player's death

TEST_F(Deaths, PlayerDeathSwitchesToTheSpareCameraAndLosesTheMission) {
  GameObject* spare = Make("ExternalAudio");
  auto* camera = spare->AddComponent<platform::Camera>();
  // Starts switched off, so finding it enabled later proves that the death reaction turned it on.
  camera->SetEnabled(false);
  auto* reaction = player->AddComponent<sortie::PlayerDead>();
  reaction->ExternalAudio = spare;
  Ref<GameObject> craft = player;

  // Damage exactly equal to the remaining HP checks that reaching zero is already fatal. Camera
  // and defeat follow within the call, while the craft itself is gone after the next frame.
  playerHp->ApplyDamage(playerHp->HP, enemy);
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(ui->Mode, GameUIBase::MODE_DEFEAT);
  Frames(1);
  EXPECT_FALSE(craft);
}

TEST_F(Deaths, PlayerDeathWithoutDirectorOnlySwitchesTheCamera) {
  // With the director destroyed nothing puts the interface into defeat, so it stays in flight
  // mode; the reaction must cope with the missing director and still switch the camera.
  world->Destroy(director->gameObject());
  GameObject* spare = Make("ExternalAudio");
  auto* camera = spare->AddComponent<platform::Camera>();
  camera->SetEnabled(false);
  player->AddComponent<sortie::PlayerDead>()->ExternalAudio = spare;
  Frames(1);
  playerHp->ApplyDamage(100000, nullptr);
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(ui->Mode, GameUIBase::MODE_FLIGHT);
}

// [SECTION] effects

TEST_F(Deaths, DebrisScattersAroundTheBlastAndExpires) {
  platform::templates::Register("TestDebrisPiece", [](platform::World& w) {
    GameObject* o = w.CreateGameObject("TestDebrisPiece");
    o->AddComponent<platform::Rigidbody>();
    return o;
  });
  world->physics().gravity = Vec3{};  // pieces stay where they were placed
  GameObject* blast = Make("Blast");
  blast->transform()->SetPosition({100, 50, 0});
  auto* debris = blast->AddComponent<sortie::ExplosionObject>();
  debris->PieceTemplate = "TestDebrisPiece";
  // Many pieces are needed because the checks below expect both extreme sizes to turn up. If 19
  // sizes were equally likely, 300 draws would miss a given one with a chance of (18/19)^300,
  // roughly one in ten million.
  debris->Num = 300;
  debris->RandomScale = true;
  debris->LifeTimeObject = 1.0f;
  Frames(1);

  std::vector<GameObject*> pieces;
  for (GameObject* o : world->objects())
    if (o->name() == "TestDebrisPiece(Clone)") pieces.push_back(o);
  ASSERT_EQ(pieces.size(), 300u);
  // Start values lie outside the expected range, so the first piece replaces each of them.
  float smallest = 1e9f, largest = 0.0f, lowest = 1e9f, highest = -1e9f;
  for (GameObject* p : pieces) {
    const Vec3 offset = p->transform()->position() - Vec3{100, 50, 0};
    // The small tolerance absorbs float rounding: near 100, where the blast stands, neighbouring
    // floats are about 0.000008 apart, so an offset won back by subtraction is not exact.
    EXPECT_GE(offset.x, -1.0f - 1e-4f);
    EXPECT_LE(offset.x, 0.9f + 1e-4f);
    EXPECT_GE(offset.z, -1.0f - 1e-4f);
    EXPECT_LE(offset.z, 0.9f + 1e-4f);
    lowest = std::min(lowest, offset.y);
    highest = std::max(highest, offset.y);
    const Vec3 s = p->transform()->localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
    smallest = std::min(smallest, s.x);
    largest = std::max(largest, s.x);
  }
  EXPECT_GE(lowest, -1.0f - 1e-4f);
  EXPECT_LE(highest, 1.9f + 1e-4f);
  EXPECT_GT(highest, 1.0f) << "pieces fly higher than they fall";
  EXPECT_EQ(smallest, 1.0f);
  EXPECT_EQ(largest, 19.0f) << "random sizes stop short of Scale";

  // Slightly longer than the one-second lifetime, so by now no piece may remain.
  host->RunSeconds(1.1f);
  for (GameObject* o : world->objects()) EXPECT_NE(o->name(), "TestDebrisPiece(Clone)");
}

TEST_F(Deaths, DeadTimeRemovesItsEffect) {
  GameObject* effect = Make("Smoke");
  effect->AddComponent<sortie::DeadTime>()->LifeTime = 0.5f;
  Ref<GameObject> ref = effect;
  // 0.4 seconds is short of the 0.5 second lifetime, and the further 0.2 brings the total to 0.6,
  // past it. The two checks bracket the moment of removal.
  host->RunSeconds(0.4f);
  EXPECT_TRUE(ref);
  host->RunSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(Deaths, ExplosionPushesBodiesAwayAndBangsOnce) {
  auto clip = std::make_shared<platform::AudioClip>("bang", 8000, std::vector<float>(80, 0.0f));
  // Without gravity, movement can be put down to the blast, and a piece that rises was pushed up.
  world->physics().gravity = Vec3{};
  const Vec3 centre{0, 0, 0};
  struct Piece {
    Ref<GameObject> object;
    Vec3 start;
  };
  std::vector<Piece> pieces;
  // Distances from the centre run from about 3.7 to 5, well inside the radius of 10, while the far
  // piece at 40 is well outside it.
  for (const Vec3& at : {Vec3{4, 0, 0}, Vec3{-3, 1, 2}, Vec3{0, 0, -5}, Vec3{1, 4, 1}}) {
    GameObject* p = Make("Debris");
    p->transform()->SetPosition(at);
    p->AddComponent<platform::Rigidbody>()->SetMass(1.0f);
    p->AddComponent<platform::SphereCollider>()->radius = 0.3f;
    pieces.push_back({p, at});
  }
  GameObject* far = Make("FarDebris");
  far->transform()->SetPosition({40, 0, 0});
  auto* farBody = far->AddComponent<platform::Rigidbody>();
  far->AddComponent<platform::SphereCollider>()->radius = 0.3f;
  Frames(1);
  // The first piece sits at this spot, so an empty result means that the physics world does not
  // see the colliders and the push could not be tested.
  if (world->physics().OverlapSphere(Vec3{4, 0, 0}, 1.0f).empty()) GTEST_SKIP() << "physics backend does not simulate yet";

  GameObject* blast = Make("Blast");
  auto* explosion = blast->AddComponent<sortie::Explosion>();
  explosion->Force = 500;
  explosion->Radius = 10;
  explosion->Sounds = {clip};
  // Ten frames give the pieces time to move, and also show that the sound is not played again on
  // later frames.
  Frames(10);

  ASSERT_EQ(world->audio.history.size(), 1u);
  EXPECT_EQ(world->audio.history[0].clip, clip);
  for (const Piece& p : pieces) {
    const Vec3 now = p.object->transform()->position();
    // The lift moves the push centre down, so every piece also rises.
    EXPECT_GT((now - centre).Magnitude(), (p.start - centre).Magnitude() + 0.01f);
    EXPECT_GT(now.y, p.start.y);
    const Vec3 moved = now - p.start;
    // A positive dot product means that the piece moved away from a point 3 below the blast. For
    // the piece at (4, 0, 0) the direction is (4, 3, 0), so moving outward and upward passes.
    EXPECT_GT(Vec3::Dot(moved, p.start - Vec3{0, -3, 0}), 0.0f);
  }
  EXPECT_EQ(farBody->velocity(), Vec3{}) << "nothing beyond the radius";
}

}  // namespace
