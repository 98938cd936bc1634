#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// Shield chain of a capital ship, on its solar reactor: each dead generator takes its shield
/// piece along; the bubble falls and the reactor becomes vulnerable with the last one.
class Ravager : public platform::Component {
 public:
  Ravager();

  void Start() override;
  void Shield1_Dead();
  void Shield2_Dead();

  // [SECTION] editor-set
  platform::Ref<platform::GameObject> Shield1, Shield2;
  platform::Ref<platform::GameObject> ShieldPatrick;

  // [SECTION] run time
  int Shield_G_Num = 2;

 private:
  void GeneratorDead(const platform::Ref<platform::GameObject>& piece);
};

}  // namespace sortie
