#pragma once

#include <vector>

#include "combat/weapon_base.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/texture.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sortie {

/// One weapon of a craft: turns trigger pulls into projectiles from its template, keeps its own
/// magazine and reload, locks on to targets by tag and draws the lock-on markers.
class WeaponLauncher : public WeaponBase {
 public:
  WeaponLauncher();

  // [SECTION] read every frame by each launcher of a battle; first, so they share a line or two
  // editor-set
  float FireRate = 0.1f;
  float TimeToLock = 2.0f;
  float DistanceLock = 200.0f;
  float AimDirection = 0.8f;  ///< cosine of the lock cone's half angle
  int Ammo = 10;
  bool InfinityAmmo = false;
  bool Seeker = false;
  bool ShowHUD = true;
  // run time
  float timetolockcount = 0.0f;  ///< time of the last unlock
  float nextFireTime = 0.0f;
  platform::Ref<platform::GameObject> target;  ///< the locked target

 private:
  // Where the first target tags' positions were found, beside the fields the scan reads.
  platform::World::TagSlot tagSlots_[2];

 public:
  // [SECTION] editor-set
  platform::TextureRef Icon;
  std::vector<platform::Ref<platform::Transform>> MissileOuter;  ///< fire points used in turn
  platform::TemplateRef Missile;
  float GunAudioRate = 0.2f;
  float Spread = 1.0f;  ///< hundredths of the forward vector, per axis
  float ForceShoot = 8000.0f;
  int NumBullet = 1;
  int AmmoMax = 10;
  float ReloadTime = 1.0f;
  platform::TextureRef TargetLockOnTexture;
  platform::TextureRef TargetLockedTexture;
  platform::TemplateRef Shell;
  float ShellLifeTime = 4.0f;
  std::vector<platform::Ref<platform::Transform>> ShellOuter;
  int ShellOutForce = 300;
  platform::TemplateRef Muzzle;
  float MuzzleLifeTime = 2.0f;
  std::vector<platform::AudioClipRef> SoundGun;
  platform::AudioClipRef SoundReloading;
  platform::AudioClipRef SoundReloaded;
  bool beam_laser = false;
  platform::Ref<platform::GameObject> beam_out;

  // [SECTION] run time
  float nextSoundTime = 0.0f;
  platform::Vec3 torqueTemp{};
  float reloadTimeTemp = 0.0f;
  platform::Ref<platform::AudioSource> audio1;
  bool Reloading = false;
  float ReloadingProcess = 0.0f;  ///< fraction of the reload still to go
  float morespace = 0.0f;         ///< pixels between a locked marker and its name
  int currentOuter = 0;           ///< next fire point

  /// Whether lock scans may go eight candidates an instruction where the processor can; the
  /// picks are the same either way (tests run both).
  static inline bool WideScan = true;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  /// One trigger pull; refused while cooling down or with an empty magazine.
  void Shoot();
  /// Drops the lock and holds off the next one for TimeToLock.
  void Unlock();
  /// Hides the beam object (a timed call after each shot).
  void Beam_Dispear();
  /// Draws one lock-on marker; interface pass only.
  void DrawTargetLockon(platform::Transform* aimtarget, bool locked);

 private:
  void Spin();
  /// Scans the target tags; on a pick, also gives its distance and alignment as the scan
  /// measured them (the same floats Sight gives; the direction is left unset).
  bool AcquireTarget(Sighting* picked);
  /// Drops a lock gone out of range or cone; `fresh` is the sighting of a lock just taken.
  void KeepLock(const Sighting* fresh);
  void UpdateReload();
  /// The locked marker and the in-cone markers of every target tag.
  void DrawMarkers();
  void PlayOnce(const platform::AudioClipRef& clip);
  platform::Transform* FirePoint(const std::vector<platform::Ref<platform::Transform>>& points, int index);
  std::vector<platform::GameObject*> marked_;  ///< in-cone markers of one tag, kept for its capacity
  std::vector<platform::World::TagSlot> moreTagSlots_;  ///< those of any further target tags
  /// The slot of TargetTag[i], made as the list grows; inline, since every scan asks for it.
  platform::World::TagSlot& TagSlotOf(size_t i) { return i < std::size(tagSlots_) ? tagSlots_[i] : MoreTagSlot(i); }
  /// Those of the tags past the first two.
  platform::World::TagSlot& MoreTagSlot(size_t i);
};

}  // namespace sortie
