/*
 * Carries an interstitial from request to display. Request_Ads creates the ad, attaches the
 * handlers and starts loading; the loaded event then calls Show_Ads, so no caller has to wait for
 * it. All four handlers also run MenuStartRecord::Setup_Effect_Vol.
 */
#include "ads/interstitial_placement.h"

#include "ads/ad_calls.h"
#include "ads/ad_settings.h"
#include "missions/menu_start_record.h"
#include "platform/log.h"

namespace sortie {

namespace log = platform::log;
using platform::ads::Ad;

InterstitialPlacement::InterstitialPlacement() = default;

InterstitialPlacement::~InterstitialPlacement() = default;

void InterstitialPlacement::InitialiseAds() { InitialiseAdsGuarded("Initialize ads", "Initialize ads failed=", true); }

void InterstitialPlacement::Request_Ads() {
  platform::ads::AdResult r = platform::ads::Current().CreateInterstitial(AdSettings::Current().interstitialUnit);
  // On failure the previous interstitial, if there is one, stays current.
  if (!r.status || !r.ad) {
    log::Write("Ads error=" + r.status.error);
    return;
  }
  interstitial = r.ad;
  platform::ads::AdEvents& e = interstitial->events;
  // Each handler captures this, so it is tied to alive_, which expires with the object. The
  // handlers are attached before LoadGuarded so that no event of the load can be missed.
  e.loaded = WhileAlive(alive_, [this](Ad& a) { HandleOnAdLoaded(a); });
  e.failedToLoad = WhileAlive(alive_, [this](Ad& a, const std::string& m) { HandleOnAdFailedToLoad(a, m); });
  e.opening = WhileAlive(alive_, [this](Ad& a) { HandleOnAdOpening(a); });
  e.closed = WhileAlive(alive_, [this](Ad& a) { HandleOnAdClosed(a); });
  LoadGuarded(*interstitial, "Ads error=");
}

void InterstitialPlacement::Show_Ads() {
  log::Write("call Show_Ads");
  if (!interstitial) return;
  if (!interstitial->IsLoaded()) {
    log::Write("Ads not show");
    return;
  }
  if (ShowGuarded(*interstitial, "show ads failed=")) log::Write("Ads show");
}

void InterstitialPlacement::HandleOnAdLoaded(Ad&) {
  log::Write("HandleAdLoaded event received");
  // Show_Ads acts on the current interstitial, not on the sender of the event.
  Show_Ads();
  MenuStartRecord::Setup_Effect_Vol();
}

void InterstitialPlacement::HandleOnAdFailedToLoad(Ad&, const std::string&) {
  // The message is not part of the line.
  log::Write("HandleFailedToReceiveAd event received with message: ");
  MenuStartRecord::Setup_Effect_Vol();
}

void InterstitialPlacement::HandleOnAdOpening(Ad&) {
  log::Write("HandleAdOpening event received");
  MenuStartRecord::Setup_Effect_Vol();
}

void InterstitialPlacement::HandleOnAdClosed(Ad&) {
  log::Write("HandleAdClosed event received");
  MenuStartRecord::Setup_Effect_Vol();
}

void InterstitialPlacement::DestroyInterstitial() {
  if (!interstitial) return;
  interstitial->Destroy();
  // Dropping the pointer makes a second call, or a later Show_Ads, return early.
  interstitial.reset();
}

}  // namespace sortie
