#pragma once

#include "hangar/hangar_objects.h"
#include "missions/menu_start_record.h"
#include "platform/scene/component.h"

namespace sortie {

/// Builds the hangar screen when its scene starts: the page chosen in the menu (settings or
/// upgrades), the toggles' pictures, the upgrade levels, the flown fighter's picture and the
/// sliders; keeps the score read-out current on the upgrade page.
class SetupStart : public platform::Component, public MenuStartRecord, public HangarObjects {
 public:
  // [SECTION] editor-set: the fighters' pictures, by type
  Sprite korvaneimg, dashelimg, pelorinimg, gethrinimg, zephranimg, tolvanimg;
  Sprite orvelimg, nyraimg, tarvoskimg, repyimg, solvarfighterimg, Veskfighterimg;

  void Start() override;
  void OnGUI() override;

  /// Picture of the flown fighter of the shown campaign (a type outside 1..5 shows type 0).
  const Sprite& FlownFighterSprite() const;
};

}  // namespace sortie
