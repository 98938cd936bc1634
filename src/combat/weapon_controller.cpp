/*
 * Keeps a craft's list of launchers and passes fire, switch and icon requests to the selected one.
 * These requests go through Current, which checks the index, so a bad selection or a vanished
 * launcher means nothing happens.
 */
#include "combat/weapon_controller.h"

#include "combat/damage_manager.h"
#include "combat/weapon_launcher.h"
#include "piloting/flight_system.h"
#include "platform/scene/game_object.h"

namespace sortie {

namespace {

void LinkHitPoints(FlightSystem& flight) { flight.DamageManage = flight.GetComponent<DamageManager>(); }

}  // namespace

// The hook is static, so each new controller simply stores the same function again.
WeaponController::WeaponController() {
  // The flight model sits below this library and cannot name hit points itself.
  FlightSystem::linkHitPoints = &LinkHitPoints;
}

void WeaponController::Awake() {
  std::vector<WeaponLauncher*> found = gameObject()->GetComponentsInChildren<WeaponLauncher>(true);
  if (found.empty()) return;
  WeaponLists.assign(found.begin(), found.end());
}

WeaponLauncher* WeaponController::Current() const {
  if (CurrentWeapon < 0 || CurrentWeapon >= static_cast<int>(WeaponLists.size())) return nullptr;
  return WeaponLists[static_cast<size_t>(CurrentWeapon)].Get();
}

void WeaponController::LaunchWeapon() {
  if (WeaponLauncher* w = Current()) w->Shoot();
}

void WeaponController::LaunchWeapon(int index) {
  // The index is stored unchecked and stays selected after the shot.
  CurrentWeapon = index;
  LaunchWeapon();
}

void WeaponController::SwitchWeapon() {
  CurrentWeapon += 1;
  // With three launchers, 2 becomes 3 and wraps to 0; an empty list also stays at 0.
  if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

platform::TextureRef WeaponController::CurrentIcon() const {
  WeaponLauncher* w = Current();
  return w ? w->Icon : nullptr;
}

}  // namespace sortie
