/*
 * Pins down the contract of the local ad service: when events arrive, when the card may be closed,
 * and what happens to ads that are destroyed, dropped or cut off by a scene load. Each ad made by
 * the fixture appends its event names to one shared list, so a test can compare both content and
 * order. Calls such as Load and Show return a status at once, while their events follow on later
 * frames. Tests therefore advance the host before reading the list.
 */
#include "platform/ads/local_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/ui_elements.h"
#include "support/world_fixture.h"

namespace {

using platform::ads::Ad;
using platform::ads::AdFormat;
using platform::ads::LocalService;

class LocalAds : public testing_support::WorldTest {
 protected:
  LocalAds() {
    auto s = std::make_unique<LocalService>();
    local = s.get();
    platform::ads::SetCurrent(std::move(s));
  }
  // Removes the service while `events` still exists, since the handlers made by MakeAd write to it
  // through the fixture.
  ~LocalAds() override { platform::ads::SetCurrent(nullptr); }

  /// An ad whose events append their names to `events`.
  std::shared_ptr<Ad> MakeAd(AdFormat f) {
    // Creation returns a status together with the ad; the ad is null when the status is not ok, as
    // the empty unit test shows.
    auto r = f == AdFormat::Interstitial ? local->CreateInterstitial("unit") : local->CreateRewardVideo("unit");
    EXPECT_TRUE(r.status.ok);
    auto& e = r.ad->events;
    e.loaded = [this](Ad&) { events.push_back("loaded"); };
    e.failedToLoad = [this](Ad&, const std::string& m) { events.push_back("failedToLoad:" + m); };
    e.opening = [this](Ad&) { events.push_back("opening"); };
    e.failedToShow = [this](Ad&, const std::string&) { events.push_back("failedToShow"); };
    e.rewardEarned = [this](Ad&, const platform::ads::Reward& w) {
      // The cast drops decimals, so an amount of 1.0 with type "unlock" is recorded as "reward:1
      // unlock".
      events.push_back("reward:" + std::to_string(static_cast<int>(w.amount)) + " " + w.type);
    };
    e.closed = [this](Ad&) { events.push_back("closed"); };
    return r.ad;
  }
  // Taps the button's place whether or not it is offered yet; the extra frame lets the closed
  // event be delivered.
  void TapClose() { host->Tap(LocalService::CloseButtonRect(world->screenSize()).center()); Frames(1); }

  LocalService* local = nullptr;
  std::vector<std::string> events;
};

TEST_F(LocalAds, LoadAnswersOnALaterFrameAndTheLoadedFlagFollowsShows) {
  auto ad = MakeAd(AdFormat::Interstitial);
  ASSERT_TRUE(ad->Load({}).ok);
  EXPECT_TRUE(events.empty()) << "never inside the call";
  EXPECT_FALSE(ad->IsLoaded());
  // The load is still pending at 0.5 s and has answered by 1.1 s, which is why other tests run 1.1
  // s to get a loaded ad.
  host->RunSeconds(0.5f);
  EXPECT_TRUE(events.empty());
  host->RunSeconds(0.6f);
  ASSERT_EQ(events, (std::vector<std::string>{"loaded"}));
  EXPECT_TRUE(ad->IsLoaded());
  ASSERT_TRUE(ad->Show().ok);
  // The flag drops inside Show, one frame before the opening event is delivered.
  EXPECT_FALSE(ad->IsLoaded()) << "a shown ad must be loaded again";
  Frames(1);
  EXPECT_EQ(events.back(), "opening");
  EXPECT_TRUE(local->showing());
}

TEST_F(LocalAds, LoadsRunOnUnscaledTimeSoAPausedGameStillGetsItsAd) {
  // A load counted in game time would never finish at this scale.
  world->time.timeScale = 0.0f;
  auto ad = MakeAd(AdFormat::Interstitial);
  ad->Load({});
  host->RunSeconds(1.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
}

TEST_F(LocalAds, OfflineEveryLoadFailsWithAMessage) {
  local->SetOffline(true);
  auto ad = MakeAd(AdFormat::RewardVideo);
  ad->Load({});
  host->RunSeconds(1.1f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "failedToLoad:" + local->options().offlineMessage);
  EXPECT_FALSE(ad->IsLoaded());
  // Showing an ad that never loaded is reported through an event on the next frame, and no card
  // appears.
  ad->Show();
  Frames(1);
  EXPECT_EQ(events.back(), "failedToShow");
  EXPECT_FALSE(local->showing());
}

TEST_F(LocalAds, InterstitialCardOffersCloseOnlyAfterAFewSeconds) {
  auto ad = MakeAd(AdFormat::Interstitial);
  ad->Load({});
  host->RunSeconds(1.1f);
  ad->Show();
  Frames(2);
  EXPECT_FALSE(local->closeOffered());
  // The countdown is drawn where the button will be offered, so the tap that follows lands on the
  // right spot and must still do nothing.
  EXPECT_TRUE(world->gui.drawList().HasText("Close in 3"));
  TapClose();
  EXPECT_TRUE(local->showing()) << "no close button yet";
  host->RunSeconds(local->options().interstitialCloseAfter);
  EXPECT_TRUE(local->closeOffered());
  EXPECT_TRUE(world->gui.drawList().HasText("Close"));
  TapClose();
  EXPECT_FALSE(local->showing());
  EXPECT_EQ(events.back(), "closed");
}

TEST_F(LocalAds, RewardVideoWatchedToTheEndEarnsOnceClosedEarlyEarnsNothing) {
  struct Case {
    float watch;
    bool rewarded;
  } cases[] = {{2.0f, false}, {12.5f, true}};
  // Both cases may close at any moment; what differs is the reward. After 2 s the list is loaded,
  // opening, closed, and after 12.5 s the reward sits between opening and closed.
  for (const Case& c : cases) {
    // The list is shared by the ads of both cases, so the first one's events must go before the
    // second is compared.
    events.clear();
    auto ad = MakeAd(AdFormat::RewardVideo);
    ad->Load({});
    host->RunSeconds(1.1f);
    ad->Show();
    host->RunSeconds(c.watch);
    EXPECT_TRUE(local->closeOffered()) << "a video may always be closed";
    TapClose();
    std::vector<std::string> want = {"loaded", "opening"};
    if (c.rewarded) want.push_back("reward:1 unlock");
    want.push_back("closed");
    EXPECT_EQ(events, want) << "watched " << c.watch << " s";
  }
}

TEST_F(LocalAds, CardTakesTouchesAwayFromTheInterfaceBeneath) {
  platform::GameObject* o = Make("Beneath");
  auto* b = o->AddComponent<platform::UiButton>();
  // The button fills the screen, so a tap at 300, 300 would hit it if the card let the touch
  // through.
  b->anchor = platform::UiAnchor::Fraction({0, 0, 1, 1});
  int clicks = 0;
  b->onClick = [&clicks] { ++clicks; };
  host->Tap({300, 300});
  // Proves that the button does react without a card; otherwise the unchanged count at the end
  // would mean nothing.
  ASSERT_EQ(clicks, 1);
  auto ad = MakeAd(AdFormat::Interstitial);
  ad->Load({});
  host->RunSeconds(1.1f);
  ad->Show();
  Frames(1);
  host->Tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(LocalAds, DestroyedAdsOweNothingAndRefuseCalls) {
  auto ad = MakeAd(AdFormat::RewardVideo);
  ad->Load({});
  // Destroyed in mid-load: the pending answer has to be withdrawn, so the queue is empty and later
  // calls are refused.
  ad->Destroy();
  host->RunSeconds(1.5f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ad->Load({}).ok);
  EXPECT_FALSE(ad->Show().ok);
  EXPECT_EQ(local->pendingEvents(), 0u);
}

TEST_F(LocalAds, DroppedAdStillDeliversWhatItOwes) {
  auto ad = MakeAd(AdFormat::Interstitial);
  ad->Load({});
  // This was the test's last reference, so the service itself must keep the ad alive until its
  // loaded event is out.
  ad.reset();
  host->RunSeconds(1.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
}

TEST_F(LocalAds, EmptyAdUnitIsRefused) {
  auto r = local->CreateRewardVideo("");
  EXPECT_FALSE(r.status.ok);
  EXPECT_FALSE(r.status.error.empty());
  EXPECT_EQ(r.ad, nullptr);
}

TEST_F(LocalAds, SceneLoadUnderTheCardEndsTheAdAsClosed) {
  platform::scenes::Register("ads_test_empty", {{}, [](platform::World& w) { w.CreateGameObject("Empty"); }});
  auto ad = MakeAd(AdFormat::Interstitial);
  ad->Load({});
  host->RunSeconds(1.1f);
  ad->Show();
  Frames(1);
  // The card is gone as soon as the scene changes, but the closed event still has to wait for a
  // frame that the service can run on.
  world->LoadSceneNow("ads_test_empty");
  EXPECT_FALSE(local->showing());
  auto next = MakeAd(AdFormat::Interstitial);
  next->Load({});  // the next call brings the pump back into the new scene
  // One frame is far too short for the new ad to load, so the last event is the old ad's "closed"
  // and not a "loaded".
  Frames(1);
  EXPECT_EQ(events.back(), "closed");
  EXPECT_NE(world->Find("AdService"), nullptr);
}

}  // namespace
