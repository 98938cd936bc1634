/*
 * Keeps one settings object, built on the first Current call.
 */
#include "ads/ad_settings.h"

namespace sortie {

AdSettings& AdSettings::Current() {
  static AdSettings settings;
  return settings;
}

}  // namespace sortie
