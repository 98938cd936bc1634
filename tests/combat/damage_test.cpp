/*
 * Checks how DamageManager sets up hit points, filters and subtracts damage, handles death and
 * draws its bars, and how the contact and drain components feed it. Target() creates a holder,
 * applies a test's settings and runs one frame, in which the start step derives HP from HPmax and
 * the static mission records. Tests then call ApplyDamage() directly or through a collision
 * handler and look at HP, the death counter, the draw list or the mission interface. Destruction
 * is only requested during a hit and takes effect with the next frame, so checks that an object is
 * gone run a frame first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "missions/game_manager.h"
#include "missions/game_ui_base.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/player_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vec3;
using sortie::DamageManager;
using R = sortie::MenuStartRecord;

// Replaces the death reaction with a counter, so a test can tell one death from two and see who
// was blamed.
class DeathCounter : public sortie::FlightOnDead {
 public:
  void OnDead(GameObject* killer) override {
    ++calls;
    lastKiller = killer;
  }
  int calls = 0;
  // A Ref turns empty when its object is destroyed, where a plain pointer would dangle.
  Ref<GameObject> lastKiller;
};

// Stands in for the craft's camera shake: answers "CamShake" as the real one does.
class ShakeProbe : public platform::Component {
 public:
  // std::get throws when the message holds another type, so the probe also insists that the shake
  // strength is sent as a float.
  ShakeProbe() {
    OnMessage("CamShake", [this](const platform::MessageArg& a) {
      ++calls;
      value = std::get<float>(a);
    });
  }
  int calls = 0;
  float value = 0.0f;
};

// Each image is a separate texture object, which is how Drawn() tells a bar from an icon.
platform::TextureRef Image(const char* name) { return std::make_shared<platform::Texture>(name, 4, 4); }

// Campaign, difficulty, upgrade and victory values are static, so they are reset around each test;
// a victory left behind would make every later hit count for nothing.
class HitPoints : public testing_support::WorldTest {
 protected:
  HitPoints() { ResetStatics(); }
  ~HitPoints() override { ResetStatics(); }

  static void ResetStatics() {
    R::ResetToInitial();
    sortie::GameManagerState::ResetToInitial();
    sortie::GameUIState::victory = false;
    sortie::GameUIState::modestatic = 0;
  }

  /// A started hit-point holder, configured before its start step runs.
  DamageManager* Target(const std::string& name, const std::function<void(DamageManager&)>& setup = {}) {
    GameObject* o = Make(name);
    auto* hp = o->AddComponent<DamageManager>();
    // Must come before the frame: the start step copies the finished HPmax into HP, so a maximum
    // set afterwards would leave HP at the old value. Without any setup both are 100.
    if (setup) setup(*hp);
    Frames(1);
    return hp;
  }

  /// The in-mission interface and the director, so a lost mission can be seen.
  sortie::GameUIBase* MissionScene() {
    // Both objects stay in the world until the caller destroys them, which a test that builds one
    // scene per case has to do.
    auto* ui = Make("GameUI")->AddComponent<sortie::GameUIBase>();
    Make("GameManager")->AddComponent<sortie::GameManager>();
    return ui;
  }

  // An object whose destruction is requested but not yet carried out already counts as dead.
  bool Alive(const Ref<GameObject>& o) const { return o && !o->destroyRequested(); }

  // The pointers lead into the draw list, which is built anew each frame, so they have to be read
  // before the next Frames() call.
  std::vector<const platform::DrawCommand*> Drawn(const platform::TextureRef& image) const {
    std::vector<const platform::DrawCommand*> out;
    for (const auto& c : world->gui.drawList().commands)
      if (c.texture == image) out.push_back(&c);
    return out;
  }
};

// [SECTION] hit points at start

TEST_F(HitPoints, StartValuesFollowFighterUpgradeDifficultyAndMission) {
  // One row is a complete set of inputs for the start step. The authored value is HPmax before
  // that step, and the expected one holds for both HPmax and HP after it.
  struct Case {
    const char* label;
    int campaign;
    int fighter;
    int planeLevel;
    int difficulty;
    int mission;
    int baseLevel;
    bool korvane, mship, changeHp;
    int authored;
    int expected;
  };
  // Each upgrade level is worth 300: 100 + 300 = 400 and 250 + 600 = 850. The rebellion freighter
  // is tripled before that, 3 * 100 + 900 = 1200; tripling last would give 3000. A mothership
  // gains 30000 per base level, so 5000 becomes 65000 at level 2. With change_hp, rebellion
  // missions add a bonus on top: normal difficulty keeps 200 in mission 29 and reaches 350 in
  // mission 39.
  const Case cases[] = {
      {"rebellion fighter 0, level 1", 0, 0, 1, 1, 1, 1, true, false, false, 100, 400},
      {"rebellion freighter, level 3: tripled first", 0, 4, 3, 1, 1, 1, true, false, false, 100, 1200},
      {"rebellion fighter 7 flies on the index-0 level", 0, 7, 2, 1, 1, 1, true, false, false, 100, 700},
      {"republic fighter 4 is not tripled", 1, 4, 3, 1, 1, 1, true, false, false, 100, 1000},
      {"republic fighter 0, level 2", 1, 0, 2, 1, 1, 1, true, false, false, 250, 850},
      {"mothership, base level 2", 0, 0, 1, 1, 1, 2, false, true, false, 5000, 65000},
      {"mothership, base level 0", 0, 0, 1, 1, 1, 0, false, true, false, 5000, 5000},
      {"rebellion easy", 0, 0, 1, 0, 1, 1, false, false, true, 200, 100},
      {"rebellion normal keeps authored", 0, 0, 1, 1, 1, 1, false, false, true, 200, 200},
      {"rebellion unknown difficulty acts as normal", 0, 0, 1, 7, 1, 1, false, false, true, 200, 200},
      {"rebellion hard, mission 30", 0, 0, 1, 2, 30, 1, false, false, true, 200, 300},
      {"rebellion super, mission 40", 0, 0, 1, 3, 40, 1, false, false, true, 200, 700},
      {"rebellion normal, mission 39", 0, 0, 1, 1, 39, 1, false, false, true, 200, 350},
      {"rebellion normal, mission 29", 0, 0, 1, 1, 29, 1, false, false, true, 200, 200},
      {"no mission bonus without change_hp", 0, 0, 1, 1, 45, 1, false, false, false, 200, 200},
      {"republic hard: no mission bonus", 1, 0, 1, 2, 45, 1, false, false, true, 200, 150},
      {"republic normal keeps authored", 1, 0, 1, 1, 45, 1, false, false, true, 200, 200},
      {"difficulty replaces the upgraded value", 0, 0, 3, 3, 1, 1, true, false, true, 100, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResetStatics();
    // Every other upgrade field is high, so reading the wrong one shows.
    for (int campaign : {0, 1})
      for (int f = 0; f <= 5; ++f) R::PlaneLevel(campaign, f) = 9;
    R::word_select_mode = c.campaign;
    (c.campaign == 1 ? R::fighterW2_type : R::fighter_type) = c.fighter;
    // Written after the fill with 9s, so only the intended field holds the row's level. Reading
    // any other would add 2700 and miss the expected value clearly.
    R::PlaneLevel(c.campaign, c.fighter) = c.planeLevel;
    (c.campaign == 1 ? R::diffcultw2 : R::diffcult) = c.difficulty;
    // Both missions set: the campaign decides which one counts.
    R::game_lv = c.mission;
    R::gamew2_lv = c.mission;
    R::base_lv = c.baseLevel;
    DamageManager* hp = Target("Thing", [&](DamageManager& d) {
      d.korvane = c.korvane;
      d.mship = c.mship;
      d.change_hp = c.changeHp;
      d.HPmax = c.authored;
    });
    EXPECT_EQ(hp->HPmax, c.expected);
    EXPECT_EQ(hp->HP, c.expected);
    world->Destroy(hp->gameObject());
    Frames(1);
  }
}

TEST_F(HitPoints, BarLayoutUsesTheRealScreenAndTheBaseLevel) {
  struct Case {
    bool mship, corveet;
    int baseLevel;
    float widthFraction;
  };
  const Case cases[] = {
      {false, false, 1, 0.20f}, {true, false, 1, 0.30f}, {true, false, 4, 0.45f}, {true, false, 10, 0.75f},
      {true, false, 0, 0.30f},  {true, false, 11, 0.30f}, {false, true, 10, 0.30f},
  };
  const platform::Vec2 screen = world->screenSize();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mship " << c.mship << " base_lv " << c.baseLevel);
    R::base_lv = c.baseLevel;
    DamageManager* hp = Target("Ship", [&](DamageManager& d) {
      d.mship = c.mship;
      d.corveet = c.corveet;
    });
    EXPECT_FLOAT_EQ(hp->hpw, c.widthFraction * screen.x);
    // The screen width is halved as an integer before half the bar is taken off. On a 1024 wide
    // screen a bar of 0.20 is 204.8 wide and starts at 512 - 102.4 = 409.6; an odd width loses
    // half a pixel.
    EXPECT_FLOAT_EQ(hp->hpx, static_cast<float>(static_cast<int>(screen.x) / 2) - hp->hpw / 2.0f);
    EXPECT_FLOAT_EQ(hp->hpy, 0.2f * screen.y);
    EXPECT_FLOAT_EQ(hp->hph, 0.02f * screen.y);
  }
}

// [SECTION] damage

TEST_F(HitPoints, ImmunitiesByRoleAndKillerName) {
  struct Case {
    // Names the single flag to switch on; "none" leaves them all off.
    const char* role;
    const char* killer;  // null: no killer
    bool hurts;
  };
  // Names are told apart in full, so for a mothership "Korvane Flighter(Clone)" is harmless while
  // "Korvane", the player, does damage. A hit without a killer counts for every role here except
  // the reactor, whose shield is up after the start step.
  const Case cases[] = {
      {"none", "Enemy(Clone)", true},
      {"none", nullptr, true},
      {"showhp", "Korvane", true},
      {"showhp", nullptr, true},
      {"showhp", "Dashel Flighter(Clone)", false},
      {"onlyplayercankill", "Korvane", true},
      {"onlyplayercankill", nullptr, true},
      {"onlyplayercankill", "Enemy(Clone)", false},
      {"mship", "mship(Clone)", false},
      {"mship", "mship", false},
      {"mship", "Korvane Flighter(Clone)", false},
      {"mship", "Korvane", true},
      {"corveet", "Laser_Tower(Clone)", false},
      {"corveet", "CorvetteAttackedM(Clone)", false},
      {"corveet", "bullet_laserCruiserPlayer(Clone)", false},
      {"corveet", "Enemy(Clone)", true},
      {"transport", "Pyrelance(Clone)", false},
      {"transport", "transport(Clone)", false},
      {"transport", "Korvane", true},
      {"korvane", "Dashel Flighter(Clone)", false},
      {"korvane", "Pelorin Flighter(Clone)", false},
      {"korvane", "Gethrin Flighter(Clone)", false},
      {"korvane", "Korvane Flighter(Clone)", false},
      {"korvane", "Korvane", false},
      {"korvane", "Tolvan Flighter(Clone)", true},
      // The scene's wingmen and the REPUBLIC side's allies are friends too.
      {"korvane", "FriendX", false},
      {"korvane", "FriendB", false},
      {"korvane", "Nyra Flighter(Clone)", false},
      {"korvane", "Orvel Flighter(Clone)", false},
      {"korvane", "RepY Flighter(Clone)", false},
      {"korvane", "FriendNyra(Clone)", false},
      {"korvane", "FriendVesk(Clone)", false},
      {"korvane", "FriendRY(Clone)", false},
      {"korvane", "Kadrex Fighter(Clone)", true},
      {"mship", "FriendNyra(Clone)", true},
      {"korvane", "Enemy(Clone)", true},
      {"solorreactor", "Korvane", false},
      {"solorreactor", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.role << " hit by " << (c.killer ? c.killer : "nobody"));
    const std::string role = c.role;
    DamageManager* hp = Target("Target", [&](DamageManager& d) {
      d.HPmax = 1000;
      d.showhp = role == "showhp";
      d.onlyplayercankill = role == "onlyplayercankill";
      d.mship = role == "mship";
      d.corveet = role == "corveet";
      d.transport = role == "transport";
      d.korvane = role == "korvane";
      d.solorreactor = role == "solorreactor";
    });
    // Read back instead of assumed to be 1000, because the start step raises the value for the
    // korvane and mship roles.
    const int before = hp->HP;
    GameObject* killer = c.killer ? Make(c.killer) : nullptr;
    hp->ApplyDamage(30, killer);
    EXPECT_EQ(hp->HP, c.hurts ? before - 30 : before);
  }
}

TEST_F(HitPoints, ExactlyRemainingHitPointsKillAndTheDeathRunsOnce) {
  DamageManager* hp = Target("Enemy(Clone)", [](DamageManager& d) { d.HPmax = 40; });
  auto* reaction = hp->gameObject()->AddComponent<DeathCounter>();
  GameObject* shooter = Make("Korvane");
  // Kept so the test can ask after the frame whether the object is gone, when hp itself may no
  // longer be used.
  Ref<GameObject> target = hp->gameObject();

  // Goes from 40 to 1, then to exactly 0. The third hit finds no hit points left and is dropped
  // before any subtraction, so HP stays at 0 and the reaction runs once.
  hp->ApplyDamage(39, shooter);
  EXPECT_EQ(reaction->calls, 0);
  EXPECT_EQ(hp->HP, 1);
  // Two bolts in the same step: the first leaves exactly 0, which must not let the second die again.
  hp->ApplyDamage(1, shooter);
  hp->ApplyDamage(20, shooter);
  EXPECT_EQ(reaction->calls, 1);
  EXPECT_EQ(reaction->lastKiller.Get(), shooter);
  EXPECT_EQ(hp->HP, 0);
  Frames(1);
  EXPECT_FALSE(target);
}

// HP is not clamped: 40 - 100 leaves -60. The second hit is ignored, as otherwise HP would read
// -160 and the reaction would run again.
TEST_F(HitPoints, OverkillInOneStepStillDiesOnce) {
  DamageManager* hp = Target("Enemy(Clone)", [](DamageManager& d) { d.HPmax = 40; });
  auto* reaction = hp->gameObject()->AddComponent<DeathCounter>();
  hp->ApplyDamage(100, nullptr);
  hp->ApplyDamage(100, nullptr);
  EXPECT_EQ(reaction->calls, 1);
  EXPECT_EQ(hp->HP, -60);
}

// Victory is set after the holder has started, as in a running mission. The hit of 500 would kill
// it five times over, so any damage let through would show.
TEST_F(HitPoints, NoDamageAfterVictory) {
  DamageManager* hp = Target("Enemy(Clone)");
  sortie::GameUIState::victory = true;
  hp->ApplyDamage(500, Make("Korvane"));
  EXPECT_EQ(hp->HP, 100);
  Frames(1);
  EXPECT_TRUE(Alive(hp->gameObject()));
}

TEST_F(HitPoints, ShieldedReactorIgnoresDamageUntilShieldGone) {
  GameObject* ship = Make("Ravager(Clone)");
  // The reactor has to be a child of the ship, because the message that drops the shield is
  // broadcast from the ship down to its children.
  GameObject* reactor = world->CreateGameObject("Solar reactor(Clone)", ship->transform());
  auto* hp = reactor->AddComponent<DamageManager>();
  hp->solorreactor = true;
  hp->is_shild = false;  // the start step raises it again
  Frames(1);
  GameObject* player = Make("Korvane");

  // Even the player's hit is refused while the shield is up; the same hit of 50 lands once the
  // message has arrived.
  hp->ApplyDamage(50, player);
  EXPECT_EQ(hp->HP, 100);
  EXPECT_TRUE(hp->is_shild);

  ship->BroadcastMessage("Shield_Gone");
  EXPECT_FALSE(hp->is_shild);
  EXPECT_EQ(logs.Count("start destroy shield is gone"), 1);
  hp->ApplyDamage(50, player);
  EXPECT_EQ(hp->HP, 50);
}

TEST_F(HitPoints, PlayerHitsShakeTheCameraOnlyInNormalFlight) {
  DamageManager* hp = Target("Korvane", [](DamageManager& d) {
    d.korvane = true;
    // Added during setup because the start step looks for the shaking component and stores it in
    // mshake; added later, it would not be found.
    d.gameObject()->AddComponent<ShakeProbe>();
  });
  auto* shake = hp->gameObject()->GetComponent<ShakeProbe>();
  ASSERT_EQ(hp->mshake.Get(), shake);

  hp->ApplyDamage(10, Make("Enemy(Clone)"));
  EXPECT_EQ(shake->calls, 1);
  EXPECT_FLOAT_EQ(shake->value, 0.2f);

  // A friend's hit is dropped before the shake. In the paused mode below it is the other way
  // round: the hit lands, and only the shake is left out.
  hp->ApplyDamage(10, Make("Dashel Flighter(Clone)"));
  EXPECT_EQ(shake->calls, 1);

  sortie::GameUIState::modestatic = 2;
  hp->ApplyDamage(10, Make("Enemy(Clone)"));
  EXPECT_EQ(shake->calls, 1);
  EXPECT_LT(hp->HP, hp->HPmax);
}

TEST_F(HitPoints, HitSoundAndBurningBelowHalf) {
  auto clip = std::make_shared<platform::AudioClip>("hit", 8000, std::vector<float>(80, 0.0f));
  GameObject* ship = Make("Enemy(Clone)");
  ship->transform()->SetPosition({5, 6, 7});
  GameObject* fire = world->CreateGameObject("Fire", ship->transform());
  auto* emitter = fire->AddComponent<platform::ParticleEmitter>();
  auto* hp = ship->AddComponent<DamageManager>();
  hp->HitSound = {clip};
  // The emitter is linked before the frame, so that the start step can stop it.
  hp->OnFireParticle = emitter;
  Frames(1);
  EXPECT_FALSE(emitter->isPlaying()) << "the start step puts the fire out";

  // Half of 100 is the border and does not burn; one more point leaves 49 and lights the fire. The
  // hit also plays one sound at the ship's own position.
  hp->ApplyDamage(50, nullptr);
  EXPECT_FALSE(emitter->isPlaying()) << "50 of 100 is not below half";
  ASSERT_EQ(world->audio.history.size(), 1u);
  EXPECT_EQ(world->audio.history[0].clip, clip);
  EXPECT_EQ(world->audio.history[0].position, (Vec3{5, 6, 7}));

  hp->ApplyDamage(1, nullptr);
  EXPECT_TRUE(emitter->isPlaying());
}

// 100 - 30 + 10 gives 80, and a further 500 stops at HPmax, which is 100.
TEST_F(HitPoints, AddHpCapsAtMaximum) {
  DamageManager* hp = Target("Korvane");
  hp->ApplyDamage(30, nullptr);
  hp->AddHp(10);
  EXPECT_EQ(hp->HP, 80);
  hp->AddHp(500);
  EXPECT_EQ(hp->HP, 100);
}

// [SECTION] death

TEST_F(HitPoints, DeathSpawnsTheEffectAndTakesLinkedObjectsAlong) {
  // The template needs a Rigidbody, since the effect takes over the dying ship's velocity through
  // it.
  platform::templates::Register("TestDeathBlast", [](platform::World& w) {
    GameObject* o = w.CreateGameObject("TestDeathBlast");
    o->AddComponent<platform::Rigidbody>();
    return o;
  });
  GameObject* holder = Make("EffectHolder");
  Ref<GameObject> escort = Make("CorvetteHull");
  Ref<GameObject> bystander = Make("TransportHull");
  DamageManager* hp = Target("Corvette(Clone)", [&](DamageManager& d) {
    d.Effect = "TestDeathBlast";
    // This flag together with Effect_main makes the effect a child of the holder, which is what
    // the parent check below relies on.
    d.is_effect_as_child = true;
    d.Effect_main = holder;
    d.corveet = true;
    // Goes down with the ship because the corveet flag is set. The same kind of link on
    // TransportObj has no effect without its own flag.
    d.corveetObj = escort.Get();
    d.TransportObj = bystander.Get();  // not a transport: stays
    d.transform()->SetPosition({10, 0, -4});
    d.gameObject()->AddComponent<platform::Rigidbody>()->SetVelocity({0, 0, 30});
  });
  Ref<GameObject> self = hp->gameObject();
  // Takes exactly the default 100 hit points. The effect is spawned within this call, so it can be
  // looked up before the next frame.
  hp->ApplyDamage(100, nullptr);

  GameObject* blast = world->Find("TestDeathBlast(Clone)");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->transform()->parent(), holder->transform());
  // The ship's world position is kept although the effect has a parent.
  EXPECT_EQ(blast->transform()->position(), (Vec3{10, 0, -4}));
  EXPECT_EQ(blast->GetComponent<platform::Rigidbody>()->velocity(), (Vec3{0, 0, 30}));
  Frames(1);
  EXPECT_FALSE(self);
  EXPECT_FALSE(escort);
  EXPECT_TRUE(bystander);
}

// An unknown template is logged and skipped, and the rest of the death, including the destruction
// of the object, still takes place.
TEST_F(HitPoints, MissingDeathEffectIsSkipped) {
  DamageManager* hp = Target("Enemy(Clone)", [](DamageManager& d) { d.Effect = "NoSuchBlastTemplate"; });
  Ref<GameObject> self = hp->gameObject();
  hp->ApplyDamage(100, nullptr);
  Frames(1);
  EXPECT_FALSE(self);
  EXPECT_TRUE(logs.Has("Missing template: NoSuchBlastTemplate"));
}

TEST_F(HitPoints, ProtectedShipDeathLosesTheMission) {
  struct Case {
    const char* label;
    int campaign;
    int mission;
    bool attackStart;
    bool corveet, transport, zephran;
    bool lost;
  };
  // A corvette is protected in both campaigns, a transport only in campaign 0. The freighter
  // counts in missions 12 and 24 of campaign 0, and only once attack_start is set; the other rows
  // each break one of these conditions.
  const Case cases[] = {
      {"rebellion corvette", 0, 5, false, true, false, false, true},
      {"rebellion transport", 0, 5, false, false, true, false, true},
      {"republic corvette", 1, 5, false, true, false, false, true},
      {"republic transport is not protected", 1, 5, false, false, true, false, false},
      {"freighter in mission 24 once launched", 0, 24, true, false, false, true, true},
      {"freighter in mission 12 once launched", 0, 12, true, false, false, true, true},
      {"freighter in mission 24 without launch", 0, 24, false, false, false, true, false},
      {"freighter in mission 13", 0, 13, true, false, false, true, false},
      {"freighter in the republic", 1, 48, true, false, false, true, false},
      {"plain enemy", 0, 5, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResetStatics();
    R::word_select_mode = c.campaign;
    // Both mission numbers are set, so the campaign alone decides which one is used.
    R::game_lv = c.mission;
    R::gamew2_lv = c.mission;
    sortie::GameUIBase* ui = MissionScene();
    DamageManager* hp = Target("Protected", [&](DamageManager& d) {
      d.corveet = c.corveet;
      d.transport = c.transport;
      d.zephran = c.zephran;
    });
    // Set after the frame in which the director and the holder start, so that no start step can
    // overwrite it.
    R::attack_start = c.attackStart;
    hp->ApplyDamage(1000, Make("Enemy(Clone)"));
    EXPECT_EQ(ui->Mode, c.lost ? sortie::GameUIBase::MODE_DEFEAT : sortie::GameUIBase::MODE_FLIGHT);
    // Removes the interface and the director, so that the next case starts with its own undecided
    // mission.
    world->Destroy(ui->gameObject());
    world->Destroy(world->Find("GameManager"));
    Frames(1);
  }
}

// No director or interface exists to be told about the loss, so the ship just has to die without a
// crash.
TEST_F(HitPoints, ProtectedShipDeathWithoutDirectorDoesNothingMore) {
  DamageManager* hp = Target("Corvette(Clone)", [](DamageManager& d) { d.corveet = true; });
  Ref<GameObject> self = hp->gameObject();
  hp->ApplyDamage(1000, nullptr);
  Frames(1);
  EXPECT_FALSE(self);
}

// [SECTION] bars

TEST_F(HitPoints, BossBarShowsForThreeSecondsAfterAPlayerHit) {
  auto blood = Image("enemyblood");
  DamageManager* hp = Target("Boss(Clone)", [&](DamageManager& d) {
    d.showhp = true;
    d.enemyblood = blood;
    d.HPmax = 200;
  });
  Frames(1);
  EXPECT_TRUE(Drawn(blood).empty()) << "no bar before the first hit";

  // Only a hit by the player opens the bar. It leaves 150 of 200, so the bar is drawn at three
  // quarters of its full width.
  hp->ApplyDamage(50, Make("Korvane"));
  Frames(1);
  auto drawn = Drawn(blood);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0]->rect.width, hp->hpw * 150.0f / 200.0f);
  EXPECT_FLOAT_EQ(drawn[0]->rect.y, hp->hpy);
  EXPECT_EQ(drawn[0]->scaleMode, platform::ScaleMode::ScaleAndCrop);
  EXPECT_FALSE(drawn[0]->alphaBlend);

  sortie::GameUIState::modestatic = 2;
  Frames(1);
  EXPECT_TRUE(Drawn(blood).empty()) << "paused";
  sortie::GameUIState::modestatic = 0;

  // With the two frames above, about 172 have passed since the hit, or 2.87 seconds at 60 per
  // second. The 15 that follow bring it to about 3.1, just past the limit.
  Frames(170);  // about 2.9 s of passes since the hit
  EXPECT_EQ(Drawn(blood).size(), 1u);
  Frames(15);
  EXPECT_TRUE(Drawn(blood).empty());

  hp->ApplyDamage(10, Make("Enemy(Clone)"));  // not the player: ignored, no bar
  Frames(1);
  EXPECT_TRUE(Drawn(blood).empty());
  EXPECT_EQ(hp->HP, 150);
}

TEST_F(HitPoints, EscortBarsDrawIconAndFill) {
  auto blood = Image("baseblood");
  auto icon = Image("basei");
  DamageManager* transport = Target("Transport(Clone)", [&](DamageManager& d) {
    d.transport = true;
    d.baseblood = blood;
    d.basei = icon;
    d.HPmax = 400;
  });
  // A quarter of 400 is lost, so the fill is 0.75 of the full width. Unlike the boss bar, this one
  // needs no hit by the player to be shown.
  transport->ApplyDamage(100, nullptr);
  Frames(1);
  auto bars = Drawn(blood);
  auto icons = Drawn(icon);
  ASSERT_EQ(bars.size(), 1u);
  ASSERT_EQ(icons.size(), 1u);
  const float h = transport->hph, w = transport->iconw;
  EXPECT_FLOAT_EQ(bars[0]->rect.x, transport->hpx);
  EXPECT_FLOAT_EQ(bars[0]->rect.y, transport->hpy - 2.0f * h);
  EXPECT_FLOAT_EQ(bars[0]->rect.width, transport->hpw * 0.75f);
  // The icon stands to the left of the bar with a gap of a tenth of its own width, and its height
  // is its width divided by 1.5.
  EXPECT_FLOAT_EQ(icons[0]->rect.x, transport->hpx - w - w / 10.0f);
  EXPECT_FLOAT_EQ(icons[0]->rect.y, transport->hpy - 3.0f * h);
  EXPECT_FLOAT_EQ(icons[0]->rect.height, w / 1.5f);
  EXPECT_FLOAT_EQ(icons[0]->rect.width, w);
}

// The bar needs campaign 0, a matching mission and attack_start all at once. The last three rows
// each fail one of them: not launched, mission 20, and campaign 1.
TEST_F(HitPoints, FreighterBarOnlyInItsEscortMissions) {
  auto blood = Image("baseblood");
  struct Case {
    int campaign, mission;
    bool attackStart, shown;
  };
  const Case cases[] = {{0, 12, true, true}, {0, 48, true, true}, {0, 24, false, false}, {0, 20, true, false},
                        {1, 24, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "campaign " << c.campaign << " mission " << c.mission);
    R::word_select_mode = c.campaign;
    R::game_lv = c.mission;
    R::attack_start = c.attackStart;
    DamageManager* hp = Target("ZephranFriend(Clone)", [&](DamageManager& d) {
      d.zephran = true;
      d.baseblood = blood;
    });
    Frames(1);
    EXPECT_EQ(Drawn(blood).size(), c.shown ? 1u : 0u);
    // The holder must be gone before the next case, as each one counts the bars drawn with the
    // same texture.
    world->Destroy(hp->gameObject());
    Frames(1);
  }
}

// [SECTION] contact damage and drain

TEST_F(HitPoints, CollisionDamageByTag) {
  // Hit and HitStay are the enter and stay handlers of FlightOnHit; Dead is the enter handler of
  // HitWillDead.
  enum class Rule { Hit, HitStay, Dead };
  struct Case {
    Rule rule;
    const char* tag;
    int damage;
  };
  // Scenery costs 100 on entering, a corvette 5 per stay call, and the dead zone 10000. The zero
  // rows swap the tags to show that no handler reacts to another one's tag.
  const Case cases[] = {
      {Rule::Hit, "Scene", 100},     {Rule::Hit, "Corvette", 0},     {Rule::Hit, "Enemy", 0},
      {Rule::HitStay, "Corvette", 5}, {Rule::HitStay, "Scene", 0},     {Rule::Dead, "DeadZone", 10000},
      {Rule::Dead, "Scene", 0},      {Rule::Dead, "Untagged", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.rule) << " " << c.tag);
    // Twice the largest damage in the table, so the craft survives each hit and the loss can be
    // read as a plain difference.
    DamageManager* hp = Target("Craft", [](DamageManager& d) { d.HPmax = 20000; });
    GameObject* craft = hp->gameObject();
    GameObject* other = Make("Other");
    other->SetTag(c.tag);
    // Filled by hand with just the object that was hit, the only part these cases need, so no
    // physics step is involved.
    platform::Collision hit;
    hit.gameObject = other;
    switch (c.rule) {
      case Rule::Hit: craft->AddComponent<sortie::FlightOnHit>()->OnCollisionEnter(hit); break;
      case Rule::HitStay: craft->AddComponent<sortie::FlightOnHit>()->OnCollisionStay(hit); break;
      case Rule::Dead: craft->AddComponent<sortie::HitWillDead>()->OnCollisionEnter(hit); break;
    }
    EXPECT_EQ(hp->HPmax - hp->HP, c.damage);
    world->Destroy(craft);
    Frames(1);
  }
}

TEST_F(HitPoints, CollisionBlamesTheObjectHitAndPlaysItsSound) {
  auto clip = std::make_shared<platform::AudioClip>("crash", 8000, std::vector<float>(80, 0.0f));
  DamageManager* hp = Target("Korvane", [](DamageManager& d) { d.korvane = true; });
  auto* rule = hp->gameObject()->AddComponent<sortie::FlightOnHit>();
  rule->SoundOnHit = {clip};
  auto* reaction = hp->gameObject()->AddComponent<DeathCounter>();
  GameObject* rock = Make("Asteroid");
  rock->SetTag("Scene");
  platform::Collision hit;
  hit.gameObject = rock;
  // Four crashes are enough to kill the craft. The reaction still runs once, while the crash sound
  // is played for each contact, and the rock is named as the killer.
  for (int i = 0; i < 4; ++i) rule->OnCollisionEnter(hit);
  EXPECT_EQ(reaction->calls, 1);
  EXPECT_EQ(reaction->lastKiller.Get(), rock);
  EXPECT_EQ(world->audio.history.size(), 4u);
}

TEST_F(HitPoints, CraftFlownIntoSceneryTakesTheHitThroughThePhysicsStep) {
  // Without gravity the craft flies straight along z. At 40 units per second it covers the 10
  // units to the wall in about a quarter of a second, well within the run of one second.
  world->physics().gravity = Vec3{};
  GameObject* wall = Make("Wall");
  wall->SetTag("Scene");
  wall->transform()->SetPosition({0, 0, 10});
  wall->AddComponent<platform::BoxCollider>()->size = {20, 20, 1};
  DamageManager* hp = Target("Craft", [](DamageManager& d) {
    d.HPmax = 1000;
    d.gameObject()->AddComponent<sortie::FlightOnHit>();
    d.gameObject()->AddComponent<platform::SphereCollider>()->radius = 1.0f;
    d.gameObject()->AddComponent<platform::Rigidbody>()->SetVelocity({0, 0, 40});
  });
  // Looks for the wall by an overlap query first. If nothing is found, contacts cannot be expected
  // either, and the test is skipped instead of failing.
  if (world->physics().OverlapSphere(Vec3{0, 0, 10}, 1.0f).empty()) GTEST_SKIP() << "physics backend does not simulate yet";
  host->RunSeconds(1.0f);
  EXPECT_EQ(hp->HP, 900) << "one hit on entering the contact, none while it lasts";
}

// Covers two gaps: a craft with no DamageManager to receive the damage, and a collision that
// carries no object, whose tag therefore cannot be read.
TEST_F(HitPoints, ContactDamageWithoutHitPointsIsHarmless) {
  GameObject* craft = Make("Decoy");
  GameObject* wall = Make("Wall");
  wall->SetTag("Scene");
  platform::Collision hit;
  hit.gameObject = wall;
  craft->AddComponent<sortie::FlightOnHit>()->OnCollisionEnter(hit);
  hit.gameObject = nullptr;
  craft->AddComponent<sortie::HitWillDead>()->OnCollisionEnter(hit);
  Frames(1);
  EXPECT_TRUE(Alive(craft));
}

TEST_F(HitPoints, SlowDrainLowersHitPointsButNeverKills) {
  DamageManager* hp = Target("Wreck(Clone)", [](DamageManager& d) {
    d.HPmax = 1000;
    d.gameObject()->AddComponent<sortie::AutoDamage>();
  });
  auto* reaction = hp->gameObject()->AddComponent<DeathCounter>();
  // Stops just short of the first drain, which comes about one second after the start; the next
  // 0.2 seconds take it in. Each drain is a random amount, so only its range of 5 to 159 is
  // checked.
  host->RunSeconds(0.9f);
  EXPECT_EQ(hp->HP, 1000);
  host->RunSeconds(0.2f);
  const int first = 1000 - hp->HP;
  EXPECT_GE(first, 5);
  EXPECT_LE(first, 159);
  host->RunSeconds(2.0f);  // past the second drain, before the third
  const int second = 1000 - first - hp->HP;
  EXPECT_GE(second, 5);
  EXPECT_LE(second, 159);

  // In the paused mode the drain has to stand still; four seconds are longer than the gap between
  // two drains, so one would have shown.
  sortie::GameUIState::modestatic = 2;
  const int paused = hp->HP;
  host->RunSeconds(4.0f);
  EXPECT_EQ(hp->HP, paused);
  sortie::GameUIState::modestatic = 0;

  // The limit of 18000 frames is five minutes at 60 per second and keeps the test from running
  // forever if the drain stopped early.
  ASSERT_TRUE(host->RunUntil([&] { return hp->HP <= 0; }, 60 * 60 * 5));
  // Being below zero shows that the drain subtracts directly, without a clamp and without going
  // through the death handling.
  ASSERT_LT(hp->HP, 0) << "seeded run ends below zero";
  const int drained = hp->HP;
  host->RunSeconds(6.0f);
  EXPECT_EQ(hp->HP, drained) << "the drain stops at zero";
  // ApplyDamage() ignores a holder that has no hit points left, the same rule that prevents a
  // second death. A wreck drained this far therefore cannot be killed by a later hit, however
  // large.
  hp->ApplyDamage(5000, Make("Korvane"));
  Frames(1);
  EXPECT_EQ(reaction->calls, 0);
  EXPECT_TRUE(Alive(hp->gameObject()));
}

}  // namespace
