/*
 * Turns a thrust level into particle settings for the fighter being flown. The campaign and
 * fighter type from the menu record select both a flame table and a list of emitter fields, and
 * the same size and lifetime are then written to each emitter of that list that is set.
 */
#include "piloting/jet_effects.h"

#include "missions/menu_start_record.h"

namespace sortie {

namespace {
// Flame families: the size/lifetime pair per thrust level.
constexpr JetEffects::Flame kStandard[3] = {{0.1f, 0.01f}, {1.0f, 0.1f}, {2.0f, 0.15f}};
constexpr JetEffects::Flame kGethrin[3] = {{0.1f, 0.01f}, {0.5f, 0.1f}, {1.0f, 0.15f}};
constexpr JetEffects::Flame kFreighter[3] = {{0.1f, 0.01f}, {0.5f, 0.1f}, {2.5f, 0.1f}};
constexpr JetEffects::Flame kRepublic[3] = {{0.1f, 0.01f}, {0.5f, 0.05f}, {1.0f, 0.1f}};

// Slot 0 catches unknown types, so 6 or -1 gets the default fighter's emitters and flame.
int TypeSlot(int type) { return type >= 1 && type <= 5 ? type : 0; }
}  // namespace

// The returned pointers refer to this object's own fields, so they must not outlive it.
std::vector<const JetEffects::Emitter*> JetEffects::EmittersOf(int campaign, int type) const {
  if (campaign == MenuStartRecord::REPUBLIC) {
    switch (TypeSlot(type)) {
      case 1: return {&JetEffectNL, &JetEffectNR};
      case 2: return {&JetEffectTRVL, &JetEffectTRVR};
      case 3: return {&JetEffectREPYL, &JetEffectREPYR};
      case 4: return {&JetEffectSOLVARL, &JetEffectSOLVARR};
      case 5: return {&JetEffectVesk1, &JetEffectVesk2, &JetEffectVesk3};
      default: return {&JetEffectEL, &JetEffectER};
    }
  }
  switch (TypeSlot(type)) {
    case 1: return {&JetEffectYL, &JetEffectYR};
    case 2: return {&JetEffectAL, &JetEffectAR};
    case 3: return {&JetEffectBL, &JetEffectBR, &JetEffectBLU, &JetEffectBRU};
    case 4: return {&JetEffectF1, &JetEffectF2, &JetEffectF3, &JetEffectF4, &JetEffectF5, &JetEffectF6};
    case 5: return {&JetEffectUL, &JetEffectUR, &JetEffectULU, &JetEffectURU};
    default: return {&JetEffectL, &JetEffectR, &JetEffectLU, &JetEffectRU};
  }
}

JetEffects::Flame JetEffects::FlameFor(int campaign, int type, int speed) {
  int t = TypeSlot(type);
  const Flame* family = kStandard;
  // Republic slot 0 shares the standard flames; its other five slots use kRepublic.
  if (campaign == MenuStartRecord::REPUBLIC) family = t == 0 ? kStandard : kRepublic;
  else if (t == 3) family = kGethrin;
  else if (t == 4) family = kFreighter;
  // The level indexes the table directly and must be 0..2, which JetEffectControl checks before
  // calling. Rebellion type 3 at level 2 gives size 1.0 and lifetime 0.15.
  return family[speed];
}

void JetEffects::JetEffectControl(int speed) const {
  if (speed < 0 || speed > 2) return;
  int campaign = MenuStartRecord::IsRepublic() ? MenuStartRecord::REPUBLIC : MenuStartRecord::REBELLION;
  int type = MenuStartRecord::CurrentFighter();
  Flame f = FlameFor(campaign, type, speed);
  for (const Emitter* e : EmittersOf(campaign, type))
    if (platform::ParticleEmitter* p = e->Get()) {
      p->startSize = f.size;
      p->startLifetime = f.lifetime;
    }
}

}  // namespace sortie
