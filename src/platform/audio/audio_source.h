#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace platform {

/// A sound emitter on an object. The engine keeps its play state; the desktop host mixes it.
class AudioSource final : public Component {
 public:
  AudioClipRef clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  float spatialBlend = 0.0f;  ///< 0 = flat 2D, 1 = fully positional
  float maxDistance = 500.0f;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Plays clip once over whatever this source plays, at volume x volumeScale.
  void PlayOneShot(AudioClipRef oneShot, float volumeScale = 1.0f);
  bool isPlaying() const { return playing_ && !paused_; }
  bool paused() const { return paused_; }
  /// Seconds into the clip.
  float playhead() const { return playhead_; }
  /// Bumped by every Play, so a mixer can tell a restart from a continuing sound.
  uint32_t playSerial() const { return playSerial_; }

  void Awake() override;
  void OnDisable() override { Stop(); }
  /// Sound runs on unscaled time: a paused game still plays its interface sounds.
  void Update() override;
  void Advance(float dt);

 private:
  bool playing_ = false;
  bool paused_ = false;
  float playhead_ = 0.0f;
  uint32_t playSerial_ = 0;
};

}  // namespace platform
