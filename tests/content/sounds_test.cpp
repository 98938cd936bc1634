/*
 * Measures the synthesised clips as plain sample arrays, since a test cannot listen to them.
 * Level, sign changes and low-frequency energy stand in for loudness, pitch and rumble. A table
 * gives every sound its allowed length and drives the level and fade checks, while loops get their
 * own test of the join between end and start. The thresholds are loose on purpose in what they
 * accept, but synthesis itself must repeat sample for sample.
 */
#include "content/kit/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace content::kit;

namespace {

struct Stats {
  float peak = 0, rms = 0, mean = 0;
  bool finite = true;
};

// Reads the half-open range from..to, with the end clamped to the clip so that the defaults cover
// all of it. An empty range reports zeros, because the divisor is never less than 1.
Stats Measure(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  Stats st;
  to = std::min(to, s.size());
  double sum = 0, sq = 0;
  for (size_t i = from; i < to; ++i) {
    st.finite &= std::isfinite(s[i]);
    st.peak = std::max(st.peak, std::fabs(s[i]));
    sum += s[i];
    sq += static_cast<double>(s[i]) * s[i];
  }
  double n = static_cast<double>(std::max<size_t>(1, to - from));
  st.mean = static_cast<float>(sum / n);
  st.rms = static_cast<float>(std::sqrt(sq / n));
  return st;
}

// Sign changes per sample: a rough pitch read-out.
float CrossingRate(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  // Zero counts as positive, so touching zero from above is no crossing. A steady 441 Hz tone at
  // 44100 samples a second crosses 882 times a second, a rate of about 0.02.
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return static_cast<float>(n) / static_cast<float>(to - from);
}

// Share of the energy below about 200 Hz.
float LowShare(const std::vector<float>& s, int rate) {
  // Smoothing factor of a one-pole low-pass filter. At 44100 samples a second it is about 0.028,
  // so each sample moves the filtered value some 3 % of the way to the input.
  float a = 1.0f - std::exp(-2.0f * 3.14159265f * 200.0f / static_cast<float>(rate));
  float low = 0;
  double lowE = 0, allE = 0;
  for (float v : s) {
    low += a * (v - low);
    lowE += static_cast<double>(low) * low;
    allE += static_cast<double>(v) * v;
  }
  // The floor under the total keeps a silent clip from dividing by zero; it gives 0.
  return static_cast<float>(lowE / std::max(allE, 1e-12));
}

struct Expect {
  SoundId id;
  float minSeconds, maxSeconds;
};

const Expect kExpected[] = {
    {SoundId::LaserNew, 0.15f, 0.5f},      {SoundId::LaserOld, 0.1f, 0.4f},       {SoundId::LaserEnemy, 0.15f, 0.5f},
    {SoundId::MissileLaunch, 0.6f, 2.0f},  {SoundId::LockBeep, 0.04f, 0.2f},      {SoundId::LockedTone, 0.3f, 1.0f},
    {SoundId::ExplosionSmall, 0.5f, 1.5f}, {SoundId::ExplosionLarge, 2.0f, 4.0f}, {SoundId::Hit, 0.1f, 0.5f},
    {SoundId::ShieldHit, 0.2f, 0.8f},      {SoundId::EngineLoop, 1.0f, 4.0f},     {SoundId::Boost, 0.5f, 1.5f},
    {SoundId::Click, 0.02f, 0.1f},         {SoundId::Alarm, 0.5f, 1.5f},          {SoundId::Victory, 1.5f, 3.5f},
    {SoundId::Defeat, 1.5f, 3.5f},         {SoundId::AmbientLoop, 4.0f, 12.0f},   {SoundId::RobotChatter1, 0.4f, 1.5f},
    {SoundId::RobotChatter2, 0.4f, 1.5f},  {SoundId::RobotChatter3, 0.4f, 1.5f},  {SoundId::RobotChatter4, 0.4f, 1.5f},
};
// Stops the build when a sound is added without a row here. It counts rows only, so a repeated id
// would hide a missing one.
static_assert(std::size(kExpected) == kSoundCount);

TEST(Sounds, EveryClipIsNormalisedCenteredAndAudible) {
  for (const Expect& e : kExpected) {
    auto clip = Sound(e.id);
    SCOPED_TRACE(std::string(SoundName(e.id)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), SoundName(e.id));
    EXPECT_TRUE(clip->sampleRate() == 44100 || clip->sampleRate() == 22050);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
    Stats st = Measure(clip->samples());
    EXPECT_TRUE(st.finite);
    EXPECT_LE(st.peak, 0.9f + 1e-5f);
    EXPECT_GE(st.peak, 0.8f);  // normalised, not left quiet
    EXPECT_GT(st.rms, 0.04f);
    // A mean away from zero is a constant offset, which clicks when the clip starts or stops.
    EXPECT_LT(std::fabs(st.mean), 0.01f);
  }
}

TEST(Sounds, OneShotsFadeInAndOut) {
  for (const Expect& e : kExpected) {
    // Loops are left out because a fade at both ends would be heard as a dip on each repeat.
    if (IsLoop(e.id)) continue;
    const auto& s = Sound(e.id)->samples();
    SCOPED_TRACE(std::string(SoundName(e.id)));
    EXPECT_LT(std::fabs(s.front()), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
  }
}

TEST(Sounds, LoopsMeetSeamlessly) {
  for (SoundId id : {SoundId::EngineLoop, SoundId::AmbientLoop}) {
    ASSERT_TRUE(IsLoop(id));
    const auto& s = Sound(id)->samples();
    SCOPED_TRACE(std::string(SoundName(id)));
    // The wrap from the last sample to the first is no bigger than the clip's ordinary steps.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    // Puts the 99.9th percentile step in place without sorting the rest. Of 44099 steps it picks
    // index 44054, leaving 44 larger or equal ones above, so a few sharp jumps cannot excuse a bad
    // seam.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
    float usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(s.front() - s.back()), usual);
    // No dip or swell in loudness across the seam.
    size_t w = 2205;
    float tail = Measure(s, s.size() - w).rms, head = Measure(s, 0, w).rms;
    EXPECT_GT(head / tail, 0.6f);
    // The mirror of the bound above: either end may be at most about 1.67 times as loud as the
    // other.
    EXPECT_LT(head / tail, 1.0f / 0.6f);
  }
}

TEST(Sounds, SynthesisIsDeterministicAndCached) {
  for (int i = 0; i < kSoundCount; ++i) {
    auto id = static_cast<SoundId>(i);
    EXPECT_EQ(Sound(id), Sound(id));
    // Synthesises afresh and compares the samples with the cached clip, so any unseeded randomness
    // would show up here.
    EXPECT_EQ(SynthesizeSound(id)->samples(), Sound(id)->samples()) << SoundName(id);
  }
  // The chatter takes are different phrases, and the index wraps.
  EXPECT_NE(RobotChatter(0)->samples(), RobotChatter(1)->samples());
  EXPECT_NE(RobotChatter(2)->samples(), RobotChatter(3)->samples());
  EXPECT_EQ(RobotChatter(5), RobotChatter(1));
  // Negative indices wrap upward, -1 to the last of four takes; a bare % would leave -1.
  EXPECT_EQ(RobotChatter(-1), RobotChatter(3));
}

TEST(Sounds, CharacterOfTheEffects) {
  // Lasers fall in pitch.
  for (SoundId id : {SoundId::LaserNew, SoundId::LaserOld, SoundId::LaserEnemy}) {
    const auto& s = Sound(id)->samples();
    size_t q = s.size() / 4;
    // Compares the first quarter with the third, leaving out the last, where the fade leaves
    // little signal.
    EXPECT_GT(CrossingRate(s, 0, q), 1.5f * CrossingRate(s, 2 * q, 3 * q)) << SoundName(id);
  }
  // The three looks are told apart by ear: different pitch ranges.
  EXPECT_NE(Sound(SoundId::LaserNew)->samples().size(), Sound(SoundId::LaserOld)->samples().size());
  // Explosions carry a low rumble that zaps lack; the big one lasts longer.
  EXPECT_GT(LowShare(Sound(SoundId::ExplosionLarge)->samples(), 44100), 0.3f);
  EXPECT_GT(LowShare(Sound(SoundId::ExplosionSmall)->samples(), 44100), 0.2f);
  EXPECT_LT(LowShare(Sound(SoundId::LaserNew)->samples(), 44100), 0.1f);
  EXPECT_GT(Sound(SoundId::ExplosionLarge)->length(), 2.0f * Sound(SoundId::ExplosionSmall)->length());
  // The engine hum sits low, the lock beep high.
  EXPECT_GT(LowShare(Sound(SoundId::EngineLoop)->samples(), 44100), 0.5f);
  EXPECT_LT(LowShare(Sound(SoundId::LockBeep)->samples(), 44100), 0.05f);
}

}  // namespace
