#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform::ads {

/// Outcome of a call into the ad service: fine, or the error text of the failure.
struct Status {
  bool ok = true;
  std::string error;
  /// A call that worked.
  static Status Ok() { return {}; }
  /// A failed call and its error text.
  static Status Error(std::string text) { return {false, std::move(text)}; }
  /// True when the call worked.
  explicit operator bool() const { return ok; }
};

/// What a load sends along. The game sends no targeting data, so it is empty.
struct AdRequest {};

/// What a watched reward video grants.
struct Reward {
  double amount = 0.0;
  std::string type;
};

enum class AdFormat { Interstitial, RewardVideo };

class Ad;

/// Callbacks of one ad object. They run on the main thread during a later frame, never inside
/// the call that caused them. Interstitials use loaded, failedToLoad, opening and closed.
struct AdEvents {
  std::function<void(Ad& sender)> loaded;
  std::function<void(Ad& sender, const std::string& message)> failedToLoad;
  std::function<void(Ad& sender)> opening;
  std::function<void(Ad& sender, const std::string& message)> failedToShow;
  std::function<void(Ad& sender, const Reward& reward)> rewardEarned;
  std::function<void(Ad& sender)> closed;
};

/// One ad object of one ad unit. Held by shared pointer; the service keeps it alive while it
/// still owes an event, so dropping the game's pointer never cuts an event short.
class Ad {
 public:
  virtual ~Ad() = default;
  AdEvents events;

  /// Interstitial or reward video, fixed at creation.
  virtual AdFormat format() const = 0;
  /// The ad unit the object was created for.
  virtual const std::string& adUnitId() const = 0;
  /// Starts loading; loaded or failedToLoad follows on a later frame.
  virtual Status Load(const AdRequest& request) = 0;
  /// True while a loaded ad waits to be shown; false after a show until a new load completes.
  virtual bool IsLoaded() const = 0;
  /// Shows the loaded ad full-screen (opening follows); a reward video that is not loaded reports failedToShow.
  virtual Status Show() = 0;
  /// Frees the ad: pending events are dropped and later calls fail.
  virtual void Destroy() = 0;
};

/// Result of creating an ad object.
struct AdResult {
  std::shared_ptr<Ad> ad;
  Status status;
};

/// The advertising service the game talks to.
class Service {
 public:
  virtual ~Service() = default;
  /// Starts the service; onComplete runs on a later frame once it is ready.
  virtual Status Initialize(std::function<void()> onComplete) = 0;
  /// A new interstitial for an ad unit (not loaded yet).
  virtual AdResult CreateInterstitial(std::string_view adUnitId) = 0;
  /// A new reward video for an ad unit (not loaded yet).
  virtual AdResult CreateRewardVideo(std::string_view adUnitId) = 0;
};

/// The process-wide service; a local one with default options until SetCurrent is called.
Service& Current();
/// Replaces the process-wide service (null puts back a fresh local one).
void SetCurrent(std::unique_ptr<Service> service);

}  // namespace platform::ads
