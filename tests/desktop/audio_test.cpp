/*
 * Checks the desktop mixer and audio device against a real World by rendering known clips and
 * reading the samples back. A mixer test changes a source, a one-shot request or the world's audio
 * settings, calls Sync to carry that state into the mixer, then Mix to render stereo frames. The
 * clips are constants or ramps, so an output value tells either the gain applied or the position
 * reached in the clip. Mixer tests advance time by the number of frames they ask for; the device
 * tests go through AudioDevice::Update with an SDL driver picked by environment variable.
 */
#include "platform/desktop/audio_mixer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace {

using namespace platform;
using platform::desktop::AudioDevice;
using platform::desktop::Mixer;

constexpr int kRate = 48000;

AudioClipRef Constant(float value, float seconds) {
  return std::make_shared<AudioClip>("constant", kRate, std::vector<float>(static_cast<size_t>(seconds * kRate), value));
}

// Sample i holds i / samples, so the output shows the playback position: 0.3 from a 1000-sample
// ramp means sample 300. The value stays below 1, and a jump back to 0 marks a restart or a wrap.
AudioClipRef Ramp(int samples) {
  std::vector<float> s(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i) / static_cast<float>(samples);
  return std::make_shared<AudioClip>("ramp", kRate, std::move(s));
}

// Interleaved stereo: frame i has its left sample at 2 * i and its right at 2 * i + 1. Peak takes
// absolute values across both channels, so a peak of 0 proves complete silence.
struct Buffer {
  std::vector<float> samples;
  float Left(int i) const { return samples[static_cast<size_t>(2 * i)]; }
  float Right(int i) const { return samples[static_cast<size_t>(2 * i + 1)]; }
  float Peak() const {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
  }
};

Buffer MixFrames(Mixer& m, int frames) {
  Buffer b;
  b.samples.resize(static_cast<size_t>(frames) * 2);
  m.Mix(b.samples.data(), frames);
  return b;
}

// The camera is there from the start because positional sounds are heard relative to it. Tests
// call Sync after changing the world and before the next mix, otherwise the mixer would still
// render the earlier state.
class MixerTest : public ::testing::Test {
 protected:
  MixerTest() : mixer(kRate) {
    GameObject* cam = world.CreateGameObject("Camera");
    cam->AddComponent<Camera>();
  }
  AudioSource* AddSource(AudioClipRef clip, bool loop, Vec3 pos = {}) {
    GameObject* o = world.CreateGameObject("Speaker");
    o->transform()->SetPosition(pos);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  World world;
  Mixer mixer;
};

TEST_F(MixerTest, PlayingSourceIsHeardAtItsVolumeTimesMaster) {
  AudioSource* s = AddSource(Constant(0.5f, 1.0f), true);
  s->volume = 0.8f;
  s->Play();
  mixer.Sync(world);
  Buffer b = MixFrames(mixer, 256);
  // Clip 0.5 times volume 0.8 gives 0.4 at the initial master volume; halving the master below
  // gives 0.2.
  EXPECT_NEAR(b.Left(100), 0.4f, 1e-4f);
  EXPECT_NEAR(b.Right(100), 0.4f, 1e-4f);

  world.audio.masterVolume = 0.5f;
  mixer.Sync(world);
  b = MixFrames(mixer, 256);
  EXPECT_NEAR(b.Left(10), 0.2f, 1e-4f);

  world.audio.masterVolume = 0.0f;
  mixer.Sync(world);
  EXPECT_EQ(MixFrames(mixer, 256).Peak(), 0.0f);
}

TEST_F(MixerTest, WorldPauseFreezesAndResumesWhereItWas) {
  AudioSource* s = AddSource(Ramp(1000), false);
  s->Play();
  mixer.Sync(world);
  Buffer before = MixFrames(mixer, 300);
  world.audio.paused = true;
  mixer.Sync(world);
  // These 300 silent frames must not advance the voice, which is what the sample position after
  // resuming proves.
  EXPECT_EQ(MixFrames(mixer, 300).Peak(), 0.0f);
  world.audio.paused = false;
  mixer.Sync(world);
  Buffer after = MixFrames(mixer, 10);
  // The ramp continues from sample 300, not from the start and not 300 samples later.
  EXPECT_NEAR(after.Left(0), 0.3f, 2e-3f);
  EXPECT_GT(after.Left(0), before.Left(299));
}

TEST_F(MixerTest, SourcePauseStopAndRestartFollowTheSource) {
  AudioSource* s = AddSource(Ramp(1000), true);
  s->Play();
  mixer.Sync(world);
  MixFrames(mixer, 500);
  s->Pause();
  mixer.Sync(world);
  EXPECT_EQ(MixFrames(mixer, 100).Peak(), 0.0f);
  // A paused source keeps its voice, which holds the position to resume from. Stop, further down,
  // gives the voice up.
  EXPECT_EQ(mixer.voiceCount(), 1);
  s->UnPause();
  mixer.Sync(world);
  // 500 frames were mixed before the pause, so the 1000-sample ramp resumes at 500 / 1000 = 0.5.
  EXPECT_NEAR(MixFrames(mixer, 1).Left(0), 0.5f, 2e-3f);

  // A new Play starts the clip over (a new play serial), even without a Stop in between.
  s->Play();
  mixer.Sync(world);
  EXPECT_NEAR(MixFrames(mixer, 1).Left(0), 0.0f, 2e-3f);

  s->Stop();
  mixer.Sync(world);
  EXPECT_EQ(mixer.voiceCount(), 0);
  EXPECT_EQ(MixFrames(mixer, 100).Peak(), 0.0f);
}

TEST_F(MixerTest, DestroyedSourceFallsSilent) {
  AudioSource* s = AddSource(Constant(0.5f, 1.0f), true);
  s->Play();
  mixer.Sync(world);
  // Both calls come before Sync, so the mixer has to notice by itself that the source behind a
  // sounding voice is gone; nobody called Stop.
  world.Destroy(s->gameObject());
  world.FlushDestroys();
  mixer.Sync(world);
  EXPECT_EQ(mixer.voiceCount(), 0);
  EXPECT_EQ(MixFrames(mixer, 64).Peak(), 0.0f);
}

TEST_F(MixerTest, LoopingWrapsAndOneShotEnds) {
  AudioSource* s = AddSource(Ramp(100), true);
  s->Play();
  mixer.Sync(world);
  Buffer b = MixFrames(mixer, 250);
  // Frame 150 of a looping 100-sample clip is sample 50 of the second pass, 0.5. The one-shot
  // below is silent at the same frame.
  EXPECT_NEAR(b.Left(150), 0.5f, 1e-3f);
  s->Stop();

  world.audio.PlayFlat(Ramp(100), 1.0f);
  mixer.Sync(world);
  EXPECT_TRUE(world.audio.pending.empty());
  b = MixFrames(mixer, 250);
  EXPECT_NEAR(b.Left(50), 0.5f, 1e-3f);
  EXPECT_EQ(b.Left(150), 0.0f);
  // The one-shot ran out during the mix; the voice count is checked after another Sync.
  mixer.Sync(world);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(MixerTest, PitchAndClipRateSetThePlaybackSpeed) {
  AudioSource* s = AddSource(Ramp(1000), false);
  s->pitch = 2.0f;
  s->Play();
  mixer.Sync(world);
  // At pitch 2 each frame advances two samples, so frame 200 reads sample 400 of 1000, 0.4.
  EXPECT_NEAR(MixFrames(mixer, 201).Left(200), 0.4f, 2e-3f);
  s->Stop();
  // A 24 kHz clip on the 48 kHz mixer advances half a sample per frame.
  std::vector<float> half(500);
  // Frame 400 at half a sample per frame reads sample 200, and 200 / 500 is 0.4.
  for (size_t i = 0; i < half.size(); ++i) half[i] = static_cast<float>(i) / 500.0f;
  world.audio.PlayFlat(std::make_shared<AudioClip>("slow", kRate / 2, half));
  mixer.Sync(world);
  EXPECT_NEAR(MixFrames(mixer, 401).Left(400), 0.4f, 2e-3f);
}

TEST_F(MixerTest, PositionalSoundPansAndFadesAroundTheCamera) {
  struct Case {
    Vec3 pos;
    bool louderRight;
    bool silent;
  };
  const Case cases[] = {{{50, 0, 10}, true, false}, {{-50, 0, 10}, false, false}, {{0, 0, 900}, false, true}};
  for (const Case& c : cases) {
    world.audio.PlayClipAtPoint(Constant(0.5f, 0.1f), c.pos, 1.0f);
    mixer.Sync(world);
    Buffer b = MixFrames(mixer, 16);
    if (c.silent) {
      EXPECT_EQ(b.Peak(), 0.0f);
    } else {
      EXPECT_EQ(b.Right(8) > b.Left(8), c.louderRight) << c.pos.x;
      // The bound is 0.71: panning may lift one channel above the clip's own 0.5, but by less than
      // a factor of 1.42.
      EXPECT_LT(std::max(b.Left(8), b.Right(8)), 0.5f * 1.42f);
    }
    // One second of frames outlasts the 0.1 s clip, so no voice from this case leaks into the
    // levels of the next.
    MixFrames(mixer, kRate);  // let it end
    mixer.Sync(world);
  }
  // A flat source ignores where it is.
  AudioSource* s = AddSource(Constant(0.5f, 1.0f), true, {300, 0, 0});
  s->Play();
  mixer.Sync(world);
  Buffer b = MixFrames(mixer, 16);
  EXPECT_NEAR(b.Left(4), b.Right(4), 1e-5f);
  s->spatialBlend = 1.0f;
  mixer.Sync(world);
  b = MixFrames(mixer, 16);
  EXPECT_GT(b.Right(4), b.Left(4) * 4.0f);
}

TEST_F(MixerTest, LoudPileUpSaturatesInsteadOfWrapping) {
  // Ten clips at 0.9 sum to 9, far outside the -1 to 1 range, yet the output has to stay loud and
  // within it.
  for (int i = 0; i < 10; ++i) world.audio.PlayFlat(Constant(0.9f, 0.1f), 1.0f);
  mixer.Sync(world);
  Buffer b = MixFrames(mixer, 64);
  EXPECT_LE(b.Peak(), 1.0f);
  EXPECT_GT(b.Peak(), 0.9f);
}

// The driver variable has to be set before the device opens, since SDL reads it when audio starts.
// The dummy driver needs no sound hardware.
TEST(AudioDeviceTest, DummyDriverPlaysPausesAndSetsVolume) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  World world;
  world.CreateGameObject("Camera")->AddComponent<Camera>();
  auto* s = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
  s->clip = Constant(0.3f, 0.5f);
  s->loop = true;
  AudioDevice device;
  ASSERT_TRUE(device.open());
  s->Play();
  world.audio.PlayFlat(Constant(0.2f, 0.05f));
  // Twelve frames of about 10 ms: playing, paused from frame 4, then playing at a quarter volume
  // from frame 8. Requests must be drained in paused frames too, and the looping speaker still
  // holds a voice at the end.
  for (int frame = 0; frame < 12; ++frame) {
    if (frame == 4) world.audio.paused = true;
    if (frame == 8) {
      world.audio.paused = false;
      world.audio.masterVolume = 0.25f;
    }
    device.Update(world);
    EXPECT_TRUE(world.audio.pending.empty());
    SDL_Delay(10);
  }
  EXPECT_GE(device.mixer().voiceCount(), 1);
}

// A failed open must not stop the game: Update still empties the pending list, so requests don't
// pile up without a device.
TEST(AudioDeviceTest, MissingDeviceLogsOnceAndDrainsSilently) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  log::Capture capture;
  World world;
  AudioDevice device;
  EXPECT_FALSE(device.open());
  EXPECT_TRUE(capture.HasFragment("sound"));
  world.audio.PlayFlat(Constant(0.2f, 0.05f));
  device.Update(world);
  EXPECT_TRUE(world.audio.pending.empty());
}

}  // namespace
