#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/gui/gui.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
class UiImage;
}  // namespace platform

namespace platform::ads {

/// Settings of the local service (there is no ad network on a desktop).
struct LocalOptions {
  bool offline = false;                  ///< every load fails, as without a network
  float loadSeconds = 1.0f;              ///< time until a load succeeds or fails
  float interstitialCloseAfter = 3.0f;   ///< the interstitial's close button shows after this long
  float rewardVideoSeconds = 12.0f;      ///< watching this long earns the reward
  Reward reward{1.0, "unlock"};
  std::string offlineMessage = "Network error: no connection";
};

class LocalService;

/// Drives the local service inside a world: advances its clock on unscaled time, delivers its
/// events during updates and draws its card in the interface pass. The service creates it on
/// demand (object "AdService"); a scene load removes it and the next ad call brings it back.
class AdServicePump final : public Component {
 public:
  /// Advances the service on unscaled time and delivers its due events.
  void Update() override;
  /// Draws the current card over the scene's interface.
  void OnGUI() override;
  /// A scene load removed the pump: a card still up ends as closed.
  void OnDestroy() override;

 private:
  friend class LocalService;
  LocalService* service_ = nullptr;
  Ref<UiImage> blocker_;
};

/// Our own stand-in for an ad network: house-ad cards drawn through the interface.
/// An interstitial is a short full-screen card whose close button shows after a few seconds;
/// a reward video is a longer card that earns the reward when watched to the end and can be
/// closed early without it.
class LocalService final : public Service {
 public:
  /// A service with the default options (online, one-second loads).
  LocalService();
  /// A service with the given settings.
  explicit LocalService(LocalOptions options);
  /// Drops every pending event; ad objects still held fail their later calls.
  ~LocalService() override;

  /// Ready at once; onComplete runs on the next frame.
  Status Initialize(std::function<void()> onComplete) override;
  /// Fails for an empty ad unit id.
  AdResult CreateInterstitial(std::string_view adUnitId) override;
  /// Fails for an empty ad unit id.
  AdResult CreateRewardVideo(std::string_view adUnitId) override;

  /// The settings in force; changes apply to later loads and cards.
  LocalOptions& options() { return options_; }
  /// Offline: every load that completes from now on fails.
  void SetOffline(bool offline) { options_.offline = offline; }

  /// Advances the service clock by dt seconds and delivers the events that fell due before this call.
  void Pump(float dt);
  /// True while a card covers the screen.
  bool showing() const { return card_ != nullptr; }
  /// Seconds the current card has been up (0 without a card).
  float cardSeconds() const;
  /// Where the close button of the current card sits on a screen of that size (interface pixels).
  static Rect CloseButtonRect(Vec2 screen);
  /// True when the current card offers its close button now.
  bool closeOffered() const;
  /// Presses the current card's close button: the card goes and closed follows.
  void CloseCard();
  /// Draws the current card (the pump calls it from its interface pass).
  void DrawCard(Gui& gui);
  /// Number of events still owed.
  size_t pendingEvents() const { return pending_.size(); }

 private:
  class LocalAd;
  enum class EventKind { InitDone, LoadDone, Opening, FailedToShow, Reward, Closed };
  struct Pending {
    float due = 0.0f;
    uint64_t seq = 0;
    EventKind kind = EventKind::InitDone;
    std::shared_ptr<LocalAd> ad;
    std::function<void()> onInit;
    std::string message;
  };
  struct Card {
    std::shared_ptr<LocalAd> ad;
    float shownAt = 0.0f;
    bool rewarded = false;
  };

  AdResult Create(AdFormat format, std::string_view adUnitId);
  Pending& Queue(EventKind kind, std::shared_ptr<LocalAd> ad, float delay, std::string message = {}, bool wakePump = true);
  void Deliver(Pending& p);
  void EnsurePump();
  void DropEventsOf(const LocalAd* ad);
  void PumpGone(AdServicePump* pump);

  friend class AdServicePump;
  LocalOptions options_;
  std::vector<Pending> pending_;
  std::unique_ptr<Card> card_;
  float now_ = 0.0f;
  uint64_t seq_ = 0;
  Ref<AdServicePump> pump_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ads
