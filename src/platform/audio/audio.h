#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math.h"

namespace platform {

/// A fire-and-forget sound requested this frame.
struct OneShot {
  AudioClipRef clip;
  Vec3 position;
  float volume = 1.0f;
  bool positional = false;
};

/// World-wide sound state: master volume, pause, and the one-shots of the current frame.
struct AudioState {
  float masterVolume = 1.0f;  ///< 0..1
  bool paused = false;
  /// One-shots requested since the host last drained them.
  std::vector<OneShot> pending;
  /// Every one-shot ever requested in this world, for tests (headless keeps it; capped).
  std::vector<OneShot> history;
  void PlayClipAtPoint(AudioClipRef clip, Vec3 position, float volume = 1.0f);
  void PlayFlat(AudioClipRef clip, float volume = 1.0f);
};

}  // namespace platform
