#pragma once

#include <array>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace sortie {

/// Jitters the flown fighter's camera mounts for a moment when the player's craft is hit; the
/// hit-point component reaches it by the message "CamShake". A shake starts only from rest and
/// always ends with the mounts back where it found them.
class CameraShake : public platform::Component {
 public:
  using TransformRef = platform::Ref<platform::Transform>;
  using Vec3 = platform::Vec3;

  CameraShake();

  /// Starts a shake of value seconds unless one is under way (then nothing changes).
  void CamShake(float value);
  void Update() override;

  /// The mounts of a fighter: front, second front (the freighter only, else null) and back.
  struct Mounts {
    TransformRef* f;
    TransformRef* f2;
    TransformRef* b;
  };
  /// Mounts of a campaign's fighter type (REPUBLIC when campaign == 1; types outside 1..5 act as 0).
  Mounts MountsOf(int campaign, int type);
  /// Mounts of the fighter the record flies.
  Mounts FlownMounts();

  // [SECTION] editor-set mounts, REBELLION
  TransformRef camWTransformF, camWTransformB;
  TransformRef camYTransformF, camYTransformB;
  TransformRef camATransformF, camATransformB;
  TransformRef camBTransformF, camBTransformB;
  TransformRef camFTransformF, camFTransformF2, camFTransformB;
  TransformRef camUTransformF, camUTransformB;
  // [SECTION] editor-set mounts, REPUBLIC
  TransformRef camETransformF, camETransformB;
  TransformRef camNTransformF, camNTransformB;
  TransformRef camTRVTransformF, camTRVTransformB;
  TransformRef camREPYTransformF, camREPYTransformB;
  TransformRef camSOLVARTransformF, camSOLVARTransformB;
  TransformRef camVeskTransformF, camVeskTransformB;

  // [SECTION] shake
  float shake = 0.0f;  ///< remaining shake time; 0 at rest
  float shakeAmount = 0.1f;
  float decreaseFactor = 1.0f;
  Vec3 originalPosF{}, originalPosF2{}, originalPosB{};

 private:
  /// The flown mounts paired with their saved positions.
  std::array<std::pair<TransformRef*, Vec3*>, 3> Slots();
};

}  // namespace sortie
