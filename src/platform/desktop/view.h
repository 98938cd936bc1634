#pragma once

#include "platform/math.h"

namespace platform {
class Camera;
}

namespace platform::desktop {

/// How depth is stored: reversed-Z (float depth, clip control 0..1) where the driver has it,
/// else a logarithmic depth written by the vertex shaders.
enum class DepthMode { Reversed, Logarithmic };

/// One camera's view for the passes. Positions are camera-relative (the camera sits at the origin),
/// so objects tens of thousands of units out keep their precision.
struct ViewInfo {
  Mat4 proj;
  Mat4 viewRot;   ///< world-to-view rotation only
  Mat4 viewProj;  ///< proj * viewRot
  Vec3 position;  ///< camera position in the world
  Vec3 right, up, forward;
  float nearClip = 0.3f, farClip = 1000.0f;
  bool orthographic = false;
  float logDepthC = 0.0f;  ///< 2 / log2(far + 1) in the logarithmic mode, 0 otherwise
  int viewport[4] = {0, 0, 1, 1};
  Vec4 planes[6];  ///< frustum planes in camera-relative world space (inside: dot(n, p) + d >= 0)
  float pixelScale = 1.0f;  ///< drawable height / 720, for sizes given in reference pixels
};

/// Builds the view of camera c over a target of width x height pixels.
ViewInfo MakeView(const Camera& c, int width, int height, DepthMode mode);

/// True when the sphere (camera-relative centre) may be visible.
bool SphereVisible(const ViewInfo& v, Vec3 center, float radius);

}  // namespace platform::desktop
