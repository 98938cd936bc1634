#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math.h"

namespace platform {
class World;
}

namespace platform::desktop {

/// Our own software mixer: the world's audio sources and one-shots mixed into interleaved stereo
/// floats. Sync runs on the main thread once a frame; Mix runs on the audio thread.
class Mixer {
 public:
  /// Cap on simultaneous one-shots; the oldest is dropped first.
  static constexpr size_t kMaxOneShots = 48;
  /// Distance over which a positional one-shot fades out, world units.
  static constexpr float kOneShotRange = 500.0f;

  explicit Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

  /// Follows the world's playing sources (restart on a new play serial, stop, pause), takes and clears
  /// its pending one-shots, master volume and pause. Positional sound fades and pans around the main camera.
  void Sync(World& world);
  /// Fills frames stereo frames (2 floats each); silence while paused.
  void Mix(float* out, int frames);
  int sampleRate() const { return sampleRate_; }
  /// Voices currently held (playing, paused or finished sources and live one-shots).
  int voiceCount() const;

 private:
  struct Voice {
    AudioClipRef clip;
    double position = 0.0;  // in clip samples
    double step = 1.0;      // clip samples per output frame
    float gainL = 1.0f, gainR = 1.0f;
    bool loop = false;
    bool paused = false;
    bool done = false;
    uint64_t key = 0;  // the source's handle; 0 for a one-shot
    uint32_t serial = 0;
    bool seen = false;
  };
  struct Listener {
    Vec3 position;
    Vec3 right{1, 0, 0};
  };
  static void Gains(const Listener& l, Vec3 pos, float volume, float blend, float range, float& gl, float& gr);

  int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float master_ = 1.0f;
  bool paused_ = false;
};

/// The SDL audio device that plays a Mixer. When no device opens, it logs one line and the game
/// goes on silently (one-shots are still drained).
class AudioDevice {
 public:
  /// Opens the default output device (48 kHz stereo float) and starts it playing the mixer.
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// True when a device is open and playing.
  bool open() const { return device_ != 0; }
  /// Once a frame: brings the mixer in line with the world.
  void Update(World& world);
  Mixer& mixer() { return mixer_; }

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  uint32_t device_ = 0;
  bool initialised_ = false;
  Mixer mixer_{48000};
};

}  // namespace platform::desktop
