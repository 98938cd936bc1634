/*
 * Places the real capital ship templates in a test world and checks that they are built and behave
 * as the missions need. One table lists each template with the parts it must carry; two tests walk
 * it, one looking at the built ships and one matching it against the mission tables. The other
 * tests each play out one behavior, such as a shield chain, a respawn or the trench run, by
 * killing parts as the player and letting frames pass. A second is 60 frames here, and the state
 * in GameManagerState is set before the step that depends on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "capital_fixture.h"
#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_ships.h"
#include "content/content.h"
#include "craft/ai_look.h"
#include "missions/mission_tables.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "stages/ravager.h"
#include "stages/rv_bridge.h"
#include "stages/trench_hide.h"
#include "stages/zibbet_sound.h"

namespace {

using capital_testing::StageTest;
using platform::GameObject;
using platform::Quat;
using platform::Ref;
using platform::Vec3;
using sortie::GameManagerState;

// Lists the object first and then its descendants, depth first, so a parent comes before its
// children.
void Collect(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (platform::Transform* c : o->transform()->children()) Collect(c->gameObject(), out);
}

class CapitalShips : public StageTest {
 protected:
  // The templates must be registered before a test can instantiate them by name.
  CapitalShips() { content::RegisterAll(); }
  // Puts the ship at the origin and runs one frame, so callers see it as it stands after its first
  // update.
  GameObject* Place(const std::string& name) {
    GameObject* o = world->Instantiate(name, Vec3{0, 0, 0}, Quat::Identity());
    Frames(1);
    return o;
  }
  std::vector<GameObject*> Tree(GameObject* root) {
    std::vector<GameObject*> out;
    Collect(root, out);
    return out;
  }
  // Searches the whole tree, root included, so a root that bears the part's name is counted too.
  // Objects already asked to be destroyed are left out, as they can still hang in the tree for a
  // while.
  std::vector<GameObject*> Named(GameObject* root, const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : Tree(root))
      if (o->name() == name && !o->destroyRequested()) out.push_back(o);
    return out;
  }
};

struct PartCount {
  const char* part;
  int count;
};
struct ShipCase {
  const char* templ;
  // Left empty for ships without counted parts; these still get the mesh and turret collider
  // checks.
  std::vector<PartCount> parts;
};

// Counts are exact, not minimums: an extra part fails the test as much as a missing one. The table
// is built on the first call and shared by reference after that.
const std::vector<ShipCase>& Ships() {
  static const std::vector<ShipCase> ships = {
      {"ravagerEasy", {{"Solar reactor(Clone)", 1}, {"Deflector-Shield(Clone)", 2}, {"Pyrelance(Clone)", 4}}},
      {"ravagerNormal", {{"Solar reactor(Clone)", 1}, {"Deflector-Shield(Clone)", 2}, {"Pyrelance(Clone)", 4}}},
      {"ravagerHard", {{"Solar reactor(Clone)", 1}, {"Deflector-Shield(Clone)", 2}, {"Pyrelance(Clone)", 4}}},
      {"ravagerSuper", {{"Solar reactor(Clone)", 1}, {"Deflector-Shield(Clone)", 2}, {"Pyrelance(Clone)", 4}}},
      {"superRV",
       {{"Bridge(Clone)", 1}, {"Energy Tank(Clone)", 5}, {"Deflector-Shield(Clone)", 2}, {"Dual-Laser(Clone)", 6},
        {"Engine(Clone)", 4}}},
      {"CanonEasy", {{"Cannon(Clone)", 1}}},
      {"CanonNormal", {{"Cannon(Clone)", 1}}},
      {"CanonHard", {{"Cannon(Clone)", 1}}},
      {"CanonSuper", {{"Cannon(Clone)", 1}}},
      {"ProtonCannon", {{"ProtonCannon", 1}}},
      {"CannonBase", {{"Laser_Tower(Clone)", 1}}},
      {"ShieldG", {{"ShieldG(Clone)", 1}}},
      {"AutomekController",
       {{"Reactor(Clone)", 1}, {"Engine(Clone)", 4}, {"Radar(Clone)", 6}, {"Pyrelance(Clone)", 3}}},
      {"CoreShip_Surface", {{"Core Ship(Clone)", 2}}},
      {"SerevantFrigate", {{"Pyrelance(Clone)", 3}, {"Ion Cannon(Clone)", 2}}},
      {"UnionStartShip", {{"Kadrex_Union(Clone)", 1}}},
      {"Shuttle", {{"Shuttle(Clone)", 1}}},
      {"hundraRunner", {{"Hundra I(Clone)", 1}}},
      {"DockDrekk", {{"Docked Drekk", 4}, {"Laser_Tower(Clone)", 1}}},
      {"CorvetteDocked", {{"Dock wing", 8}}},
      {"mship", {}},
      {"mship_38", {}},
      {"RepublcCruiser", {}},
      {"RepublicCruiser", {}},
      {"RepublicYhelp", {}},
      {"CrushCruiser", {}},
      {"CorvetteAttack", {}},
      {"CorvetteAttackM", {}},
      {"CorvetteDead1", {}},
      {"CorvetteDead2", {}},
      {"TransportObj", {}},
      {"TransportViewObj", {}},
      {"TransportEscapeObj", {}},
      {"EscapePod", {}},
      {"Quessari", {}},
      {"Quessari_Attacked", {}},
      {"TrenchObj", {{"Hole(Clone)", 1}, {"Pyrelance(Clone)", 5}}},
      {"DrekkDefender", {{"Drekk Defender(Clone)", 1}}},
      {"MorvathDrekk", {{"Morvath(Clone)", 1}}},
  };
  return ships;
}

TEST_F(CapitalShips, CountedPartsCarryTheNamesTheDirectorCountsWithHitBoxesAndDeathReactions) {
  for (const ShipCase& s : Ships()) {
    SCOPED_TRACE(s.templ);
    GameObject* root = Place(s.templ);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->GetComponentInChildren<platform::MeshRenderer>(true), nullptr);
    for (const PartCount& p : s.parts) {
      SCOPED_TRACE(p.part);
      std::vector<GameObject*> parts = Named(root, p.part);
      EXPECT_EQ(static_cast<int>(parts.size()), p.count);
      for (GameObject* o : parts) {
        EXPECT_NE(o->GetComponent<platform::Collider>(), nullptr);
        EXPECT_NE(o->GetComponent<sortie::DamageManager>(), nullptr);
        EXPECT_NE(o->GetComponent<sortie::EnemyDead>(), nullptr);
      }
    }
    // Goes over the whole tree and not just the counted parts, so a turret that the table doesn't
    // list must have a collider as well.
    for (GameObject* o : Tree(root)) {
      if (o->GetComponent<sortie::AILook>()) {
        EXPECT_NE(o->GetComponent<platform::Collider>(), nullptr) << o->name();
      }
    }
    // Clears the ship away before the next one is placed on the same spot.
    world->Destroy(root);
    Frames(1);
  }
}

TEST_F(CapitalShips, HarderRavagersTakeMoreHits) {
  // Starting from 0 also demands that the easiest reactor has HP above zero; after that each step
  // must be strictly greater than the last.
  int previous = 0;
  for (const char* name : {"ravagerEasy", "ravagerNormal", "ravagerHard", "ravagerSuper"}) {
    GameObject* root = Place(name);
    const int hp = Named(root, "Solar reactor(Clone)")[0]->GetComponent<sortie::DamageManager>()->HPmax;
    EXPECT_GT(hp, previous) << name;
    previous = hp;
  }
}

TEST_F(CapitalShips, EveryCapitalShipTheTablesPlaceExists) {
  // Added by hand because the table above has no row for it, though its template has to exist if a
  // mission places it.
  std::vector<std::string> ours{"TrenchPreDrekk"};
  for (const ShipCase& s : Ships()) ours.emplace_back(s.templ);
  struct Campaign {
    sortie::Campaign campaign;
    int missions;
  };
  for (Campaign c : {Campaign{sortie::Campaign::Rebellion, sortie::kRebellionMissions},
                     Campaign{sortie::Campaign::Republic, sortie::kRepublicMissions}}) {
    for (int mission = 1; mission <= c.missions; ++mission) {
      for (int difficulty = 0; difficulty < 4; ++difficulty) {
        for (const std::string& name : sortie::MissionTemplateNames(c.campaign, mission, difficulty)) {
          // The mission tables also name templates from outside this list; those are passed over,
          // so the check speaks only for the ships named here.
          if (std::find(ours.begin(), ours.end(), name) == ours.end()) continue;
          EXPECT_TRUE(platform::templates::Has(name)) << name;
        }
      }
    }
  }
}

TEST_F(CapitalShips, TheEscapingTransportHeadsForTheFarSideAsPlaced) {
  // The ship is placed turned about two axes, yet has to travel along world -z: after one second
  // it must be over 100 units further on, with x and y within half a unit of where they began.
  GameObject* t = world->Instantiate("TransportEscapeObj", Vec3{760, 17, -500}, Quat::Euler({-90, 0, -180}));
  Frames(60);
  const Vec3 p = t->transform()->position();
  EXPECT_LT(p.z, -500.0f - 100.0f);
  EXPECT_NEAR(p.x, 760.0f, 0.5f);
  EXPECT_NEAR(p.y, 17.0f, 0.5f);
}

TEST_F(CapitalShips, AShuttleThatReachesTheStationLosesTheMission) {
  // The director is made first and given a frame, so it is already there when the shuttle arrives.
  Make("GameManager")->AddComponent<sortie::GameManager>();
  Frames(1);
  GameObject* s = world->Instantiate("Shuttle", Vec3{690, -150, -1100}, Quat::Identity());
  Ref<GameObject> shuttle = s;
  // Defeat must be on screen four seconds in, and the shuttle itself gone by nine.
  Frames(4 * 60);
  EXPECT_EQ(ui->Mode, sortie::GameUIBase::MODE_DEFEAT);
  Frames(5 * 60);
  EXPECT_FALSE(shuttle);
}

TEST_F(CapitalShips, TheRavagersShieldChainRunsThroughItsOwnParts) {
  GameManagerState::target_type = GameManagerState::TARGET_SSHIELD;
  GameObject* root = Place("ravagerNormal");
  // The ship is destroyed by the last kill, so it is watched through a Ref and not through root.
  Ref<GameObject> ship = root;
  GameObject* reactor = Named(root, "Solar reactor(Clone)")[0];
  auto* reactorHp = reactor->GetComponent<sortie::DamageManager>();
  Ref<GameObject> bubble = Named(root, "Shield bubble")[0];
  std::vector<GameObject*> generators = Named(root, "Deflector-Shield(Clone)");
  ASSERT_EQ(generators.size(), 2u);

  // A hit that would empty the reactor many times over must leave its HP untouched while the
  // generators stand. Then the generators are killed in reverse order, and the reactor last.
  reactorHp->ApplyDamage(100000, player);
  EXPECT_EQ(reactorHp->HP, reactorHp->HPmax) << "shielded while a generator stands";
  PlayerKills(generators[1]);
  EXPECT_TRUE(bubble);
  PlayerKills(generators[0]);
  EXPECT_FALSE(bubble);
  PlayerKills(reactor);
  EXPECT_FALSE(ship) << "the reactor takes the ship along";
}

TEST_F(CapitalShips, TheSuperCapitalShipsBridgeOpensToTanksAndGenerators) {
  GameObject* root = Place("superRV");
  GameObject* bridge = Named(root, "Bridge(Clone)")[0];
  auto* chain = bridge->GetComponent<sortie::RV_Bridge>();
  // Taken before any kill, so that the test can still ask about the shields after they are
  // destroyed.
  Ref<GameObject> shield1 = chain->Shield1;
  Ref<GameObject> shield2 = chain->Shield2;
  std::vector<GameObject*> tanks = Named(root, "Energy Tank(Clone)");
  // Four of the five tanks are enough: the count goes from 5 to 1, and that is where the first
  // shield falls.
  for (size_t i = 0; i < 4; ++i) PlayerKills(tanks[i]);
  EXPECT_FALSE(shield1);
  EXPECT_TRUE(shield2);
  EXPECT_FALSE(chain->DualLaser1->activeSelf());
  for (GameObject* g : Named(root, "Deflector-Shield(Clone)")) PlayerKills(g);
  EXPECT_FALSE(shield2);
  // Stricter than activeSelf: the lasers' parents must be active too, or the lasers would be
  // switched on without showing up in the scene.
  EXPECT_TRUE(chain->DualLaser1->activeInHierarchy());
  EXPECT_TRUE(chain->DualLaser2->activeInHierarchy());
}

TEST_F(CapitalShips, ACannonKilledByThePlayerRespawnsWhereItStood) {
  Make("GameManager")->AddComponent<sortie::GameManager>();
  Frames(1);
  GameObject* root = world->Instantiate("CanonNormal", Vec3{-301, -70, -5278}, Quat::Identity());
  Frames(1);
  PlayerKills(Named(root, "Cannon(Clone)")[0]);
  // Six seconds leave time for the respawn. The old root is excluded from the count below, since
  // it bears the same name and may still be in the world.
  Frames(6 * 60);
  int cannons = 0;
  for (GameObject* o : world->objects())
    if (o->name() == "CanonNormal(Clone)" && !o->destroyRequested() && o != root) {
      ++cannons;
      EXPECT_NEAR(Vec3::Distance(o->transform()->position(), {-301, -70, -5278}), 0.0f, 1e-3f);
    }
  // Exactly one, so a respawn that fires twice fails as well.
  EXPECT_EQ(cannons, 1);
}

TEST_F(CapitalShips, TheCoPilotChattersWithSynthesizedClipsFromTheCockpit) {
  GameObject* cockpit = Make("Cockpit camera");
  cockpit->AddComponent<platform::Camera>();
  GameObject* droid = content::AddCoPilotChatter(player, cockpit);
  auto* chatter = droid->GetComponent<sortie::ZibbetSound>();
  ASSERT_EQ(chatter->sound_zibbet.size(), 4u);
  for (const auto& clip : chatter->sound_zibbet) {
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.05f);
    EXPECT_LT(clip->length(), 2.0f) << "short beeps and whistles";
  }
  // About 306 frames, just past five seconds: by then one clip must have played, and no second
  // one.
  Frames(static_cast<int>(5.1f * 60));
  ASSERT_EQ(world->audio.history.size(), 1u);
  // Any of the four clips will do, so the test doesn't depend on which one is picked.
  EXPECT_NE(std::find(chatter->sound_zibbet.begin(), chatter->sound_zibbet.end(), world->audio.history[0].clip),
            chatter->sound_zibbet.end());
}

TEST_F(CapitalShips, TurretsTurnOnThePlayerAndFire) {
  player->transform()->SetPosition({0, 250, 150});
  Place("ravagerNormal");
  Frames(3 * 60);
  int bolts = 0;
  // Counts the bolts present at the end of the three seconds; one is enough, as the test doesn't
  // fix a rate of fire.
  for (GameObject* o : world->objects()) bolts += o->name() == "CapitalTurretBolt(Clone)" ? 1 : 0;
  EXPECT_GT(bolts, 0);
}

TEST_F(CapitalShips, TheMothershipTakesEnemyFireButNotItsOwnSides) {
  GameObject* ship = Place("mship");
  auto* hp = ship->GetComponent<sortie::DamageManager>();
  ASSERT_NE(hp, nullptr);
  EXPECT_NE(ship->GetComponent<platform::Collider>(), nullptr);
  GameObject* enemy = Make("Drekk Fighter(Clone)");
  // Same damage, different source: the ally's hit must cost nothing, and the enemy's must cost
  // exactly 100, with no scaling.
  hp->ApplyDamage(100, Make("Korvane Flighter(Clone)"));
  EXPECT_EQ(hp->HP, hp->HPmax);
  hp->ApplyDamage(100, enemy);
  EXPECT_EQ(hp->HP, hp->HPmax - 100);
}

TEST_F(CapitalShips, AcesFlyByThemselves) {
  float x = 0.0f;
  for (const char* group : {"DrekkDefender", "MorvathDrekk"}) {
    SCOPED_TRACE(group);
    // Sets the groups down at x 300 and 600, so they don't share a starting place.
    x += 300.0f;
    GameObject* root = world->Instantiate(group, Vec3{x, -20, 200}, Quat::Identity());
    Frames(1);
    // The ace flies as the first child of its group. It is held by a Ref because it could be
    // destroyed during the two seconds of flight, and the check before the distance guards the
    // access.
    Ref<GameObject> ace = root->transform()->GetChild(0)->gameObject();
    const Vec3 start = ace->transform()->position();
    Frames(120);
    ASSERT_TRUE(ace);
    EXPECT_GT(Vec3::Distance(start, ace->transform()->position()), 50.0f);
    world->Destroy(root);
    Frames(1);
  }
}

TEST_F(CapitalShips, TheTrenchRunStartsInsideItsVolumeAndEndsAtTheHole) {
  GameManagerState::target_type = GameManagerState::TARGET_HOLE;
  GameManagerState::game_pass_cnt = 1;
  GameObject* root = world->Instantiate("TrenchObj", Vec3{-700, 825, -143}, Quat::Identity());
  player->transform()->SetPosition({0, -2, -6533});
  Frames(1);
  GameObject* area = Named(root, "TrenchArea")[0];
  EXPECT_EQ(area->tag(), "TrenchArea");
  auto* volume = area->GetComponent<platform::BoxCollider>();
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->isTrigger);
  // Brings the player's start into the volume's own space and measures it from the box center; it
  // is inside if each axis is off by less than half the size.
  const Vec3 start = area->transform()->InverseTransformPoint({0, -2, -6533}) - volume->center;
  EXPECT_LT(std::abs(start.x), volume->size.x / 2);
  EXPECT_LT(std::abs(start.y), volume->size.y / 2);
  EXPECT_LT(std::abs(start.z), volume->size.z / 2);

  auto* reveal = root->GetComponent<sortie::TrenchHide>();
  ASSERT_NE(reveal, nullptr);
  auto shown = [&] {
    int n = 0;
    for (const auto& s : reveal->TrenchObj) n += s->activeSelf() ? 1 : 0;
    return n;
  };
  const int atStart = shown();
  // The reveal takes one section a second from the start of the list, and a section already shown
  // uses up its second too. If two are shown at the start, seconds one and two pass over them and
  // the third shows a new one. The five extra frames keep the check off the exact moment.
  Frames(3 * 60 + 5);
  EXPECT_EQ(shown(), atStart + 1) << "sections already shown are passed over one a second";
  Frames(20 * 60);
  EXPECT_EQ(shown(), static_cast<int>(reveal->TrenchObj.size()));

  GameObject* hole = Named(root, "Hole(Clone)")[0];
  EXPECT_EQ(world->FindWithTag("Hole"), hole);
  Make("GameManager")->AddComponent<sortie::GameManager>();
  Frames(1);
  // Set again after the director's first frame, so the kill counts down from 1 whatever that frame
  // did to them.
  GameManagerState::target_type = GameManagerState::TARGET_HOLE;
  GameManagerState::game_pass_cnt = 1;
  PlayerKills(hole);
  EXPECT_EQ(GameManagerState::game_pass_cnt, 0);
  // The search skips objects about to be destroyed, so this also fails if the kill has asked for
  // the volume's removal.
  EXPECT_TRUE(Named(root, "TrenchArea").size() == 1) << "the volume stays, so winning never reads as leaving";
}

}  // namespace
