#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ads.h"

namespace sortie {

// Every call into the ad service goes through one of these: a failure becomes one log line
// (the given text followed by the error, where the game reports it) and the game goes on.

/// Logs announce, then initialises the service; a failure logs failLine (+ the error when withError).
void InitialiseAdsGuarded(std::string_view announce, std::string_view failLine, bool withError);
/// A new reward video for the unit, or null after logging failLine + the error.
std::shared_ptr<platform::ads::Ad> CreateRewardVideoGuarded(std::string_view unit, std::string_view failLine);
/// Loads with an empty request; false after logging failLine + the error.
bool LoadGuarded(platform::ads::Ad& ad, std::string_view failLine);
/// Shows the ad; false after logging failLine + the error.
bool ShowGuarded(platform::ads::Ad& ad, std::string_view failLine);
/// The reward as the game logs it: amount, a blank, type ("1 unlock", "2.5 coins").
std::string RewardText(const platform::ads::Reward& reward);

/// Wraps a handler so it runs only while the token it was given lives: events of ad objects that
/// outlive their owner (a replaced interstitial) must not reach a freed component.
template <class F>
auto WhileAlive(const std::shared_ptr<char>& token, F f) {
  return [w = std::weak_ptr<char>(token), f = std::move(f)](auto&&... args) {
    if (!w.expired()) f(args...);
  };
}

}  // namespace sortie
