#pragma once

#include <deque>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

/// A ribbon behind a moving object; points older than `time` seconds fade out.
class TrailRenderer final : public Component {
 public:
  struct Point {
    Vec3 position;
    float born = 0.0f;
  };
  float trailTime = 0.5f;
  float startWidth = 0.5f;
  float endWidth = 0.0f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.5f;
  bool emitting = true;

  void Clear() { points_.clear(); }
  const std::deque<Point>& points() const { return points_; }
  void LateUpdate() override;

 private:
  std::deque<Point> points_;
};

}  // namespace platform
