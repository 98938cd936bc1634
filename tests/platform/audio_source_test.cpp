#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so playheads compare exactly

AudioClipRef Clip(float seconds) {
  return std::make_shared<AudioClip>("tone", 8, std::vector<float>(static_cast<size_t>(seconds * 8), 0.5f));
}

// A source that plays nothing sits out the frames; each of these must still find it moving its
// playhead from the first frame after a Play.
TEST(AudioSourceTest, PlayheadFollowsEveryPlayAfterIdleFrames) {
  World world;
  auto* source = world.CreateGameObject("speaker")->AddComponent<AudioSource>();
  source->clip = Clip(0.5f);
  for (int i = 0; i < 3; ++i) world.Step(kFrame);  // never played
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->playhead(), 0.0f);

  source->Play();
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playhead(), 2 * kFrame);

  // To the clip's end: it stops itself, then idles.
  for (int i = 0; i < 4; ++i) world.Step(kFrame);
  EXPECT_FALSE(source->isPlaying());
  world.Step(kFrame);
  EXPECT_EQ(source->playhead(), 0.0f);

  source->Play();
  world.Step(kFrame);
  EXPECT_EQ(source->playhead(), kFrame);

  // Stopped by hand and played again.
  source->Stop();
  world.Step(kFrame);
  source->pitch = 2.0f;
  source->Play();
  world.Step(kFrame);
  EXPECT_EQ(source->playhead(), 2 * kFrame);
}

TEST(AudioSourceTest, PlayOnAwakeAndLoopingKeepAdvancing) {
  World world;
  GameObject* o = world.CreateGameObject("speaker");
  {
    World::BuildScope scope(world);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = Clip(0.5f);
    s->loop = true;
    s->playOnAwake = true;
  }
  auto* source = o->GetComponent<AudioSource>();
  for (int i = 0; i < 6; ++i) world.Step(kFrame);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playhead(), 0.25f);  // 0.75 s into a 0.5 s loop
}

}  // namespace
