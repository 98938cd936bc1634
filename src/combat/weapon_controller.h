#pragma once

#include <vector>

#include "piloting/weapon_set.h"
#include "platform/scene/object.h"

namespace sortie {

class WeaponLauncher;

/// A craft's weapon set: the launchers on its own hierarchy and the selected one.
class WeaponController : public WeaponSet {
 public:
  WeaponController();

  std::vector<platform::Ref<WeaponLauncher>> WeaponLists;
  int CurrentWeapon = 0;

  /// Collects the launchers of this object and its descendants; an empty find keeps the authored list.
  void Awake() override;

  void LaunchWeapon() override;
  void LaunchWeapon(int index) override;
  void SwitchWeapon() override;
  platform::TextureRef CurrentIcon() const override;

  /// The selected launcher, or null when the index is outside the list or the entry is gone.
  WeaponLauncher* Current() const;
};

}  // namespace sortie
