#pragma once

#include "platform/scene/component.h"

namespace platform {
class Transform;
}

namespace sortie {

/// Moves a transform along one of its own axes: 0 x, 1 y, anything else z; backwards unless forward.
void MoveAlongAxis(platform::Transform& t, float speed, int dir, bool forward, float dt);

/// A ship drifting along one of its own axes.
class ship_move : public platform::Component {
 public:
  void Update() override;

  float speed = 30.0f;
  int dir = 0;
  bool forward = true;
};

/// A Kadrex Union starship on its slow run.
class Union_ShipMove : public platform::Component {
 public:
  void Update() override;

  float speed = 70.0f;
  int dir = 0;
  bool forward = false;
};

}  // namespace sortie
