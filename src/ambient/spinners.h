#pragma once

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace sortie {

/// Turns a piece of scenery about one of its own axes at a constant rate.
class Spinner : public platform::Component {
 public:
  platform::Ref<platform::Transform> helicoper1;  ///< the turned object
  int xyz = 0;                                    ///< 0 local x, 1 local y, 2 local z; others turn nothing
  float rotateSpeed = 120.0f;                     ///< degrees per second
  void Update() override;
};

class blackhole_rotate : public Spinner {};
class plane_rotate : public Spinner {};

}  // namespace sortie
