#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

/// A view into the world. Enabled cameras render in ascending depth order.
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  ///< half height in world units
  float orthographicAspect = 0.0f;  ///< width / height of an orthographic view; 0 = the viewport's
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
  Rect viewport{0, 0, 1, 1};  ///< normalised, y up

  /// Projection for the given screen size (OpenGL clip space).
  Mat4 ProjectionMatrix(Vec2 screenSize) const;
  Mat4 ViewMatrix() const;
  /// Screen point of a world position: x, y in pixels (y up from the bottom), z = distance along forward.
  Vec3 WorldToScreenPoint(Vec3 worldPos, Vec2 screenSize) const;
  /// Normalised viewport point (0..1, y up), z = distance along forward.
  Vec3 WorldToViewportPoint(Vec3 worldPos, Vec2 screenSize) const;

  /// Enabled cameras of active objects in the world, sorted by depth.
  static std::vector<Camera*> AllEnabled(const World& world);
  /// The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
  static Camera* Main(const World& world);
};

}  // namespace platform
