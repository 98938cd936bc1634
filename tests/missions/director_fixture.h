/*
 * Provides the world in which the mission director's tests run. Bare recording templates stand in
 * for the flight content, so whatever the director instantiates is a plain named object with an
 * entry in BuiltLog. BuildScene makes the craft and allies, hands them to a GameManager and lets
 * the test adjust it before the scope closes. Record, manager state and log are static and outlive
 * a test, so the constructor resets them before a scene is built and the destructor resets the
 * states again.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

namespace director_testing {

using platform::GameObject;
using platform::Quat;
using platform::Ref;
using platform::Vec3;
using sortie::GameManager;
using sortie::GameManagerState;
using R = sortie::MenuStartRecord;

/// Every template the director may instantiate, as the flight scene's content names them.
inline const std::vector<std::string>& KnownTemplates() {
  // Templates are looked up by these exact strings, so odd spellings must stay: RepublicCruiser
  // and RepublcCruiser are two separate entries.
  static const std::vector<std::string> names = {
      "CanonNormal", "CanonEasy", "CanonHard", "CanonSuper", "ravagerNormal", "ravagerEasy", "ravagerHard",
      "ravagerSuper", "ZephranFriend", "sun", "bluesun", "Tavisk", "planet2", "planet3", "planet4", "planet5",
      "planetFrimmal", "PlaneOssaly", "planetCloudy", "PlaneMagama", "asteroid", "blackhole1", "blackhole2",
      "blackhole3", "MorvathDrekk", "DrekkDefender", "ShieldG", "Voidmoon", "TrenchObj", "VoidmoonPlane", "Shuttle",
      "hundraRunner", "FriendNyra", "FriendVesk", "FriendRY", "PresetDrekk", "CorvetteAttack", "CorvetteAttackM",
      "CorvetteDocked", "CorvetteDead1", "CorvetteDead2", "ProtonCannon", "CannonBase", "TrenchPreDrekk",
      "DockDrekk", "TransportObj", "TransportEscapeObj", "TransportViewObj", "superRV", "Voidmoon2",
      "Voidmoon2_NoShield", "Quessari_Attacked", "Quessari", "UnionStartShip", "AutomekController", "LandingCraft",
      "RepublicCruiser", "RepublicYhelp", "CrushCruiser", "EscapePod", "SerevantFrigate", "RepublcCruiser",
      "CoreShip_Surface", "mship", "mship_38", "VoidmoonSurface", "FrimmalSurface", "TaviskSurface",
      "CloudySurface", "OssalySurface", "VoidmoonIISurface", "VMII_Shaft"};
  return names;
}

/// One instantiation a test template recorded.
struct Built {
  std::string name;
  Ref<GameObject> object;
};

// Entries are kept in order of creation. Since the function is inline, all test files in the
// program share this one log, and the templates, registered once, keep writing to it from test to
// test.
inline std::vector<Built>& BuiltLog() {
  static std::vector<Built> log;
  return log;
}

/// Registers a bare recording template for every known name (once per process).
inline void RegisterTestTemplates() {
  // A static local is initialised once, so later calls skip the loop. The inner lambda copies n
  // because it is called long after the loop has ended.
  static const bool done = [] {
    for (const std::string& n : KnownTemplates())
      platform::templates::Register(n, [n](platform::World& w) {
        GameObject* o = w.CreateGameObject(n);
        BuiltLog().push_back({n, o});
        return o;
      });
    return true;
  }();
  (void)done;
}

// A quaternion and its negative describe the same rotation, hence the absolute value. For unit
// quaternions the limit allows a difference of about 1.6 degrees.
inline bool SameRotation(Quat a, Quat b) { return std::fabs(Quat::Dot(a, b)) > 0.9999f; }

// Compares by distance, less than 0.01 units, and prints both points on failure. A NaN coordinate
// makes the comparison false and so counts as a failure.
inline ::testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
  if ((actual - expected).Magnitude() < 0.01f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

/// The flight scene as the director meets it: twelve player craft, four allies and the director,
/// built in one scope so the director's setup runs when the scene stands.
class DirectorTest : public testing_support::WorldTest {
 protected:
  // The order matters: BuildScene pairs entry i with entry i of CraftFields(), so a name moved
  // here would put the wrong object into a director field.
  static constexpr std::array<const char*, 12> kCraftNames = {"Korvane", "Dashel",  "Pelorin", "Gethrin",
                                                              "Zephran", "Tolvan",  "Orvel",   "Nyra",
                                                              "Tarvosk", "RepubY",  "SolvarF", "VeskF"};
  static constexpr std::array<const char*, 4> kAllyNames = {"FriendX", "FriendY", "FriendA", "FriendB"};

  DirectorTest() {
    ResetStatics();
    RegisterTestTemplates();
    BuiltLog().clear();
  }
  ~DirectorTest() override { ResetStatics(); }

  static void ResetStatics() {
    R::ResetToInitial();
    GameManagerState::ResetToInitial();
    sortie::GameUIState::victory = false;
    sortie::GameUIState::modestatic = 0;
  }

  // The pointers belong to the world and are not owned here. The allies stay null when the scene
  // is built without them.
  struct FlightScene {
    GameManager* director = nullptr;
    std::array<GameObject*, 12> crafts{};
    std::array<GameObject*, 4> allies{};
  };

  // The director's fields are filled after AddComponent, which works because its setup waits until
  // the scope ends. configure runs last, so it can override any of them, and it still comes before
  // that setup.
  FlightScene BuildScene(const std::function<void(GameManager&)>& configure = {}, bool withAllies = true) {
    FlightScene s;
    platform::World::BuildScope scope(*world);
    for (size_t i = 0; i < s.crafts.size(); ++i) s.crafts[i] = Make(kCraftNames[i]);
    if (withAllies)
      for (size_t i = 0; i < s.allies.size(); ++i) s.allies[i] = Make(kAllyNames[i]);
    s.director = Make("GameManager")->AddComponent<GameManager>();
    GameManager& gm = *s.director;
    auto fields = gm.CraftFields();
    // Indexes crafts by the number of fields, so CraftFields() must not return more than twelve.
    for (size_t i = 0; i < fields.size(); ++i) *fields[i] = s.crafts[i];
    gm.FriendX = s.allies[0];
    gm.FriendY = s.allies[1];
    gm.FriendA = s.allies[2];
    gm.FriendB = s.allies[3];
    if (configure) configure(gm);
    return s;
  }

  /// A fresh world, so each mission is looked at on its own.
  void NewWorld() {
    // The host was built on the old world, so it goes first, before that world is destroyed by the
    // assignment. The new world is then made current and the log emptied. The static record and
    // manager state are left as they are; a test that wants them fresh calls ResetStatics itself.
    host.reset();
    world = std::make_unique<platform::World>(1);
    host = std::make_unique<platform::HeadlessHost>(*world);
    platform::World::SetCurrent(world.get());
    BuiltLog().clear();
  }

  void Seconds(float s) { host->RunSeconds(s); }

  int CountNamed(const std::string& name) const {
    int n = 0;
    // Counts what is still standing: empty slots and objects already asked to be destroyed are
    // left out. BuiltLog, in contrast, keeps an entry for each template instantiation, including
    // objects destroyed since.
    for (GameObject* o : world->objects())
      if (o && !o->destroyRequested() && o->name() == name) ++n;
    return n;
  }
};

}  // namespace director_testing
