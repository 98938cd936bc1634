#pragma once

#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"

namespace sortie {

/// What a projectile carries to deal its hit.
class DamageBase : public platform::Component {
 public:
  platform::TemplateRef Effect;  ///< impact effect
  float LifeTimeEffect = 3.0f;
  platform::Ref<platform::GameObject> Owner;  ///< the shooter, set by the launcher
  /// Hit points taken per hit. Inside `Damage` (whose class name hides it) write `DamageBase::Damage`.
  int Damage = 20;
};

/// A projectile's hit: on contact it hands its damage to the hit object's `DamageManager`
/// with its owner as the killer, then detonates (impact effect, optional push, self-destruction).
class Damage : public DamageBase {
 public:
  // Out of the update pass until Start finds a timer: most shots have none, and a shot is not
  // updated before its start anyway, so listing it only to take it out again would be wasted.
  Damage() { PauseHook(platform::kHookUpdate); }

  bool is_userlaser = false;  ///< player projectile that gains the laser upgrade
  bool is_userlight = false;  ///< player projectile that gains the light upgrade
  bool Explosive = false;
  float ExplosionRadius = 20.0f;
  float ExplosionForce = 1000.0f;
  bool HitedActive = true;  ///< false: passes through, only the timer detonates
  /// Detonation timer, 0 means none; read at Start, where a shot without one leaves the updates (arm one later with ArmFuse).
  float TimeActive = 0.0f;
  bool RandomTimeActive = false;
  float timetemp = 0.0f;  ///< run time: start time
  platform::Ref<platform::GameObject> DestroyAfterObject;  ///< trail that outlives the projectile
  float DestryAfterDuration = 10.0f;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(platform::Collider* other) override;
  void OnCollisionEnter(const platform::Collision& collision) override;

  /// Sets TimeActive once started: goes off that long after the start, as a timer set before it.
  void ArmFuse(float timeActive);
  /// Detonates once: impact effect, push, trail hand-off, then the projectile is destroyed.
  /// Also the answer to the message "Active".
  void Active();
  /// Pushes every body within ExplosionRadius away from the projectile; takes no hit points.
  void ExplosionDamage();
  /// Deals the hit to the collided object and detonates, unless contact is off or the tag is exempt.
  void NormalDamage(const platform::Collision& collision);
  /// As NormalDamage, for a trigger volume entered.
  void NormalDamageTrigger(platform::Collider* other);

 protected:
  bool AnswersOwn(std::string_view name) const override;
  void ReceiveOwn(std::string_view name, const platform::MessageArg& arg) override;

 private:
  void Hit(platform::GameObject* other);
  bool detonated_ = false;
};

}  // namespace sortie
