#pragma once

#include <set>
#include <string>
#include <vector>

#include "craft/spawners.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

namespace craft_test {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr int kListLength = 5;

/// "CraftT0".."CraftT4" and "CraftW0".."CraftW4": plain craft stand-ins, one list per campaign.
inline std::string Name(char list, int i) { return std::string("Craft") + list + std::to_string(i); }

inline std::vector<platform::TemplateRef> List(char list, int n = kListLength) {
  std::vector<platform::TemplateRef> out;
  for (int i = 0; i < n; ++i) out.emplace_back(Name(list, i));
  return out;
}

inline void RegisterCraftTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  // The factory names its object just "craft". Spawned relies on the instance being renamed after
  // its template, as in "CraftT0(Clone)".
  for (char list : {'T', 'W'})
    for (int i = 0; i < kListLength; ++i)
      platform::templates::Register(Name(list, i), [](platform::World& w) { return w.CreateGameObject("craft"); });
}

inline void ResetStatics() {
  sortie::MenuStartRecord::ResetToInitial();
  sortie::GameManagerState::ResetToInitial();
  sortie::GameUIState::victory = false;
  sortie::GameUIState::modestatic = 0;
  sortie::CraftSpawner::ResetSpawned();
}

class CraftTest : public testing_support::WorldTest {
 protected:
  CraftTest() {
    RegisterCraftTemplates();
    ResetStatics();
    world->time.fixedDeltaTime = kDt;
  }
  // Reset here as well, so that tests built on other fixtures do not inherit a victory or a
  // mission number.
  ~CraftTest() override { ResetStatics(); }

  platform::GameObject* At(const std::string& name, platform::Vec3 pos, const std::string& tag = "Untagged") {
    platform::GameObject* o = Make(name);
    o->transform()->SetPosition(pos);
    o->SetTag(tag);
    return o;
  }
  /// Live objects whose name starts with "Craft" and ends with "(Clone)", in creation order.
  std::vector<platform::GameObject*> Spawned() const {
    std::vector<platform::GameObject*> out;
    for (platform::GameObject* o : world->objects()) {
      const std::string& n = o->name();
      if (!o->destroyRequested() && n.rfind("Craft", 0) == 0 && n.size() > 7 && n.ends_with("(Clone)"))
        out.push_back(o);
    }
    return out;
  }
  /// (list letter, index) of each spawned craft.
  std::set<std::string> SpawnedNames() const {
    std::set<std::string> out;
    // Cuts off the 7 characters of "(Clone)", so "CraftT0(Clone)" becomes "CraftT0" and can be
    // compared with Name.
    for (platform::GameObject* o : Spawned()) out.insert(o->name().substr(0, o->name().size() - 7));
    return out;
  }
  void RunUntilTime(float t) {
    while (world->time.time < t) host->RunFrame();
  }
};

}  // namespace craft_test
