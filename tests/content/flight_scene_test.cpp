/*
 * Checks what the flight scene places and how its parts are wired together, from the player's
 * craft and the spawner lists to computer-flown craft, allies, enemy groups and the on-screen
 * controls. Tests that need the scene write their choices into the record through Load, then run a
 * few frames where start-up work has to settle. Expectations come from the content tables (craft
 * models, AI specs, mission template names) where those exist, so a change to a table moves both
 * sides together. Class-level state such as the camera index and the fire flag outlives a world,
 * which is why the fixture resets it around every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cockpit/player_controller.h"
#include "combat/damage.h"
#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "combat/explosion.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "content/flight/craft_models.h"
#include "content/flight/craft_templates.h"
#include "content/flight/template_names.h"
#include "craft/ai_controller.h"
#include "craft/spawners.h"
#include "flight_fixture.h"
#include "missions/game_manager.h"
#include "missions/mission_tables.h"
#include "piloting/camera_shake.h"
#include "piloting/flight_system.h"
#include "piloting/flight_view.h"
#include "piloting/player_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/templates.h"
#include "platform/gui/ui_elements.h"
#include "platform/touch/joystick.h"
#include "screens/game_ui.h"
#include "targeting/indicator.h"

namespace {

using flight_test::FlightTest;
using platform::GameObject;
using platform::Vec3;

// [SECTION] the player's craft

struct CraftCase {
  // 1 makes Load fill the W2 fields of the record; 0 fills the plain ones.
  int campaign;
  // Written to the record unchecked, so a case may pass an index beyond the known 0 to 5.
  int fighter;
  // The craft expected to fly, given separately because an unknown index falls back to another
  // fighter.
  content::flight::CraftKind kind;
};

class PlayerCraft : public FlightTest, public ::testing::WithParamInterface<CraftCase> {};

// Finds the one active craft with controls, then follows its references outwards: model, exhaust,
// camera mounts, weapons and view. Each must lead back to this craft, because the standby fighters
// share its name and a wrong link would still look valid.
TEST_P(PlayerCraft, TheDirectorFliesExactlyTheChosenFighter) {
  const CraftCase c = GetParam();
  Load(c.campaign, c.fighter);
  Frames(2);

  std::vector<GameObject*> flying;
  // The object list also holds switched-off fighters, so activity has to be tested here to single
  // out the flown one.
  for (GameObject* o : world->objects())
    if (o->GetComponent<sortie::PlayerController>() && o->activeInHierarchy()) flying.push_back(o);
  ASSERT_EQ(flying.size(), 1u);
  GameObject* craft = flying[0];
  // The others stand by, switched off, under the same name.
  EXPECT_EQ(world->FindObjectsOfType<sortie::PlayerController>().size(), 1u);
  EXPECT_EQ(craft->name(), "Korvane");
  // The standby craft carry the same name, so this shows that lookup by name lands on the active
  // one.
  EXPECT_EQ(world->Find("Korvane"), craft);
  EXPECT_EQ(world->FindWithTag("User"), craft);
  EXPECT_EQ(world->FindObjectOfType<sortie::PlayerManager>()->gameObject(), craft);

  // Its own model flies, not a neighbour's.
  const content::flight::CraftModel& model = content::flight::Model(c.kind, content::flight::NativeSide(c.kind));
  auto* hull = craft->transform()->Find("Hull")->gameObject()->GetComponent<platform::MeshRenderer>();
  EXPECT_EQ(hull->mesh, model.hull);

  // Every exhaust field the controls drive for this fighter is one of its own emitters.
  auto* controls = craft->GetComponent<sortie::PlayerController>();
  const auto emitters = controls->EmittersOf(c.campaign, c.fighter);
  // The engine count of the model sets the number of emitters, so a field left out of EmittersOf
  // shows up here as well as one too many.
  ASSERT_EQ(emitters.size(), model.engines.size());
  for (const auto* e : emitters) {
    // Each entry points at a reference field of the controls: the first dereference reaches the
    // field, which may be unset, and the second the emitter itself.
    ASSERT_TRUE(*e);
    EXPECT_TRUE((*e)->transform()->IsChildOf(craft->transform()));
  }
  // So do the camera mounts the hit shake moves.
  const auto mounts = craft->GetComponent<sortie::CameraShake>()->FlownMounts();
  ASSERT_TRUE(*mounts.f);
  ASSERT_TRUE(*mounts.b);
  EXPECT_TRUE((*mounts.f)->IsChildOf(craft->transform()));
  // f2 can itself be null, for a fighter without that mount; only when the pointer exists must the
  // field behind it be filled.
  if (mounts.f2) {
    EXPECT_TRUE(*mounts.f2);
  }

  // The controls found their flight model and weapons, and the player's sights are up.
  EXPECT_TRUE(logs.Has("weapon is good"));
  auto* weapons = craft->GetComponent<sortie::WeaponController>();
  // Order matters: slot 0 holds the launcher that does not seek, slot 1 the seeking one.
  ASSERT_EQ(weapons->WeaponLists.size(), 2u);
  EXPECT_FALSE(weapons->WeaponLists[0]->Seeker);
  EXPECT_TRUE(weapons->WeaponLists[1]->Seeker);
  EXPECT_TRUE(craft->GetComponent<sortie::FlightSystem>()->iskorvane);
  EXPECT_TRUE(craft->GetComponent<sortie::DamageManager>()->korvane);
  EXPECT_FALSE(craft->GetComponent<platform::Rigidbody>()->useGravity());
  // The mission opens in the cockpit: chase camera plus the craft's own mounts.
  auto* view = world->FindObjectOfType<sortie::FlightView>();
  ASSERT_NE(view, nullptr);
  EXPECT_GE(view->Cameras.size(), 3u);
  // The fixture reset the index to 0 before the load, so a 1 here was set by the scene and is not
  // left over from another test.
  EXPECT_EQ(sortie::FlightViewState::indexCamera, 1);
  EXPECT_EQ(platform::Camera::Main(*world)->gameObject()->name(), "CockpitCamera");
}

using K = content::flight::CraftKind;
INSTANTIATE_TEST_SUITE_P(
    AllTwelve, PlayerCraft,
    ::testing::Values(CraftCase{0, 0, K::Korvane}, CraftCase{0, 1, K::Dashel}, CraftCase{0, 2, K::Pelorin},
                      CraftCase{0, 3, K::Gethrin}, CraftCase{0, 4, K::Zephran}, CraftCase{0, 5, K::Tolvan},
                      CraftCase{1, 0, K::Orvel}, CraftCase{1, 1, K::Nyra}, CraftCase{1, 2, K::Tarvosk},
                      CraftCase{1, 3, K::RepY}, CraftCase{1, 4, K::Solvar}, CraftCase{1, 5, K::Vesk},
                      // A fighter index the record does not know flies the campaign's first fighter.
                      CraftCase{0, 7, K::Korvane}, CraftCase{1, 7, K::Orvel}));

// [SECTION] what the first missions place

std::vector<std::string> Refs(const std::vector<platform::TemplateRef>& refs) {
  // Keeps only the names, in list order, so two spawner lists can be compared entry by entry.
  std::vector<std::string> out;
  for (const auto& r : refs) out.push_back(r.name);
  return out;
}

/// Every template a craft's parts name: projectiles, flashes, death effects.
void CollectCraftRefs(GameObject* craft, std::set<std::string>& out) {
  for (auto* l : craft->GetComponentsInChildren<sortie::WeaponLauncher>(true)) {
    // Empty references are skipped; an empty name in the set would later fail the template check
    // although nothing asks for it.
    if (!l->Missile.empty()) out.insert(l->Missile.name);
    if (!l->Muzzle.empty()) out.insert(l->Muzzle.name);
  }
  if (auto* hp = craft->GetComponent<sortie::DamageManager>())
    if (!hp->Effect.empty()) out.insert(hp->Effect.name);
}

// Gathers every name reachable from mission 1, first from the mission tables (2 campaigns x 4
// difficulties x 6 fighters = 48 lists), then from the spawners and player craft of both scenes.
// It then builds each template once and follows the names found on the result until no new one
// turns up.
TEST_F(FlightTest, EveryTemplateTheFirstMissionsNameExists) {
  std::set<std::string> names;
  for (int campaign : {0, 1})
    for (int difficulty = 0; difficulty < 4; ++difficulty)
      for (int fighter = 0; fighter < 6; ++fighter)
        for (const std::string& n :
             sortie::MissionTemplateNames(campaign == 1 ? sortie::Campaign::Republic : sortie::Campaign::Rebellion, 1,
                                          difficulty, fighter))
          names.insert(n);
  // Known members prove the tables returned something; with an empty set the checks further down
  // would have less to examine and could pass unnoticed.
  EXPECT_TRUE(names.count("PresetDrekk"));
  EXPECT_TRUE(names.count("FriendNyra"));

  for (int campaign : {0, 1}) {
    Load(campaign, 0);
    for (auto* s : world->FindObjectsOfType<sortie::EnemySpawner>())
      for (const auto& n : Refs(s->Objectman)) names.insert(n);
    for (auto* s : world->FindObjectsOfType<sortie::KorvaneEnemySpawner>()) {
      for (const auto& n : Refs(s->EnemyNormal)) names.insert(n);
      for (const auto& n : Refs(s->EnemyW2)) names.insert(n);
    }
    for (auto* s : world->FindObjectsOfType<sortie::FriendSpawner>()) {
      for (const auto& n : Refs(s->FriendNormal)) names.insert(n);
      for (const auto& n : Refs(s->FriendW2)) names.insert(n);
    }
    // Activity is not tested here, so the weapons of the fighters standing by are collected too.
    for (GameObject* o : world->objects())
      if (o->GetComponent<sortie::PlayerController>()) CollectCraftRefs(o, names);
  }
  // What those templates name in turn: each craft's bolts and blasts, each bolt's spark.
  std::set<std::string> seen;
  // Whatever enters seen comes from names, so equal sizes mean everything has been visited. If A
  // names B and B names nothing, the first pass handles A and adds B, leaving 1 < 2; the second
  // handles B and the loop ends at 2 = 2.
  while (seen.size() < names.size()) {
    // Copies, since the walk adds names as it goes.
    for (const std::string& n : std::vector<std::string>(names.begin(), names.end())) {
      // Each pass copies the whole set again, so names from earlier passes come up once more and
      // are dropped here. This also ends the walk when two templates name each other.
      if (!seen.insert(n).second) continue;
      ASSERT_TRUE(platform::templates::Has(n)) << n;
      GameObject* o = world->Instantiate(n, {0, 0, 0}, platform::Quat::Identity());
      ASSERT_NE(o, nullptr) << n;
      CollectCraftRefs(o, names);
      if (auto* d = o->GetComponent<sortie::Damage>())
        if (!d->Effect.empty()) names.insert(d->Effect.name);
      if (auto* x = o->GetComponent<sortie::ExplosionObject>())
        if (!x->PieceTemplate.empty()) names.insert(x->PieceTemplate.name);
      world->Destroy(o);
    }
  }
}

TEST_F(FlightTest, SpawnerListsFollowTheRulesThatIndexThem) {
  Load(0, 0);
  auto* waves = world->FindObjectOfType<sortie::EnemySpawner>();
  auto* near = world->FindObjectOfType<sortie::KorvaneEnemySpawner>();
  auto* allies = world->FindObjectOfType<sortie::FriendSpawner>();
  ASSERT_TRUE(waves && near && allies);
  EXPECT_TRUE(waves->isEnemy);
  EXPECT_EQ(waves->Tag, "Enemy");
  EXPECT_EQ(near->Tag, "Enemy");
  EXPECT_EQ(allies->Tag, "Player");
  // The opening missions fly the first entry; REPUBLIC enemy mix 1 is the bounty hunter.
  EXPECT_EQ(near->EnemyNormal.front().name, "Drekk Fighter");
  EXPECT_EQ(near->EnemyW2.at(1).name, "Hundra I");
  EXPECT_EQ(Refs(waves->Objectman), Refs(near->EnemyNormal));

  // The wave spawner has one list: the REPUBLIC scene gives it the REPUBLIC enemies.
  Load(1, 0);
  // The second load replaces the scene, so the spawners are looked up afresh and the pointers
  // taken from the first are not used again.
  EXPECT_EQ(Refs(world->FindObjectOfType<sortie::EnemySpawner>()->Objectman),
            Refs(world->FindObjectOfType<sortie::KorvaneEnemySpawner>()->EnemyW2));
}

// Builds each craft of the spec table on its own, without loading the flight scene, so whatever is
// checked here has to come from the template and not from a spawner.
TEST_F(FlightTest, ComputerFlownCraftHuntTheOtherSide) {
  for (const content::flight::AiCraftSpec& spec : content::flight::AiCraftSpecs()) {
    GameObject* o = world->Instantiate(spec.name, {0, 0, 0}, platform::Quat::Identity());
    ASSERT_NE(o, nullptr) << spec.name;
    EXPECT_EQ(o->name(), spec.name + "(Clone)");
    auto* pilot = o->GetComponent<sortie::AIController>();
    ASSERT_NE(pilot, nullptr) << spec.name;
    const std::vector<std::string> hunted =
        spec.enemy ? std::vector<std::string>{"User", "Player"} : std::vector<std::string>{"Enemy"};
    // Compared as a whole list, so the order counts: an enemy lists the player's own craft, User,
    // ahead of the allies.
    EXPECT_EQ(pilot->TargetTag, hunted) << spec.name;
    EXPECT_EQ(o->tag(), spec.enemy ? "Enemy" : "Player") << spec.name;
    auto* body = o->GetComponent<platform::Rigidbody>();
    ASSERT_NE(body, nullptr) << spec.name;
    EXPECT_FALSE(body->useGravity()) << spec.name;
    EXPECT_NE(o->GetComponent<platform::Collider>(), nullptr) << spec.name;
    EXPECT_NE(o->GetComponent<sortie::FlightSystem>(), nullptr) << spec.name;
    EXPECT_NE(o->GetComponent<sortie::EnemyDead>(), nullptr) << spec.name;
    auto* weapons = o->GetComponent<sortie::WeaponController>();
    ASSERT_NE(weapons, nullptr) << spec.name;
    EXPECT_FALSE(weapons->WeaponLists.empty()) << spec.name;
    EXPECT_EQ(o->GetComponent<sortie::DamageManager>()->HPmax, spec.hp) << spec.name;
  }
}

// The first load proves that the four allies exist under these names; without it, finding none in
// the second would also pass after a mere renaming. Named leaves out objects that are inactive or
// marked for destruction.
TEST_F(FlightTest, RepublicMissionsClearTheRebellionAlliesOfTheScene) {
  Load(0, 0);
  for (const char* ally : {"FriendX", "FriendY", "FriendA", "FriendB"}) EXPECT_EQ(Named(ally).size(), 1u) << ally;
  Load(1, 0);
  Frames(1);
  for (const char* ally : {"FriendX", "FriendY", "FriendA", "FriendB"}) EXPECT_TRUE(Named(ally).empty()) << ally;
  EXPECT_EQ(Named("FriendNyra(Clone)").size(), 2u);
}

TEST_F(FlightTest, PresetGroupsBreakUpIntoTaggedFighters) {
  Load(0, 0);
  // No frame has run since the load, so both groups are still whole; the next two frames let them
  // break up into six fighters.
  EXPECT_EQ(Named("PresetDrekk(Clone)").size(), 2u);
  Frames(2);
  EXPECT_TRUE(Named("PresetDrekk(Clone)").empty());
  const auto fighters = Named("Drekk Fighter(Clone)");
  EXPECT_EQ(fighters.size(), 6u);
  for (GameObject* f : fighters) EXPECT_EQ(f->tag(), "Enemy");
}

TEST_F(FlightTest, TheInterfaceDrivesTheFlownCraft) {
  Load(0, 2);
  Frames(2);
  auto* ui = world->FindObjectOfType<sortie::GameUI>();
  ASSERT_NE(ui, nullptr);
  auto* controls = world->FindObjectOfType<sortie::PlayerController>();
  EXPECT_EQ(ui->play.Get(), controls);
  EXPECT_EQ(ui->life.Get(), controls->GetComponent<sortie::DamageManager>());
  EXPECT_EQ(ui->Mode, sortie::GameUIBase::MODE_FLIGHT);

  // The fire button on the screen holds the trigger while the finger stays down.
  const platform::Rect fire = ui->Fire_But->GetComponent<platform::UiButton>()->ScreenRect();
  // The press is only queued input as far as the test is concerned: a frame runs before each check
  // so that the interface can turn it into the trigger flag.
  host->PointerDown({fire.x + fire.width * 0.5f, fire.y + fire.height * 0.5f});
  Frames(1);
  EXPECT_TRUE(sortie::PlayerControllerState::but_onfire);
  host->PointerUp({fire.x + fire.width * 0.5f, fire.y + fire.height * 0.5f});
  Frames(1);
  EXPECT_FALSE(sortie::PlayerControllerState::but_onfire);

  // The stick's moves reach the flown craft; under the joystick control type the speed pair beside
  // the fire button shows, the tilt pair does not.
  auto* stick = world->FindObjectOfType<platform::Joystick>();
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(stick->Name(), sortie::PlayerController::kJoystickName);
  EXPECT_NE(std::find(stick->receivers.begin(), stick->receivers.end(), controls->gameObject()),
            stick->receivers.end());
  EXPECT_TRUE(ui->SpeedUp_But->activeSelf());
  EXPECT_FALSE(ui->SpeedUp2_But->activeSelf());
  // Every button sits on the screen.
  const platform::Vec2 screen = world->screenSize();
  // Pointers to the interface's reference fields, hidden buttons included: SpeedUp2_But is
  // inactive here and must fit the screen all the same.
  for (const auto* b : {&ui->Fire_But, &ui->S_Wep_But, &ui->S_Cam_But, &ui->Pause_But, &ui->SpeedUp_But,
                        &ui->SpeedDn_But, &ui->SpeedUp2_But, &ui->SpeedDn2_But}) {
    const platform::Rect r = (*b)->GetComponent<platform::UiButton>()->ScreenRect();
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, 0.0f);
    EXPECT_LE(r.xMax(), screen.x);
    EXPECT_LE(r.yMax(), screen.y);
  }
}

TEST_F(FlightTest, ShortFlightWritesNoComplaints) {
  Load(0, 0);
  // 300 frames, five seconds of play at 60 frames a second.
  Frames(60 * 5);
  for (const std::string& line : logs.Lines()) {
    // Missions beyond the first place templates that other scenery work will bring.
    if (line.rfind("Missing template: ", 0) == 0) {
      // The prefix is 18 characters long, so "Missing template: Abc" leaves "Abc".
      const std::string name = line.substr(18);
      // A complaint is tolerated only if the template really is unregistered and mission 1 does
      // not use it at difficulty 1 with fighter 0, in either campaign.
      EXPECT_FALSE(platform::templates::Has(name)) << line;
      for (int campaign : {0, 1})
        for (const std::string& used : sortie::MissionTemplateNames(
                 campaign == 1 ? sortie::Campaign::Republic : sortie::Campaign::Rebellion, 1, 1, 0))
          EXPECT_NE(name, used) << line;
      continue;
    }
    EXPECT_EQ(line.find("null"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    EXPECT_NE(line, "No weapon");
  }
  EXPECT_TRUE(logs.Has("Enable Wings"));
  EXPECT_TRUE(logs.Has("max speed=100"));
  // The fight is on: bolts are flying and the spawners keep the enemy side up.
  EXPECT_GT(world->FindGameObjectsWithTag("Enemy").size(), 3u);
  EXPECT_GT(world->FindGameObjectsWithTag("Bullet").size(), 0u);
}

}  // namespace
