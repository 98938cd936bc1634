#pragma once

#include <memory>
#include <string>

#include "hangar/hangar_objects.h"
#include "hangar/upgrades.h"
#include "missions/menu_start_record.h"
#include "platform/audio/audio_clip.h"
#include "platform/gui/skin.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/scenes.h"

namespace sortie {

/// The handlers of the hangar's buttons and sliders: setting toggles, upgrade purchases, and
/// leaving for the menu (saving the settings, behind a loading overlay). The main menu carries
/// one too, for its two hangar buttons and the REBELLION fighter buttons 0..3.
/// Every handler is also answered as a message of its own name.
class TouchEvent : public platform::Component, public MenuStartRecord, public HangarObjects {
 public:
  TouchEvent();

  // [SECTION] editor-set
  bool is_setuppage = false;  ///< true on the hangar's instance: the back key leaves the hangar
  platform::AudioClipRef sound_btn;
  platform::GuiSkinRef skin;
  Sprite gui_dialogb, gui_loadbot, gui_load;
  /// Object whose components redraw the menu's fighter frames ("Redraw_Wings") after a fighter
  /// button here; unset: this object.
  ObjectRef wingsMenu;

  // [SECTION] leaving state
  bool back_happen = false;
  std::string DisplayStr = "Loading....";
  bool load_flg = false;
  float load_progress = 0.0f;  ///< percent, 0..100
  float iconH = 0.0f;
  platform::Rect rectDialogb, rectLoad, rectLoadBut, rectLoading;

  // [SECTION] engine hooks
  void Start() override;
  void Update() override;
  void OnGUI() override;

  // [SECTION] handlers
  /// Menu: opens the hangar on its settings page.
  void But_GoSetup_P();
  /// Menu: opens the hangar on its upgrade page.
  void But_GoUpgrade_P();
  void But_CtypeToggle_P();
  void But_XRToggle_P();
  void But_YRToggle_P();
  void But_LaserStyle();
  /// Volume slider moved: takes its value at once (saved only on leaving).
  void vSlider_Change();
  /// Back button and back key: saves the settings and loads the menu behind the overlay.
  void But_GoMenu_P();
  void But_Upgrade_P();
  void But_Upgrade_S();
  void But_Upgrade_L();
  void But_Upgrade_H();
  /// Menu: the REBELLION fighters that are always free.
  void But_SelectKorvane();
  void But_SelectDashel();
  void But_SelectPelorin();
  void But_SelectGethrin();

  /// Starts loading a scene in the background; the overlay follows its progress every frame.
  void LoadLevelWithProgress(const std::string& levelToLoad);

 private:
  void Click();
  void OpenHangar(int mode);
  void Purchase(upgrades::Upgrade upgrade, const TextRef& levelText);
  void SelectWing(int type);

  std::shared_ptr<platform::SceneLoad> load_;
};

}  // namespace sortie
