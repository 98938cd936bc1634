/*
 * Drives the interstitial placement from request to close against a local ad service, and judges
 * it by the log lines it writes and by its current ad. A typical test requests an ad, runs the
 * host just past a second so the load can answer, then steps frames for the events of the shown
 * ad. Load results arrive while the host runs, so the checks on them come after time is advanced.
 * One test swaps in a fake service whose calls can be told to fail.
 */
#include "ads/interstitial_placement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_calls.h"
#include "ads/ad_settings.h"
#include "ads/fake_ad_service.h"
#include "missions/menu_start_record.h"
#include "platform/ads/local_ads.h"
#include "platform/store.h"
#include "support/world_fixture.h"

namespace {

using platform::ads::LocalService;
using R = sortie::MenuStartRecord;

class Interstitial : public testing_support::WorldTest {
 protected:
  Interstitial() {
    // These values are static and outlive a test, so they are reset here and again in the
    // destructor.
    R::ResetToInitial();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    auto s = std::make_unique<LocalService>();
    // Taken before the move, because SetCurrent receives the ownership; `local` merely borrows the
    // service.
    local = s.get();
    platform::ads::SetCurrent(std::move(s));
  }
  ~Interstitial() override {
    // Members are destroyed after this body, so without the reset the placement would outlive the
    // ad service and the store it was used with.
    placement.reset();
    platform::ads::SetCurrent(nullptr);
    platform::prefs::SetCurrent(nullptr);
    R::ResetToInitial();
  }
  // The match is case-sensitive and keeps log order, so tests can compare the whole sequence and
  // catch an extra or misplaced line as well as a missing one.
  std::vector<std::string> AdLines() const {
    std::vector<std::string> out;
    for (const std::string& l : logs.Lines())
      if (l.find("Ad") != std::string::npos || l.find("ads") != std::string::npos) out.push_back(l);
    return out;
  }

  LocalService* local = nullptr;
  std::unique_ptr<sortie::InterstitialPlacement> placement = std::make_unique<sortie::InterstitialPlacement>();
};

TEST_F(Interstitial, LoadedAdIsShownAtOnceThenOpensAndCloses) {
  placement->Request_Ads();
  ASSERT_NE(placement->interstitial, nullptr);
  EXPECT_EQ(placement->interstitial->adUnitId(), sortie::AdSettings::Current().interstitialUnit);
  host->RunSeconds(1.1f);
  EXPECT_TRUE(local->showing());
  // The card accepts a close only after this delay; an earlier tap on the same spot would leave it
  // open.
  host->RunSeconds(local->options().interstitialCloseAfter);
  host->Tap(LocalService::CloseButtonRect(world->screenSize()).center());
  Frames(1);
  EXPECT_EQ(AdLines(), (std::vector<std::string>{"HandleAdLoaded event received", "call Show_Ads", "Ads show",
                                                 "HandleAdOpening event received", "HandleAdClosed event received"}));
}

TEST_F(Interstitial, EveryEventPutsThePlayersVolumeBack) {
  // A stored level of 3 is expected to come out as a master volume of 0.1.
  R::Effect_Volume = 3;
  auto& e = placement->interstitial;
  placement->Request_Ads();
  ASSERT_TRUE(e);
  // Wrap each handler: something (a hangar slider, an ad) left another volume behind before it.
  std::vector<float> after;
  // Copies of the placement's own handlers: the wrappers below replace the originals and must
  // still be able to call them.
  auto loaded = e->events.loaded;
  auto opening = e->events.opening;
  auto closed = e->events.closed;
  // The volume is spoiled just before the real handler and sampled just after it, so a sample of
  // 0.1 instead of 0.42 shows that this very handler restored it.
  e->events.loaded = [&, loaded](platform::ads::Ad& a) {
    world->audio.masterVolume = 0.42f;
    loaded(a);
    after.push_back(world->audio.masterVolume);
  };
  e->events.opening = [&, opening](platform::ads::Ad& a) {
    world->audio.masterVolume = 0.42f;
    opening(a);
    after.push_back(world->audio.masterVolume);
  };
  e->events.closed = [&, closed](platform::ads::Ad& a) {
    world->audio.masterVolume = 0.42f;
    closed(a);
    after.push_back(world->audio.masterVolume);
  };
  host->RunSeconds(1.1f + local->options().interstitialCloseAfter);
  local->CloseCard();
  Frames(1);
  EXPECT_EQ(after, (std::vector<float>{0.1f, 0.1f, 0.1f}));

  local->SetOffline(true);
  placement->Request_Ads();
  // Spoiled after the request and before the failure arrives, so a restore made during the request
  // itself would not pass.
  world->audio.masterVolume = 0.42f;
  host->RunSeconds(1.1f);
  EXPECT_TRUE(logs.Has("HandleFailedToReceiveAd event received with message: "));
  EXPECT_FLOAT_EQ(world->audio.masterVolume, 0.1f);
}

TEST_F(Interstitial, OfflineLogsTheLiteralFailureLineOnly) {
  local->SetOffline(true);
  placement->Request_Ads();
  host->RunSeconds(1.1f);
  // Comparing the whole list also rules out a "call Show_Ads" line: a failed load must not lead to
  // a show attempt.
  EXPECT_EQ(AdLines(), (std::vector<std::string>{"HandleFailedToReceiveAd event received with message: "}));
  EXPECT_FALSE(local->showing());
}

TEST_F(Interstitial, TwoPausesBeforeTheFirstLoadShowTheNewestOnceItLoads) {
  placement->Request_Ads();
  // A second owner keeps the replaced ad alive, so its loaded flag can still be read at the end.
  auto first = placement->interstitial;
  host->RunSeconds(0.5f);
  placement->Request_Ads();
  ASSERT_NE(placement->interstitial, first) << "each request makes a new object";
  // The first ad is now 1.05 s old and the second 0.55 s. The first one's loaded event calls
  // Show_Ads, which looks at the placement's current ad, not at the one that fired.
  host->RunSeconds(0.55f);  // the first one loads: the newest is not ready yet
  EXPECT_TRUE(logs.Has("Ads not show"));
  EXPECT_FALSE(local->showing());
  host->RunSeconds(0.5f);  // now the newest loads and shows itself
  EXPECT_TRUE(local->showing());
  EXPECT_EQ(logs.Count("HandleAdLoaded event received"), 2);
  EXPECT_EQ(logs.Count("call Show_Ads"), 2);
  EXPECT_EQ(logs.Count("Ads show"), 1);
  EXPECT_TRUE(first->IsLoaded()) << "the replaced ad was never shown";
}

TEST_F(Interstitial, PauseAndResumeAtOnceStillShowsTheAd) {
  // The game is running again long before the load answers, so showing must not depend on still
  // being paused.
  world->time.timeScale = 0.0f;
  placement->Request_Ads();
  Frames(1);
  world->time.timeScale = 1.0f;
  host->RunSeconds(1.1f);
  EXPECT_TRUE(logs.Has("Ads show"));
}

TEST_F(Interstitial, ShowWithoutAnAdOrWithAnUnloadedOne) {
  // With no ad at all the call logs its own line and stops; "Ads not show" is for an ad that
  // exists but has not loaded.
  placement->Show_Ads();
  EXPECT_EQ(AdLines(), (std::vector<std::string>{"call Show_Ads"}));
  placement->Request_Ads();
  placement->Show_Ads();
  EXPECT_TRUE(logs.Has("Ads not show"));
}

TEST_F(Interstitial, TeardownDestroysTheAdAndSilencesItsEvents) {
  placement->Request_Ads();
  // Holding the ad here means the silence checked below comes from the teardown, not from the
  // object having vanished.
  auto ad = placement->interstitial;
  placement->DestroyInterstitial();
  EXPECT_EQ(placement->interstitial, nullptr);
  host->RunSeconds(1.5f);
  EXPECT_TRUE(AdLines().empty());
}

TEST_F(Interstitial, EventsOfAnAdThatOutlivesItsInterfaceAreIgnored) {
  placement->Request_Ads();
  placement->Request_Ads();  // the first one is only replaced, so it keeps loading
  // Two loads are pending when the placement dies, and their handlers must not reach into it
  // afterwards.
  placement.reset();
  host->RunSeconds(1.5f);
  EXPECT_TRUE(AdLines().empty());
}

TEST_F(Interstitial, EveryFailingCallBecomesOneLogLine) {
  auto fake = std::make_unique<testing_support::FakeAdService>();
  auto* f = fake.get();
  // From here on `local` no longer names the installed service, so this test works through `f`.
  platform::ads::SetCurrent(std::move(fake));

  f->fail->initialize = "no sdk";
  placement->InitialiseAds();
  EXPECT_TRUE(logs.Has("Initialize ads"));
  EXPECT_TRUE(logs.Has("Initialize ads failed=no sdk"));

  f->fail->create = "bad unit";
  placement->Request_Ads();
  EXPECT_TRUE(logs.Has("Ads error=bad unit"));
  EXPECT_EQ(placement->interstitial, nullptr);

  // Creation has to succeed again, or the request would never get as far as the load.
  f->fail->create.clear();
  f->fail->load = "no request";
  placement->Request_Ads();
  EXPECT_TRUE(logs.Has("Ads error=no request"));

  f->fail->show = "window gone";
  // The load has just failed, so the flag is forced; otherwise Show_Ads would stop at the unloaded
  // check and never reach the failing show.
  f->made.back()->loaded = true;
  placement->Show_Ads();
  EXPECT_TRUE(logs.Has("show ads failed=window gone"));
  EXPECT_FALSE(logs.Has("Ads show"));
}

// Whole amounts lose their decimals (1.0 gives "1") while 2.5 keeps them, and one space separates
// amount and type.
TEST(RewardText, AmountsReadAsTheyWouldBeWritten) {
  EXPECT_EQ(sortie::RewardText({1.0, "unlock"}), "1 unlock");
  EXPECT_EQ(sortie::RewardText({2.5, "coins"}), "2.5 coins");
  EXPECT_EQ(sortie::RewardText({10.0, ""}), "10 ");
}

}  // namespace
