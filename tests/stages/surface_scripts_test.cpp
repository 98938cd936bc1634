/*
 * Checks what the surface scripts place for a given mission: which craft, where, in what order
 * and, on one surface, when. A test sets the mission number before it builds the surface and its
 * script, then runs a frame so that the script places its craft as children of the surface.
 * Children() reads them back, for ExpectPlaced() to compare one by one or for a count. The mission
 * numbers and game state are static, so the fixture resets them on both sides of a test. The last
 * test goes through the director, which creates the surface itself from a template name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/world.h"
#include "stages/surface_scripts.h"
#include "support/world_fixture.h"

namespace {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;
using sortie::GameManagerState;
using R = sortie::MenuStartRecord;

// The template builds an empty named object, enough to count and locate. Its builder holds its own
// copy of the name, because it may run after the caller's string is gone.
void RegisterBare(const std::string& name) {
  platform::templates::Register(name, [name](platform::World& w) { return w.CreateGameObject(name); });
}

struct Placed {
  std::string name;
  Vec3 local;
  Vec3 euler{0, 0, 0};
};

class SurfaceTest : public testing_support::WorldTest {
 protected:
  SurfaceTest() {
    R::ResetToInitial();
    GameManagerState::ResetToInitial();
    for (const char* n : {"TWalker", "TTrans", "TAce", "TEscape", "TLanding", "TTank"}) RegisterBare(n);
  }
  ~SurfaceTest() override {
    R::ResetToInitial();
    GameManagerState::ResetToInitial();
  }

  // A surface root away from the origin and turned, so local and world positions differ.
  GameObject* Surface(const std::string& name) {
    GameObject* s = Make(name);
    s->transform()->SetPosition({-5177, -306, -5403});
    return s;
  }

  // Lists the surface's children in child order, passing over those already marked for
  // destruction. The position is local to the surface, but the angles are world angles.
  std::vector<Placed> Children(GameObject* surface) const {
    std::vector<Placed> out;
    for (platform::Transform* c : surface->transform()->children())
      if (!c->gameObject()->destroyRequested())
        out.push_back({c->gameObject()->name(), c->localPosition(), c->eulerAngles()});
    return out;
  }

  // Compares by index, so the order of placing matters. A failed ASSERT_EQ leaves just this
  // helper, not the calling test, and keeps the loop from reading past a shorter list.
  static void ExpectPlaced(const std::vector<Placed>& got, const std::vector<Placed>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].name, want[i].name);
      EXPECT_LT(Vec3::Distance(got[i].local, want[i].local), 0.01f);
      // Rotations are compared as quaternions because one rotation can have several Euler forms:
      // -90 about x may be read back as 270.
      EXPECT_LT(Quat::Angle(Quat::Euler(got[i].euler), Quat::Euler(want[i].euler)), 0.05f);
    }
  }
};

TEST_F(SurfaceTest, IcePlanetPlacesWalkersAndTheLastTransportByMission) {
  struct Case {
    int mission;
    std::vector<Placed> placed;
  };
  // Mission 45 moves the third and fourth walkers and adds a transport pitched by -90. Mission 44
  // places nothing although 43 and 45 do, so the script has to pick exact missions rather than a
  // range.
  const std::vector<Case> cases = {
      {40, {{"TWalker(Clone)", {6200, -315, 673}}}},
      {43,
       {{"TWalker(Clone)", {6200, -315, 673}},
        {"TWalker(Clone)", {6036, -315, 949}},
        {"TWalker(Clone)", {6413, -315, 1149}},
        {"TWalker(Clone)", {5757, -315, 1808}, {0, 172, 0}}}},
      {45,
       {{"TWalker(Clone)", {6200, -315, 673}},
        {"TWalker(Clone)", {6036, -315, 949}},
        {"TWalker(Clone)", {6366, -315, 800}},
        {"TWalker(Clone)", {5757, -315, 877}},
        {"TTrans(Clone)", {5683, -300, 2543}, {-90, 0, 0}}}},
      {44, {}},
      {1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    R::game_lv = c.mission;
    GameObject* s = Surface("Ice");
    auto* script = s->AddComponent<sortie::FrimmalEnemies>();
    script->FrimmalSurface = s;
    script->EnemyQuadrox = "TWalker";
    script->TransLast = "TTrans";
    Frames(1);
    ExpectPlaced(Children(s), c.placed);
    // The surface takes its children with it, and the extra frame lets the removal finish before
    // the next mission builds its own.
    world->Destroy(s);
    Frames(1);
  }
}

TEST_F(SurfaceTest, ForestMoonPlacesFourWalkersAndStandsItsDefencesFromMissionFifty) {
  // Missions 49 and 50 sit on either side of the point where the defences appear; the walkers are
  // the same for all five.
  for (int mission : {1, 49, 50, 52, 58}) {
    SCOPED_TRACE(mission);
    R::game_lv = mission;
    GameObject* s = Surface("Forest");
    GameObject* bunker = Make("Bunker");
    GameObject* shieldG = Make("ShieldG");
    GameObject* dome = Make("Dome");
    for (GameObject* o : {bunker, shieldG, dome}) o->transform()->SetParent(s->transform(), false);
    auto* script = s->AddComponent<sortie::TaviskEnemies>();
    script->TaviskSurface = s;
    script->EnemyQuadrox = "TWalker";
    script->Bunker = bunker;
    script->ShieldG = shieldG;
    script->ShieldSphere = dome;
    Frames(1);
    // The three defence objects are children too, so the walkers are picked out by name before
    // their order is compared.
    std::vector<Placed> got;
    for (const Placed& p : Children(s))
      if (p.name == "TWalker(Clone)") got.push_back(p);
    ExpectPlaced(got, {{"TWalker(Clone)", {550, 77, 160}, {0, 180, 0}},
                       {"TWalker(Clone)", {407, 63, 320}, {0, 180, 0}},
                       {"TWalker(Clone)", {221, 62, -286}},
                       {"TWalker(Clone)", {44, 62, 320}, {0, 180, 0}}});
    EXPECT_EQ(bunker->activeSelf(), mission >= 50);
    EXPECT_EQ(shieldG->activeSelf(), mission >= 50);
    // The bunker's death reaction broadcasts to the surface; the dome goes.
    s->BroadcastMessage("Energy_Bunker_Dead");
    Frames(1);
    // The reference reads as empty once its object is destroyed. This is checked below mission 50
    // too, where the bunker itself is inactive.
    EXPECT_FALSE(script->ShieldSphere);
    world->Destroy(s);
    Frames(1);
  }
}

TEST_F(SurfaceTest, CloudPlanetPlacesTheAceOrTheEscapingFreighter) {
  struct Case {
    int mission;
    std::vector<Placed> placed;
  };
  // Missions 46 and 47 share the ace, 48 puts the freighter in the same spot, and 45 leaves the
  // surface empty.
  for (const Case& c : std::vector<Case>{{46, {{"TAce(Clone)", {783, -33, 254}, {0, 30, 0}}}},
                                         {47, {{"TAce(Clone)", {783, -33, 254}, {0, 30, 0}}}},
                                         {48, {{"TEscape(Clone)", {783, -33, 254}, {0, 30, 0}}}},
                                         {45, {}}}) {
    SCOPED_TRACE(c.mission);
    R::game_lv = c.mission;
    GameObject* s = Surface("Cloud");
    // The placed craft takes the script object's rotation.
    s->transform()->SetEulerAngles({0, 30, 0});
    auto* script = s->AddComponent<sortie::CloudyEnemies>();
    script->CloudySurface = s;
    script->EnemyAce = "TAce";
    script->ZephranEscape = "TEscape";
    Frames(1);
    ExpectPlaced(Children(s), c.placed);
    world->Destroy(s);
    Frames(1);
  }
}

TEST_F(SurfaceTest, OssalyPlacesLandingCraftAndTanksThenItsTimedWaves) {
  // One reading of the surface. The counts are totals up to that time, not new arrivals.
  struct Wave {
    float at;       // seconds after the surface starts
    int landing;    // landing craft by then
    int tanks;      // tanks by then
  };
  struct Case {
    int mission;
    std::vector<Wave> waves;
  };
  // The times sit one second either side of each expected wave. For mission 11 the first tank is
  // there at 46 s but not at 44, and the second at 56 but not at 54; for mission 17 eight more
  // join the first six between 49 and 51. The 120 s rows show that nothing further arrives by
  // then.
  const std::vector<Case> cases = {
      {11, {{1, 4, 0}, {44, 4, 0}, {46, 4, 1}, {54, 4, 1}, {56, 4, 2}, {120, 4, 2}}},
      {12, {{1, 1, 6}, {120, 1, 6}}},
      {17, {{1, 1, 6}, {49, 1, 6}, {51, 1, 14}, {120, 1, 14}}},
      {10, {{1, 0, 0}, {120, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    R::word_select_mode = R::REPUBLIC;
    // The mission for this surface goes in gamew2_lv, not in game_lv as for the others.
    R::gamew2_lv = c.mission;
    GameObject* s = Surface("Ossaly");
    auto* script = s->AddComponent<sortie::Ossalynemies>();
    script->OssalySurface = s;
    script->EnemyLanding = "TLanding";
    script->EnemyTank = "TTank";
    Frames(1);
    const float t0 = world->time.time;
    for (const Wave& w : c.waves) {
      SCOPED_TRACE(w.at);
      // Each wait continues from the last one on the same clock, since t0 is taken once. The cap
      // of 60 * 200 frames allows 200 s, more than the latest row needs.
      host->RunUntil([&] { return world->time.time - t0 >= w.at; }, 60 * 200);
      int landing = 0, tanks = 0;
      for (const Placed& p : Children(s)) {
        landing += p.name == "TLanding(Clone)";
        tanks += p.name == "TTank(Clone)";
      }
      EXPECT_EQ(landing, w.landing);
      EXPECT_EQ(tanks, w.tanks);
    }
    world->Destroy(s);
    Frames(1);
  }
}

TEST_F(SurfaceTest, OssalyPositionsAreLocalToTheSurface) {
  R::gamew2_lv = 12;
  GameObject* s = Surface("Ossaly");
  // At scale 400 a local offset of 7.5 is 3000 world units, so mixing up local and world positions
  // would miss by far.
  s->transform()->SetLocalScale({400, 400, 400});
  auto* script = s->AddComponent<sortie::Ossalynemies>();
  script->OssalySurface = s;
  script->EnemyLanding = "TLanding";
  script->EnemyTank = "TTank";
  Frames(1);
  std::vector<Placed> got = Children(s);
  // Seven children are mission 12's one landing craft followed by its six tanks, so index 1 is the
  // first tank.
  ASSERT_EQ(got.size(), 7u);
  EXPECT_LT(Vec3::Distance(got[0].local, {9, -0.6f, -9}), 1e-3f);
  EXPECT_LT(Vec3::Distance(got[1].local, {7.5f, -0.71f, -8}), 1e-3f);
  // World scale is kept, so a placed craft is not blown up with the surface.
  platform::Transform* tank = s->transform()->GetChild(1);
  EXPECT_NEAR(tank->lossyScale().x, 1.0f, 1e-3f);
  EXPECT_LT(Vec3::Distance(tank->position(), s->transform()->TransformPoint({7.5f, -0.71f, -8})), 0.1f);
}

// Leaves EnemyTank unset. The 60 s run passes both of mission 11's tank waves, which must add no
// child and log no complaint about a template, while the four landing craft stay.
TEST_F(SurfaceTest, TankWavesWithoutATemplateDoNothing) {
  R::gamew2_lv = 11;
  GameObject* s = Surface("Ossaly");
  auto* script = s->AddComponent<sortie::Ossalynemies>();
  script->OssalySurface = s;
  script->EnemyLanding = "TLanding";
  Frames(1);
  host->RunSeconds(60);
  EXPECT_EQ(Children(s).size(), 4u);
  for (const std::string& line : logs.Lines()) EXPECT_EQ(line.find("Missing template"), std::string::npos) << line;
}

// [SECTION] through the director's zone operations

TEST_F(SurfaceTest, ReenteringTheZoneReusesTheSurfaceAndPlacesNothingAgain) {
  platform::templates::Register("TIceSurface", [](platform::World& w) {
    GameObject* s = w.CreateGameObject("TIceSurface");
    auto* script = s->AddComponent<sortie::FrimmalEnemies>();
    script->FrimmalSurface = s;
    script->EnemyQuadrox = "TWalker";
    return s;
  });
  R::game_lv = 43;
  auto* gm = Make("GameManager")->AddComponent<sortie::GameManager>();
  gm->FrimmalSurface = "TIceSurface";
  Frames(1);
  // Counts over the whole world rather than the surface's children, so a second set would be
  // noticed wherever it was parented.
  const auto walkers = [&] {
    int n = 0;
    for (GameObject* o : world->objects())
      if (o->name() == "TWalker(Clone)" && !o->destroyRequested()) ++n;
    return n;
  };
  gm->Into_Frimmal();
  Frames(2);
  ASSERT_TRUE(static_cast<bool>(gm->SurfaceClone));
  // Kept to compare identity later: four walkers alone would not show whether the surface was
  // reused or rebuilt.
  GameObject* first = gm->SurfaceClone.Get();
  EXPECT_EQ(walkers(), 4);
  gm->Out_Frimmal();
  Frames(2);
  gm->Into_Frimmal();
  Frames(2);
  EXPECT_EQ(gm->SurfaceClone.Get(), first);
  EXPECT_EQ(walkers(), 4);
}

}  // namespace
