/*
 * Stands in for an ad backend in tests: a non-empty text in fail makes the matching call return it
 * as an error, and counters record the calls. Both create methods go through Make, which gives
 * each ad the service's own Failures object, so changing a field also affects ads already made.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"

namespace testing_support {

/// An ad service whose every call can be made to fail, to drive the game's guards.
class FakeAdService final : public platform::ads::Service {
 public:
  struct Failures {
    std::string initialize, create, load, show;  // empty: the call succeeds
  };

  class FakeAd final : public platform::ads::Ad {
   public:
    FakeAd(platform::ads::AdFormat f, std::string unit, std::shared_ptr<const Failures> fail)
        : format_(f), unit_(std::move(unit)), fail_(std::move(fail)) {}
    platform::ads::AdFormat format() const override { return format_; }
    const std::string& adUnitId() const override { return unit_; }
    // Success leaves loaded as it was; a test sets that flag itself to choose when the ad is
    // ready.
    platform::ads::Status Load(const platform::ads::AdRequest&) override {
      ++loads;
      if (!fail_->load.empty()) return platform::ads::Status::Error(fail_->load);
      return platform::ads::Status::Ok();
    }
    bool IsLoaded() const override { return loaded; }
    platform::ads::Status Show() override {
      // Counted before the failure check, so failed attempts are included.
      ++shows;
      if (!fail_->show.empty()) return platform::ads::Status::Error(fail_->show);
      // A successful show uses the ad up, while a failed one leaves it loaded.
      loaded = false;
      return platform::ads::Status::Ok();
    }
    void Destroy() override { ++destroys; }

    bool loaded = false;
    int loads = 0, shows = 0, destroys = 0;

   private:
    platform::ads::AdFormat format_;
    std::string unit_;
    std::shared_ptr<const Failures> fail_;
  };

  // The callback is dropped without being called.
  platform::ads::Status Initialize(std::function<void()>) override {
    ++initializations;
    if (!fail->initialize.empty()) return platform::ads::Status::Error(fail->initialize);
    return platform::ads::Status::Ok();
  }
  platform::ads::AdResult CreateInterstitial(std::string_view unit) override {
    return Make(platform::ads::AdFormat::Interstitial, unit);
  }
  platform::ads::AdResult CreateRewardVideo(std::string_view unit) override {
    return Make(platform::ads::AdFormat::RewardVideo, unit);
  }

  // Change the fields, not the pointer: existing ads keep the object they were given.
  std::shared_ptr<Failures> fail = std::make_shared<Failures>();
  int initializations = 0;
  // Shared ownership keeps the ads open to inspection after the game lets go of them.
  std::vector<std::shared_ptr<FakeAd>> made;

 private:
  platform::ads::AdResult Make(platform::ads::AdFormat f, std::string_view unit) {
    // A refused creation returns a null ad and adds nothing to made.
    if (!fail->create.empty()) return {nullptr, platform::ads::Status::Error(fail->create)};
    auto ad = std::make_shared<FakeAd>(f, std::string(unit), fail);
    made.push_back(ad);
    return {ad, platform::ads::Status::Ok()};
  }
};

}  // namespace testing_support
