/*
 * Plays the part of an ad network inside the game, with a drawn card in place of a real ad. Calls
 * on an ad change its flags and queue timed events; a pump component in the current world advances
 * the service's clock, delivers the events that are due and draws the card. At most one card is up
 * at a time, shared by all ads of the service. Ads and the pump can outlive the service, so ads
 * test a weak token and the pump's pointer is cleared when the service goes.
 */
#include "platform/ads/local_ads.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/gui/ui_elements.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform::ads {

// [SECTION] ad objects

class LocalService::LocalAd final : public Ad, public std::enable_shared_from_this<LocalAd> {
 public:
  LocalAd(LocalService* service, std::weak_ptr<bool> alive, AdFormat format, std::string unit)
      : service_(service), alive_(std::move(alive)), format_(format), unit_(std::move(unit)) {}

  AdFormat format() const override { return format_; }
  const std::string& adUnitId() const override { return unit_; }

  Status Load(const AdRequest&) override {
    if (Status s = Usable(); !s) return s;
    if (loading_) return Status::Ok();  // one answer covers both requests
    loading_ = true;
    service_->Queue(EventKind::LoadDone, shared_from_this(), service_->options_.loadSeconds);
    return Status::Ok();
  }

  bool IsLoaded() const override { return loaded_ && !destroyed_; }

  Status Show() override {
    if (Status s = Usable(); !s) return s;
    // Both refusals return Ok, since the failure is reported through the failedToShow event
    // instead.
    if (!loaded_ || service_->card_) {
      std::string why = loaded_ ? "Another ad is showing" : "Ad is not ready";
      service_->Queue(EventKind::FailedToShow, shared_from_this(), 0.0f, why);
      return Status::Ok();
    }
    // One load pays for one show, so another Load is needed before the next.
    loaded_ = false;
    // The card goes up before Queue runs, because Queue's call to EnsurePump enables the touch
    // blocker from card_.
    service_->card_ = std::make_unique<Card>(Card{shared_from_this(), service_->now_, false});
    service_->Queue(EventKind::Opening, shared_from_this(), 0.0f);
    return Status::Ok();
  }

  void Destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = loading_ = false;
    events = {};
    if (!alive_.expired()) service_->DropEventsOf(this);
  }

 private:
  friend class LocalService;
  Status Usable() const {
    if (destroyed_) return Status::Error("The ad object was destroyed");
    if (alive_.expired()) return Status::Error("The ad service has stopped");
    return Status::Ok();
  }

  LocalService* service_;
  std::weak_ptr<bool> alive_;
  AdFormat format_;
  std::string unit_;
  bool loading_ = false;
  bool loaded_ = false;
  bool destroyed_ = false;
};

// [SECTION] service

LocalService::LocalService() = default;

LocalService::LocalService(LocalOptions options) : options_(std::move(options)) {}

LocalService::~LocalService() {
  // The token expires first, so ads that are still held answer with an error instead of using
  // service_.
  alive_.reset();
  if (AdServicePump* p = pump_.Get()) {
    // Cleared before Destroy, so the pump's OnDestroy does not call back into a service that is
    // being torn down.
    p->service_ = nullptr;
    p->gameObject()->world()->Destroy(p->gameObject());
  }
}

Status LocalService::Initialize(std::function<void()> onComplete) {
  Queue(EventKind::InitDone, nullptr, 0.0f).onInit = std::move(onComplete);
  return Status::Ok();
}

AdResult LocalService::CreateInterstitial(std::string_view adUnitId) { return Create(AdFormat::Interstitial, adUnitId); }

AdResult LocalService::CreateRewardVideo(std::string_view adUnitId) { return Create(AdFormat::RewardVideo, adUnitId); }

AdResult LocalService::Create(AdFormat format, std::string_view adUnitId) {
  if (adUnitId.empty()) return {nullptr, Status::Error("Ad unit id is empty")};
  return {std::make_shared<LocalAd>(this, alive_, format, std::string(adUnitId)), Status::Ok()};
}

LocalService::Pending& LocalService::Queue(EventKind kind, std::shared_ptr<LocalAd> ad, float delay, std::string message,
                                           bool wakePump) {
  Pending p;
  // Due times are on the service's own clock, which Pump moves: with now_ at 10 and a delay of 1.5
  // the event is due at 11.5. A negative delay counts as 0.
  p.due = now_ + std::max(0.0f, delay);
  p.seq = seq_++;
  p.kind = kind;
  p.ad = std::move(ad);
  p.message = std::move(message);
  pending_.push_back(std::move(p));
  if (wakePump) EnsurePump();
  return pending_.back();
}

void LocalService::DropEventsOf(const LocalAd* ad) {
  std::erase_if(pending_, [ad](const Pending& p) { return p.ad.get() == ad; });
  // Destroying the ad on screen takes its card down without a closed event.
  if (card_ && card_->ad.get() == ad) card_.reset();
}

void LocalService::Pump(float dt) {
  now_ += std::max(0.0f, dt);
  if (card_ && card_->ad->format() == AdFormat::RewardVideo && !card_->rewarded &&
      now_ - card_->shownAt >= options_.rewardVideoSeconds) {
    // The flag keeps the reward to one per card. The event is queued before limit is read, so it
    // is delivered in this same pass.
    card_->rewarded = true;
    Queue(EventKind::Reward, card_->ad, 0.0f);
  }
  // Events queued by the handlers below wait for the next frame.
  uint64_t limit = seq_;
  for (;;) {
    auto due = pending_.end();
    // Picks the earliest due event; the strict comparison lets the one queued first win a tie, so
    // due times 2.0, 1.5, 1.5 go out as second, third, first. The scan restarts each round because
    // a handler may add or drop events.
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
      if (it->seq < limit && it->due <= now_ && (due == pending_.end() || it->due < due->due)) due = it;
    if (due == pending_.end()) break;
    // Taken out of the list before delivery, as a handler can change pending_ and invalidate the
    // iterator.
    Pending p = std::move(*due);
    pending_.erase(due);
    Deliver(p);
  }
}

void LocalService::Deliver(Pending& p) {
  if (p.kind == EventKind::InitDone) {
    if (p.onInit) p.onInit();
    return;
  }
  LocalAd* ad = p.ad.get();
  if (!ad || ad->destroyed_) return;
  // Copies: a handler may destroy the ad or register new handlers.
  AdEvents e = ad->events;
  switch (p.kind) {
    case EventKind::LoadDone:
      // Cleared before the handler runs, so a failedToLoad handler can call Load again and get a
      // new answer.
      ad->loading_ = false;
      if (options_.offline) {
        if (e.failedToLoad) e.failedToLoad(*ad, options_.offlineMessage);
      } else {
        // Set before the callback, so a loaded handler can call Show at once.
        ad->loaded_ = true;
        if (e.loaded) e.loaded(*ad);
      }
      break;
    case EventKind::Opening:
      if (e.opening) e.opening(*ad);
      break;
    case EventKind::FailedToShow:
      if (e.failedToShow) e.failedToShow(*ad, p.message);
      break;
    case EventKind::Reward:
      if (e.rewardEarned) e.rewardEarned(*ad, options_.reward);
      break;
    case EventKind::Closed:
      if (e.closed) e.closed(*ad);
      break;
    case EventKind::InitDone:
      break;
  }
}

float LocalService::cardSeconds() const { return card_ ? now_ - card_->shownAt : 0.0f; }

bool LocalService::closeOffered() const {
  if (!card_) return false;
  // A reward video can be closed from the start, but closing before rewardVideoSeconds have passed
  // forfeits the reward, since Pump grants it from the open card.
  return card_->ad->format() == AdFormat::RewardVideo || cardSeconds() >= options_.interstitialCloseAfter;
}

void LocalService::CloseCard() {
  if (!card_) return;
  std::shared_ptr<LocalAd> ad = card_->ad;
  card_.reset();
  Queue(EventKind::Closed, std::move(ad), 0.0f);
}

Rect LocalService::CloseButtonRect(Vec2 screen) {
  float h = screen.y;
  // Sizes follow the screen height: at 1920 x 1080 the button starts at x 1639.2, is 237.6 wide
  // and leaves a 43.2 margin at the right, equal to the one at the top.
  return {screen.x - h * 0.26f, h * 0.04f, h * 0.22f, h * 0.1f};
}

void LocalService::EnsurePump() {
  World* w = World::Current();
  // Without a world the event stays queued until a later Queue call can make a pump.
  if (!w) return;
  AdServicePump* pump = pump_.Get();
  // A pump belongs to one world, so it is replaced once another world is current or its object is
  // marked for destruction.
  if (!pump || pump->gameObject()->world() != w || pump->gameObject()->destroyRequested()) {
    GameObject* o = w->CreateGameObject("AdService");
    auto* blocker = o->AddComponent<UiImage>();
    blocker->anchor = UiAnchor::Fraction({0, 0, 1, 1});
    blocker->color = Color::Clear();  // invisible, but it takes every touch while a card is up
    blocker->raycastTarget = true;
    blocker->sortOrder = INT_MAX;
    pump = o->AddComponent<AdServicePump>();
    pump->service_ = this;
    pump->blocker_ = blocker;
    pump_ = pump;
  }
  if (UiImage* b = pump->blocker_.Get()) b->SetEnabled(card_ != nullptr);
}

void LocalService::PumpGone(AdServicePump* pump) {
  // A pump that was already replaced must not end the card or clear its successor.
  if (pump_.Get() != pump) return;
  pump_.Reset();
  // The scene went away under the card: the ad ends as if closed. No new pump now: the world
  // may be tearing down; the next ad call brings one back.
  if (card_) {
    std::shared_ptr<LocalAd> ad = card_->ad;
    card_.reset();
    Queue(EventKind::Closed, std::move(ad), 0.0f, {}, false);
  }
}

// [SECTION] card

void LocalService::DrawCard(Gui& gui) {
  if (!card_) return;
  Vec2 s = gui.screenSize();
  float w = s.x, h = s.y;
  bool reward = card_->ad->format() == AdFormat::RewardVideo;
  auto style = [h](float size, Color text, TextAnchor align) {
    GuiStyle st;
    st.fontSize = std::max(8, static_cast<int>(h * size));
    st.normal.textColor = text;
    st.alignment = align;
    st.wordWrap = true;
    return st;
  };

  GuiStyle back;
  back.normal.fill = {0.01f, 0.02f, 0.07f, 0.97f};
  gui.Box({0, 0, w, h}, "", &back);
  GuiStyle tag = style(0.035f, {0.6f, 0.68f, 0.8f, 1}, TextAnchor::UpperLeft);
  gui.Label({h * 0.04f, h * 0.04f, w * 0.5f, h * 0.08f}, reward ? "Reward video" : "Advertisement", &tag);
  GuiStyle title = style(0.11f, Color::Yellow(), TextAnchor::MiddleCenter);
  gui.Label({0, h * 0.24f, w, h * 0.16f}, "SORTIE", &title);
  GuiStyle line = style(0.045f, Color::White(), TextAnchor::MiddleCenter);
  gui.Label({w * 0.1f, h * 0.42f, w * 0.8f, h * 0.1f},
            reward ? "Watch to the end to earn your reward" : "New fighters are waiting in the hangar", &line);

  float t = cardSeconds();
  if (reward) {
    float k = options_.rewardVideoSeconds > 0.0f ? std::clamp(t / options_.rewardVideoSeconds, 0.0f, 1.0f) : 1.0f;
    GuiStyle frame;
    frame.normal.fill = {0.15f, 0.2f, 0.3f, 1};
    GuiStyle fill;
    fill.normal.fill = {1, 0.92f, 0.02f, 1};
    Rect bar{w * 0.25f, h * 0.6f, w * 0.5f, h * 0.03f};
    gui.Box(bar, "", &frame);
    gui.Box({bar.x, bar.y, bar.width * k, bar.height}, "", &fill);
    // Rounded up, so 17.7 s left reads 18; the status line clamps it at 0 once the time is over.
    int left = static_cast<int>(std::ceil(options_.rewardVideoSeconds - t));
    std::string status = card_->rewarded ? "Reward earned" : std::to_string(std::max(left, 0)) + " s left";
    gui.Label({0, h * 0.65f, w, h * 0.08f}, status, &line);
  }

  Rect close = CloseButtonRect(s);
  if (closeOffered()) {
    GuiStyle button = style(0.045f, Color::White(), TextAnchor::MiddleCenter);
    button.normal.fill = {0.08f, 0.2f, 0.34f, 0.95f};
    button.hover.fill = {0.12f, 0.3f, 0.48f, 0.95f};
    button.active.fill = {0.22f, 0.46f, 0.7f, 1};
    button.hover.textColor = button.active.textColor = Color::White();
    // CloseCard frees card_, so nothing after this point in the method may read it.
    if (gui.Button(close, "Close", &button)) CloseCard();
  } else {
    int wait = static_cast<int>(std::ceil(options_.interstitialCloseAfter - t));
    GuiStyle note = style(0.035f, {0.6f, 0.68f, 0.8f, 1}, TextAnchor::MiddleCenter);
    gui.Label(close, "Close in " + std::to_string(std::max(wait, 1)), &note);
  }
}

// [SECTION] pump

void AdServicePump::Update() {
  if (!service_) return;
  // Unscaled time keeps ads running while the game's time scale is changed or zero.
  service_->Pump(time().unscaledDeltaTime);
  if (UiImage* b = blocker_.Get()) b->SetEnabled(service_->showing());
}

void AdServicePump::OnGUI() {
  if (service_) service_->DrawCard(world()->gui);
}

void AdServicePump::OnDestroy() {
  if (service_) service_->PumpGone(this);
  service_ = nullptr;
}

}  // namespace platform::ads
