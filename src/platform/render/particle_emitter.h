#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace platform {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color;
};

enum class EmitterShape { Point, Sphere, Cone };

/// Additive billboard particles. Simulated in game time by the engine so every host sees the same state.
class ParticleEmitter final : public Component {
 public:
  float startSize = 1.0f;
  float endSizeFactor = 1.0f;  ///< size multiplier reached at the end of a particle's life
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float emissionRate = 10.0f;  ///< particles per second while playing
  int maxParticles = 500;
  EmitterShape shape = EmitterShape::Cone;
  float shapeAngle = 15.0f;   ///< cone half angle, degrees
  float shapeRadius = 0.1f;
  bool worldSpace = true;     ///< particles stay where they were born when the emitter moves
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1.0f;      ///< emission time of a non-looping emitter
  Vec3 gravity{};
  bool additive = true;
  TextureRef texture;         ///< null: soft round glow

  void Play();
  void Stop();  ///< stops emitting; live particles finish their lives
  void Clear();
  /// Emits n particles at once.
  void Emit(int n);
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || particles_.size() > head_; }
  /// The live particles as they are now; valid until the emitter next changes.
  const std::vector<Particle>& particles() const;
  int particleCount() const { return static_cast<int>(particles_.size() - head_); }

  void Awake() override;
  void Update() override;

 private:
  void Spawn();
  // Particles born in the same step with the same lifetime age alike, so they are aged and retired
  // as one run instead of one by one.
  struct Cohort {
    float age = 0.0f;
    float lifetime = 1.0f;
    size_t count = 0;
  };
  std::vector<Cohort> cohorts_;
  float spreadAngle_ = -1.0f;  // shapeAngle the cached cone spread was worked out for
  float spread_ = 0.0f;
  // Stored as born (position and velocity at birth) and aged each frame; where they have got to
  // is worked out only when someone looks, since most frames of a headless run nobody does.
  std::vector<Particle> particles_;
  // The live particles start here: runs that die first, at the front, are stepped over rather
  // than moving every younger particle down each frame; the dead front is cut off now and then.
  size_t head_ = 0;
  mutable std::vector<Particle> view_;
  bool playing_ = false;
  float emitAccumulator_ = 0.0f;
  float playTime_ = 0.0f;
};

}  // namespace platform
