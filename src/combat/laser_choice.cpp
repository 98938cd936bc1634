/*
 * Selects a bolt's look when it starts and reveals it after a short delay. Each look registers
 * Appear as a message, and its Start schedules that same name, so the two strings must stay equal.
 */
#include "combat/laser_choice.h"

#include "missions/menu_start_record.h"
#include "platform/render/mesh_renderer.h"

namespace sortie {

namespace {

void ShowRenderer(platform::Component& look) {
  if (auto* r = look.GetComponent<platform::MeshRenderer>()) {
    r->SetEnabled(true);
    r->visible = true;
  }
}

}  // namespace

void LaserChoice::Start() {
  // Any style other than 0 picks the new look; an unset reference leaves both looks as they were.
  platform::GameObject* look = MenuStartRecord::laser_style != 0 ? LaserNew.Get() : LaserOld.Get();
  if (look) look->SetActive(true);
}

LaserOld::LaserOld() { OnMessage("Appear", [this] { Appear(); }); }

void LaserOld::Start() { InvokeRepeating("Appear", 0.05f, 0.0f); }

void LaserOld::Appear() { ShowRenderer(*this); }

laser::laser() { OnMessage("Appear", [this] { Appear(); }); }

void laser::Start() { InvokeRepeating("Appear", 0.05f, 0.0f); }

void laser::Appear() { ShowRenderer(*this); }

LaserNew::LaserNew() { OnMessage("Appear", [this] { Appear(); }); }

void LaserNew::Start() { Invoke("Appear", 0.25f); }

void LaserNew::Appear() {
  // The trail reaches its full 0.25 s length only now.
  if (auto* trail = lasertrail.Get()) trail->trailTime = 0.25f;
}

}  // namespace sortie
