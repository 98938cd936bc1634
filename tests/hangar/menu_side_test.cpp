/*
 * Tests the TouchEvent handlers the menu uses: opening the hangar on a given page and choosing one
 * of the free fighters. Handlers are called by name through SendMessage on the menu object, and
 * the effects are read from the record, the store, the click count and a spy component. Cases
 * share the static record, so they set the fields they depend on before BuildMenu.
 */
#include "hangar_fixture.h"
#include "platform/scene/world.h"

namespace hangar_test {
namespace {

// Stands in for the menu: remembers the fighter it was asked to redraw.
class WingsSpy : public platform::Component {
 public:
  WingsSpy() {
    // Stores the type as it stands when the message arrives, so a redraw sent before the new
    // choice was written would show the old number.
    OnMessage("Redraw_Wings", [this] { redrawn.push_back(R::fighter_type); });
  }
  std::vector<int> redrawn;
};

// The menu carries a TouchEvent of its own, off the hangar page.
class MenuSide : public HangarTest {
 protected:
  // Registers a nearly empty scene under the hangar's name, so a scene change can be seen without
  // the hangar's content.
  MenuSide() { platform::scenes::Register("setupnew", {{}, [](platform::World& w) { w.CreateGameObject("TestHangar"); }}); }
  // With the flag set, the spy sits on a second object that wingsMenu points to; otherwise
  // wingsMenu is not assigned and the redraw has to reach the menu's own object.
  void BuildMenu(bool spyOnOtherObject = false) {
    platform::World::BuildScope scope(*world);
    menu = Make("Menu");
    menu->AddComponent<platform::AudioSource>();
    touch = menu->AddComponent<sortie::TouchEvent>();
    touch->sound_btn = click;
    if (spyOnOtherObject) {
      platform::GameObject* other = Make("MenuStartObject");
      spy = other->AddComponent<WingsSpy>();
      touch->wingsMenu = other;
    } else {
      spy = menu->AddComponent<WingsSpy>();
    }
  }
  platform::GameObject* menu = nullptr;
  WingsSpy* spy = nullptr;
};

TEST_F(MenuSide, HangarButtonsKeepTheMissionAndOpenTheHangarOnTheirPage) {
  struct Case {
    const char* handler;
    int mode;
  } cases[] = {{"But_GoSetup_P", R::MODE_SETTINGS}, {"But_GoUpgrade_P", R::MODE_UPGRADE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    ClearScene();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    R::word_select_mode = R::REPUBLIC;  // the REBELLION mission is kept in either campaign
    R::game_lv = 17;
    R::gamew2_lv = 9;
    // For a whole number, 1 - mode differs from mode, so the check below passes just if the
    // handler writes the field.
    R::setting_mode = 1 - c.mode;
    BuildMenu();
    Frames(1);
    menu->SendMessage(c.handler);
    EXPECT_EQ(store().GetInt("game_lv", -1), 17);
    EXPECT_FALSE(store().HasKey("gamew2_lv"));
    EXPECT_EQ(R::setting_mode, c.mode);
    EXPECT_EQ(Clicks(), 1);
    // The save, the mode and the click are there as soon as the handler returns; the scene changes
    // in the next frame.
    Frames(1);
    EXPECT_EQ(world->activeScene(), "setupnew");
    EXPECT_NE(world->Find("TestHangar"), nullptr);
    EXPECT_EQ(world->Find("Menu"), nullptr);
  }
}

// Covers the four types 0 to 3. Choosing the type already flown (2 to 2, 0 to 0) saves nothing but
// still clicks and redraws; a start value of 7 is simply replaced by 3. The REPUBLIC choice stays
// at 4 and is not saved.
TEST_F(MenuSide, FreeFighterButtonsChooseSaveOnlyChangesAndRedrawTheMenu) {
  struct Case {
    const char* handler;
    int before, after;
    bool saved;
    bool spyElsewhere;
  } cases[] = {
      {"But_SelectKorvane", 2, 0, true, false},  {"But_SelectDashel", 0, 1, true, true},
      {"But_SelectPelorin", 2, 2, false, false}, {"But_SelectGethrin", 7, 3, true, true},
      {"But_SelectKorvane", 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " from " + std::to_string(c.before));
    ClearScene();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    R::fighter_type = c.before;
    R::fighterW2_type = 4;
    BuildMenu(c.spyElsewhere);
    Frames(1);
    menu->SendMessage(c.handler);
    EXPECT_EQ(R::fighter_type, c.after);
    EXPECT_EQ(R::fighterW2_type, 4);
    EXPECT_EQ(store().HasKey("fighter_type"), c.saved);
    if (c.saved) {
      EXPECT_EQ(store().GetInt("fighter_type", -1), c.after);
    }
    EXPECT_FALSE(store().HasKey("fighterW2_type"));
    EXPECT_EQ(spy->redrawn, std::vector<int>{c.after}) << "the menu redraws once, from the new choice";
    EXPECT_EQ(Clicks(), 1);
  }
}

}  // namespace
}  // namespace hangar_test
