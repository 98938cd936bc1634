/*
 * Finds the player controls and cockpit cameras on its own object and passes those cameras to the
 * scene's camera set. The lookup runs on waking, on starting and before the cameras are added, and
 * it fills just the references that are still empty.
 */
#include "piloting/player_manager.h"

#include <string>

#include "missions/mission_state.h"
#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

void PlayerManager::Awake() { LookUp(); }

void PlayerManager::Start() {
  // Components added after this one (outside a template build) are found now.
  LookUp();
  AddCockpitCameras();
}

void PlayerManager::LookUp() {
  if (!PlayerControl)
    for (const auto& c : gameObject()->components())
      if (dynamic_cast<PlayerControllerState*>(c.get()) && !c->destroyed()) {
        PlayerControl = c.get();
        break;
      }
  if (!Indicate) Indicate = GetComponent<CockpitCameras>();
}

void PlayerManager::AddCockpitCameras() {
  if (camerasAdded_) return;
  camerasAdded_ = true;
  // The player controls may call this before Start, so the references are looked up again here.
  LookUp();
  size_t length = 0;
  if (CockpitCameras* indicator = Indicate.Get()) {
    length = indicator->CockpitCamera.size();
    if (CameraSet* view = world()->FindObjectOfType<CameraSet>())
      for (const platform::Ref<platform::Camera>& cam : indicator->CockpitCamera)
        if (cam) view->AddCamera(cam->gameObject());
  }
  platform::log::Write("CockpitCamera length=" + std::to_string(length));
}

}  // namespace sortie
