/*
 * Ages a trail once per late update: expired points leave from the front, oldest first, even while
 * emitting is off, so a stopped trail still shrinks away.
 */
#include "platform/render/trail_renderer.h"

#include "platform/scene/game_object.h"

namespace platform {

void TrailRenderer::LateUpdate() {
  float now = time().time;
  while (!points_.empty() && now - points_.front().born > trailTime) points_.pop_front();
  if (!emitting) return;
  Vec3 p = transform()->position();
  if (points_.empty() || Vec3::Distance(points_.back().position, p) >= minVertexDistance)
    points_.push_back({p, now});
  else
    points_.back() = {p, points_.back().born};
}

}  // namespace platform
