#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/random.h"

/// Small building blocks for synthesized sound: oscillators, noise, a state-variable filter,
/// envelopes and the finishing steps every clip goes through.
namespace content::kit::synth {

inline constexpr int kRate = 44100;
inline constexpr float kTwoPi = 6.28318530717958647692f;
using Samples = std::vector<float>;

/// Sample count of a duration at kRate.
inline size_t Frames(float seconds) { return static_cast<size_t>(seconds * static_cast<float>(kRate) + 0.5f); }
/// Time in seconds of sample i.
inline float TimeOf(size_t i) { return static_cast<float>(i) / static_cast<float>(kRate); }

/// Phase accumulator in cycles, [0, 1).
struct Phase {
  float value = 0.0f;
  /// Current phase, then advance by one sample at freq Hz.
  float Next(float freq) {
    float p = value;
    value += freq / static_cast<float>(kRate);
    value -= std::floor(value);
    return p;
  }
};

/// Sine of a phase in cycles (any value; wraps), from a table: cheap enough for long pads.
float Sine(float phase);
inline float Triangle(float phase) { return 4.0f * std::fabs(phase - 0.5f) - 1.0f; }
/// Band-limited saw (polyBLEP); dt is freq / rate.
float Saw(float phase, float dt);
/// Band-limited square (polyBLEP); dt is freq / rate.
float Square(float phase, float dt);

/// A sine leaning toward a band-limited square by squareMix (0: pure sine).
inline float Buzz(float phase, float freq, float squareMix) {
  return Sine(phase) * (1.0f - squareMix) + Square(phase, freq / static_cast<float>(kRate)) * squareMix;
}

/// Samples of voice(t), t in seconds from 0, over the duration; voice keeps its own state.
template <class Voice>
Samples Render(float seconds, Voice&& voice) {
  Samples s(Frames(seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = voice(TimeOf(i));
  return s;
}

/// Adds voice(t), t in seconds from the voice's own start, into s from start for the duration
/// (clipped at the end of s): notes of a phrase, blips of a chatter.
template <class Voice>
void AddAt(Samples& s, float start, float seconds, Voice&& voice) {
  size_t i0 = Frames(start), n = Frames(seconds);
  for (size_t k = 0; k < n && i0 + k < s.size(); ++k) s[i0 + k] += voice(TimeOf(k));
}

/// Seeded noise sources.
class Noise {
 public:
  explicit Noise(uint64_t seed) : rng_(seed) {}
  float White() { return rng_.Range(-1.0f, 1.0f); }
  /// Integrated white noise with a leak, a deep rumble.
  float Brown() {
    brown_ = brown_ * 0.996f + White() * 0.06f;
    return brown_;
  }
  /// True with probability p (sparse crackle).
  bool Chance(float p) { return rng_.Value() < p; }
  float Range(float a, float b) { return rng_.Range(a, b); }

 private:
  platform::Random rng_;
  float brown_ = 0.0f;
};

/// Topology-preserving state-variable filter (stable under fast cutoff sweeps).
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  /// Cutoff in Hz (clamped below Nyquist), resonance q > 0 (0.7 is flat).
  void Set(float cutoff, float q = 0.707f);
  Out Process(float x);

 private:
  float g_ = 0.1f, k_ = 1.4f, a1_ = 0, a2_ = 0, a3_ = 0;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

/// exp(-rate t): the decay of plucks, hits and booms.
inline float Decay(float t, float rate) { return std::exp(-rate * t); }
/// 0 before t0, rising linearly to 1 at t1.
inline float Rise(float t, float t0, float t1) { return t <= t0 ? 0.0f : (t >= t1 ? 1.0f : (t - t0) / (t1 - t0)); }
/// Exponential glide from `from` to `to` over duration (held after).
inline float Glide(float from, float to, float t, float duration) {
  float k = t >= duration ? 1.0f : t / duration;
  return from * std::pow(to / from, k);
}
/// Frequency of a MIDI note.
inline float Note(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

/// Feedback echo in place: delay in seconds, feedback and wet mix in [0, 1].
void Echo(Samples& s, float delay, float feedback, float mix);
/// The one-shot finish: DC blocked, faded in and out over the given milliseconds, peak at 0.9.
void Finish(Samples& s, float fadeInMs = 2.0f, float fadeOutMs = 8.0f);
/// Render then Finish: a complete one-shot.
template <class Voice>
Samples OneShot(float seconds, float fadeInMs, float fadeOutMs, Voice&& voice) {
  Samples s = Render(seconds, voice);
  Finish(s, fadeInMs, fadeOutMs);
  return s;
}
/// The loop finish: mean removed and peak at 0.9, no fades (the ends already meet).
void FinishLoop(Samples& s);
/// Folds the tail beyond length back over the head with a crossfade so the clip loops without a
/// seam: sample length - 1 runs on into sample 0. equalPower suits noisy, uncorrelated content.
Samples FoldLoop(const Samples& s, size_t length, bool equalPower);

}  // namespace content::kit::synth
