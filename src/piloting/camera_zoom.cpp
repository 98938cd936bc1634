/*
 * Switches the main camera to orthographic projection at start, or does nothing when there is
 * none.
 */
#include "piloting/camera_zoom.h"

#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace sortie {

void CameraZoom::Start() {
  platform::Camera* main = platform::Camera::Main(*world());
  if (!main) return;
  main->orthographic = true;
  main->orthographicSize = orthographicSize;
  main->orthographicAspect = aspect;
  // Without a camera of its own, the main camera keeps its clip planes.
  if (const platform::Camera* own = GetComponent<platform::Camera>()) {
    main->nearClipPlane = own->nearClipPlane;
    main->farClipPlane = own->farClipPlane;
  }
}

}  // namespace sortie
