#pragma once

#include <memory>
#include <string>

#include "platform/ads/ads.h"

namespace sortie {

/// The interstitial of the flight scene: requested at pause, victory and defeat, shown as soon as
/// it has loaded. The in-mission interface derives from this, so its handlers are its own methods.
class InterstitialPlacement {
 public:
  InterstitialPlacement();
  /// Later events of any ad requested here are ignored; the current ad is not destroyed (see DestroyInterstitial).
  virtual ~InterstitialPlacement();
  InterstitialPlacement(const InterstitialPlacement&) = delete;
  InterstitialPlacement& operator=(const InterstitialPlacement&) = delete;

  /// The most recently requested interstitial, or none.
  std::shared_ptr<platform::ads::Ad> interstitial;

  /// Announces and initialises the ad service when the flight scene starts; a failure only logs.
  void InitialiseAds();
  /// A new interstitial replaces the current one and starts loading.
  void Request_Ads();
  /// Shows the current interstitial if it is loaded.
  void Show_Ads();
  void HandleOnAdLoaded(platform::ads::Ad& sender);
  void HandleOnAdFailedToLoad(platform::ads::Ad& sender, const std::string& message);
  void HandleOnAdOpening(platform::ads::Ad& sender);
  void HandleOnAdClosed(platform::ads::Ad& sender);
  /// Teardown of the interface: the current interstitial, if any, is destroyed.
  void DestroyInterstitial();

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace sortie
