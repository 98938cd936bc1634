/*
 * Turns the status results of the ad service into log lines and simple return values, so callers
 * can go on without handling errors themselves. Creation yields a null pointer on failure; loading
 * and showing yield false.
 */
#include "ads/ad_calls.h"

#include <charconv>

#include "platform/log.h"

namespace sortie {

namespace log = platform::log;

void InitialiseAdsGuarded(std::string_view announce, std::string_view failLine, bool withError) {
  log::Write(announce);
  platform::ads::Status s = platform::ads::Current().Initialize([] {});
  if (!s) log::Write(withError ? std::string(failLine) + s.error : std::string(failLine));
}

std::shared_ptr<platform::ads::Ad> CreateRewardVideoGuarded(std::string_view unit, std::string_view failLine) {
  platform::ads::AdResult r = platform::ads::Current().CreateRewardVideo(unit);
  // A good status without an ad also counts as a failure, so a non-null result is the only success
  // callers need to check.
  if (!r.status || !r.ad) {
    log::Write(std::string(failLine) + r.status.error);
    return nullptr;
  }
  return r.ad;
}

bool LoadGuarded(platform::ads::Ad& ad, std::string_view failLine) {
  platform::ads::Status s = ad.Load(platform::ads::AdRequest{});
  if (!s) log::Write(std::string(failLine) + s.error);
  return s.ok;
}

bool ShowGuarded(platform::ads::Ad& ad, std::string_view failLine) {
  platform::ads::Status s = ad.Show();
  if (!s) log::Write(std::string(failLine) + s.error);
  return s.ok;
}

std::string RewardText(const platform::ads::Reward& reward) {
  char buf[64];
  // Without a precision, to_chars writes the shortest exact form: 1 gives "1" and 2.5 gives "2.5".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, reward.amount);
  std::string amount = ec == std::errc() ? std::string(buf, end) : std::string("0");
  return amount + " " + reward.type;
}

}  // namespace sortie
