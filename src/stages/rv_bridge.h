#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// Shield chain of the super capital ship's bridge: energy tanks and generators bring the two
/// bridge shields down; the dual lasers come out when both generators are gone.
class RV_Bridge : public platform::Component {
 public:
  RV_Bridge();

  void Start() override;
  void Energy_Tank_Dead();
  void Shield1_Dead();
  void Shield2_Dead();

  // [SECTION] editor-set
  platform::Ref<platform::GameObject> Shield1, Shield2;
  platform::Ref<platform::GameObject> DualLaser1, DualLaser2;

  // [SECTION] run time
  int E_Tank_cnt = 6;
  int Shield_G_Num = 2;

 private:
  void GeneratorDead();
};

}  // namespace sortie
