/*
 * Synthesizes the game's sounds as sample buffers and wraps them in audio clips. An id picks a
 * recipe, which mixes oscillators, noise and filters as a function of time; looped sounds are
 * rendered longer than needed and folded back on themselves. The oscillators, filters and noise
 * generators carry state from one sample to the next, so the order of calls shapes the result.
 * Shared clips are cached by name, and the name table is indexed straight by id.
 */
#include "content/kit/sounds.h"

#include <algorithm>
#include <array>
#include <string>

#include "content/kit/cache.h"
#include "content/kit/synth.h"

namespace content::kit {

using namespace synth;

namespace {

struct SoundDef {
  SoundId id;
  std::string_view name;
  bool loop;
};

constexpr SoundDef kSounds[] = {
    {SoundId::LaserNew, "laser_new", false},         {SoundId::LaserOld, "laser_old", false},
    {SoundId::LaserEnemy, "laser_enemy", false},     {SoundId::MissileLaunch, "missile_launch", false},
    {SoundId::LockBeep, "lock_beep", false},         {SoundId::LockedTone, "locked_tone", false},
    {SoundId::ExplosionSmall, "explosion_small", false}, {SoundId::ExplosionLarge, "explosion_large", false},
    {SoundId::Hit, "hit", false},                    {SoundId::ShieldHit, "shield_hit", false},
    {SoundId::EngineLoop, "engine_loop", true},      {SoundId::Boost, "boost", false},
    {SoundId::Click, "click", false},                {SoundId::Alarm, "alarm", false},
    {SoundId::Victory, "victory", false},            {SoundId::Defeat, "defeat", false},
    {SoundId::AmbientLoop, "ambient_loop", true},    {SoundId::RobotChatter1, "robot_chatter_1", false},
    {SoundId::RobotChatter2, "robot_chatter_2", false}, {SoundId::RobotChatter3, "robot_chatter_3", false},
    {SoundId::RobotChatter4, "robot_chatter_4", false},
};
static_assert(std::size(kSounds) == kSoundCount);
// Lookups index the table by the id's value, so a swapped row would silently give a sound
// another's name and loop flag; checking at compile time turns that into a build error.
constexpr bool InEnumOrder() {
  for (size_t i = 0; i < std::size(kSounds); ++i)
    if (static_cast<size_t>(kSounds[i].id) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "kSounds must list the sounds in SoundId order");

// [SECTION] weapons

// Falling pitch zap; the three laser looks differ in waveform, range and colour.
Samples Zap(float seconds, float from, float to, float glide, float decay, float squareMix, float ring, float cutoff,
            uint64_t seed) {
  Phase osc, sub, mod;
  Svf lp;
  Noise noise(seed);
  return OneShot(seconds, 1.0f, 12.0f, [&](float t) {
    float f = Glide(from, to, t, glide);
    float half = f * 0.5f;
    // The second oscillator runs an octave below the main tone. Saw also takes the phase step per
    // sample, here 950 / 44100, about 0.0215, at the 1900 Hz start of LaserNew.
    float tone = Buzz(osc.Next(f), f, squareMix) + 0.35f * Saw(sub.Next(half), half / static_cast<float>(kRate));
    if (ring > 0.0f) tone *= 0.6f + 0.4f * Sine(mod.Next(ring));
    // The cutoff sinks from its full value toward 30% of it, for LaserNew from 6000 toward 1800
    // Hz, so the zap dulls as it fades.
    lp.Set(cutoff * (0.3f + 0.7f * Decay(t, 8.0f)), 1.2f);
    float click = t < 0.008f ? noise.White() * (1.0f - t / 0.008f) : 0.0f;
    return lp.Process(tone).low * Decay(t, decay) + click * 0.5f;
  });
}

Samples MissileLaunch() {
  Noise noise(41);
  Svf band;
  Phase thump;
  return OneShot(1.3f, 1.0f, 40.0f, [&](float t) {
    // The band climbs for half a second, then sinks again; the decay starts counting at 0.5 s, so
    // the two parts join without a jump, and the added 200 Hz keeps the frequency off zero.
    band.Set(Glide(350.0f, 2600.0f, t, 0.5f) * (t > 0.5f ? Decay(t - 0.5f, 1.2f) : 1.0f) + 200.0f, 1.6f);
    float whoosh = band.Process(noise.White()).band * Rise(t, 0.0f, 0.06f) * Decay(std::max(0.0f, t - 0.25f), 2.6f);
    float boom = Sine(thump.Next(Glide(95.0f, 38.0f, t, 0.18f))) * Decay(t, 14.0f);
    return whoosh * 1.4f + boom * 0.9f;
  });
}

// A tone that alternates between two pitches every `step` seconds (one pitch when they match).
Samples Beep(float seconds, float a, float b, float step, float squareMix, float fadeOutMs) {
  Phase p;
  return OneShot(seconds, 4.0f, fadeOutMs, [&](float t) {
    // LockedTone has a step of 0.05, so it plays 2093 Hz for 50 ms, then 1568 Hz for 50 ms, six
    // pairs in 0.6 s. One phase serves both pitches, so the wave does not restart at the switch.
    float f = std::fmod(t, 2.0f * step) < step ? a : b;
    return Buzz(p.Next(f), f, squareMix);
  });
}

// [SECTION] impacts

Samples Explosion(float seconds, float brightness, float rumbleHz, float tail, int bursts, uint64_t seed) {
  Noise noise(seed);
  Svf lp, lp2;
  lp2.Set(220.0f);
  Phase rumble;
  std::vector<float> burstAt = {0.0f};
  // The extra burst times come from the same generator as the noise, so changing the count also
  // changes the samples that follow. ExplosionLarge draws two times between 0.12 and 0.98 s; with
  // a count of 1 nothing is drawn.
  for (int b = 1; b < bursts; ++b) burstAt.push_back(noise.Range(0.12f, seconds * 0.35f));
  return OneShot(seconds, 1.0f, 60.0f, [&](float t) {
    float env = 0.0f;
    // Each burst adds its own envelope with a 4 ms rise against clicks. The one at exactly 0
    // counts in full, later ones at 0.6, and overlapping bursts can push the sum above 1.
    for (float b : burstAt)
      if (t >= b) env += Decay(t - b, tail) * Rise(t, b, b + 0.004f) * (b == 0.0f ? 1.0f : 0.6f);
    lp.Set(brightness * Decay(t, 2.2f) + 120.0f, 0.8f);
    float body = lp.Process(noise.White() * 0.6f + noise.Brown() * 2.0f).low;
    float low = lp2.Process(noise.Brown()).low * 3.0f;
    float boom = Sine(rumble.Next(Glide(rumbleHz * 1.8f, rumbleHz, t, 0.35f))) * Decay(t, tail * 0.6f);
    // The chance is taken per sample: 0.002 at 44100 Hz gives about 88 pops a second at the start,
    // thinning out as the decay falls.
    float crackle = noise.Chance(0.002f * Decay(t, 3.0f)) ? noise.Range(-1.0f, 1.0f) : 0.0f;
    return (body + low) * env + boom * 0.8f + crackle * 0.5f;
  });
}

Samples Hit() {
  Noise noise(7);
  Svf hp;
  hp.Set(1800.0f);
  Phase partials[3], thump;
  const float freqs[3] = {523.0f, 1187.0f, 1831.0f};
  return OneShot(0.3f, 0.5f, 10.0f, [&](float t) {
    float ring = 0.0f;
    for (int k = 0; k < 3; ++k)
      ring += Sine(partials[k].Next(freqs[k])) * Decay(t, 18.0f + 10.0f * static_cast<float>(k));
    float crack = hp.Process(noise.White()).high * Decay(t, 60.0f);
    float body = Sine(thump.Next(Glide(160.0f, 70.0f, t, 0.08f))) * Decay(t, 25.0f);
    return ring * 0.35f + crack * 0.8f + body * 0.7f;
  });
}

Samples ShieldHit() {
  Noise noise(13);
  Svf band;
  band.Set(2600.0f, 3.0f);
  Phase carrier, wobble;
  return OneShot(0.5f, 1.0f, 20.0f, [&](float t) {
    float f = Glide(900.0f, 420.0f, t, 0.4f) * (1.0f + 0.08f * Sine(wobble.Next(33.0f)));
    float shimmer = Sine(carrier.Next(f)) * Decay(t, 7.0f);
    float fizz = band.Process(noise.White()).band * Decay(t, 11.0f);
    return shimmer * 0.7f + fizz * 1.3f;
  });
}

// [SECTION] engines

Samples EngineLoop() {
  Noise noise(99);
  Svf lp;
  lp.Set(180.0f, 0.9f);
  Phase a, b, c, am;
  // Whole cycles per 2 s (multiples of 0.5 Hz) keep the tones continuous across the seam.
  Samples s = Render(2.25f, [&](float) {
    float tone = Sine(a.Next(55.0f)) + 0.8f * Sine(b.Next(55.5f)) + 0.35f * Sine(c.Next(110.0f));
    float rumble = lp.Process(noise.White()).low * 4.0f;
    float pulse = 0.85f + 0.15f * Sine(am.Next(4.0f));
    return (tone * 0.5f + rumble) * pulse;
  });
  Samples loop = FoldLoop(s, Frames(2.0f), true);
  FinishLoop(loop);
  return loop;
}

Samples Boost() {
  Noise noise(5);
  Svf band, lp;
  Phase saw;
  return OneShot(1.1f, 2.0f, 40.0f, [&](float t) {
    band.Set(Glide(300.0f, 2800.0f, t, 0.7f), 1.3f);
    float f = Glide(70.0f, 150.0f, t, 0.8f);
    lp.Set(Glide(300.0f, 1400.0f, t, 0.8f));
    float growl = lp.Process(Saw(saw.Next(f), f / static_cast<float>(kRate))).low;
    float env = Rise(t, 0.0f, 0.15f) * Decay(std::max(0.0f, t - 0.5f), 4.0f);
    return (band.Process(noise.White()).band * 1.2f + growl * 0.6f) * env;
  });
}

// [SECTION] interface

Samples Click() {
  Noise noise(3);
  Phase p;
  return OneShot(0.06f, 0.3f, 6.0f, [&](float t) {
    return Sine(p.Next(1250.0f)) * Decay(t, 90.0f) + noise.White() * Decay(t, 400.0f) * 0.4f;
  });
}

Samples Alarm() {
  Phase p;
  return OneShot(0.9f, 3.0f, 10.0f, [&](float t) {
    // The 0.9 s clip holds two rounds of 0.45 s, each 0.2 s at 880 Hz and 0.25 s at 660 Hz, so
    // repeating it keeps the rhythm.
    float slot = std::fmod(t, 0.45f);
    float f = slot < 0.2f ? 880.0f : 660.0f;
    // Each tone gets its own short ramps so the switch does not click.
    float local = slot < 0.2f ? slot : slot - 0.2f;
    float len = slot < 0.2f ? 0.2f : 0.25f;
    float gate = std::min({1.0f, local / 0.006f, (len - local) / 0.006f});
    return Buzz(p.Next(f), f, 0.45f) * std::max(0.0f, gate);
  });
}

// A note of the stings: bright (saw and square) or soft (triangle and sine), with vibrato.
void AddNote(Samples& s, float start, float length, float freq, float gain, bool bright, float vibrato) {
  Phase p, lfo;
  Svf lp;
  lp.Set(bright ? 3200.0f : 1400.0f);
  AddAt(s, start, length + 0.4f, [&](float t) {
    float f = freq * (1.0f + vibrato * Sine(lfo.Next(5.5f)) * Rise(t, 0.1f, 0.4f));
    float dt = f / static_cast<float>(kRate);
    float ph = p.Next(f);
    float v = bright ? 0.6f * Saw(ph, dt) + 0.4f * Square(ph, dt) : 0.7f * Triangle(ph) + 0.3f * Sine(ph * 2.0f);
    // The level sags from 1 to 0.75 over the note, and the release starts at that same 0.75, so
    // the two parts meet without a step. The 0.4 s added to the rendered length above holds the
    // release.
    float env = Rise(t, 0.0f, 0.012f) * (t < length ? 1.0f - 0.25f * t / length : 0.75f * Decay(t - length, 9.0f));
    return lp.Process(v).low * env * gain;
  });
}

Samples Victory() {
  Samples s(Frames(2.4f));
  const int run[] = {60, 64, 67, 72};
  // Notes start 0.13 s apart but last 0.52 s with their release, so they overlap. The chord at
  // 0.55 s ends at 2.15 s, inside the 2.4 s buffer, which leaves 0.25 s for the echo.
  for (int i = 0; i < 4; ++i) AddNote(s, 0.13f * static_cast<float>(i), 0.12f, Note(run[i]), 0.5f, true, 0.0f);
  for (int n : {60, 64, 67, 72, 76}) AddNote(s, 0.55f, 1.2f, Note(n), 0.3f, true, 0.004f);
  Echo(s, 0.11f, 0.3f, 0.3f);
  Finish(s, 2.0f, 120.0f);
  return s;
}

Samples Defeat() {
  Samples s(Frames(2.6f));
  const int fall[] = {67, 65, 62, 58};
  for (int i = 0; i < 4; ++i) AddNote(s, 0.28f * static_cast<float>(i), 0.26f, Note(fall[i]), 0.5f, false, 0.006f);
  for (int n : {46, 53, 58, 61}) AddNote(s, 1.15f, 1.0f, Note(n), 0.3f, false, 0.008f);
  Echo(s, 0.17f, 0.35f, 0.25f);
  Finish(s, 2.0f, 150.0f);
  return s;
}

// [SECTION] music

Samples AmbientLoop() {
  const float seconds = 8.0f;
  const size_t length = Frames(seconds);
  const size_t overlap = Frames(1.0f);
  Samples s(length + overlap);
  // Am(add9) then Fmaj7, four seconds each; the first chord plays again past the end so the
  // fold lands on the same music.
  const std::array<std::array<int, 4>, 2> chords = {{{57, 64, 67, 71}, {53, 60, 64, 69}}};
  // Bars start at 0, 4 and 8 s and last 5 s, so a chord's fading last second lies under the rise
  // of the next. Of the third bar only the first second fits the 9 s buffer, and that is the part
  // the fold uses.
  for (int bar = 0; bar < 3; ++bar) {
    const auto& chord = chords[static_cast<size_t>(bar % 2)];
    for (int note : chord) {
      float f = Note(note);
      Phase p1, p2, p3;
      AddAt(s, 4.0f * static_cast<float>(bar), 5.0f, [&](float t) {
        float env = Rise(t, 0.0f, 1.2f) * (t < 4.0f ? 1.0f : Decay(t - 4.0f, 3.0f));
        float v = Sine(p1.Next(f)) + 0.5f * Sine(p2.Next(f * 1.004f)) + 0.25f * Sine(p3.Next(f * 2.0f));
        return v * env * 0.25f;
      });
    }
  }
  // One slow filter sweep per loop, so the sweep also meets itself at the seam.
  Svf lp;
  Phase lfo;
  for (size_t i = 0; i < s.size(); ++i) {
    float sweep = 0.5f + 0.5f * Sine(lfo.Next(1.0f / seconds));
    // The cutoff, between 700 and 1600 Hz, is updated every 32 samples, about 0.7 ms, which is a
    // fine step for an 8 s sweep. The oscillator above still has to advance on every sample, or
    // the sweep would slow down.
    if (i % 32 == 0) lp.Set(700.0f + 900.0f * sweep, 0.9f);
    s[i] = lp.Process(s[i]).low;
  }
  Samples loop = FoldLoop(s, length, false);
  FinishLoop(loop);
  return loop;
}

// [SECTION] droid

Samples Chatter(uint64_t seed) {
  Noise rng(seed * 7919u + 1u);
  float seconds = rng.Range(0.6f, 1.2f);
  Samples s(Frames(seconds));
  const float scale[] = {1.0f, 1.125f, 1.25f, 1.5f, 1.667f, 2.0f, 2.25f, 2.5f};
  float t = 0.01f;
  while (t < seconds - 0.05f) {
    float dur = rng.Range(0.03f, 0.11f);
    // The upper bound of 7.99 truncates to 7, the last of the eight ratios; base pitches run from
    // 780 to 1950 Hz.
    float base = 780.0f * scale[static_cast<int>(rng.Range(0.0f, 7.99f))];
    float target = rng.Chance(0.4f) ? base * rng.Range(0.6f, 1.6f) : base;
    float warble = rng.Chance(0.3f) ? rng.Range(14.0f, 30.0f) : 0.0f;
    float squareMix = rng.Range(0.0f, 0.5f);
    Phase p, w;
    AddAt(s, t, dur, [&](float lt) {
      float f = Glide(base, target, lt, dur) * (1.0f + (warble > 0.0f ? 0.12f * Sine(w.Next(warble)) : 0.0f));
      float env = std::min({1.0f, lt / 0.004f, (dur - lt) / 0.006f});
      return Buzz(p.Next(f), f, squareMix) * std::max(0.0f, env);
    });
    // Time moves on by at least 0.03 + 0.005 s a round, so the loop is sure to end.
    t += dur + (rng.Chance(0.3f) ? rng.Range(0.05f, 0.12f) : rng.Range(0.005f, 0.03f));
  }
  Finish(s, 2.0f, 10.0f);
  return s;
}

Samples Synthesize(SoundId id) {
  switch (id) {
    case SoundId::LaserNew: return Zap(0.32f, 1900.0f, 240.0f, 0.22f, 11.0f, 0.15f, 0.0f, 6000.0f, 1);
    case SoundId::LaserOld: return Zap(0.22f, 1300.0f, 330.0f, 0.16f, 16.0f, 0.8f, 0.0f, 4200.0f, 2);
    case SoundId::LaserEnemy: return Zap(0.30f, 950.0f, 130.0f, 0.24f, 10.0f, 0.5f, 70.0f, 2600.0f, 3);
    case SoundId::MissileLaunch: return MissileLaunch();
    case SoundId::LockBeep: return Beep(0.09f, 1760.0f, 1760.0f, 1.0f, 0.1f, 12.0f);
    case SoundId::LockedTone: return Beep(0.6f, 2093.0f, 1568.0f, 0.05f, 0.2f, 20.0f);
    case SoundId::ExplosionSmall: return Explosion(1.0f, 3200.0f, 55.0f, 5.0f, 1, 21);
    case SoundId::ExplosionLarge: return Explosion(2.8f, 2200.0f, 34.0f, 1.6f, 3, 22);
    case SoundId::Hit: return Hit();
    case SoundId::ShieldHit: return ShieldHit();
    case SoundId::EngineLoop: return EngineLoop();
    case SoundId::Boost: return Boost();
    case SoundId::Click: return Click();
    case SoundId::Alarm: return Alarm();
    case SoundId::Victory: return Victory();
    case SoundId::Defeat: return Defeat();
    case SoundId::AmbientLoop: return AmbientLoop();
    case SoundId::RobotChatter1:
    case SoundId::RobotChatter2:
    case SoundId::RobotChatter3:
    case SoundId::RobotChatter4:
      // The four takes differ only by seed, 1 to 4, which relies on their ids being consecutive.
      return Chatter(static_cast<uint64_t>(id) - static_cast<uint64_t>(SoundId::RobotChatter1) + 1u);
  }
  return {};
}

}  // namespace

std::string_view SoundName(SoundId id) { return kSounds[static_cast<size_t>(id)].name; }

bool IsLoop(SoundId id) { return kSounds[static_cast<size_t>(id)].loop; }

platform::AudioClipRef SynthesizeSound(SoundId id) {
  return std::make_shared<platform::AudioClip>(std::string(SoundName(id)), kRate, Synthesize(id));
}

platform::AudioClipRef Sound(SoundId id) {
  static NamedCache<const platform::AudioClip> cache;
  // The table name is the cache key, so two sounds must not share one.
  return cache.Get(SoundName(id), [&] { return SynthesizeSound(id); });
}

platform::AudioClipRef RobotChatter(int index) {
  // The remainder of a negative number is zero or negative in C++, so 4 is added before the second
  // one: -1 gives -1, then 3, while 6 gives 2.
  int n = ((index % 4) + 4) % 4;
  return Sound(static_cast<SoundId>(static_cast<int>(SoundId::RobotChatter1) + n));
}

std::vector<platform::AudioClipRef> AllSounds() {
  std::vector<platform::AudioClipRef> all;
  for (int i = 0; i < kSoundCount; ++i) all.push_back(Sound(static_cast<SoundId>(i)));
  return all;
}

}  // namespace content::kit
