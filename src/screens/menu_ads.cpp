/*
 * Offers two reward videos in the menu and turns watched ones into progress towards unlocking
 * fighters. Each video is created and wired to its handlers first, then shown from an OK button if
 * it has loaded. Its events come back through ToMenu, which drops them once the menu is gone. A
 * reward raises and saves a counter, and the lock pictures disappear when that counter reaches its
 * limit. One video serves a single fighter; the other is shared by two, with reward_solvar
 * choosing which is credited.
 */
#include "screens/menu_start.h"

#include "ads/ad_calls.h"
#include "ads/ad_settings.h"
#include "platform/log.h"
#include "screens/ui_objects.h"

namespace sortie {

namespace log = platform::log;
using platform::ads::Ad;
using platform::ads::Reward;
using ui::SetActive;
using ui::SetText;

namespace {

// Ad events may come after the menu is gone; they reach it only while it lives.
template <class... A>
auto ToMenu(MenuStart* menu, void (MenuStart::*handler)(A...)) {
  // Captures a Ref instead of the raw pointer, so each event checks that the menu still exists.
  // The parameter types come from the handler's signature, so one helper fits events with
  // different arguments.
  return [self = platform::Ref<MenuStart>(menu), handler](A... args) {
    if (MenuStart* m = self.Get()) (m->*handler)(args...);
  };
}

}  // namespace

// [SECTION] reward-video objects

void MenuStart::Initial_Ads_Tolvan() {
  log::Write("Initial Tolvan reward ");
  rewardBasedVideoTolvan = CreateRewardVideoGuarded(AdSettings::Current().tolvanRewardUnit, "Initial Tolvan reward failed.");
  // Creation can yield nothing; the handlers are then not attached, and UserOptToWatchAd makes the
  // same check before it shows the video.
  if (!rewardBasedVideoTolvan) return;
  platform::ads::AdEvents& e = rewardBasedVideoTolvan->events;
  e.loaded = ToMenu(this, &MenuStart::HandleRewardedTolvanAdLoaded);
  e.failedToLoad = ToMenu(this, &MenuStart::HandleRewardedTolvanAdFailedToLoad);
  e.opening = ToMenu(this, &MenuStart::HandleRewardedTolvanAdOpening);
  e.failedToShow = ToMenu(this, &MenuStart::HandleRewardedTolvanAdFailedToShow);
  e.rewardEarned = ToMenu(this, &MenuStart::HandleUserEarnedTolvanReward);
  e.closed = ToMenu(this, &MenuStart::HandleRewardedTolvanAdClosed);
}

void MenuStart::Initial_Ads_Solvar() {
  log::Write("Initial Solvar reward ");
  // Uses the shared unit because this one video earns rewards for both the Solvar and the Vesk
  // fighter.
  rewardBasedVideoSolvar = CreateRewardVideoGuarded(AdSettings::Current().sharedRewardUnit, "Initial Solvar reward failed");
  if (!rewardBasedVideoSolvar) return;
  platform::ads::AdEvents& e = rewardBasedVideoSolvar->events;
  e.loaded = ToMenu(this, &MenuStart::HandleRewardedSolvarAdLoaded);
  e.failedToLoad = ToMenu(this, &MenuStart::HandleRewardedSolvarAdFailedToLoad);
  e.opening = ToMenu(this, &MenuStart::HandleRewardedSolvarAdOpening);
  e.failedToShow = ToMenu(this, &MenuStart::HandleRewardedSolvarAdFailedToShow);
  e.rewardEarned = ToMenu(this, &MenuStart::HandleUserEarnedSolvarReward);
  e.closed = ToMenu(this, &MenuStart::HandleRewardedSolvarAdClosed);
}

void MenuStart::UnlockTolvanOK() {
  Click();
  UserOptToWatchAd();
}

void MenuStart::UnlockSolvarOK() {
  Click();
  UserOptToWatchSolvarAd();
}

// A press before the video has loaded, or when none could be created, does nothing.
void MenuStart::UserOptToWatchAd() {
  if (rewardBasedVideoTolvan && rewardBasedVideoTolvan->IsLoaded())
    ShowGuarded(*rewardBasedVideoTolvan, "Show rewardBasedVideoTolvan failed");
}

void MenuStart::UserOptToWatchSolvarAd() {
  if (rewardBasedVideoSolvar && rewardBasedVideoSolvar->IsLoaded())
    ShowGuarded(*rewardBasedVideoSolvar, "Show rewardBasedVideoSolvar failed");
}

// [SECTION] Tolvan video events (each puts the player's volume back: an ad may change it)

void MenuStart::HandleRewardedTolvanAdLoaded(Ad&) {
  log::Write("HandleRewardedTolvanAdLoaded");
  SetText(TolvanLockOKtxt, "Watch");
  Setup_Effect_Vol();
}

void MenuStart::HandleRewardedTolvanAdFailedToLoad(Ad&, const std::string&) {
  log::Write("HandleRewardedTolvanAdFailedToLoad");
  SetText(TolvanLockOKtxt, "Failed");
  Setup_Effect_Vol();
}

void MenuStart::HandleRewardedTolvanAdOpening(Ad&) {
  log::Write("HandleRewardedTolvanAdOpening");
  Setup_Effect_Vol();
}

// Neither the counter nor the button text changes, so a video that could not be shown costs and
// earns nothing.
void MenuStart::HandleRewardedTolvanAdFailedToShow(Ad&, const std::string&) {
  log::Write("HandleRewardedTolvanAdFailedToShow");
  Setup_Effect_Vol();
}

// Leaves the lock panel open, so closing the video without a reward returns to it; the reward
// handler is what closes it.
void MenuStart::HandleRewardedTolvanAdClosed(Ad&) {
  log::Write("HandleRewardedTolvanAdClosed");
  Setup_Effect_Vol();
}

void MenuStart::HandleUserEarnedTolvanReward(Ad&, const Reward& reward) {
  log::Write("HandleUserEarnedTolvanReward" + RewardText(reward));
  // Raised before Save, which is given the key and not the value.
  ++tolvan_lock;
  Save("tolvan_lock");
  log::Write("tolvan_lock=" + std::to_string(tolvan_lock));
  // The fourth reward unlocks: counting from 0, the values 1 to 3 keep the lock pictures and 4
  // hides them.
  if (tolvan_lock > 3) {
    SetActive(TolvanLockimg, false);
    SetActive(TolvanLockInfo, false);
  }
  But_CancelLockInfo();
  Setup_Effect_Vol();
}

// [SECTION] shared Solvar / Vesk video events

void MenuStart::HandleRewardedSolvarAdLoaded(Ad&) {
  log::Write("HandleRewardedSolvarAdLoaded");
  SetText(SharedOkText(), "Watch");
  Setup_Effect_Vol();
}

void MenuStart::HandleRewardedSolvarAdFailedToLoad(Ad&, const std::string&) {
  log::Write("HandleRewardedSolvarAdFailedToLoad");
  SetText(SharedOkText(), "Failed");
  Setup_Effect_Vol();
}

void MenuStart::HandleRewardedSolvarAdOpening(Ad&) {
  log::Write("HandleRewardedSolvarAdOpening");
  Setup_Effect_Vol();
}

void MenuStart::HandleRewardedSolvarAdFailedToShow(Ad&, const std::string&) {
  log::Write("HandleRewardedSolvarAdFailedToShow");
  Setup_Effect_Vol();
}

// Closes the lock panel with or without a reward, unlike the Tolvan handler.
void MenuStart::HandleRewardedSolvarAdClosed(Ad&) {
  log::Write("HandleRewardedSolvarAdClosed");
  But_CancelLockInfo();
  Setup_Effect_Vol();
}

void MenuStart::HandleUserEarnedSolvarReward(Ad&, const Reward& reward) {
  log::Write("HandleUserEarnedSolvarReward" + RewardText(reward));
  // The shared video credits the fighter whose panel was opened last.
  int& count = reward_solvar ? solvar_fighter_lock : Vesk_fighter_lock;
  // Stops the counter at 5. Going from 4 to 5 saves it and hides the lock pictures; a further
  // reward changes and saves nothing but still closes the panel.
  if (count <= 4) {
    ++count;
    const char* key = reward_solvar ? "solvar_fighter_lock" : "Vesk_fighter_lock";
    Save(key);
    log::Write(std::string(key) + "=" + std::to_string(count));
    if (count >= 5) {
      SetActive(reward_solvar ? SolvarLockimg : VeskLockimg, false);
      SetActive(reward_solvar ? SolvarLockInfo : VeskLockInfo, false);
    }
  }
  But_CancelLockInfo();
  Setup_Effect_Vol();
}

}  // namespace sortie
