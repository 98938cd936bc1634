#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "content/menu_scene.h"
#include "platform/ads/local_ads.h"
#include "platform/gui/ui_elements.h"
#include "platform/store.h"
#include "screens/menu_start.h"
#include "screens/ui_objects.h"
#include "support/world_fixture.h"

namespace testing_support {

/// The real "mymenu" scene on a fresh in-memory store and a local ad service. The flight scene
/// and the hangar are stand-ins, so a test sees that they were asked for and nothing more.
class MenuTest : public WorldTest {
 protected:
  using R = sortie::MenuStartRecord;
  using MenuStart = sortie::MenuStart;

  MenuTest() {
    R::ResetToInitial();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    auto ads = std::make_unique<platform::ads::LocalService>();
    local = ads.get();
    platform::ads::SetCurrent(std::move(ads));
    content::RegisterMenuScene();
    platform::scenes::Register("xflight", {{[] {}, [] {}, [] {}}, [](platform::World& w) { w.CreateGameObject("FlightStandIn"); }});
    platform::scenes::Register("setupnew", {{}, [](platform::World& w) { w.CreateGameObject("HangarStandIn"); }});
  }
  ~MenuTest() override {
    platform::ads::SetCurrent(nullptr);
    platform::prefs::SetCurrent(nullptr);
    R::ResetToInitial();
  }

  /// Writes stored values before the menu starts (the menu loads them).
  void Stored(const std::map<std::string, int>& values) {
    for (const auto& [k, v] : values) store().SetInt(k, v);
  }
  /// Loads the menu scene and runs its start.
  MenuStart* Open() {
    EXPECT_TRUE(world->LoadSceneNow("mymenu"));
    Frames(1);
    menu = world->FindObjectOfType<MenuStart>();
    EXPECT_NE(menu, nullptr);
    return menu;
  }
  /// Taps the middle of an authored button, as a finger would; fails when it is not on screen.
  void Press(const platform::Ref<platform::GameObject>& object) {
    platform::GameObject* o = object.Get();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->activeInHierarchy()) << o->name() << " is hidden";
    auto* b = o->GetComponent<platform::UiButton>();
    ASSERT_NE(b, nullptr) << o->name();
    host->Tap(b->ScreenRect().center());
  }
  /// An object of the menu's tree by name, at any depth.
  platform::GameObject* Child(const std::string& name) { return FindIn(menu->transform(), name); }
  static platform::GameObject* FindIn(platform::Transform* t, const std::string& name) {
    for (platform::Transform* c : t->children()) {
      if (c->gameObject()->name() == name) return c->gameObject();
      if (platform::GameObject* g = FindIn(c, name)) return g;
    }
    return nullptr;
  }
  void Controller(const char* button) {
    host->input().SetButton(button, true);
    Frames(1);
    host->input().SetButton(button, false);
    Frames(1);
  }
  int Clicks() const {
    int n = 0;
    for (const auto& shot : world->audio.history) n += shot.clip == menu->sound_btn;
    return n;
  }
  /// Keys of the record that have been written since the store was made (Load writes none).
  std::map<std::string, int> Written() {
    std::map<std::string, int> out;
    for (const auto& f : R::Fields())
      if (store().HasKey(f.key)) out[std::string(f.key)] = store().GetInt(f.key, 0);
    return out;
  }
  static bool Active(const platform::Ref<platform::GameObject>& o) { return sortie::ui::IsActive(o); }
  static platform::TextureRef Sprite(const platform::Ref<platform::GameObject>& o) { return sortie::ui::SpriteOf(o.Get()); }
  static std::string Text(const platform::Ref<platform::UiText>& t) { return t ? t->text : "<missing>"; }
  platform::Store& store() { return platform::prefs::Current(); }

  platform::ads::LocalService* local = nullptr;
  MenuStart* menu = nullptr;
};

}  // namespace testing_support
