#pragma once

#include <vector>

#include "platform/render/particle_emitter.h"
#include "platform/scene/object.h"

namespace sortie {

/// The exhaust emitters of all twelve player fighters (editor-set on the player controls) and
/// the three thrust levels. `PlayerController` derives from this, so the fields and
/// `JetEffectControl` are its own.
struct JetEffects {
  using Emitter = platform::Ref<platform::ParticleEmitter>;
  // REBELLION
  Emitter JetEffectL, JetEffectR, JetEffectLU, JetEffectRU;            // Korvane
  Emitter JetEffectYL, JetEffectYR;                                    // Dashel
  Emitter JetEffectAL, JetEffectAR;                                    // Pelorin
  Emitter JetEffectBL, JetEffectBR, JetEffectBLU, JetEffectBRU;        // Gethrin
  Emitter JetEffectF1, JetEffectF2, JetEffectF3, JetEffectF4, JetEffectF5, JetEffectF6;  // Zephran
  Emitter JetEffectUL, JetEffectUR, JetEffectULU, JetEffectURU;        // Tolvan
  // REPUBLIC
  Emitter JetEffectEL, JetEffectER;                                    // Orvel
  Emitter JetEffectNL, JetEffectNR;                                    // Nyra
  Emitter JetEffectTRVL, JetEffectTRVR;                                // Tarvosk
  Emitter JetEffectREPYL, JetEffectREPYR;                              // RepY
  Emitter JetEffectSOLVARL, JetEffectSOLVARR;                          // Solvar
  Emitter JetEffectVesk1, JetEffectVesk2, JetEffectVesk3;              // Vesk

  /// Sets the flown fighter's exhaust to thrust level speed (0 slow, 1 normal, 2 fast); other values do nothing.
  void JetEffectControl(int speed) const;
  /// The emitter fields of a fighter in table order (campaign 1 = REPUBLIC; types outside 1..5 act as 0).
  std::vector<const Emitter*> EmittersOf(int campaign, int type) const;

  struct Flame {
    float size, lifetime;
  };
  /// The start size and lifetime of a fighter's flame at a thrust level (0..2).
  static Flame FlameFor(int campaign, int type, int speed);
};

}  // namespace sortie
