#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "flight_fixture.h"
#include "missions/game_manager.h"
#include "missions/mission_tables.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/templates.h"

namespace {

using flight_test::FlightTest;
using platform::GameObject;
using sortie::Campaign;

// [SECTION] what the mission tables place

/// Where a template name was first asked for, for the failure message.
using Origins = std::map<std::string, std::string>;

const char* CampaignName(Campaign c) { return c == Campaign::Republic ? "REPUBLIC" : "REBELLION"; }

/// Every template any setup of the tables places: all rows of both campaigns and the numbers
/// around them, every difficulty (and one the record does not know), every fighter index
/// (the freighter and an unknown one among them).
Origins PlacedByTheTables() {
  Origins out;
  for (Campaign c : {Campaign::Rebellion, Campaign::Republic}) {
    const int last = c == Campaign::Rebellion ? sortie::kRebellionMissions : sortie::kRepublicMissions;
    std::vector<int> missions{-1, 0, last + 1, 99};
    for (int m = 1; m <= last; ++m) missions.push_back(m);
    for (int mission : missions)
      for (int difficulty : {0, 1, 2, 3, 7})
        for (int fighter : {0, 1, 2, 3, 4, 5, 9})
          for (const std::string& n : sortie::MissionTemplateNames(c, mission, difficulty, fighter))
            out.emplace(n, std::string(CampaignName(c)) + " " + std::to_string(mission) + " (difficulty " +
                               std::to_string(difficulty) + ", fighter " + std::to_string(fighter) + ")");
  }
  return out;
}

/// The templates the director itself creates outside the tables: the cannons and capital ships
/// of every difficulty, and the surfaces and shaft its zone entries build.
Origins CreatedByTheDirector() {
  const sortie::GameManagerTemplates t;
  Origins out;
  for (const platform::TemplateRef* r :
       {&t.CanonNormal, &t.CanonEasy, &t.CanonHard, &t.CanonSuper, &t.ravagerNormal, &t.ravagerEasy, &t.ravagerHard,
        &t.ravagerSuper, &t.VoidmoonSurface, &t.FrimmalSurface, &t.TaviskSurface, &t.CloudySurface, &t.OssalySurface,
        &t.VoidmoonIISurface, &t.VMII_Shaft})
    out.emplace(r->name, "the director's zone and difficulty fields");
  return out;
}

TEST(TemplateCoverage, TheTablesPlaceEveryRowsScenery) {
  const Origins placed = PlacedByTheTables();
  // Rows the walk must reach, or it proves nothing: the black holes, the magma world, the escort pair.
  for (const char* n : {"blackhole1", "blackhole2", "blackhole3", "PlaneMagama", "FriendVesk", "FriendRY", "superRV",
                        "ZephranFriend", "CanonEasy", "CanonSuper", "ravagerHard", "OssalySurface"})
    EXPECT_TRUE(placed.count(n)) << n;
}

TEST_F(FlightTest, EveryTemplateAMissionPlacesIsDefined) {
  Origins wanted = PlacedByTheTables();
  wanted.merge(CreatedByTheDirector());
  for (const auto& [name, from] : wanted)
    EXPECT_TRUE(platform::templates::Has(name)) << "content does not define " << name << ", placed by " << from;
}

/// Names whose recipe some TemplateRef holds but the library lacks.
std::set<std::string> Undefined() {
  std::set<std::string> out;
  for (const std::string& n : platform::templates::ReferencedNames())
    if (!platform::templates::Has(n)) out.insert(n);
  return out;
}

TEST_F(FlightTest, WhatThePlacedTemplatesNameInTurnIsDefined) {
  // A flight scene around them, as in a mission, so their parts find what they look for.
  Load(0, 0);
  Frames(1);
  Origins wanted = PlacedByTheTables();
  wanted.merge(CreatedByTheDirector());
  // Names other tests of this program made up are not ours to judge.
  const std::set<std::string> before = Undefined();
  std::set<std::string> blamed;
  for (const auto& [name, from] : wanted) {
    if (!platform::templates::Has(name)) continue;  // reported by the test above
    logs.Clear();
    // Held by handle: some templates end themselves in their first frames (groups that hand
    // out their craft, wrecks that blow up).
    const platform::Ref<GameObject> o(world->Instantiate(name, {0.0f, 3000.0f, 0.0f}, platform::Quat::Identity()));
    ASSERT_TRUE(o) << name;
    // Start and the first frames, where parts place their own pieces and groups their craft.
    Frames(3);
    for (const std::string& n : Undefined())
      if (!before.count(n) && blamed.insert(n).second)
        ADD_FAILURE() << name << " (placed by " << from << ") names the undefined template " << n;
    for (const std::string& line : logs.Lines())
      if (line.rfind("Missing template: ", 0) == 0) ADD_FAILURE() << name << ": " << line;
    if (GameObject* left = o.Get()) world->Destroy(left);
    Frames(1);
  }
}

/// In a fresh process, so every name some part of the game holds is content's own: flies the
/// flight scene of both campaigns, places every template the tables and the director place,
/// and exits with the number of names referenced anywhere that the library lacks.
[[noreturn]] void PlaceEverythingAndCountUndefined() {
  platform::log::SetEcho(false);
  content::RegisterAll();
  Origins wanted = PlacedByTheTables();
  wanted.merge(CreatedByTheDirector());
  for (int campaign : {0, 1}) {
    flight_test::ResetStatics();
    using R = sortie::MenuStartRecord;
    for (const auto& f : R::Fields()) *f.value = f.fallback;
    R::word_select_mode = campaign;
    platform::World world(1);
    platform::HeadlessHost host(world);
    platform::World::SetCurrent(&world);
    world.LoadSceneNow("xflight");
    host.RunFrames(2);
    for (const auto& [name, from] : wanted) world.Instantiate(name, {0.0f, 3000.0f, 0.0f}, platform::Quat::Identity());
    host.RunFrames(3);
    platform::World::SetCurrent(nullptr);
  }
  const std::vector<std::string> missing = platform::templates::ReportMissing();
  for (const std::string& n : missing) std::cerr << "undefined template: " << n << "\n";
  std::_Exit(static_cast<int>(missing.size()));
}

TEST(TemplateCoverageDeathTest, NoPartOfTheGameNamesAnUndefinedTemplate) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PlaceEverythingAndCountUndefined(), ::testing::ExitedWithCode(0), "");
}

// [SECTION] one recipe per name

/// Registers all content into a fresh library and exits with the number of names registered twice.
[[noreturn]] void RegisterAllAndCountDuplicates() {
  platform::log::Capture lines;
  content::RegisterAll();
  int duplicates = 0;
  for (const std::string& line : lines.Lines())
    if (line.rfind("Template registered twice: ", 0) == 0) {
      std::cerr << line << "\n";
      ++duplicates;
    }
  std::_Exit(duplicates);
}

TEST(TemplateCoverageDeathTest, ContentRegistersNoNameTwice) {
  // A child process of its own, since this program has filled the library long before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RegisterAllAndCountDuplicates(), ::testing::ExitedWithCode(0), "");
}

// [SECTION] own looks

/// The biggest mesh of a template's tree (its hull or body) with the material it is drawn in.
struct Body {
  platform::MeshRef mesh;
  std::string material;
};

Body BodyOf(GameObject* o) {
  Body best;
  for (auto* r : o->GetComponentsInChildren<platform::MeshRenderer>(true))
    if (r->mesh && (!best.mesh || r->mesh->vertices.size() > best.mesh->vertices.size()))
      best = {r->mesh, r->material ? r->material->name : std::string()};
  return best;
}

uint64_t Fingerprint(const Body& b) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(b.mesh->vertices.data(), b.mesh->vertices.size() * sizeof(platform::Vertex));
  mix(b.mesh->indices.data(), b.mesh->indices.size() * sizeof(uint32_t));
  mix(b.material.data(), b.material.size());
  return h;
}

TEST_F(FlightTest, DistinctShipsAndPlacesDoNotShareABody) {
  Load(0, 0);
  Frames(1);
  // One ship or place in several builds: difficulty variants, one ship in several mission roles
  // or states, a group and its member, and the spawners' wingmen that fly a named escort's fighter.
  // Bolts, flashes and suns share shapes but not paint, which the fingerprint includes.
  const std::vector<std::set<std::string>> variants{
      {"CanonNormal", "CanonEasy", "CanonHard", "CanonSuper"},
      {"ravagerNormal", "ravagerEasy", "ravagerHard", "ravagerSuper"},
      {"Nyra Flighter", "FriendNyra"},
      {"RepY Flighter", "FriendRY"},
      {"mship", "mship_38"},
      {"Voidmoon2", "Voidmoon2_NoShield"},
      {"Quessari", "Quessari_Attacked"},
      {"CorvetteAttack", "CorvetteAttackM", "CorvetteDocked"},
      {"CorvetteDead1", "CorvetteDead2"},
      {"TransportObj", "TransportEscapeObj", "TransportViewObj"},
      {"Landing Craft", "LandingCraft"},
      {"RepublicCruiser", "RepublcCruiser"},
      // One bolt and one missile per colour, whoever fires them.
      {"AllyLaserBlue", "PlayerLaserBlue"},
      {"AllyLaserRed", "EnemyLaserRed", "PlayerLaserRed"},
      {"EnemyMissile", "PlayerMissile"},
      // The menu's backdrop flies the flight scene's fighters.
      {"BackKorvane", "Korvane Flighter"},
      {"BackDashel", "Dashel Flighter"},
      {"BackPelorin", "Pelorin Flighter"},
      {"BackGethrin", "Gethrin Flighter"},
      {"BackDrekkFighter", "BackGDrekk1", "Drekk Fighter"},
      {"BackDrekkInterceptor", "BackGDrekk2", "Drekk Interceptor"},
      {"BackGDrekk3", "Drekk Bomber"},
      {"BackZephran", "ZephranFriend"},
  };
  auto variantsOfOne = [&](const std::set<std::string>& group) {
    for (const auto& v : variants) {
      bool all = true;
      for (const auto& n : group) all = all && v.count(n);
      if (all) return true;
    }
    return false;
  };
  std::map<uint64_t, std::set<std::string>> byBody;
  for (const std::string& name : platform::templates::Names()) {
    GameObject* o = world->Instantiate(name, {0.0f, 3000.0f, 0.0f}, platform::Quat::Identity());
    if (!o) continue;
    // Tiny meshes (markers, single quads) are shared on purpose.
    if (Body b = BodyOf(o); b.mesh && b.mesh->vertices.size() >= 24) byBody[Fingerprint(b)].insert(name);
    world->Destroy(o);
  }
  Frames(1);
  for (const auto& [print, names] : byBody) {
    if (names.size() < 2) continue;
    std::string list;
    for (const auto& n : names) list += " " + n;
    EXPECT_TRUE(variantsOfOne(names)) << "one body for" << list;
  }
  // The walk reached the new scenery, each with a body of its own.
  for (const char* n : {"blackhole1", "blackhole2", "blackhole3", "PlaneMagama", "FriendVesk"}) {
    bool found = false;
    for (const auto& [print, names] : byBody) found = found || (names.count(n) && names.size() == 1);
    EXPECT_TRUE(found) << n;
  }
}

}  // namespace
