#include "platform/render/particle_emitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/world_fixture.h"

namespace {

using platform::Color;
using platform::EmitterShape;
using platform::ParticleEmitter;
using platform::Vec3;

class ParticlesTest : public testing_support::WorldTest {
 protected:
  ParticleEmitter* Straight(Vec3 at) {
    platform::GameObject* o = Make("Emitter");
    o->transform()->SetPosition(at);
    auto* e = o->AddComponent<ParticleEmitter>();
    e->shape = EmitterShape::Cone;
    e->shapeAngle = 0.0f;
    e->shapeRadius = 0.0f;
    e->emissionRate = 0.0f;
    e->startSpeed = 10.0f;
    e->startLifetime = 2.0f;
    e->startSize = 1.0f;
    e->endSizeFactor = 3.0f;
    e->startColor = Color::White();
    e->endColor = Color{1, 1, 1, 0};
    e->gravity = {0, -4, 0};
    return e;
  }
};

TEST_F(ParticlesTest, ParticlesFlyFallGrowFadeAndDieAtTheirLifetime) {
  ParticleEmitter* e = Straight({0, 100, 0});
  Frames(1);
  e->Emit(1);
  Frames(60);  // one second of age
  ASSERT_EQ(e->particles().size(), 1u);
  const platform::Particle& p = e->particles().front();
  EXPECT_NEAR(p.age, 1.0f, 1e-3f);
  EXPECT_NEAR(p.position.z, 10.0f, 0.05f);
  EXPECT_NEAR(p.position.y, 100.0f - 2.0f, 0.1f);  // half of g t squared
  EXPECT_NEAR(p.velocity.y, -4.0f, 0.01f);
  EXPECT_NEAR(p.size, 2.0f, 0.01f);  // halfway from 1 to 3
  EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
  // Moving the emitter does not drag particles born in world space.
  e->transform()->SetPosition({50, 0, 0});
  Frames(1);
  EXPECT_NEAR(e->particles().front().position.x, 0.0f, 1e-3f);
  e->Stop();
  EXPECT_TRUE(e->isAlive());  // stopped, but its particle lives on
  Frames(60);
  EXPECT_TRUE(e->particles().empty());
  EXPECT_FALSE(e->isAlive());
}

TEST_F(ParticlesTest, EmissionStopsAtTheCapAndResumesAsParticlesDie) {
  ParticleEmitter* e = Straight({});
  e->maxParticles = 5;
  e->emissionRate = 60.0f;
  e->startLifetime = 0.5f;
  Frames(20);
  EXPECT_EQ(e->particleCount(), 5);
  Frames(60);
  EXPECT_EQ(e->particleCount(), 5);  // old ones died and new ones took their place
  for (const platform::Particle& p : e->particles()) EXPECT_LT(p.age, 0.5f);
}

// A steady stream for a long time: the oldest die first frame after frame, and the ones left are
// exactly the last lifetime's worth, oldest first, each where its age puts it.
TEST_F(ParticlesTest, SteadyStreamKeepsTheLastLifetimeOfParticlesInBirthOrder) {
  ParticleEmitter* e = Straight({0, 100, 0});
  e->gravity = {};
  e->maxParticles = 1000;
  e->emissionRate = 600.0f;  // ten a frame
  e->startLifetime = 0.5f;   // thirty frames
  Frames(1);
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    if (frame < 40) continue;
    const std::vector<platform::Particle>& live = e->particles();
    ASSERT_EQ(e->particleCount(), 300) << "frame " << frame;
    ASSERT_EQ(live.size(), 300u);
    for (size_t i = 0; i < live.size(); ++i) {
      ASSERT_LT(live[i].age, 0.5f);
      if (i > 0) {
        ASSERT_GE(live[i - 1].age, live[i].age) << "frame " << frame;
      }
      ASSERT_NEAR(live[i].position.z, 10.0f * live[i].age, 1e-3f);
    }
  }
  e->Stop();
  Frames(31);
  EXPECT_EQ(e->particleCount(), 0);
  EXPECT_FALSE(e->isAlive());
  e->Play();
  Frames(2);
  EXPECT_EQ(e->particleCount(), 20) << "a fresh stream after the old one died out";
}

TEST_F(ParticlesTest, ParticlesOfDifferentLifetimesBornTogetherDieEachAtItsOwnTime) {
  ParticleEmitter* e = Straight({});
  Frames(1);
  e->startLifetime = 1.0f;
  e->Emit(2);
  e->startLifetime = 0.5f;
  e->Emit(1);
  e->startLifetime = 1.0f;
  e->Emit(1);
  Frames(45);  // three quarters of a second: only the short-lived one has gone
  ASSERT_EQ(e->particleCount(), 3);
  for (const platform::Particle& p : e->particles()) EXPECT_FLOAT_EQ(p.lifetime, 1.0f);
  e->Emit(1);  // a newcomer ages from zero beside the old ones
  Frames(1);
  ASSERT_EQ(e->particleCount(), 4);
  EXPECT_NEAR(e->particles().front().age, 46.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(e->particles().back().age, 1.0f / 60.0f, 1e-4f);
  Frames(15);
  ASSERT_EQ(e->particleCount(), 1);
  EXPECT_NEAR(e->particles().front().age, 16.0f / 60.0f, 1e-3f);
  e->Clear();
  e->Emit(1);
  Frames(1);
  ASSERT_EQ(e->particleCount(), 1);
  EXPECT_NEAR(e->particles().front().age, 1.0f / 60.0f, 1e-4f);
}

TEST_F(ParticlesTest, NestedEmitterSpawnsAtItsWorldPoseThroughScaledTurnedParents) {
  platform::GameObject* root = Make("Carrier");
  root->transform()->SetPosition({10, 0, 0});
  root->transform()->SetRotation(platform::Quat::Euler({0, 90, 0}));
  root->transform()->SetLocalScale({2, 2, 2});
  ParticleEmitter* e = Straight({});
  e->gravity = {};
  e->transform()->SetParent(root->transform(), false);
  e->transform()->SetLocalPosition({0, 0, 1});
  Frames(1);
  e->Emit(3);  // a burst: every particle starts from the same nested pose
  Frames(6);  // a tenth of a second at 10 m/s along the parent's turned forward
  ASSERT_EQ(e->particleCount(), 3);
  for (const platform::Particle& particle : e->particles()) {
    const Vec3 p = particle.position;
    EXPECT_NEAR(p.x, 12.0f + 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  }
  const Vec3 point = e->transform()->TransformPoint({0, 0, 1});
  EXPECT_NEAR(point.x, 14.0f, 1e-4f);
  const Vec3 vector = e->transform()->TransformVector({0, 0, 1});
  EXPECT_NEAR(vector.x, 2.0f, 1e-4f);
}

}  // namespace
