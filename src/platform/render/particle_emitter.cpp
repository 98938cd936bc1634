/*
 * Emits particles, ages them in runs and works out their current state on request. Spawn appends
 * birth states, Update ages and retires whole cohorts before emitting, and particles() evaluates
 * the motion from birth. The cohort counts, in order, must add up to the stored particles from
 * head_ on; Spawn, Update and Clear keep the two in step.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>

#include "platform/random.h"
#include "platform/scene/game_object.h"

namespace platform {

void ParticleEmitter::Awake() {
  if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
  playing_ = true;
  playTime_ = 0.0f;
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::Clear() {
  particles_.clear();
  head_ = 0;
  cohorts_.clear();
}

const std::vector<Particle>& ParticleEmitter::particles() const {
  view_.resize(particles_.size() - head_);
  size_t i = head_;
  for (const Cohort& c : cohorts_) {
    for (const size_t end = i + c.count; i < end; ++i) {
      const Particle& born = particles_[i];
      Particle& p = view_[i - head_];
      // Only birth state and lifetime come from storage. Gravity, size and colour settings are
      // read now, so changing them affects live particles over their whole path.
      p = born;
      p.age = c.age;
      p.velocity = born.velocity + gravity * c.age;
      p.position = born.position + born.velocity * c.age + gravity * (0.5f * c.age * c.age);
      const float k = c.age / born.lifetime;
      p.size = startSize * (1.0f + (endSizeFactor - 1.0f) * Clamp01(k));
      p.color = Color::Lerp(startColor, endColor, k);
    }
  }
  return view_;
}

void ParticleEmitter::Emit(int n) {
  for (int i = 0; i < n; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
  if (static_cast<int>(particles_.size() - head_) >= maxParticles) return;
  Random& rng = random();
  Particle p;
  Vec3 dir = Vec3::Forward();
  Vec3 offset{};
  switch (shape) {
    case EmitterShape::Point:
      dir = rng.OnUnitSphere();
      break;
    case EmitterShape::Sphere:
      dir = rng.OnUnitSphere();
      offset = dir * (shapeRadius * rng.Value());
      break;
    case EmitterShape::Cone: {
      Vec2 c = rng.InsideUnitCircle();
      // The tangent is recomputed only when the angle changes.
      if (shapeAngle != spreadAngle_) {
        spreadAngle_ = shapeAngle;
        spread_ = std::tan(shapeAngle * kDeg2Rad);
      }
      dir = Vec3{c.x * spread_, c.y * spread_, 1.0f}.Normalized();
      offset = Vec3{c.x, c.y, 0.0f} * shapeRadius;
      break;
    }
  }
  if (worldSpace) {
    Transform* t = transform();
    p.position = t->TransformPoint(offset);
    p.velocity = t->TransformDirection(dir) * startSpeed;
  } else {
    p.position = offset;
    p.velocity = dir * startSpeed;
  }
  p.lifetime = std::max(0.01f, startLifetime);
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
  // Joins the newest run only while that has not aged, so a burst between two updates shares one
  // cohort.
  if (!cohorts_.empty() && cohorts_.back().age == 0.0f && cohorts_.back().lifetime == p.lifetime)
    ++cohorts_.back().count;
  else
    cohorts_.push_back(Cohort{0.0f, p.lifetime, 1});
}

void ParticleEmitter::Update() {
  float dt = time().deltaTime;
  if (dt <= 0.0f) return;
  size_t from = head_, to = head_, kept = 0;
  for (Cohort& c : cohorts_) {
    const size_t n = c.count;
    c.age += dt;
    if (c.age < c.lifetime) {
      // Closes the hole left by a dead run behind a kept one. The target lies before the source,
      // so a forward copy is fine even if they overlap.
      if (to != from) std::copy(particles_.begin() + static_cast<ptrdiff_t>(from),
                                particles_.begin() + static_cast<ptrdiff_t>(from + n),
                                particles_.begin() + static_cast<ptrdiff_t>(to));
      to += n;
      cohorts_[kept++] = c;
    } else if (kept == 0) {
      head_ += n;  // nothing younger has been kept yet: the live ones simply start later
      to = head_;
    }
    from += n;
  }
  particles_.resize(to);
  cohorts_.resize(kept);
  if (head_ == particles_.size()) {
    particles_.clear();
    head_ = 0;
  } else if (head_ >= 64 && head_ * 2 >= particles_.size()) {
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<ptrdiff_t>(head_));
    head_ = 0;
  }
  if (!playing_) return;
  playTime_ += dt;
  if (!loop && playTime_ > duration) {
    playing_ = false;
    return;
  }
  // The fraction carries over: rate 10 over 0.25 s gives 2.5, so two spawn and 0.5 waits. They
  // start at age 0, as ageing is already done.
  emitAccumulator_ += emissionRate * dt;
  while (emitAccumulator_ >= 1.0f) {
    emitAccumulator_ -= 1.0f;
    Spawn();
  }
}

}  // namespace platform
