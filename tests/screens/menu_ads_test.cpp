/*
 * Drives the menu's reward video panels from button press to result, checking label texts, R
 * fields, stored values and log lines at each stage. Pressing a locked choice opens its panel and
 * asks for a load, simulated time lets the load finish or fail, and the panel's OK button shows a
 * loaded video. Whatever must affect startup, such as stored values, offline mode or a replacement
 * service, is set before Open. The last two tests install a fake service to force errors and count
 * calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_settings.h"
#include "ads/fake_ad_service.h"
#include "menu_fixture.h"

namespace {

using platform::ads::LocalService;
using testing_support::MenuTest;

class MenuAds : public MenuTest {
 protected:
  void CloseCard() {
    // The tap point is derived from the current screen size, and the extra frame lets the menu
    // react before the caller checks anything.
    host->Tap(LocalService::CloseButtonRect(world->screenSize()).center());
    Frames(1);
  }
  // Confirms the menu is back at selection; SelectFighterAll is the part that tells the republic
  // side from the other.
  void Selecting(bool republic) {
    EXPECT_TRUE(Active(menu->SelectMisionG));
    EXPECT_TRUE(Active(menu->RebellionBut));
    EXPECT_EQ(Active(menu->SelectFighterAll), republic);
  }
};

TEST_F(MenuAds, StartAnnouncesTheServiceAndMakesBothVideosUnloaded) {
  Open();
  std::vector<std::string> lines;
  for (const auto& l : logs.Lines())
    if (l.rfind("Initial", 0) == 0) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"Initialize reward ads", "Initial Tolvan reward ", "Initial Solvar reward "}));
  ASSERT_TRUE(menu->rewardBasedVideoTolvan);
  ASSERT_TRUE(menu->rewardBasedVideoSolvar);
  EXPECT_EQ(menu->rewardBasedVideoTolvan->adUnitId(), sortie::AdSettings::Current().tolvanRewardUnit);
  EXPECT_EQ(menu->rewardBasedVideoSolvar->adUnitId(), sortie::AdSettings::Current().sharedRewardUnit);
  // Longer than the 1.1 seconds in which a requested video loads in the other tests, so a load
  // started by the menu itself would show up here.
  host->RunSeconds(2.0f);
  EXPECT_FALSE(menu->rewardBasedVideoTolvan->IsLoaded()) << "no load before a panel asks for one";
  EXPECT_FALSE(logs.Has("HandleRewardedTolvanAdLoaded"));
}

TEST_F(MenuAds, WatchingTheTolvanVideoToTheEndCreditsIt) {
  Open();
  Press(menu->SelectTolvan);
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Waiting");
  host->RunSeconds(1.1f);
  EXPECT_TRUE(logs.Has("HandleRewardedTolvanAdLoaded"));
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Watch");
  Press(Child("TolvanLockInfoOK"));
  Frames(1);
  EXPECT_TRUE(local->showing());
  EXPECT_TRUE(logs.Has("HandleRewardedTolvanAdOpening"));
  host->RunSeconds(12.1f);
  // The reward is checked before CloseCard, so the credit must not depend on the card being
  // closed.
  EXPECT_TRUE(logs.Has("HandleUserEarnedTolvanReward1 unlock"));
  EXPECT_EQ(R::tolvan_lock, 1);
  // The default of -1 tells a missing key from a stored count.
  EXPECT_EQ(store().GetInt("tolvan_lock", -1), 1);
  EXPECT_FALSE(Active(menu->TolvanLockInfo));
  CloseCard();
  EXPECT_TRUE(logs.Has("HandleRewardedTolvanAdClosed"));
  Selecting(false);
  // The next visit needs a fresh video.
  Press(menu->SelectTolvan);
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Waiting");
  // One credit takes the remaining count from 4 to 3.
  EXPECT_EQ(Text(menu->TolvanLockMtxt), "Watch online video 3 times or pass mission 35 to unlock");
}

TEST_F(MenuAds, ClosingTheTolvanVideoEarlyLeavesThePanelAsItWas) {
  Open();
  Press(menu->SelectTolvan);
  host->RunSeconds(1.1f);
  Press(Child("TolvanLockInfoOK"));
  // Three seconds is well short of the 12.1 used above to reach the reward.
  host->RunSeconds(3.0f);
  CloseCard();
  EXPECT_TRUE(logs.Has("HandleRewardedTolvanAdClosed"));
  EXPECT_FALSE(logs.Has("HandleUserEarnedTolvanReward1 unlock"));
  EXPECT_EQ(R::tolvan_lock, 0);
  EXPECT_FALSE(store().HasKey("tolvan_lock"));
  EXPECT_TRUE(Active(menu->TolvanLockInfo));
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Watch");
  EXPECT_EQ(Text(menu->TolvanLockMtxt), "Watch online video 4 times or pass mission 35 to unlock");
}

TEST_F(MenuAds, ClosingTheSharedVideoReturnsToTheSelection) {
  // Starts the menu on the republic side, so RepublicBut need not be pressed first.
  Stored({{"word_select_mode", 1}});
  Open();
  Press(menu->SelectVeskFighter);
  host->RunSeconds(1.1f);
  EXPECT_EQ(Text(menu->VeskLockOKtxt), "Watch") << "the loaded text goes to the panel that asked";
  EXPECT_EQ(Text(menu->SolvarLockOKtxt), "Waiting");
  Press(Child("VeskLockInfoOK"));
  host->RunSeconds(2.0f);
  CloseCard();
  EXPECT_TRUE(logs.Has("HandleRewardedSolvarAdClosed"));
  // Unlike the Tolvan panel, this one is hidden even when the video is closed early without a
  // reward.
  EXPECT_FALSE(Active(menu->VeskLockInfo));
  EXPECT_EQ(R::Vesk_fighter_lock, 0);
  Selecting(true);
}

TEST_F(MenuAds, WithoutANetworkPanelsWaitThenFailAndTheMenuStaysUsable) {
  local->SetOffline(true);
  Stored({{"pass_lv", 3}});
  Open();
  Press(menu->SelectTolvan);
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Waiting");
  host->RunSeconds(1.1f);
  EXPECT_TRUE(logs.Has("HandleRewardedTolvanAdFailedToLoad"));
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Failed");
  Press(Child("TolvanLockInfoOK"));
  Frames(1);
  EXPECT_FALSE(local->showing()) << "OK without a video does nothing";
  EXPECT_TRUE(Active(menu->TolvanLockInfo));
  Press(Child("TolvanLockInfoClose"));
  Selecting(false);
  Press(menu->SelectTolvan);
  EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Waiting") << "reopening asks again";
  // Closed while still waiting, before this second request has had time to report failure.
  Press(Child("TolvanLockInfoClose"));

  Press(menu->RepublicBut);
  Press(menu->SelectSolvarFighter);
  host->RunSeconds(1.1f);
  EXPECT_EQ(Text(menu->SolvarLockOKtxt), "Failed");
  Press(Child("SolvarLockInfoClose"));
  // Vesk and Solvar share one video, so the earlier failure must not stop a new request from this
  // panel.
  Press(menu->SelectVeskFighter);
  EXPECT_EQ(Text(menu->VeskLockOKtxt), "Waiting");
  host->RunSeconds(1.1f);
  EXPECT_EQ(Text(menu->VeskLockOKtxt), "Failed");
  Press(Child("VeskLockInfoClose"));
  Press(menu->SelectNyra);
  EXPECT_EQ(R::fighterW2_type, 1);
  Press(Child("AttackBut"));
  EXPECT_TRUE(Active(menu->mission));
}

TEST_F(MenuAds, FailingServiceCallsEachBecomeOneLogLine) {
  auto fake = std::make_unique<testing_support::FakeAdService>();
  // Ownership moves to SetCurrent, so a raw pointer is kept to steer and inspect the fake
  // afterwards.
  auto* f = fake.get();
  platform::ads::SetCurrent(std::move(fake));
  // The text set for a call makes that call fail with it as the message.
  f->fail->initialize = "sdk missing";
  f->fail->create = "no unit";
  Open();
  EXPECT_TRUE(logs.Has("Initialize reward ads failed"));
  EXPECT_TRUE(logs.Has("Initial Tolvan reward failed.no unit"));
  EXPECT_TRUE(logs.Has("Initial Solvar reward failed" + std::string("no unit")));
  EXPECT_FALSE(menu->rewardBasedVideoTolvan);
  Press(menu->SelectTolvan);
  EXPECT_TRUE(Active(menu->TolvanLockInfo)) << "the panel opens without its video";
  EXPECT_EQ(Text(menu->TolvanLockMtxt), "Watch online video 4 times or pass mission 35 to unlock");
  Press(Child("TolvanLockInfoOK"));
  Press(Child("TolvanLockInfoClose"));
  Selecting(false);

  f->fail->initialize.clear();
  f->fail->create.clear();
  f->fail->load = "offline";
  f->fail->show = "busy";
  // Opening again repeats creation, now without failures, so that load and show can be made to
  // fail instead.
  Open();
  Press(menu->SelectTolvan);
  EXPECT_TRUE(logs.Has("Request rewardBasedVideoTolvan failedoffline"));
  Press(Child("TolvanLockInfoClose"));
  Press(menu->RepublicBut);
  Press(menu->SelectSolvarFighter);
  EXPECT_TRUE(logs.Has("Request rewardBasedVideoSolvar failedoffline"));
  // Solvar's video is created last, hence back(); marking it loaded by hand lets OK get as far as
  // the failing show call.
  f->made.back()->loaded = true;
  Press(Child("SolvarLockInfoOK"));
  EXPECT_TRUE(logs.Has("Show rewardBasedVideoSolvar failedbusy"));
}

TEST_F(MenuAds, LeavingTheMenuDestroysBothVideos) {
  auto fake = std::make_unique<testing_support::FakeAdService>();
  auto* f = fake.get();
  platform::ads::SetCurrent(std::move(fake));
  Open();
  // Must stop here on a mismatch, because both entries are indexed below.
  ASSERT_EQ(f->made.size(), 2u);
  Press(Child("SettingS"));
  ASSERT_EQ(world->activeScene(), "setupnew");
  // Exactly one, so a missed destroy and a repeated one both fail.
  EXPECT_EQ(f->made[0]->destroys, 1);
  EXPECT_EQ(f->made[1]->destroys, 1);
}

}  // namespace
