#pragma once

#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace sortie {

/// What the flight model and the player controls ask of a craft's weapon set. The weapon set
/// itself (`WeaponController`) lives in the combat library, which builds on this one.
class WeaponSet : public platform::Component {
 public:
  /// Fires the selected launcher if it is ready.
  virtual void LaunchWeapon() = 0;
  /// Selects launcher index (even out of range) and fires it when it exists.
  virtual void LaunchWeapon(int index) = 0;
  /// Selects the next launcher, wrapping to the first.
  virtual void SwitchWeapon() = 0;
  /// Icon of the selected launcher; null when there is none.
  virtual platform::TextureRef CurrentIcon() const = 0;
};

}  // namespace sortie
