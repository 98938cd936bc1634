#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/bot/bot_pilot.h"
#include "content/content.h"
#include "content/flight/flight_scene.h"
#include "content/hangar_scene.h"
#include "content/menu_scene.h"
#include "flight_fixture.h"
#include "hangar/setup_start.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "platform/ads/local_ads.h"
#include "platform/gui/ui_elements.h"
#include "platform/store.h"
#include "screens/game_ui.h"
#include "screens/menu_start.h"
#include "screens/ui_objects.h"
#include "support/world_fixture.h"

namespace {

using platform::GameObject;
using platform::Ref;
using R = sortie::MenuStartRecord;
using sortie::GameUI;
using sortie::MenuStart;

/// The whole game as a fresh install runs it: the real menu, flight scene and hangar, an empty
/// store and the local ad service (online or offline). Everything is done through the screen.
class GameLoop : public testing_support::WorldTest, public ::testing::WithParamInterface<bool> {
 protected:
  GameLoop() {
    flight_test::ResetStatics();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    platform::ads::LocalOptions options;
    options.offline = offline();
    auto ads = std::make_unique<platform::ads::LocalService>(options);
    local = ads.get();
    platform::ads::SetCurrent(std::move(ads));
    content::RegisterAll();
    // Other tests of this program put stand-ins under these names; the loop needs the real scenes.
    content::RegisterMenuScene();
    content::RegisterHangarScene();
    content::flight::RegisterFlightScene();
  }
  ~GameLoop() override {
    platform::ads::SetCurrent(nullptr);
    platform::prefs::SetCurrent(nullptr);
    flight_test::ResetStatics();
  }
  bool offline() const { return GetParam(); }

  MenuStart* Menu() { return world->FindObjectOfType<MenuStart>(); }
  GameUI* Interface() { return world->FindObjectOfType<GameUI>(); }

  /// An object of the menu's tree by name, at any depth.
  GameObject* MenuChild(const std::string& name) {
    MenuStart* m = Menu();
    return m ? FindIn(m->transform(), name) : nullptr;
  }
  static GameObject* FindIn(platform::Transform* t, const std::string& name) {
    for (platform::Transform* c : t->children()) {
      if (c->gameObject()->name() == name) return c->gameObject();
      if (GameObject* g = FindIn(c, name)) return g;
    }
    return nullptr;
  }
  /// Taps the middle of an authored button, as a finger would.
  void Press(GameObject* o) {
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->activeInHierarchy()) << o->name() << " is hidden";
    auto* b = o->GetComponent<platform::UiButton>();
    ASSERT_NE(b, nullptr) << o->name();
    host->Tap(b->ScreenRect().center());
  }
  void Press(const Ref<GameObject>& o) { Press(o.Get()); }
  /// Taps an immediate-mode button of the last drawn frame by its caption.
  void PressDrawn(const std::string& caption) {
    const platform::DrawCommand* button = nullptr;
    for (const platform::DrawCommand* c : world->gui.drawList().FindText(caption))
      if (c->kind == platform::DrawCommand::Kind::Button) button = c;
    ASSERT_NE(button, nullptr) << "no button \"" << caption << "\" on screen";
    host->Tap(button->rect.center());
  }
  static std::string Text(const Ref<platform::UiText>& t) { return t ? t->text : "<missing>"; }

  /// A scene load that the menu or the interface started, run to its end.
  bool UntilLoaded(const std::function<bool()>& there) { return host->RunUntil(there, 60 * 30); }

  /// From the open briefing: Go, the bot flies until the interface books the win, the
  /// mission-complete panel (online, after the victory's interstitial, closed as a player closes
  /// it) and its "Main menu" back to the menu. Returns the mission's score.
  int FlyFromBriefing() {
    Press(MenuChild("GoBut"));
    EXPECT_TRUE(R::attack_start);
    if (!UntilLoaded([&] { return world->FindObjectOfType<sortie::GameManager>() != nullptr; })) {
      ADD_FAILURE() << "the flight scene never came";
      return -1;
    }
    EXPECT_EQ(Menu(), nullptr);
    // The interface's start clears the last mission's win.
    Frames(1);
    EXPECT_FALSE(sortie::GameUIState::victory);
    content::bot::BotPilot pilot(*world);
    const bool won = host->RunUntil(
        [&] {
          pilot.Drive();
          return sortie::GameUIState::victory;
        },
        60 * 300);
    if (!won) {
      ADD_FAILURE() << "no victory in five minutes";
      return -1;
    }
    // Fingers off the controls.
    host->input().SetButton("XBox_A", false);
    host->input().SetAxis("Horizontal", 0.0f);
    host->input().SetAxis("Vertical", 0.0f);
    const int score = world->FindObjectOfType<sortie::GameManager>()->Score;

    bool sawCard = false;
    const bool panel = host->RunUntil(
        [&] {
          if (local->showing()) {
            sawCard = true;
            if (local->closeOffered()) host->Tap(platform::ads::LocalService::CloseButtonRect(world->gui.screenSize()).center());
            return false;
          }
          GameUI* ui = Interface();
          return ui && ui->Mode == GameUI::MODE_PANEL;
        },
        60 * 20);
    EXPECT_TRUE(panel) << "no mission-complete panel";
    EXPECT_EQ(sawCard, !offline()) << "the victory's interstitial";
    Frames(1);
    EXPECT_TRUE(world->gui.drawList().HasText("Mission completed\n\n + $" + std::to_string(score)));
    PressDrawn("Main menu");
    EXPECT_TRUE(UntilLoaded([&] { return Menu() != nullptr; })) << "the menu never came back";
    Frames(1);
    return score;
  }
  /// The attack button of the mission selector.
  GameObject* AttackButton() { return Menu()->AttackText->gameObject()->transform()->parent()->gameObject(); }

  platform::ads::LocalService* local = nullptr;
};

TEST_P(GameLoop, TwoMissionsFromTheMenuThenTheHangarSpendsTheScore) {
  ASSERT_TRUE(world->LoadSceneNow("mymenu"));
  Frames(1);
  MenuStart* menu = Menu();
  ASSERT_NE(menu, nullptr);
  // The backdrop flies in once the menu has settled, with every template it names.
  host->RunSeconds(2.0f);
  EXPECT_NE(world->Find("BackGDrekk1(Clone)"), nullptr);
  EXPECT_FALSE(logs.HasFragment("Missing template")) << "the menu names a template nobody built";

  // A locked fighter's video panel: the load ends in "Watch" online and "Failed" offline, and
  // closing the panel gives the selection back.
  Press(menu->SelectTolvan);
  ASSERT_TRUE(sortie::ui::IsActive(menu->TolvanLockInfo));
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Waiting");
  host->RunSeconds(local->options().loadSeconds + 0.5f);
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), offline() ? "Failed" : "Watch");
  Press(MenuChild("TolvanLockInfoClose"));
  ASSERT_FALSE(sortie::ui::IsActive(menu->TolvanLockInfo));

  // REBELLION, Normal, mission 1: the campaign and difficulty a fresh install shows.
  Press(menu->RebellionBut);
  Press(menu->NormalBut);
  EXPECT_EQ(Text(menu->AttackText), "Attack 1/60");
  Press(AttackButton());
  ASSERT_TRUE(sortie::ui::IsActive(menu->mission));
  EXPECT_EQ(Text(menu->MissionText), "Target: Destroy 5 Drekks");
  const int first = FlyFromBriefing();
  ASSERT_GE(first, 5 * 250);

  // Mission 2 is open on Normal and the score is in the balance, on screen and in the store.
  menu = Menu();
  EXPECT_EQ(platform::prefs::GetInt("pass_lv", -1), 2);
  EXPECT_EQ(platform::prefs::GetInt("game_score", -1), first);
  EXPECT_EQ(Text(menu->GoldenText), std::to_string(first));
  EXPECT_EQ(menu->temp_lv, 2);
  EXPECT_EQ(Text(menu->AttackText), "Attack 1/60");
  Press(MenuChild("MissionR"));
  EXPECT_EQ(Text(menu->AttackText), "Attack 2/60");
  EXPECT_FALSE(sortie::ui::IsActive(menu->AttackLock));
  Press(AttackButton());
  ASSERT_TRUE(sortie::ui::IsActive(menu->mission));
  EXPECT_EQ(Text(menu->MissionText), "Target: Destroy 8 Drekks");
  const int second = FlyFromBriefing();
  ASSERT_GE(second, 8 * 250);
  const int balance = first + second;
  menu = Menu();
  EXPECT_EQ(platform::prefs::GetInt("pass_lv", -1), 3);
  EXPECT_EQ(platform::prefs::GetInt("game_score", -1), balance);
  EXPECT_EQ(Text(menu->AttackText), "Attack 2/60") << "the menu comes back on the mission last flown";

  // The hangar's upgrade page sells the hull for the score, and the menu shows what is left.
  Press(menu->UpgradS);
  ASSERT_TRUE(UntilLoaded([&] { return world->FindObjectOfType<sortie::SetupStart>() != nullptr; }));
  Frames(1);
  auto* hangar = world->FindObjectOfType<sortie::SetupStart>();
  EXPECT_EQ(Text(hangar->GoldenText), std::to_string(balance));
  const std::string before = Text(hangar->PLV);
  Press(world->Find("U_KorvaneSBuy"));
  EXPECT_EQ(platform::prefs::GetInt("game_score", -1), balance - 2000);
  EXPECT_NE(Text(hangar->PLV), before);
  Press(world->Find("BackBut"));
  ASSERT_TRUE(UntilLoaded([&] { return Menu() != nullptr; })) << "the menu never came back from the hangar";
  Frames(1);
  EXPECT_EQ(Text(Menu()->GoldenText), std::to_string(balance - 2000));
  EXPECT_FALSE(logs.HasFragment("Missing template"));
}

INSTANTIATE_TEST_SUITE_P(Ads, GameLoop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Offline" : "Online"; });

}  // namespace
