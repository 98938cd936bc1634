/*
 * Shakes the flown fighter's camera mounts by random offsets, then puts them back. A CamShake
 * message saves the mounts' local positions and sets a remaining time. Update then displaces the
 * mounts around those positions while the time runs down, and restores them in the frame that ends
 * it. Both find the mounts through Slots, which asks the menu record for campaign and fighter.
 */
#include "piloting/camera_shake.h"

#include <variant>

#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/random.h"

namespace sortie {

using R = MenuStartRecord;

CameraShake::CameraShake() {
  // An int argument is converted to float; other argument types start nothing.
  OnMessage("CamShake", [this](const platform::MessageArg& a) {
    if (const float* v = std::get_if<float>(&a)) CamShake(*v);
    else if (const int* i = std::get_if<int>(&a)) CamShake(static_cast<float>(*i));
  });
}

CameraShake::Mounts CameraShake::MountsOf(int campaign, int type) {
  if (campaign == R::REPUBLIC) {
    switch (type) {
      case 1: return {&camNTransformF, nullptr, &camNTransformB};
      case 2: return {&camTRVTransformF, nullptr, &camTRVTransformB};
      case 3: return {&camREPYTransformF, nullptr, &camREPYTransformB};
      case 4: return {&camSOLVARTransformF, nullptr, &camSOLVARTransformB};
      case 5: return {&camVeskTransformF, nullptr, &camVeskTransformB};
      default: return {&camETransformF, nullptr, &camETransformB};
    }
  }
  switch (type) {
    case 1: return {&camYTransformF, nullptr, &camYTransformB};
    case 2: return {&camATransformF, nullptr, &camATransformB};
    case 3: return {&camBTransformF, nullptr, &camBTransformB};
    case 4: return {&camFTransformF, &camFTransformF2, &camFTransformB};
    case 5: return {&camUTransformF, nullptr, &camUTransformB};
    default: return {&camWTransformF, nullptr, &camWTransformB};
  }
}

CameraShake::Mounts CameraShake::FlownMounts() {
  return MountsOf(R::IsRepublic() ? R::REPUBLIC : R::REBELLION, R::CurrentFighter());
}

std::array<std::pair<CameraShake::TransformRef*, CameraShake::Vec3*>, 3> CameraShake::Slots() {
  const Mounts m = FlownMounts();
  // The pairs point at members, so positions saved in CamShake persist until Update. Only
  // REBELLION type 4 has a non-null f2, so callers test the pointer before the reference.
  return {{{m.f, &originalPosF}, {m.f2, &originalPosF2}, {m.b, &originalPosB}}};
}

void CameraShake::CamShake(float value) {
  // Saving again mid-shake would record displaced positions as the rest positions.
  if (shake != 0.0f) return;
  // A shake of no length would never run down and would block every later one.
  if (!(value > 0.0f)) return;
  shake = value;
  for (auto [mount, saved] : Slots())
    if (mount && *mount) *saved = (*mount)->localPosition();
}

void CameraShake::Update() {
  if (!(shake > 0.0f)) return;
  const auto slots = Slots();
  // Offsets start from the saved position, not the current one, so they don't accumulate over
  // frames.
  for (auto [mount, saved] : slots)
    if (mount && *mount) (*mount)->SetLocalPosition(*saved + random().InsideUnitSphere() * shakeAmount);
  // With decreaseFactor 1 a shake of 0.5 lasts half a second; with 2, a quarter.
  shake -= time().deltaTime * decreaseFactor;
  // Out of normal flight the mounts go back at once.
  if (GameUIState::modestatic != 0) shake = 0.0f;
  if (shake <= 0.0f) {
    shake = 0.0f;
    for (auto [mount, saved] : slots)
      if (mount && *mount) (*mount)->SetLocalPosition(*saved);
  }
}

}  // namespace sortie
