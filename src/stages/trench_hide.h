#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// Reveals the trench one section a second while the player is near.
class TrenchHide : public platform::Component {
 public:
  static constexpr float kCheckInterval = 1.0f;

  TrenchHide();

  void Start() override;
  void Check_Distance();

  // [SECTION] editor-set
  std::vector<platform::Ref<platform::GameObject>> TrenchObj;
  platform::Ref<platform::GameObject> DelObj;
  platform::Ref<platform::GameObject> Wall;
  float hide_distance = 10000.0f;
  bool debug_flg = false;

  // [SECTION] run time
  int objcnt = 0;
};

}  // namespace sortie
