/*
 * Generates band-limited waves and shapes whole sample buffers in place or into a new loop. The
 * oscillators keep no state: the caller advances the phase, counted in cycles, and passes its step
 * per sample as dt. The filter, by contrast, carries two state values from sample to sample.
 * One-shot sounds end with fades and loops with a plain offset removal, and both are then scaled
 * to the same peak.
 */
#include "content/kit/synth.h"

#include <algorithm>
#include <array>

namespace content::kit::synth {

namespace {

// Residual that removes the step of a naive saw at the wrap (polyBLEP).
float Blep(float t, float dt) {
  // Nonzero only within one sample of the wrap. At t = 0 it is -1, which lifts the saw from -1 to
  // 0, and just before 1 it is +1, which lowers it to 0, so both sides meet.
  if (dt <= 0.0f) return 0.0f;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

void Normalize(Samples& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  // Silence stays as it is instead of being divided by almost zero.
  if (m <= 1e-9f) return;
  float k = peak / m;
  for (float& v : s) v *= k;
}

constexpr int kTableSize = 4096;

// The extra last entry lets interpolation read one past the final cell without wrapping.
const std::array<float, kTableSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i)
      t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kTableSize));
    return t;
  }();
  return table;
}

}  // namespace

float Sine(float phase) {
  const auto& t = SineTable();
  float x = (phase - std::floor(phase)) * static_cast<float>(kTableSize);
  // A tiny negative phase can round up to exactly 1 after wrapping, so the index is capped.
  int i = std::min(static_cast<int>(x), kTableSize - 1);
  float f = x - static_cast<float>(i);
  return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

float Saw(float phase, float dt) { return 2.0f * phase - 1.0f - Blep(phase, dt); }

// Corrects the rising step at 0 and the falling one at 0.5. The phase must already lie within 0 to
// 1.
float Square(float phase, float dt) {
  float half = phase + 0.5f;
  half -= std::floor(half);
  return (phase < 0.5f ? 1.0f : -1.0f) + Blep(phase, dt) - Blep(half, dt);
}

// The tangent grows without bound at half the sample rate, hence the upper limit. The filter state
// is untouched, so the cutoff can move mid-sound.
void Svf::Set(float cutoff, float q) {
  cutoff = std::clamp(cutoff, 10.0f, static_cast<float>(kRate) * 0.45f);
  g_ = std::tan(3.14159265f * cutoff / static_cast<float>(kRate));
  k_ = 1.0f / std::max(q, 0.05f);
  a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// Returns low, band and high pass, in that order.
Svf::Out Svf::Process(float x) {
  float v3 = x - ic2_;
  float v1 = a1_ * ic1_ + a2_ * v3;
  float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

// An impulse of 1 with feedback 0.5 and mix 0.4 returns as 0.4, then 0.2. Echoes past the buffer's
// end are lost.
void Echo(Samples& s, float delay, float feedback, float mix) {
  size_t d = std::max<size_t>(1, Frames(delay));
  Samples line(d, 0.0f);
  size_t pos = 0;
  for (float& v : s) {
    float wet = line[pos];
    line[pos] = v + wet * feedback;
    pos = (pos + 1) % d;
    v += wet * mix;
  }
}

void Finish(Samples& s, float fadeInMs, float fadeOutMs) {
  // One-pole DC blocker at about 20 Hz.
  float prevIn = 0.0f, prevOut = 0.0f;
  const float r = 1.0f - kTwoPi * 20.0f / static_cast<float>(kRate);
  for (float& v : s) {
    float out = v - prevIn + r * prevOut;
    prevIn = v;
    prevOut = out;
    v = out;
  }
  size_t in = std::min(s.size(), Frames(fadeInMs / 1000.0f));
  size_t out = std::min(s.size(), Frames(fadeOutMs / 1000.0f));
  for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  // Scaling comes last because the filter and fades change the peak.
  Normalize(s, 0.9f);
}

void FinishLoop(Samples& s) {
  if (s.empty()) return;
  double mean = 0.0;
  for (float v : s) mean += v;
  mean /= static_cast<double>(s.size());
  // Subtracting a constant keeps the loop seam intact, which fades would not.
  for (float& v : s) v -= static_cast<float>(mean);
  Normalize(s, 0.9f);
}

Samples FoldLoop(const Samples& s, size_t length, bool equalPower) {
  length = std::min(length, s.size());
  Samples out(s.begin(), s.begin() + static_cast<long>(length));
  size_t overlap = std::min(s.size() - length, length);
  for (size_t i = 0; i < overlap; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(overlap);
    float head = equalPower ? std::sin(t * kTwoPi * 0.25f) : t;
    float tail = equalPower ? std::cos(t * kTwoPi * 0.25f) : 1.0f - t;
    // The first frame becomes s[length], the natural successor of the last one, so the wrap is
    // seamless. With 10 frames and length 8, a linear fold makes frame 1 half s[1] and half s[9].
    out[i] = s[i] * head + s[length + i] * tail;
  }
  return out;
}

}  // namespace content::kit::synth
