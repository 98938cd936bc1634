#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/templates.h"

namespace sortie {

/// Upward modifier of every explosion push: bodies are thrown up as well as out.
inline constexpr float kExplosionLift = 3.0f;

/// A blast on a death or impact effect: a bang and a push on every body within `Radius`.
class Explosion : public platform::Component {
 public:
  void Start() override;

  int Force = 0;
  int Radius = 0;
  std::vector<platform::AudioClipRef> Sounds;
};

/// Flying debris: `Num` pieces scattered around the effect, each thrown by a random force.
class ExplosionObject : public platform::Component {
 public:
  void Start() override;

  platform::Vec3 Force{};  ///< largest random push per axis
  platform::TemplateRef PieceTemplate;
  int Num = 0;
  int Scale = 20;
  std::vector<platform::AudioClipRef> Sounds;
  float LifeTimeObject = 2.0f;
  bool RandomScale = false;
};

/// Removes its effect object after `LifeTime` seconds.
class DeadTime : public platform::Component {
 public:
  void Start() override;

  float LifeTime = 3.0f;
};

}  // namespace sortie
