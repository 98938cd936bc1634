/*
 * Fills planet surfaces when their scripts start. The components choose templates and local
 * positions, mostly by the mission number in MenuStartRecord, and hand them to PlaceOnSurface,
 * which creates each object and parents it to the surface. Some act later too: named timers bring
 * further tanks, and a message about the bunker's death removes the shield sphere.
 */
#include "stages/surface_scripts.h"

#include "missions/menu_start_record.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Quat;
using platform::Ref;
using platform::TemplateRef;
using platform::Vec3;

// Returns the new object, or null when the template is empty or nothing could be created.
GameObject* PlaceOnSurface(platform::Component& script, const Ref<GameObject>& surface, const TemplateRef& what,
                           Vec3 localPosition, Quat rotation) {
  if (what.empty()) return nullptr;
  GameObject* placed = script.world()->Instantiate(what, script.transform()->position(), rotation);
  if (!placed) return nullptr;
  // Without a surface the script's own object becomes the parent, and localPosition is measured
  // from it.
  GameObject* parent = surface ? surface.Get() : script.gameObject();
  placed->transform()->SetParent(parent->transform(), true);
  // Has to follow the parenting, since the coordinates are relative to the parent; it replaces the
  // script's position used at creation.
  placed->transform()->SetLocalPosition(localPosition);
  return placed;
}

GameObject* PlaceOnSurface(platform::Component& script, const Ref<GameObject>& surface, const TemplateRef& what,
                           Vec3 localPosition) {
  return PlaceOnSurface(script, surface, what, localPosition, script.transform()->rotation());
}

// [SECTION] ice planet

void FrimmalEnemies::Start() {
  // These walkers take the script's rotation; an object that needs its own heading calls
  // PlaceOnSurface directly.
  const auto walker = [this](Vec3 at) { PlaceOnSurface(*this, FrimmalSurface, EnemyQuadrox, at); };
  switch (MenuStartRecord::game_lv) {
    case 40:
      walker({6200, -315, 673});
      break;
    case 43:
      walker({6200, -315, 673});
      walker({6036, -315, 949});
      walker({6413, -315, 1149});
      PlaceOnSurface(*this, FrimmalSurface, EnemyQuadrox, {5757, -315, 1808}, Quat::Euler(0, 172, 0));
      break;
    case 45:
      walker({6200, -315, 673});
      walker({6036, -315, 949});
      walker({6366, -315, 800});
      walker({5757, -315, 877});
      PlaceOnSurface(*this, FrimmalSurface, TransLast, {5683, -300, 2543}, Quat::Euler(-90, 0, 0));
      break;
    default:
      break;
  }
}

// [SECTION] forest moon

TaviskEnemies::TaviskEnemies() { OnMessage("Energy_Bunker_Dead", [this] { Energy_Bunker_Dead(); }); }

void TaviskEnemies::Start() {
  PlaceOnSurface(*this, TaviskSurface, EnemyQuadrox, {550, 77, 160}, Quat::Euler(0, 180, 0));
  PlaceOnSurface(*this, TaviskSurface, EnemyQuadrox, {407, 63, 320}, Quat::Euler(0, 180, 0));
  PlaceOnSurface(*this, TaviskSurface, EnemyQuadrox, {221, 62, -286}, Quat::Euler(0, 0, 0));
  PlaceOnSurface(*this, TaviskSurface, EnemyQuadrox, {44, 62, 320}, Quat::Euler(0, 180, 0));
  // Both objects are set either way, so ones authored as active are switched off in missions
  // before kDefencesFromMission.
  const bool defended = MenuStartRecord::game_lv >= kDefencesFromMission;
  if (Bunker) Bunker->SetActive(defended);
  if (ShieldG) ShieldG->SetActive(defended);
}

void TaviskEnemies::Energy_Bunker_Dead() {
  if (ShieldSphere) world()->Destroy(ShieldSphere.Get());
}

// [SECTION] cloud planet

void CloudyEnemies::Start() {
  const Vec3 at{783, -33, 254};
  const int mission = MenuStartRecord::game_lv;
  // Missions 46 to 48 share one spot, and other missions leave it empty.
  if (mission == 46 || mission == 47) PlaceOnSurface(*this, CloudySurface, EnemyAce, at);
  else if (mission == 48) PlaceOnSurface(*this, CloudySurface, ZephranEscape, at);
}

// [SECTION] Ossaly planet

Ossalynemies::Ossalynemies() {
  // Start passes these same names to Invoke, so the two must change together.
  OnMessage("Generate_Tank1", [this] { Generate_Tank1(); });
  OnMessage("Generate_Tank2", [this] { Generate_Tank2(); });
  OnMessage("Generate_MoreTank", [this] { Generate_MoreTank(); });
}

void Ossalynemies::PlaceTanks(std::initializer_list<Vec3> at) {
  for (Vec3 p : at) PlaceOnSurface(*this, OssalySurface, EnemyTank, p);
}

void Ossalynemies::Start() {
  // This planet reads gamew2_lv, where the other scripts here read game_lv.
  const int mission = MenuStartRecord::gamew2_lv;
  if (mission == 11) {
    for (Vec3 p : {Vec3{7.5f, 2.5f, -13}, Vec3{9, 3, -14}, Vec3{8.8f, 3, -12}, Vec3{8, 4, -13}})
      PlaceOnSurface(*this, OssalySurface, EnemyLanding, p);
    // Mission 11 opens with four landing craft and no tanks; these two calls add one tank each.
    Invoke("Generate_Tank1", kTank1Delay);
    Invoke("Generate_Tank2", kTank2Delay);
  } else if (mission == 12 || mission == 17) {
    PlaceOnSurface(*this, OssalySurface, EnemyLanding, {9, -0.6f, -9});
    PlaceTanks({{7.5f, -0.71f, -8}, {8.5f, -0.71f, -8.5f}, {7, -0.71f, -7.5f}, {9, -0.71f, -7.7f},
                {7.4f, -0.71f, -8.3f}, {8.2f, -0.71f, -8.7f}});
    // Missions 12 and 17 open alike, with one landing craft and six tanks; 17 gets eight more
    // after the delay, 14 in all.
    if (mission == 17) Invoke("Generate_MoreTank", kMoreTankDelay);
  }
}

void Ossalynemies::Generate_Tank1() { PlaceTanks({{8, -0.71f, -7.7f}}); }

void Ossalynemies::Generate_Tank2() { PlaceTanks({{9, -0.71f, -7.5f}}); }

void Ossalynemies::Generate_MoreTank() {
  PlaceTanks({{8.5f, -0.71f, -8}, {8, -0.71f, -8.5f}, {7.3f, -0.71f, -7.5f}, {9.5f, -0.71f, -7.7f},
              {9, -0.71f, -8.3f}, {7, -0.71f, -8.7f}, {7.8f, -0.71f, -8.7f}, {8.8f, -0.71f, -8.7f}});
}

}  // namespace sortie
