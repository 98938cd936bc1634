#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// Hit points of anything that can be destroyed. `ApplyDamage` is the single way damage is
/// dealt; at zero the object's death reaction runs, the object is destroyed with its death
/// effect and, for protected ships, the mission is lost. Also draws the boss and escort bars.
class DamageManager : public platform::Component {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using GameObject = platform::GameObject;

  static constexpr float kBossBarTime = 3.0f;
  static constexpr float kHitShake = 0.2f;
  static constexpr int kPlaneLevelHp = 300;
  static constexpr int kBaseLevelHp = 30000;

  DamageManager();

  void Start() override;
  void OnGUI() override;

  /// Deals damage held against killer (may be null); ignored by the object's immunities.
  void ApplyDamage(int damage, GameObject* killer);
  /// Heals up to HPmax.
  void AddHp(int amount);
  /// Drops the reactor shield so damage lands from now on.
  void Shield_Gone();
  /// Spawns the death effect and destroys the object with what it takes along.
  void Dead();

  // [SECTION] editor-set
  std::vector<platform::AudioClipRef> HitSound;
  platform::TemplateRef Effect;
  bool is_effect_as_child = false;
  Ref<GameObject> Effect_main;
  bool change_hp = false;
  int HP = 100;
  int HPmax = 100;
  int HPChangeEasy = 100;
  int HPChangeHard = 150;
  int HPChangeSuper = 400;
  Ref<platform::ParticleEmitter> OnFireParticle;
  bool showhp = false;
  bool solorreactor = false;
  bool korvane = false;
  bool mship = false;
  bool corveet = false;
  Ref<GameObject> corveetObj;
  bool transport = false;
  Ref<GameObject> TransportObj;
  bool battletank = false;
  Ref<GameObject> BattleTankObj;
  bool zephran = false;
  bool onlyplayercankill = false;
  platform::TextureRef enemyblood;
  platform::TextureRef baseblood;
  platform::TextureRef basei;

  // [SECTION] run time
  float GUIDisplayTime = 0.0f;
  float hpx = 0.0f, hpy = 0.0f, hpw = 0.0f, hph = 0.0f, iconw = 0.0f;
  bool is_shild = true;
  /// The craft's camera shake: the component on this object that answers "CamShake".
  Ref<platform::Component> mshake;

 private:
  bool Ignores(const GameObject* killer);
  void LoseMissionIfProtected();
  bool FreighterBarShown() const;
  void DrawEscortBar(bool transportIcon);

  // Set by the hit that kills, so a second hit in the same step cannot run the death again.
  bool deathHandled_ = false;
};

/// Contact damage of a craft: hard hits on scenery, a steady drain while scraping a corvette.
class FlightOnHit : public platform::Component {
 public:
  static constexpr int kStayDamage = 5;

  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnCollisionStay(const platform::Collision& collision) override;

  std::vector<std::string> Tag{"Scene"};
  std::vector<std::string> Stay_Tag{"Corvette"};
  int Damage = 100;
  std::vector<platform::AudioClipRef> SoundOnHit;
};

/// Contact with a dead zone kills outright.
class HitWillDead : public platform::Component {
 public:
  void OnCollisionEnter(const platform::Collision& collision) override;

  std::vector<std::string> Tag{"DeadZone"};
  int Damage = 10000;
  std::vector<platform::AudioClipRef> SoundOnHit;
};

/// A slow drain of the object's hit points that never kills by itself.
class AutoDamage : public platform::Component {
 public:
  static constexpr float kFirstDrain = 1.0f;
  static constexpr float kDrainInterval = 2.0f;

  AutoDamage();
  void Start() override;
  void GameTimePro();
};

}  // namespace sortie
