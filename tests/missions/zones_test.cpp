/*
 * Checks the game manager's operations for entering and leaving a zone, mostly through one table
 * whose rows name an operation by member pointer with the scenery, surface and sky it should
 * affect. A test builds a scene, sets the static flags to a known start, runs the operation and
 * compares scenery, surface field, skybox and flags. BuiltLog tells what was created, so tests
 * that count on it clear it just before the operation. The later tests chain entries and exits to
 * show when a surface is reused and when a new one is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "director_fixture.h"
#include "missions/game_manager.h"
#include "platform/render/sky.h"

using namespace director_testing;
using K = sortie::GameManagerState;

namespace {

using Field = Ref<GameObject> GameManager::*;
using Operation = void (GameManager::*)();

// The skybox expected after an operation. Kept means the scene's earlier sky is untouched, while
// None means the skybox is set to null.
enum class Sky { Kept, None, Ice, Cloud, Ossaly };

/// The space scenery a zone operation may hide or show.
struct Scenery {
  // Serves both as the name of the object made for the field and as the key that rows list in
  // ZoneCase::changed, so the spelling must match in both places.
  const char* name;
  Field field;
};

const Scenery kScenery[] = {{"TaviskPlane", &GameManager::TaviskPlane},
                            {"VoidmoonClone", &GameManager::VoidmoonClone},
                            {"VoidmoonPlaneClone", &GameManager::VoidmoonPlaneClone},
                            {"VoidmoonIIClone", &GameManager::VoidmoonIIClone},
                            {"FrimmalPlane", &GameManager::FrimmalPlane},
                            {"CloudyPlane", &GameManager::CloudyPlane},
                            {"OssalyPlane", &GameManager::OssalyPlane},
                            {"RavagerClone", &GameManager::RavagerClone}};

// One row of the operation table. The entry flag decides how the rest is read: an entry hides the
// changed scenery and creates a surface at a position, while an exit shows the changed scenery,
// hides the surface in surfaceField and leaves surface and at unused.
struct ZoneCase {
  const char* name;
  Operation op;
  bool entry;
  std::vector<std::string> changed;  // scenery an entry hides or an exit shows
  const char* surface;               // entry: template of the surface it creates
  Field surfaceField;                // the surface field it creates, or an exit hides
  Vec3 at;
  Sky sky;
};

// An exit is not always the mirror of its entry. Into_Voidmoon hides TaviskPlane, but Out_Voidmoon
// does not list it, so the table expects it to stay hidden after that exit; Into_VoidmoonII and
// Out_VoidmoonII do list the same three pieces. Keep such differences in mind before deriving one
// row from another.
const std::vector<ZoneCase>& Cases() {
  static const std::vector<ZoneCase> cases = {
      {"Into_Voidmoon", &GameManager::Into_Voidmoon, true,
       {"TaviskPlane", "VoidmoonClone", "VoidmoonPlaneClone", "RavagerClone"}, "VoidmoonSurface",
       &GameManager::SurfaceClone, {-5177, -306, -5403}, Sky::Kept},
      {"Out_Voidmoon", &GameManager::Out_Voidmoon, false, {"VoidmoonClone", "VoidmoonPlaneClone", "RavagerClone"},
       nullptr, &GameManager::SurfaceClone, {}, Sky::Kept},
      {"Into_VoidmoonII", &GameManager::Into_VoidmoonII, true, {"TaviskPlane", "VoidmoonIIClone", "RavagerClone"},
       "VoidmoonIISurface", &GameManager::SurfaceIIClone, {-925, -529, -11654}, Sky::Kept},
      {"Out_VoidmoonII", &GameManager::Out_VoidmoonII, false, {"TaviskPlane", "VoidmoonIIClone", "RavagerClone"},
       nullptr, &GameManager::SurfaceIIClone, {}, Sky::Kept},
      {"Into_Frimmal", &GameManager::Into_Frimmal, true, {"FrimmalPlane"}, "FrimmalSurface",
       &GameManager::SurfaceClone, {-5177, -306, -5403}, Sky::Ice},
      {"Out_Frimmal", &GameManager::Out_Frimmal, false, {"FrimmalPlane"}, nullptr, &GameManager::SurfaceClone, {},
       Sky::None},
      {"Into_Tavisk", &GameManager::Into_Tavisk, true, {"TaviskPlane", "VoidmoonIIClone"}, "TaviskSurface",
       &GameManager::SurfaceClone, {11, -306, -5857}, Sky::Ossaly},
      {"Out_Tavisk", &GameManager::Out_Tavisk, false, {"TaviskPlane", "VoidmoonIIClone"}, nullptr,
       &GameManager::SurfaceClone, {}, Sky::None},
      {"Into_Cloudy", &GameManager::Into_Cloudy, true, {"CloudyPlane", "RavagerClone"}, "CloudySurface",
       &GameManager::SurfaceClone, {0, 0, -6000}, Sky::Cloud},
      {"Out_Cloudy", &GameManager::Out_Cloudy, false, {"CloudyPlane", "RavagerClone"}, nullptr,
       &GameManager::SurfaceClone, {}, Sky::None},
      {"Into_Ossaly", &GameManager::Into_Ossaly, true, {"OssalyPlane", "RavagerClone"}, "OssalySurface",
       &GameManager::SurfaceClone, {-3177, -1149, -1105}, Sky::Ossaly},
      {"Out_Ossaly", &GameManager::Out_Ossaly, false, {"OssalyPlane", "RavagerClone"}, nullptr,
       &GameManager::SurfaceClone, {}, Sky::None},
  };
  return cases;
}

class Zones : public DirectorTest {
 protected:
  Zones() {
    R::game_lv = 0;  // a mission with nothing of its own
    // Four separate materials, because the checks compare pointers. Sharing one would hide a
    // mix-up between two skies.
    iceSky = Sky("ice");
    cloudSky = Sky("cloud");
    ossalySky = Sky("ossaly");
    otherSky = Sky("before");
  }

  // Within the class this function hides the enum of the same name, which is why Expected has to
  // write ::Sky.
  static platform::SkyMaterialRef Sky(const char* name) {
    auto s = std::make_shared<platform::SkyMaterial>();
    s->name = name;
    return s;
  }

  /// A fresh flight scene with every piece of space scenery standing (active or not) and the skies set.
  GameManager& Scene(bool sceneryActive) {
    NewWorld();
    FlightScene s = BuildScene();
    GameManager& gm = *s.director;
    for (const Scenery& sc : kScenery) {
      gm.*sc.field = Make(sc.name);
      (gm.*sc.field)->SetActive(sceneryActive);
    }
    gm.default_skybox = iceSky;
    gm.cloudcity_skybox = cloudSky;
    gm.ossaly_skybox = ossalySky;
    // A sky that belongs to no zone, so an operation that should keep the sky can be told from one
    // that clears or replaces it.
    world->renderSettings.skybox = otherSky;
    return gm;
  }

  // Turns the table's sky value into the material pointer that the scene should hold afterwards.
  platform::SkyMaterialRef Expected(::Sky sky) const {
    switch (sky) {
      case ::Sky::Kept: return otherSky;
      case ::Sky::None: return nullptr;
      case ::Sky::Ice: return iceSky;
      case ::Sky::Cloud: return cloudSky;
      case ::Sky::Ossaly: return ossalySky;
    }
    return nullptr;
  }

  platform::SkyMaterialRef iceSky, cloudSky, ossalySky, otherSky;
};

// [SECTION] the operations, one table

TEST_F(Zones, EachOperationHidesShowsCreatesAndSetsTheSkyAndFlags) {
  for (const ZoneCase& c : Cases()) {
    // Entries start in open space with the scenery standing; exits start inside with it hidden.
    GameManager& gm = Scene(c.entry);
    // The flag starts opposite to the value expected at the end, so an operation that forgets to
    // set it fails.
    K::inTheVoidmoon = !c.entry;
    // Starting from true shows both outcomes: an entry must clear this flag and an exit must leave
    // it set.
    K::donotGenerate = true;
    K::intrench = true;
    Ref<GameObject> oldSurface;
    if (!c.entry) {
      // An exit creates nothing, so it needs a surface already in the field to hide.
      gm.*c.surfaceField = Make("surface");
      oldSurface = gm.*c.surfaceField;
    }
    BuiltLog().clear();

    (gm.*c.op)();

    for (const Scenery& sc : kScenery) {
      // For Into_Frimmal all eight pieces start active and only FrimmalPlane must end inactive.
      // For Out_Frimmal all start inactive and only FrimmalPlane must end active. Checking the
      // whole list also catches an operation that touches scenery outside its row.
      const bool changed = std::find(c.changed.begin(), c.changed.end(), sc.name) != c.changed.end();
      // An entry hides what it names; an exit shows it. The rest stays as it was.
      const bool expectActive = c.entry ? !changed : changed;
      EXPECT_EQ((gm.*sc.field)->activeSelf(), expectActive) << c.name << ": " << sc.name;
    }
    if (c.entry) {
      // A fatal check, because the next line reads the first log entry and an empty log has none.
      ASSERT_EQ(BuiltLog().size(), 1u) << c.name;
      EXPECT_EQ(BuiltLog()[0].name, c.surface) << c.name;
      GameObject* surface = (gm.*c.surfaceField).Get();
      ASSERT_NE(surface, nullptr) << c.name;
      EXPECT_EQ(surface, BuiltLog()[0].object.Get()) << c.name;
      EXPECT_TRUE(Near(surface->transform()->position(), c.at)) << c.name;
      EXPECT_TRUE(SameRotation(surface->transform()->rotation(), Quat::Identity())) << c.name;
      EXPECT_TRUE(K::inTheVoidmoon) << c.name;
      EXPECT_FALSE(K::donotGenerate) << c.name << " lets the spawners work again";
    } else {
      EXPECT_TRUE(BuiltLog().empty()) << c.name;
      // The exit hides the surface but keeps it in the field, which is what lets a later entry
      // show the same object again.
      EXPECT_EQ((gm.*c.surfaceField).Get(), oldSurface.Get()) << c.name;
      EXPECT_FALSE(oldSurface->activeSelf()) << c.name << " hides the surface";
      EXPECT_FALSE(K::inTheVoidmoon) << c.name;
      EXPECT_TRUE(K::donotGenerate) << c.name << " leaves the spawner flag alone";
    }
    EXPECT_EQ(world->renderSettings.skybox, Expected(c.sky)) << c.name;
    EXPECT_TRUE(K::intrench) << c.name << " never touches the trench flag";
  }
}

// The inTheVoidmoon flag guards the table's entries: when it is already true, an entry must return
// before it creates, hides or changes anything. The tunnel further down has no such guard.
TEST_F(Zones, EntriesFromInsideAZoneChangeNothing) {
  for (const ZoneCase& c : Cases()) {
    if (!c.entry) continue;
    GameManager& gm = Scene(true);
    K::inTheVoidmoon = true;
    K::donotGenerate = true;
    BuiltLog().clear();
    (gm.*c.op)();
    EXPECT_TRUE(BuiltLog().empty()) << c.name;
    EXPECT_FALSE(gm.*c.surfaceField) << c.name;
    for (const Scenery& sc : kScenery) EXPECT_TRUE((gm.*sc.field)->activeSelf()) << c.name << ": " << sc.name;
    EXPECT_TRUE(K::donotGenerate) << c.name;
    EXPECT_EQ(world->renderSettings.skybox, otherSky) << c.name;
  }
}

// Exits do not depend on the flag or on an existing surface. The scenery starts hidden, so finding
// a listed piece active proves that the exit showed it.
TEST_F(Zones, ExitsWithoutEnteringStillRestoreOpenSpace) {
  for (const ZoneCase& c : Cases()) {
    if (c.entry) continue;
    GameManager& gm = Scene(false);
    K::inTheVoidmoon = false;
    (gm.*c.op)();
    for (const std::string& shown : c.changed)
      for (const Scenery& sc : kScenery)
        if (shown == sc.name) {
          EXPECT_TRUE((gm.*sc.field)->activeSelf()) << c.name << ": " << sc.name;
        }
    EXPECT_FALSE(K::inTheVoidmoon) << c.name;
  }
}

// The scenery fields are left unset here. An operation must pass over the empty ones and still
// finish its work: entries set the flag and make their surface, exits clear the flag.
TEST_F(Zones, MissingSceneryIsSkipped) {
  for (const ZoneCase& c : Cases()) {
    NewWorld();
    GameManager& gm = *BuildScene().director;
    K::inTheVoidmoon = !c.entry;
    (gm.*c.op)();
    EXPECT_EQ(K::inTheVoidmoon, c.entry) << c.name;
    if (c.entry) {
      EXPECT_TRUE(gm.*c.surfaceField) << c.name;
    }
  }
}

// [SECTION] surfaces over a mission

TEST_F(Zones, ReEntryReusesTheSurfaceOfTheFirstEntry) {
  struct Round {
    Operation into, out;
    Field surface;
    const char* name;
  } rounds[] = {{&GameManager::Into_Frimmal, &GameManager::Out_Frimmal, &GameManager::SurfaceClone, "FrimmalSurface"},
                {&GameManager::Into_Voidmoon, &GameManager::Out_Voidmoon, &GameManager::SurfaceClone, "VoidmoonSurface"},
                {&GameManager::Into_VoidmoonII, &GameManager::Out_VoidmoonII, &GameManager::SurfaceIIClone,
                 "VoidmoonIISurface"}};
  for (const Round& r : rounds) {
    // Each round needs its own scene, since Frimmal and Voidmoon share SurfaceClone and the first
    // round would leave its surface in that field.
    GameManager& gm = Scene(true);
    (gm.*r.into)();
    Ref<GameObject> first = gm.*r.surface;
    (gm.*r.out)();
    EXPECT_FALSE(first->activeSelf()) << r.name;
    (gm.*r.into)();
    EXPECT_EQ((gm.*r.surface).Get(), first.Get()) << r.name;
    EXPECT_TRUE(first->activeSelf()) << r.name;
    // Matching pointers alone would not reveal a spare copy, so the count also rules out a second
    // surface with this name.
    EXPECT_EQ(CountNamed(std::string(r.name) + "(Clone)"), 1) << r.name;
  }
}

TEST_F(Zones, TheTunnelMakesANewShaftOnEveryEntryEvenFromInsideAZone) {
  GameManager& gm = Scene(true);
  gm.SurfaceIIClone = Make("surfaceII");
  K::inTheVoidmoon = true;  // flying down from the second station's surface
  K::donotGenerate = true;
  BuiltLog().clear();
  gm.Into_VMII_Tunnel();
  // The second call runs with the first shaft still standing and must add another one, unlike the
  // surfaces, which are reused.
  gm.Into_VMII_Tunnel();
  EXPECT_EQ(CountNamed("VMII_Shaft(Clone)"), 2);
  ASSERT_EQ(BuiltLog().size(), 2u);
  for (const Built& b : BuiltLog()) {
    EXPECT_EQ(b.name, "VMII_Shaft");
    EXPECT_TRUE(Near(b.object->transform()->position(), {4, -7, -4500}));
    EXPECT_TRUE(SameRotation(b.object->transform()->rotation(), Quat::Identity()));
  }
  EXPECT_FALSE(gm.VoidmoonIIClone->activeSelf());
  EXPECT_FALSE(gm.SurfaceIIClone->activeSelf());
  EXPECT_FALSE(gm.RavagerClone->activeSelf());
  // The tunnel hides less than Into_VoidmoonII does, which takes TaviskPlane away as well.
  EXPECT_TRUE(gm.TaviskPlane->activeSelf());
  EXPECT_TRUE(K::inTheVoidmoon);
  EXPECT_TRUE(K::donotGenerate) << "the tunnel leaves the spawner flag alone";
  EXPECT_EQ(world->renderSettings.skybox, otherSky);
}

TEST_F(Zones, ASurfaceDestroyedWhileHiddenIsMadeAgain) {
  GameManager& gm = Scene(true);
  gm.Into_Cloudy();
  gm.Out_Cloudy();
  world->Destroy(gm.SurfaceClone.Get());
  // The destroy has to be carried out before the next entry, so that SurfaceClone no longer refers
  // to a live object and the entry must create one.
  world->FlushDestroys();
  gm.Into_Cloudy();
  ASSERT_TRUE(gm.SurfaceClone);
  EXPECT_TRUE(gm.SurfaceClone->activeSelf());
  // One object by this name means that the old surface is gone and that the second entry made
  // exactly one.
  EXPECT_EQ(CountNamed("CloudySurface(Clone)"), 1);
}

}  // namespace
