#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/menu_scene.h"
#include "flight_fixture.h"
#include "platform/ads/local_ads.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/templates.h"
#include "platform/store.h"
#include "support/world_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;

constexpr const char* kBackdrop[] = {"BackGDrekk1", "BackGDrekk2", "BackGDrekk3",
                                     "BackZephran", "BackEnemySpawn", "BackFriendSpawn"};

/// The real menu on a fresh install, with everything the game registers.
class MenuBackdrop : public testing_support::WorldTest {
 protected:
  MenuBackdrop() {
    flight_test::ResetStatics();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    platform::ads::SetCurrent(nullptr);
    content::RegisterAll();
    content::RegisterMenuScene();
  }
  ~MenuBackdrop() override {
    platform::prefs::SetCurrent(nullptr);
    flight_test::ResetStatics();
  }
  void OpenMenu() {
    ASSERT_TRUE(world->LoadSceneNow("mymenu"));
    host->RunSeconds(1.6f);
  }
  /// True when p is in front of the menu camera and inside its picture.
  bool InView(Vec3 p) const {
    const auto* cam = world->Find("Main Camera")->GetComponent<platform::Camera>();
    const Vec3 v = cam->WorldToViewportPoint(p, world->screenSize());
    return v.z > 0.0f && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
  }
  std::vector<GameObject*> Live(const std::string& name) const {
    std::vector<GameObject*> out;
    for (GameObject* o : world->objects())
      if (o->name() == name && !o->destroyRequested()) out.push_back(o);
    return out;
  }
  template <class T>
  static int CountIn(GameObject* root) {
    int n = root->GetComponent<T>() ? 1 : 0;
    for (platform::Transform* c : root->transform()->children()) n += CountIn<T>(c->gameObject());
    return n;
  }
};

TEST_F(MenuBackdrop, EveryTemplateTheMenuNamesIsBuiltAndNothingIsMissing) {
  for (const char* n : kBackdrop) EXPECT_TRUE(platform::templates::Has(n)) << n;
  OpenMenu();
  for (const char* n : kBackdrop) EXPECT_EQ(Live(std::string(n) + "(Clone)").size(), 1u) << n;
  // What the spawners send must exist too; a missing name would have been logged at load.
  for (GameObject* o : world->objects()) {
    auto* s = o->GetComponent<content::MenuBackdropSpawner>();
    if (!s) continue;
    for (const platform::TemplateRef& t : s->craft) EXPECT_TRUE(t.Exists()) << t.name;
  }
  EXPECT_FALSE(logs.HasFragment("Missing template")) << "loading the menu reported a template nobody built";
}

// Each formation is a group of lit hulls with glowing engines that crosses the picture and then
// starts its pass over, so the menu keeps showing ships.
TEST_F(MenuBackdrop, FormationsCrossTheViewWithTheirEnginesBurningAndComeBack) {
  OpenMenu();
  for (const char* name : {"BackGDrekk1", "BackGDrekk2", "BackGDrekk3", "BackZephran"}) {
    SCOPED_TRACE(name);
    GameObject* f = world->Find(std::string(name) + "(Clone)");
    ASSERT_NE(f, nullptr);
    EXPECT_GE(CountIn<platform::MeshRenderer>(f), 2);
    EXPECT_GE(CountIn<platform::ParticleEmitter>(f), 1);
    auto* flight = f->GetComponent<content::MenuBackdropFlight>();
    ASSERT_NE(flight, nullptr);
    ASSERT_GT(flight->loopAfter, 0.0f);
    EXPECT_GT(Vec3::Dot(f->transform()->forward(), flight->velocity.Normalized()), 0.99f) << "flies nose first";
  }
  std::map<std::string, bool> seen;
  std::map<std::string, Vec3> start;
  for (const char* name : {"BackGDrekk1", "BackGDrekk2", "BackGDrekk3", "BackZephran"})
    start[name] = world->Find(std::string(name) + "(Clone)")->transform()->position();
  // Forty seconds cover every pass, the freighter's slow one included.
  for (int i = 0; i < 40 * 4; ++i) {
    host->RunSeconds(0.25f);
    for (auto& [name, s] : start) {
      GameObject* f = world->Find(name + "(Clone)");
      ASSERT_NE(f, nullptr) << name;
      if (InView(f->transform()->position())) seen[name] = true;
    }
  }
  for (auto& [name, s] : start) {
    EXPECT_TRUE(seen[name]) << name << " never came into the picture";
    GameObject* f = world->Find(name + "(Clone)");
    const float loop = f->GetComponent<content::MenuBackdropFlight>()->loopAfter;
    EXPECT_LT(Vec3::Distance(f->transform()->position(), start[name]),
              f->GetComponent<content::MenuBackdropFlight>()->velocity.Magnitude() * loop)
        << name << " flew off instead of starting over";
  }
}

// The spawners keep single fighters passing: enemies from ahead, rebels from behind the camera.
// They pass beside the camera rather than through it, show up on screen, and are cleared away,
// so a menu left open for long does not fill up.
TEST_F(MenuBackdrop, SpawnersSendFightersAcrossAndClearThemAway) {
  OpenMenu();
  std::set<std::string> kinds;
  std::set<std::string> onScreen;
  float closest = 1e9f;
  size_t peak = 0;
  const Vec3 camera = world->Find("Main Camera")->transform()->position();
  for (int i = 0; i < 90 * 10; ++i) {
    host->RunSeconds(0.1f);
    size_t flying = 0;
    for (GameObject* o : world->objects()) {
      if (o->destroyRequested() || !o->GetComponent<content::MenuBackdropFlight>()) continue;
      const std::string& n = o->name();
      if (n.rfind("BackG", 0) == 0 || n == "BackZephran(Clone)") continue;
      ++flying;
      kinds.insert(n);
      const Vec3 p = o->transform()->position();
      closest = std::min(closest, Vec3::Distance(p, camera));
      if (InView(p)) onScreen.insert(n.find("Drekk") != std::string::npos ? "enemy" : "friend");
    }
    peak = std::max(peak, flying);
  }
  EXPECT_GE(kinds.size(), 4u) << "enemy and friendly kinds both fly";
  EXPECT_EQ(onScreen, (std::set<std::string>{"enemy", "friend"}));
  EXPECT_GT(closest, 8.0f) << "a craft flew through the camera";
  EXPECT_LE(peak, 12u) << "spawned craft are not cleared away";
  EXPECT_GE(peak, 2u);
}

}  // namespace
