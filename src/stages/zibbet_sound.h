#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// The robot co-pilot's chatter, heard only from the cockpit; it falls silent for good the
/// first time it finds the interface out of normal flight.
class ZibbetSound : public platform::Component {
 public:
  static constexpr float kFirstDelay = 5.0f;
  static constexpr int kShortestPause = 7;
  static constexpr int kLongestPause = 14;

  ZibbetSound();

  void Start() override;
  void ZIBBETSound();

  std::vector<platform::AudioClipRef> sound_zibbet;
  platform::Ref<platform::GameObject> thiscamera;
};

}  // namespace sortie
