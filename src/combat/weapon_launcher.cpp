#include "combat/weapon_launcher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "combat/damage.h"
#include "platform/gui/gui.h"
#include "platform/math/float4.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

namespace {

// The markers' camera. Searching the scene for it is costly in a large battle, so the last one
// found is kept while it stays enabled (switching cameras disables the others); with none in
// the scene the search runs at most once a frame.
platform::Camera* RenderingCamera(platform::World& w) {
  static platform::Ref<platform::Camera> cached;
  static const platform::World* searchedWorld = nullptr;
  static long searchedFrame = -1;
  static platform::Handle searchedFirst;  // tells a new world at the same address apart
  platform::Camera* cam = cached.Get();
  if (cam && cam->world() == &w && cam->isActiveAndEnabled()) return cam;
  const auto& all = w.objects();
  const platform::Handle first = all.empty() || !all.front() ? platform::Handle{} : all.front()->handle();
  if (!cam && searchedWorld == &w && searchedFrame == w.time.frameCount && searchedFirst == first) return nullptr;
  searchedWorld = &w;
  searchedFrame = w.time.frameCount;
  searchedFirst = first;
  cached = platform::Camera::Main(w);
  return cached.Get();
}

}  // namespace

WeaponLauncher::WeaponLauncher() { OnMessage("Beam_Dispear", [this] { Beam_Dispear(); }); }

void WeaponLauncher::Start() {
  if (!Owner) Owner = transform()->root()->gameObject();
  if (!audio1) {
    audio1 = GetComponent<platform::AudioSource>();
    if (!audio1) audio1 = gameObject()->AddComponent<platform::AudioSource>();
  }
  morespace = world()->screenSize().x * 0.05f;
}

// [SECTION] firing

Transform* WeaponLauncher::FirePoint(const std::vector<platform::Ref<Transform>>& points, int index) {
  if (points.empty()) return transform();
  // Casing points may be fewer than fire points; wrap rather than run past the end.
  Transform* t = points[static_cast<size_t>(index) % points.size()].Get();
  return t ? t : transform();
}

void WeaponLauncher::Shoot() {
  platform::World& w = *world();
  const float now = time().time;
  if (InfinityAmmo)
    Ammo = 1;
  else if (Ammo < 1)
    return;
  if (!(now > nextFireTime + FireRate)) return;

  torqueTemp = TorqueSpeedAxis;
  nextFireTime = now;
  // An endless magazine stays at one round, so the reload never starts.
  if (!InfinityAmmo) Ammo -= 1;

  Transform* outer = FirePoint(MissileOuter, currentOuter);
  const Vec3 firePos = outer->position();
  const Quat fireRot = outer->rotation();
  if (!MissileOuter.empty()) currentOuter = (currentOuter + 1) % static_cast<int>(MissileOuter.size());

  if (!Muzzle.empty()) {
    if (GameObject* flash = w.Instantiate(Muzzle, firePos, fireRot)) {
      Transform* holder = MissileOuter.empty() ? transform() : FirePoint(MissileOuter, currentOuter);
      flash->transform()->SetParent(holder, true);
      w.Destroy(flash, MuzzleLifeTime);
    }
  }

  for (int i = 0; i < NumBullet && !Missile.empty(); ++i) {
    const Vec3 r{random().Range(-Spread, Spread), random().Range(-Spread, Spread), random().Range(-Spread, Spread)};
    const Vec3 f = transform()->forward();
    GameObject* shot = w.Instantiate(Missile, firePos, fireRot);
    if (!shot) continue;
    if (auto* damage = shot->GetComponent<DamageBase>()) damage->Owner = Owner;
    if (auto* mover = shot->GetComponent<WeaponBase>()) {
      mover->Owner = Owner;
      mover->Target = target;
    }
    const Vec3 d = f + r / 100.0f;
    shot->transform()->SetRotation(Quat::LookRotation(d));
    if (RigidbodyProjectile) {
      if (auto* body = shot->GetComponent<platform::Rigidbody>()) {
        if (GameObject* owner = Owner.Get())
          if (auto* ownerBody = owner->GetComponent<platform::Rigidbody>()) body->SetVelocity(ownerBody->velocity());
        body->AddForce(d * ForceShoot);
      }
    }
  }

  if (!Shell.empty()) {
    Transform* eject = FirePoint(ShellOuter, currentOuter);
    if (GameObject* shell = w.Instantiate(Shell, eject->position(), random().Rotation())) {
      w.Destroy(shell, ShellLifeTime);
      if (auto* body = shell->GetComponent<platform::Rigidbody>())
        body->AddForce(eject->forward() * static_cast<float>(ShellOutForce));
    }
  }

  if (audio1 && !SoundGun.empty() && now > nextSoundTime + GunAudioRate) {
    nextSoundTime = now;
    const auto& clip = SoundGun[static_cast<size_t>(random().Range(0, static_cast<int>(SoundGun.size())))];
    if (clip) audio1->PlayOneShot(clip);
  }

  if (beam_laser) {
    if (GameObject* beam = beam_out.Get()) beam->SetActive(true);
    Invoke("Beam_Dispear", 1.0f);
  }

  nextFireTime += FireRate;
}

void WeaponLauncher::Unlock() {
  timetolockcount = time().time;
  target = nullptr;
}

void WeaponLauncher::Beam_Dispear() {
  if (GameObject* beam = beam_out.Get()) beam->SetActive(false);
}

// [SECTION] per frame

void WeaponLauncher::Update() {
  Spin();
  Sighting picked;
  const bool fresh = Seeker && AcquireTarget(&picked);
  KeepLock(fresh ? &picked : nullptr);
  UpdateReload();
}

void WeaponLauncher::Spin() {
  const float dt = time().deltaTime;
  if (GameObject* part = TorqueObject.Get()) {
    part->transform()->Rotate(torqueTemp * dt, platform::Space::Self);
    torqueTemp = Vec3::Lerp(torqueTemp, Vec3{}, std::min(dt, 1.0f));
  }
}

namespace {

// [SECTION] the lock scan

using platform::Float8;
using platform::Int8;

// The nearest qualifier of one tag, the first listed of equals; `at` is -1 when none.
struct ScanPick {
  int32_t at = -1;
  float distance = 0.0f, alignment = 0.0f;
};

struct ScanRule {
  Vec3 here, forward;
  float reach2, loose2, range, cone;
};

// Sight's rule W candidates at a time, lane by lane the same operations in the same order, so
// the same floats whatever W. Each lane keeps its nearest qualifier, the first of equals; the
// lanes' picks then give the scan's: the nearest, the first listed of equals.
template <int W, bool kCone>
[[gnu::always_inline]] inline ScanPick ScanLanes(const platform::World::TagPositions& candidates, const ScanRule& r) {
  using F = std::conditional_t<W == 8, Float8, platform::Float4>;
  using I = std::conditional_t<W == 8, Int8, platform::Int4>;
  const size_t count = candidates.objects.size();
  const float* xs = candidates.x.data();
  const float* ys = candidates.y.data();
  const float* zs = candidates.z.data();
  F best = F{} + kScanStartDistance;
  F bestAlignment{};
  I bestFrom = I{} - 1;  // the first index of the W holding each lane's pick; -1 for none
  const Vec3 here = r.here, forward = r.forward;
  const float reach2 = r.reach2, loose2 = r.loose2;
  for (size_t k = 0; k < count; k += W) {
    F dx, dy, dz;
    std::memcpy(&dx, xs + k, sizeof(F));
    std::memcpy(&dy, ys + k, sizeof(F));
    std::memcpy(&dz, zs + k, sizeof(F));
    dx -= here.x;
    dy -= here.y;
    dz -= here.z;
    const F d2 = dx * dx + dy * dy + dz * dz;
    auto maybe = d2 <= reach2;
    if constexpr (kCone) {
      const F along = dx * forward.x + dy * forward.y + dz * forward.z;
      maybe &= (along > 0.0f) & (along * along >= loose2 * d2);
    }
    if (!platform::AnyLane(maybe)) continue;
    F distance;
    platform::SqrtLanes(d2, distance);
    // SightDirection: zero when on top of it.
    const auto apart = distance > 0.00001f;
    const F none{};
    const F alignment = (apart ? dx / distance : none) * forward.x + (apart ? dy / distance : none) * forward.y +
                        (apart ? dz / distance : none) * forward.z;
    // The padding past the end lies at infinity, so its distance (infinite or NaN) never comes
    // under the range.
    const auto better = (distance < best) & (distance < r.range) & (alignment >= r.cone);
    best = better ? distance : best;
    bestAlignment = better ? alignment : bestAlignment;
    bestFrom = better ? I{} + static_cast<int32_t>(k) : bestFrom;
  }
  ScanPick p;
  int win = -1;
  for (int lane = 0; lane < W; ++lane) {
    if (bestFrom[lane] < 0) continue;
    const int32_t at = bestFrom[lane] + lane;
    if (win < 0 || best[lane] < best[win] || (best[lane] == best[win] && at < p.at)) {
      win = lane;
      p.at = at;
    }
  }
  if (win >= 0) {
    p.distance = best[win];
    p.alignment = bestAlignment[win];
  }
  return p;
}

// One body for each way of the cone test, so neither asks which on every few candidates.
ScanPick ScanFours(const platform::World::TagPositions& candidates, const ScanRule& r, bool coneRules) {
  return coneRules ? ScanLanes<4, true>(candidates, r) : ScanLanes<4, false>(candidates, r);
}

// Eight lanes an instruction, most of a scan's work being the plain arithmetic of the prefilter.
PLATFORM_WIDE_LANES ScanPick ScanEights(const platform::World::TagPositions& candidates, const ScanRule& r,
                                        bool coneRules) {
  return coneRules ? ScanLanes<8, true>(candidates, r) : ScanLanes<8, false>(candidates, r);
}

ScanPick ScanTag(const platform::World::TagPositions& candidates, const ScanRule& r, bool coneRules) {
  if (WeaponLauncher::WideScan && platform::HasWideLanes()) return ScanEights(candidates, r, coneRules);
  return ScanFours(candidates, r, coneRules);
}

}  // namespace

bool WeaponLauncher::AcquireTarget(Sighting* picked) {
  const float now = time().time;
  // The hold-off after an unlock applies to every candidate alike.
  if (!(timetolockcount + TimeToLock < now)) return false;
  const Transform* self = transform();
  ScanRule rule;
  rule.here = self->position();
  const Vec3 forward = rule.forward = self->forward();
  // Squared distances only rule out what is plainly beyond the lock range (with a margin for
  // rounding); whatever remains is decided by the exact rule.
  const float reach = DistanceLock * 1.001f + 0.001f;
  rule.reach2 = reach * reach;
  rule.range = DistanceLock;
  rule.cone = AimDirection;
  // Likewise the cone, without root or division: an offset d can only pass if d . forward is at
  // least `loose` times its length, loose being the cosine less a margin far above the rounding
  // of the exact rule. Squared, that needs d . forward > 0, so only for a cone narrower than a
  // half space.
  const float loose = rule.cone - 0.001f * (std::fabs(forward.x) + std::fabs(forward.y) + std::fabs(forward.z));
  const bool coneRules = loose > 0.0f;
  rule.loose2 = loose * loose;
  platform::World& w = *world();
  GameObject* pick = nullptr;
  for (size_t t = 0; t < TargetTag.size(); ++t) {
    // The tag's objects and positions as they are now, shared by every launcher that scans it
    // until something moves or changes.
    const platform::World::TagPositions& candidates = w.PositionsWithTag(TargetTag[t], TagSlotOf(t));
    // Each tag starts over, so the last tag with a candidate decides.
    const ScanPick p = ScanTag(candidates, rule, coneRules);
    if (p.at >= 0) {
      pick = candidates.objects[static_cast<size_t>(p.at)];
      picked->distance = p.distance;
      picked->alignment = p.alignment;
    }
  }
  if (!pick) return false;
  target = pick;
  return true;
}

platform::World::TagSlot& WeaponLauncher::MoreTagSlot(size_t i) {
  i -= std::size(tagSlots_);
  if (i >= moreTagSlots_.size()) moreTagSlots_.resize(i + 1);
  return moreTagSlots_[i];
}

void WeaponLauncher::KeepLock(const Sighting* fresh) {
  Sighting s;
  if (fresh) {
    s = *fresh;
  } else {
    GameObject* locked = target.Get();
    if (!locked) return;
    Transform* self = transform();
    s = Sight(self->position(), self->forward(), locked->transform()->position());
  }
  if (s.distance > DistanceLock || !(s.alignment > AimDirection)) Unlock();
}

void WeaponLauncher::UpdateReload() {
  if (InfinityAmmo) return;
  const float now = time().time;
  if (Reloading) {
    ReloadingProcess = (reloadTimeTemp + ReloadTime - now) / ReloadTime;
    if (now >= reloadTimeTemp + ReloadTime) {
      Reloading = false;
      PlayOnce(SoundReloaded);
      Ammo = AmmoMax;
    }
  } else if (Ammo <= 0) {
    Unlock();
    Reloading = true;
    reloadTimeTemp = now;
    PlayOnce(SoundReloading);
  }
}

void WeaponLauncher::PlayOnce(const platform::AudioClipRef& clip) {
  if (audio1 && clip) audio1->PlayOneShot(clip);
}

// [SECTION] lock-on markers

void WeaponLauncher::OnGUI() {
  // Markers are only seen in the repaint pass; without the HUD there is nothing to draw.
  if (!Seeker || !ShowHUD || !world()->gui.repainting()) return;
  DrawMarkers();
}

// Apart from OnGUI, so the many launchers without a HUD return before this one's register saves.
[[gnu::noinline]] void WeaponLauncher::DrawMarkers() {
  if (GameObject* locked = target.Get()) DrawTargetLockon(locked->transform(), true);
  const Vec3 here = transform()->position();
  const Vec3 forward = transform()->forward();
  for (size_t t = 0; t < TargetTag.size(); ++t) {
    // The scan's kept positions, most often still those of this frame's scans; the markers are
    // drawn after the walk, since drawing may look the scene over.
    const platform::World::TagPositions& candidates = world()->PositionsWithTag(TargetTag[t], TagSlotOf(t));
    marked_.clear();
    for (size_t i = 0; i < candidates.objects.size(); ++i) {
      Sighting s = Sight(here, forward, candidates.position(i));
      if (s.alignment >= AimDirection && s.distance < DistanceLock) marked_.push_back(candidates.objects[i]);
    }
    for (GameObject* o : marked_) DrawTargetLockon(o->transform(), false);
  }
}

void WeaponLauncher::DrawTargetLockon(Transform* aimtarget, bool locked) {
  if (!ShowHUD || !aimtarget) return;
  platform::World& w = *world();
  platform::Camera* cam = RenderingCamera(w);
  if (!cam) return;
  const Vec3 camPos = cam->transform()->position();
  const Vec3 pos = aimtarget->position();
  if (!(Vec3::Dot((pos - camPos).Normalized(), cam->transform()->forward()) > 0.5f)) return;

  const platform::Vec2 screen = w.screenSize();
  const Vec3 sp = cam->WorldToScreenPoint(pos, screen);
  const float guiY = screen.y - sp.y;  // interface y runs down
  platform::Gui& gui = w.gui;
  auto centred = [&](const platform::TextureRef& tex) {
    const int w2 = tex->width() / 2, h2 = tex->height() / 2;
    return platform::Rect{sp.x - static_cast<float>(w2), guiY - static_cast<float>(h2), static_cast<float>(tex->width()),
                          static_cast<float>(tex->height())};
  };
  if (locked) {
    gui.CurrentSkin().label.fontSize = static_cast<int>(screen.y * 0.1f * 0.3f);
    if (TargetLockedTexture) gui.DrawTexture(centred(TargetLockedTexture), TargetLockedTexture);
    const std::string& name = aimtarget->gameObject()->name();
    // An instance shows its template's name, without "(Clone)".
    const size_t cut = name.find('(');
    const std::string shown = cut != std::string::npos && cut >= 1 ? name.substr(0, cut) : name;
    gui.Label(platform::Rect{sp.x + morespace, guiY, screen.x * 0.2f, screen.y * 0.3f}, shown);
  } else if (TargetLockOnTexture) {
    gui.DrawTexture(centred(TargetLockOnTexture), TargetLockOnTexture);
  }
}

}  // namespace sortie
