/*
 * Builds a camera's matrices, projects world points through them and picks cameras from a world.
 * Points go through view, projection and perspective divide to viewport coordinates, then to
 * screen pixels.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

Mat4 Camera::ProjectionMatrix(Vec2 screenSize) const {
  float w = screenSize.x * viewport.width, h = screenSize.y * viewport.height;
  // A view without height gets a square aspect instead of a division by zero.
  float aspect = h > 0.0f ? w / h : 1.0f;
  if (orthographic && orthographicAspect > 0.0f) aspect = orthographicAspect;
  if (orthographic)
    return Mat4::Ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                       nearClipPlane, farClipPlane);
  return Mat4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
  const Transform* t = transform();
  // Unit scale keeps the object's own scaling out of the view.
  return Mat4::TRS(t->position(), t->rotation(), Vec3::One()).Inverse();
}

Vec3 Camera::WorldToViewportPoint(Vec3 worldPos, Vec2 screenSize) const {
  Vec3 view = ViewMatrix().MultiplyPoint3x4(worldPos);
  Vec4 clip = ProjectionMatrix(screenSize) * Vec4{view.x, view.y, view.z, 1.0f};
  float w = clip.w;
  // Keeps the divide finite for a point in the camera's plane.
  if (std::fabs(w) < 1e-9f) w = 1e-9f;
  // Points behind the camera keep their mirrored projection, as the game's front test expects.
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPos, Vec2 screenSize) const {
  Vec3 v = WorldToViewportPoint(worldPos, screenSize);
  // With viewport x and width both 0.5 on a 1920-pixel screen, v.x = 0.5 lands at (0.5 + 0.25) *
  // 1920 = 1440.
  return {(viewport.x + v.x * viewport.width) * screenSize.x, (viewport.y + v.y * viewport.height) * screenSize.y, v.z};
}

std::vector<Camera*> Camera::AllEnabled(const World& world) {
  std::vector<Camera*> cams = world.FindObjectsOfType<Camera>();
  std::erase_if(cams, [](Camera* c) { return !c->enabled(); });
  // Stable, so cameras of equal depth keep the order in which they were found.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

Camera* Camera::Main(const World& world) {
  // The first of the lowest depth, as in AllEnabled's order, without sorting: HUDs ask every frame.
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (!first || c->depth < first->depth) first = c;
    // The depth test comes first, so tags are compared only for cameras that could win; on a tie
    // the earlier one stays.
    if ((!tagged || c->depth < tagged->depth) && c->gameObject()->CompareTag("MainCamera")) tagged = c;
  }
  return tagged ? tagged : first;
}

}  // namespace platform
