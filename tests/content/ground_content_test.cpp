/*
 * Builds ground templates in a headless world and checks their models, tags, volumes and skies,
 * then flies a craft down to surfaces and out again. One fixture registers the content, resets the
 * static mission state around a test, and searches objects by tag or name. The flight fixture
 * derived from it creates craft and manager in BuildFlight, steers in FlyToward until a condition
 * holds, and stops the craft in Hover before positions are compared. Mission values go in before
 * the objects that depend on them, and exact counts by name need the objects of earlier cases
 * gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/player_controller.h"
#include "combat/damage_manager.h"
#include "craft/ai_controller.h"
#include "content/content.h"
#include "content/ground/ground_content.h"
#include "content/kit/mesh_builder.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/player_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/world.h"
#include "stages/ground_movers.h"
#include "support/world_fixture.h"

namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::Quat;
using platform::SphereCollider;
using platform::Transform;
using platform::Vec3;
using sortie::GameManager;
using sortie::GameManagerState;
using R = sortie::MenuStartRecord;

class GroundContentTest : public testing_support::WorldTest {
 protected:
  GroundContentTest() {
    content::RegisterAll();
    // These records are static and outlive the world, so they are reset on both sides of a test. A
    // mission number left behind could change what the next surface places.
    R::ResetToInitial();
    GameManagerState::ResetToInitial();
  }
  ~GroundContentTest() override {
    R::ResetToInitial();
    GameManagerState::ResetToInitial();
  }

  // Walks the hierarchy with an explicit stack, root included, and does not filter out inactive
  // objects. The last child is visited first, so the result is not in sibling order; callers check
  // its size before using an entry.
  static std::vector<GameObject*> Tagged(GameObject* root, const std::string& tag) {
    std::vector<GameObject*> out;
    std::vector<Transform*> todo{root->transform()};
    while (!todo.empty()) {
      Transform* t = todo.back();
      todo.pop_back();
      if (t->gameObject()->CompareTag(tag)) out.push_back(t->gameObject());
      for (Transform* c : t->children()) todo.push_back(c);
    }
    return out;
  }

  // Counts over the whole world, not below one root, and skips objects marked for destruction or
  // hidden by an inactive parent. Walkers on a surface that is switched off therefore do not
  // count.
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (GameObject* o : world->objects())
      if (!o->destroyRequested() && o->activeInHierarchy() && o->name() == name) ++n;
    return n;
  }
};

TEST_F(GroundContentTest, EveryGroundTemplateBuildsAModelUnderItsCloneName) {
  for (const char* name : {"Quadrox", "Battle Tank", "Landing Craft", "LandingCraft", "EnemyAce", "ZephranEscape",
                           "TransLast", "GroundBolt", "FrimmalSurface", "TaviskSurface", "CloudySurface",
                           "OssalySurface", "VoidmoonSurface", "VoidmoonIISurface", "VMII_Shaft", "planetFrimmal",
                           "planetCloudy", "Tavisk", "PlaneOssaly", "Voidmoon", "Voidmoon2", "Voidmoon2_NoShield",
                           "VoidmoonPlane"}) {
    SCOPED_TRACE(name);
    GameObject* o = world->Instantiate(name, {0, 0, 0}, Quat::Identity());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), std::string(name) + "(Clone)");
    // Three vertices are taken as one triangle, which holds for meshes that share no corners. A
    // plain box has 12 triangles, so the simplest solid passes the bound of 10 and an empty model
    // fails.
    size_t triangles = 0;
    for (auto* r : o->GetComponentsInChildren<platform::MeshRenderer>(true))
      if (r->mesh) triangles += r->mesh->vertices.size() / 3;
    EXPECT_GT(triangles, 10u);
    // The frame lets the new object's scripts run and ask for templates of their own, so a name
    // they cannot resolve is in the log before the check after the loop.
    Frames(1);
    world->Destroy(o);
    Frames(1);
  }
  for (const std::string& line : logs.Lines()) EXPECT_EQ(line.find("Missing template"), std::string::npos) << line;
}

// The cloud city's ace is tagged "Enemy", so it holds a place under the spawn cap: it has to come
// for the player, not fly off out of reach for the rest of the mission.
TEST_F(GroundContentTest, CloudAceHuntsThePlayerInsteadOfFlyingOff) {
  GameObject* player = world->CreateGameObject("Korvane");
  player->SetTag("User");
  player->transform()->SetPosition({0, 0, -400});
  GameObject* ace = world->Instantiate("EnemyAce", {0, 0, 0}, Quat::Identity());
  ASSERT_NE(ace, nullptr);
  auto* ai = ace->GetComponent<sortie::AIController>();
  ASSERT_NE(ai, nullptr);
  // The raw pointers ace and ai must not be used once the ace is destroyed. The Ref turns false
  // then, so it is tested again after the frame and before either pointer is read.
  platform::Ref<GameObject> alive = ace;
  bool hunted = false;
  float farthest = 0.0f;
  // Thirty seconds at sixty frames a second. One frame with the player as target is enough for
  // hunted, while farthest keeps its largest value, so flying out of reach later on still fails
  // the test. An ace that dies early ends the loop without failing it.
  for (int i = 0; i < 60 * 30 && alive; ++i) {
    Frames(1);
    if (!alive) break;
    hunted = hunted || ai->Target.Get() == player;
    farthest = std::max(farthest, Vec3::Distance(ace->transform()->position(), player->transform()->position()));
  }
  EXPECT_TRUE(hunted);
  EXPECT_LT(farthest, 3000.0f);
}

// Where the mission tables put each planet and station, and the tag of its zone.
struct SpaceCase {
  const char* name;
  const char* tag;
  std::vector<Vec3> placed;
};

TEST_F(GroundContentTest, ZoneVolumesAreReachedFromTheStartButLeaveTheStartPointOutside) {
  const std::vector<SpaceCase> cases = {
      {"planetFrimmal", "Frimmal", {{0, -800, -4000}, {960, 23, 0}}},
      {"planetCloudy", "Cloudy", {{0, -800, -4000}, {1876, -668, -768}}},
      {"Tavisk", "Tavisk", {{0, 0, -2867}, {-245, -300, -4750}, {9000, -400, 5600}}},
      {"PlaneOssaly", "Ossaly", {{-1200, -1320, -2438}}},
      {"Voidmoon", "Voidmoon", {{700, -450, -3000}, {700, -450, -1000}, {0, -800, -4000}}},
      {"Voidmoon2_NoShield", "VoidmoonII", {{-256, 58, -4000}}},
  };
  const Vec3 start = GameManager::kZoneStartPosition;
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = world->Instantiate(c.name, {0, 0, 0}, Quat::Identity());
    ASSERT_NE(o, nullptr);
    std::vector<GameObject*> volumes = Tagged(o, c.tag);
    ASSERT_EQ(volumes.size(), 1u);
    auto* sphere = volumes[0]->GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger);
    // The volume reaches past the drawn globe, so flying at the planet ends in the volume.
    float globe = 0.0f;
    // Half the x extent of the widest mesh stands for the globe's radius: bounds from -300 to 300
    // give 300. These are the mesh's own bounds, without the scale of its transform.
    for (auto* r : o->GetComponentsInChildren<platform::MeshRenderer>())
      if (r->mesh) globe = std::max(globe, (r->mesh->boundsMax().x - r->mesh->boundsMin().x) / 2.0f);
    EXPECT_GT(sphere->radius, globe);
    // Leaving a zone puts the craft at the start point; it must not fall straight back in.
    for (Vec3 p : c.placed) EXPECT_GT(Vec3::Distance(p, start), sphere->radius + 100.0f) << p.x << " " << p.z;
    world->Destroy(o);
    Frames(1);
  }
  // The shielded station keeps the player out.
  GameObject* shielded = world->Instantiate("Voidmoon2", {}, Quat::Identity());
  EXPECT_TRUE(Tagged(shielded, "VoidmoonII").empty());
}

struct SurfaceCase {
  const char* name;
  Vec3 at;
  const char* exitTag;
  bool base;
};

TEST_F(GroundContentTest, SurfacesHoldTheStartPointInsideTheirExitVolume) {
  const std::vector<SurfaceCase> cases = {
      {"FrimmalSurface", GameManager::kFrimmalSurfacePosition, "ExitFrimmal", true},
      {"TaviskSurface", GameManager::kTaviskSurfacePosition, "ExitTavisk", true},
      {"CloudySurface", GameManager::kCloudySurfacePosition, "ExitCloudy", true},
      {"OssalySurface", GameManager::kOssalySurfacePosition, "ExitOssaly", true},
      {"VoidmoonSurface", GameManager::kVoidmoonSurfacePosition, "Exit", false},
      {"VoidmoonIISurface", GameManager::kVoidmoonIISurfacePosition, "ExitVoidmoonII", false},
  };
  for (const SurfaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* s = world->Instantiate(c.name, c.at, Quat::Identity());
    ASSERT_NE(s, nullptr);
    // Lets the surface script place its objects before the children are examined. Without this
    // frame the loop below could find no clones and check nothing.
    Frames(1);
    std::vector<GameObject*> exits = Tagged(s, c.exitTag);
    ASSERT_EQ(exits.size(), 1u);
    auto* box = exits[0]->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    const Vec3 centre = box->boundsCenter();
    const Vec3 half = box->boundsExtents();
    // The box is compared axis by axis with strict bounds: with a half extent of 100, an offset of
    // 99 lies inside and one of exactly 100 fails.
    const Vec3 d = GameManager::kZoneStartPosition - centre;
    EXPECT_LT(std::fabs(d.x), half.x);
    EXPECT_LT(std::fabs(d.y), half.y);
    EXPECT_LT(std::fabs(d.z), half.z);
    // Everything the surface script placed stands inside the zone too.
    for (Transform* child : s->transform()->children()) {
      const std::string& n = child->gameObject()->name();
      if (n.find("(Clone)") == std::string::npos) continue;
      const Vec3 e = child->position() - centre;
      EXPECT_TRUE(std::fabs(e.x) < half.x && std::fabs(e.y) < half.y && std::fabs(e.z) < half.z) << n;
    }
    EXPECT_EQ(Tagged(s, "Base").size(), c.base ? 1u : 0u);
    world->Destroy(s);
    Frames(1);
  }
}

TEST_F(GroundContentTest, StationSurfacesCarryTheTowersTheirMissionsCount) {
  struct Case {
    const char* name;
    int atLeast;
  };
  for (const Case& c : {Case{"VoidmoonSurface", 3}, Case{"VoidmoonIISurface", 6}}) {
    SCOPED_TRACE(c.name);
    GameObject* s = world->Instantiate(c.name, {}, Quat::Identity());
    Frames(1);
    EXPECT_GE(CountNamed("Laser_Tower(Clone)"), c.atLeast);
    world->Destroy(s);
    Frames(1);
  }
  GameObject* s = world->Instantiate("VoidmoonIISurface", {}, Quat::Identity());
  EXPECT_EQ(Tagged(s, "VMII_Tunnel").size(), 1u);
  GameObject* shaft = world->Instantiate("VMII_Shaft", GameManager::kTunnelShaftPosition, Quat::Identity());
  EXPECT_EQ(Tagged(shaft, "ExitVMII_Tunnel").size(), 1u);
}

// Going down must not stop the flight to build a ground: the scene's loading builds what each
// planet's or station's surface draws, and what stands and flies on it at once.
TEST_F(GroundContentTest, PreparedSurfacesBuildNoMeshWhenTheyAppear) {
  struct Case {
    const char* placed;
    const char* surface;
  };
  const Case cases[] = {{"planetFrimmal", "FrimmalSurface"}, {"Tavisk", "TaviskSurface"},
                        {"planetCloudy", "CloudySurface"},   {"PlaneOssaly", "OssalySurface"},
                        {"Voidmoon", "VoidmoonSurface"},     {"Voidmoon2", "VoidmoonIISurface"},
                        {"Voidmoon2_NoShield", "VMII_Shaft"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placed);
    // Cached meshes last from one case to the next, so without clearing, those of an earlier
    // surface would be counted as prepared for this one.
    content::kit::ClearCachedMeshes();
    content::ground::PrepareSurfaceFor(c.placed);
    const size_t prepared = content::kit::CachedMeshCount();
    EXPECT_GT(prepared, 0u);
    GameObject* s = world->Instantiate(c.surface, Vec3{}, Quat::Identity());
    ASSERT_NE(s, nullptr);
    Frames(2);
    // The count grows when a mesh is cached under a new name, so an unchanged count after two
    // frames means the surface found its cached meshes ready. Had 40 been prepared and a walker
    // needed one more, this would read 41.
    EXPECT_EQ(content::kit::CachedMeshCount(), prepared);
    world->Destroy(s);
    Frames(1);
  }
  content::kit::ClearCachedMeshes();
  content::ground::PrepareSurfaceFor("Korvane Flighter");
  EXPECT_EQ(content::kit::CachedMeshCount(), 0u) << "a craft leads to no surface";
}

TEST_F(GroundContentTest, TheThreeSkiesLookApart) {
  const auto a = content::ground::DefaultSkybox();
  const auto b = content::ground::CloudCitySkybox();
  const auto c = content::ground::OssalySkybox();
  ASSERT_TRUE(a && b && c);
  // Adds up the differences of the three channels: (0.5, 0.6, 0.7) against (0.6, 0.7, 0.9) gives
  // 0.4 and passes. The three pairs are tested one by one, because a differing from b and b from c
  // does not keep a and c apart.
  const auto apart = [](platform::Color x, platform::Color y) {
    return std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b) > 0.3f;
  };
  EXPECT_TRUE(apart(a->horizon, b->horizon));
  EXPECT_TRUE(apart(b->horizon, c->horizon));
  EXPECT_TRUE(apart(a->horizon, c->horizon));
}

TEST_F(GroundContentTest, TheWalkerIsRiggedForItsGait) {
  GameObject* o = world->Instantiate("Quadrox", {}, Quat::Identity());
  auto* move = o->GetComponent<sortie::QuadroxMove>();
  ASSERT_NE(move, nullptr);
  for (const auto* joint : {&move->FL_Hinge, &move->FR_Hinge, &move->BL_Hinge, &move->BR_Hinge, &move->FL_Thigh,
                            &move->FR_Thigh, &move->BL_Thigh, &move->BR_Thigh, &move->FL_Shin, &move->FR_Shin,
                            &move->BL_Shin, &move->BR_Shin, &move->Gun1, &move->Gun2})
    EXPECT_TRUE(static_cast<bool>(*joint));
  EXPECT_TRUE(static_cast<bool>(move->Quadrox_Obj));
  // The feet touch the ground at the walker's own origin.
  EXPECT_NEAR(move->FL_Shin->position().y - 61.0f, 0.0f, 5.0f);
  EXPECT_NE(o->GetComponentInChildren<sortie::QuadroxLook>(), nullptr);
  Frames(60 * 8);
  EXPECT_GT(o->transform()->position().z, 20.0f);
  ASSERT_TRUE(static_cast<bool>(move->quadroxwalks));
  EXPECT_TRUE(move->quadroxwalks->isPlaying());
  // Near the base the stride stops and so does its sound.
  GameObject* base = Make("Base");
  base->SetTag("Base");
  // The base goes 400 units ahead of where the walker stands now and not at a fixed spot, because
  // the distance it has walked so far is known only as a lower bound.
  base->transform()->SetPosition(o->transform()->position() + Vec3{0, 0, 400});
  move->target = base->transform();
  Frames(2);
  EXPECT_FALSE(move->is_moveable);
  EXPECT_FALSE(move->quadroxwalks->isPlaying());
}

}  // namespace

namespace {

// [SECTION] a zone flown end to end

class ZoneFlightTest : public GroundContentTest {
 protected:
  // Both objects belong to the world. NewWorld leaves these pointers dangling until the next
  // BuildFlight sets them again.
  GameObject* craft = nullptr;
  GameManager* gm = nullptr;

  void BuildFlight(int mission) {
    // The level is set before the manager exists, so the manager finds it when it starts. The
    // craft is made first, complete with tag, body and collider, and the build scope closes before
    // the first frame runs.
    R::game_lv = mission;
    {
      platform::World::BuildScope scope(*world);
      craft = Make("Korvane");
      craft->SetTag("User");
      craft->transform()->SetPosition(GameManager::kZoneStartPosition);
      auto* body = craft->AddComponent<platform::Rigidbody>();
      body->SetUseGravity(false);
      craft->AddComponent<SphereCollider>()->radius = 5.0f;
      craft->AddComponent<sortie::PlayerController>();
      gm = Make("GameManager")->AddComponent<GameManager>();
    }
    Frames(1);
  }

  // Flies the craft toward a point until pred holds; false after maxSeconds.
  template <class Pred>
  bool FlyToward(Vec3 goal, Pred pred, float maxSeconds = 20.0f) {
    auto* body = craft->GetComponent<platform::Rigidbody>();
    // The condition is tested before steering, so one that already holds leaves the velocity as it
    // was. The course is corrected toward the fixed goal at 500 units a second, and that velocity
    // stays on when the run ends, which is why Hover usually follows. Twenty seconds become a
    // limit of 1200 frames, enough for 10000 units.
    return host->RunUntil(
        [&] {
          if (pred()) return true;
          const Vec3 to = goal - craft->transform()->position();
          body->SetVelocity(to.Normalized() * 500.0f);
          return false;
        },
        static_cast<int>(maxSeconds * 60));
  }

  void NewWorld() {
    // The host was built on a reference to the world, so it goes first. The assignment then
    // constructs the new world before it destroys the old one, so the current world is set last,
    // when just the new one is left.
    host.reset();
    world = std::make_unique<platform::World>(1);
    host = std::make_unique<platform::HeadlessHost>(*world);
    platform::World::SetCurrent(world.get());
  }

  void Hover() {
    // FlyToward leaves the craft at 500 units a second. Without the stop, these three frames could
    // carry it 25 units, more than the 20 the tests allow around the start point.
    craft->GetComponent<platform::Rigidbody>()->SetVelocity({});
    Frames(3);
  }
};

TEST_F(ZoneFlightTest, IcePlanetDownAndUpAgainReusesItsSurface) {
  BuildFlight(43);
  ASSERT_TRUE(static_cast<bool>(gm->FrimmalPlane));
  EXPECT_TRUE(GameManagerState::donotGenerate);
  const Vec3 planet = gm->FrimmalPlane->transform()->position();

  // The flag goes up for the ice planet as it does for the stations, whatever its name says. The
  // goal is the planet's position, but the run ends as soon as the flag is set.
  ASSERT_TRUE(FlyToward(planet, [] { return GameManagerState::inTheVoidmoon; }));
  Hover();
  ASSERT_TRUE(static_cast<bool>(gm->SurfaceClone));
  GameObject* surface = gm->SurfaceClone.Get();
  EXPECT_EQ(surface->name(), "FrimmalSurface(Clone)");
  EXPECT_TRUE(surface->activeInHierarchy());
  EXPECT_FALSE(gm->FrimmalPlane->activeSelf());
  EXPECT_EQ(CountNamed("Quadrox(Clone)"), 4);
  EXPECT_EQ(world->renderSettings.skybox, content::ground::DefaultSkybox());
  EXPECT_FALSE(GameManagerState::donotGenerate);
  EXPECT_LT(Vec3::Distance(craft->transform()->position(), GameManager::kZoneStartPosition), 20.0f);

  // Straight up and out of the atmosphere.
  ASSERT_TRUE(FlyToward(craft->transform()->position() + Vec3{0, 5000, 0},
                        [] { return !GameManagerState::inTheVoidmoon; }));
  Hover();
  // The surface is switched off and not destroyed, so the raw pointer stays good for the
  // comparison after the second descent.
  EXPECT_FALSE(surface->activeSelf());
  EXPECT_TRUE(gm->FrimmalPlane->activeSelf());
  EXPECT_EQ(world->renderSettings.skybox, nullptr);
  EXPECT_FALSE(GameManagerState::inTheVoidmoon);

  ASSERT_TRUE(FlyToward(planet, [] { return GameManagerState::inTheVoidmoon; }));
  Hover();
  EXPECT_EQ(gm->SurfaceClone.Get(), surface);
  EXPECT_TRUE(surface->activeInHierarchy());
  // Still four: coming back must not place a second set of walkers. Eight here would mean the
  // surface had run its placement again.
  EXPECT_EQ(CountNamed("Quadrox(Clone)"), 4);
  EXPECT_EQ(CountNamed("FrimmalSurface(Clone)"), 1);
}

}  // namespace

namespace {

TEST_F(GroundContentTest, OssalyTanksRollTowardTheBaseAndTheLandingCraftComeDown) {
  // Campaign and mission go in before the surface is created, since what it places depends on
  // them. For the republic the mission number is held in gamew2_lv.
  R::word_select_mode = R::REPUBLIC;
  R::gamew2_lv = 12;
  GameObject* s = world->Instantiate("OssalySurface", GameManager::kOssalySurfacePosition, Quat::Identity());
  Frames(1);
  std::vector<GameObject*> tanks, landing;
  for (Transform* c : s->transform()->children()) {
    if (c->gameObject()->name() == "Battle Tank(Clone)") tanks.push_back(c->gameObject());
    if (c->gameObject()->name() == "Landing Craft(Clone)") landing.push_back(c->gameObject());
  }
  ASSERT_EQ(tanks.size(), 6u);
  ASSERT_EQ(landing.size(), 1u);
  GameObject* base = world->FindWithTag("Base");
  ASSERT_NE(base, nullptr);
  const Vec3 b = base->transform()->position();
  const float before = Vec3::Distance(tanks[0]->transform()->position(), b);
  // Tanks are drawn at world size on the scaled surface.
  EXPECT_NEAR(tanks[0]->transform()->lossyScale().x, 1.0f, 1e-3f);
  host->RunSeconds(10.0f);
  const float after = Vec3::Distance(tanks[0]->transform()->position(), b);
  // Covering 250 units in ten seconds is a speed of 25 a second; the tolerance accepts 235 to 265.
  EXPECT_NEAR(before - after, 250.0f, 15.0f);
  EXPECT_GT(after, 3000.0f);
  // At 25 units a second another two minutes cover 3000 units, and the first tank was still
  // farther away than that, so it has to halt short of the base's centre.
  host->RunSeconds(120.0f);
  for (GameObject* t : tanks) EXPECT_FALSE(t->GetComponent<sortie::TankMove>()->is_moveable);
  EXPECT_LE(landing[0]->transform()->localPosition().y, -0.70f);
}

}  // namespace

namespace {

// Every mission that goes down to a surface: fly at the zone's planet or station, find the
// surface with what the mission places and its sky, climb out again.
struct ZoneMission {
  bool republic;
  int mission;
  platform::Ref<GameObject> GameManager::*space;  // where the zone's entry volume is
  const char* surface;
  int skyIndex;  // -1 the battle stations leave the sky alone, 0 ice, 1 cloud city, 2 Ossaly
  const char* placed;
  int count;
};

TEST_F(ZoneFlightTest, EverySurfaceMissionGoesDownAndComesBackUp) {
  const std::vector<ZoneMission> cases = {
      {false, 11, &GameManager::VoidmoonClone, "VoidmoonSurface(Clone)", -1, "Laser_Tower(Clone)", 5},
      {false, 26, &GameManager::VoidmoonClone, "VoidmoonSurface(Clone)", -1, "Laser_Tower(Clone)", 5},
      {false, 40, &GameManager::FrimmalPlane, "FrimmalSurface(Clone)", 0, "Quadrox(Clone)", 1},
      {false, 45, &GameManager::FrimmalPlane, "FrimmalSurface(Clone)", 0, "TransLast(Clone)", 1},
      {false, 46, &GameManager::CloudyPlane, "CloudySurface(Clone)", 1, "EnemyAce(Clone)", 1},
      {false, 48, &GameManager::CloudyPlane, "CloudySurface(Clone)", 1, "ZephranEscape(Clone)", 1},
      {false, 52, &GameManager::TaviskPlane, "TaviskSurface(Clone)", 2, "Quadrox(Clone)", 4},
      {false, 55, &GameManager::TaviskPlane, "TaviskSurface(Clone)", 2, "ShieldG(Clone)", 1},
      {false, 56, &GameManager::VoidmoonIIClone, "VoidmoonIISurface(Clone)", -1, "Laser_Tower(Clone)", 8},
      {true, 12, &GameManager::OssalyPlane, "OssalySurface(Clone)", 2, "Battle Tank(Clone)", 6},
      {true, 17, &GameManager::OssalyPlane, "OssalySurface(Clone)", 2, "Landing Craft(Clone)", 1},
  };
  const std::vector<platform::SkyMaterialRef> skies = {content::ground::DefaultSkybox(),
                                                       content::ground::CloudCitySkybox(),
                                                       content::ground::OssalySkybox()};
  for (const ZoneMission& c : cases) {
    SCOPED_TRACE((c.republic ? "REPUBLIC " : "REBELLION ") + std::to_string(c.mission));
    // The previous case left its campaign, mission and zone flags in static state, so both resets
    // come before the new values. BuildFlight writes game_lv in either campaign; a republic
    // mission needs gamew2_lv as well.
    R::ResetToInitial();
    GameManagerState::ResetToInitial();
    R::word_select_mode = c.republic ? R::REPUBLIC : 0;
    if (c.republic) R::gamew2_lv = c.mission;
    BuildFlight(c.mission);
    ASSERT_TRUE(static_cast<bool>(gm->*c.space));
    const Vec3 goal = (gm->*c.space)->transform()->position();
    ASSERT_TRUE(FlyToward(goal, [] { return GameManagerState::inTheVoidmoon; }));
    Hover();
    GameObject* surface = c.space == &GameManager::VoidmoonIIClone ? gm->SurfaceIIClone.Get() : gm->SurfaceClone.Get();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->name(), c.surface);
    EXPECT_FALSE((gm->*c.space)->activeSelf());
    EXPECT_EQ(CountNamed(c.placed), c.count);
    // The value -1 must not reach the index: cast to size_t it would become a huge number.
    if (c.skyIndex >= 0) {
      EXPECT_EQ(world->renderSettings.skybox, skies[static_cast<size_t>(c.skyIndex)]);
    }

    // The goal is worked out once, before the climb starts: 6000 units above the craft, twelve
    // seconds at 500 a second and within the twenty allowed.
    ASSERT_TRUE(FlyToward(craft->transform()->position() + Vec3{0, 6000, 0},
                          [] { return !GameManagerState::inTheVoidmoon; }));
    Hover();
    EXPECT_FALSE(surface->activeSelf());
    EXPECT_TRUE((gm->*c.space)->activeSelf());

    // A new world keeps this mission's manager and surfaces from taking part in the next one,
    // where the counts by name must be exact.
    NewWorld();
  }
}

}  // namespace

namespace {

TEST_F(ZoneFlightTest, SecondStationDownIntoTheTunnelPastTheReactorAndOut) {
  // Easy runs no countdown on the target counter, so reaching the exit shows as the counter.
  R::diffcult = 0;
  BuildFlight(58);
  ASSERT_TRUE(static_cast<bool>(gm->VoidmoonIIClone));
  ASSERT_TRUE(FlyToward(gm->VoidmoonIIClone->transform()->position(), [] { return GameManagerState::inTheVoidmoon; }));
  Hover();
  ASSERT_TRUE(static_cast<bool>(gm->SurfaceIIClone));
  GameObject* mouth = nullptr;
  for (GameObject* o : world->FindGameObjectsWithTag("VMII_Tunnel")) mouth = o;
  ASSERT_NE(mouth, nullptr);
  ASSERT_TRUE(FlyToward(mouth->transform()->position(), [&] { return CountNamed("VMII_Shaft(Clone)") == 1; }));
  Hover();
  // The surface hides behind the craft; that is no way out of the zone.
  EXPECT_FALSE(gm->SurfaceIIClone->activeSelf());
  EXPECT_TRUE(GameManagerState::inTheVoidmoon);
  EXPECT_LT(Vec3::Distance(craft->transform()->position(), GameManager::kZoneStartPosition), 20.0f);
  // The craft is inside the shaft, between its walls.
  GameObject* shaft = world->Find("VMII_Shaft(Clone)");
  // Measured in the shaft's own frame, so the bounds on x and y hold wherever the shaft is placed
  // or turned.
  const Vec3 local = shaft->transform()->InverseTransformPoint(craft->transform()->position());
  EXPECT_LT(std::fabs(local.x), 60.0f);
  EXPECT_LT(std::fabs(local.y), 60.0f);

  // Shooting the reactor opens the doors and the way out, which ends the mission.
  craft->AddComponent<sortie::PlayerManager>();
  GameObject* reactor = shaft->transform()->Find("Reactor")->gameObject();
  reactor->GetComponent<sortie::DamageManager>()->ApplyDamage(100000, craft);
  Frames(2);
  GameObject* exit = nullptr;
  for (GameObject* o : world->FindGameObjectsWithTag("ExitVMII_Tunnel")) exit = o;
  ASSERT_NE(exit, nullptr);
  // The counter has to be at least 1 here, or the condition of the last flight would hold at once
  // and prove nothing about the exit.
  EXPECT_GE(GameManagerState::game_pass_cnt, 1);
  ASSERT_TRUE(FlyToward(exit->transform()->position(), [] { return GameManagerState::game_pass_cnt < 1; }));
}

}  // namespace
