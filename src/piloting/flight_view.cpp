/*
 * Moves a lagging chase camera behind a target and switches between the cameras of one list. Each
 * physics step aims the camera ahead of the target, smooths the direction back to itself and then
 * moves part of the way there. Switching sets indexCamera, disables the whole list and then
 * enables the chosen entry, so the order in which cameras are added decides what an index shows.
 */
#include "piloting/flight_view.h"

#include <string>

#include "missions/menu_start_record.h"
#include "piloting/player_manager.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::Camera;
using platform::GameObject;
using R = MenuStartRecord;

namespace {

Camera* CameraOf(const platform::Ref<GameObject>& entry) {
  GameObject* o = entry.Get();
  return o ? o->GetComponent<Camera>() : nullptr;
}

}  // namespace

void FlightView::Awake() { AddCamera(gameObject()); }

void FlightView::Start() {
  if (!Target)
    if (PlayerManager* marker = world()->FindObjectOfType<PlayerManager>()) Target = marker->gameObject();
  if (!R::IsRepublic() && R::fighter_type == kFreighterType) Offset = kFreighterOffset;
}

void FlightView::FixedUpdate() {
  GameObject* target = Target.Get();
  if (!target) return;
  const platform::Transform* t = target->transform();
  platform::Transform* self = transform();
  const float dt = time().deltaTime;
  const Vec3 forward = t->forward();

  self->LookAt(t->position() + forward * Offset.x, Vec3::Up());
  // The craft's up and backward axes are mixed first and scaled by Offset.z below: the default
  // offset settles 0.7 * 6 = 4.2 above and 6 behind, the freighter's 0.3 * 40 = 12 above and 40
  // behind.
  positionTargetUp = Vec3::Lerp(positionTargetUp, t->up() * Offset.y - forward, dt * TurnSpeedMult);
  const Vec3 desired = t->position() + positionTargetUp * Offset.z;
  // The further the camera lags, the faster it closes in.
  const float lag = Vec3::Distance(self->position(), desired);
  // With a 0.02 s step, a lag of 10 and the default multiplier the factor is 0.02 * 10 * 0.5 =
  // 0.1, so the camera moves 1 unit.
  self->SetPosition(Vec3::Lerp(self->position(), desired, dt * lag * FollowSpeedMult));
}

void FlightView::AddCamera(GameObject* cam) {
  Cameras.emplace_back(cam);
  platform::log::Write("Add Camera=" + std::to_string(Cameras.size()));
}

bool FlightView::FlyingTarvosk() { return R::IsRepublic() && R::fighterW2_type == kTarvoskType; }

void FlightView::HideTarvoskWindow() {
  platform::log::Write("Disabled Windows");
  if (GameObject* window = TARVOSKWindowObj.Get()) window->SetActive(false);
}

void FlightView::DisableAllCameras() {
  for (const Ref<GameObject>& entry : Cameras)
    if (Camera* cam = CameraOf(entry)) cam->SetEnabled(false);
}

void FlightView::SwitchCameras() {
  ++indexCamera;
  if (indexCamera >= static_cast<int>(Cameras.size())) indexCamera = 0;
  // Everything goes off first, so an empty entry leaves no camera of the list enabled.
  DisableAllCameras();
  // An empty list leaves the index at 0 with nothing to select.
  if (indexCamera < static_cast<int>(Cameras.size()) && Cameras[static_cast<size_t>(indexCamera)]) {
    const Ref<GameObject>& entry = Cameras[static_cast<size_t>(indexCamera)];
    if (FlyingTarvosk()) {
      if (indexCamera == 1) HideTarvoskWindow();
      else if (GameObject* window = TARVOSKWindowObj.Get()) window->SetActive(true);
    }
    if (Camera* cam = CameraOf(entry)) cam->SetEnabled(true);
  }
  platform::log::Write("Switch Cameras to " + std::to_string(indexCamera));
}

void FlightView::SwitchDefaultCameras() {
  indexCamera = 0;
  // With fewer than two entries the index returns to 0, but no camera is enabled or disabled.
  if (Cameras.size() < 2) return;
  indexCamera = 1;
  platform::log::Write("SwitchDefaultCameras to " + std::to_string(indexCamera));
  if (FlyingTarvosk()) HideTarvoskWindow();
  DisableAllCameras();
  if (Camera* cam = CameraOf(Cameras[1])) cam->SetEnabled(true);
}

}  // namespace sortie
