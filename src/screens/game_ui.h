#pragma once

#include <memory>
#include <string>

#include "ads/interstitial_placement.h"
#include "missions/game_ui_base.h"
#include "platform/gui/skin.h"
#include "platform/math.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/scenes.h"

namespace platform {
class GameObject;
class Joystick;
}  // namespace platform

namespace sortie {

class DamageManager;
class GameManager;
class PlayerController;
class WeaponController;

/// The interface of a running mission: the head-up display, the pause, mission-complete and
/// mission-failed panels, the on-screen controls, the victory check that books the progress and
/// the score, and the way out to the menu or into the same mission again.
class GameUI : public GameUIBase, public InterstitialPlacement {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using TextureRef = platform::TextureRef;
  using Rect = platform::Rect;

  static constexpr float kResultDelay = 2.5f;  ///< victory and defeat wait before their panel
  static constexpr float kBonusTime = 2.0f;    ///< how long "HP+" stays up
  static constexpr float kLowHealth = 0.45f;   ///< the bar turns to the low texture at or below this
  static constexpr const char* kMenuScene = "mymenu";
  static constexpr const char* kFlightScene = "xflight";
  static constexpr const char* kHoleTag = "Hole";

  GameUI();

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

  // [SECTION] operations (also answered as messages of the same name)
  /// Pause button: pause panel and an interstitial.
  void PauseBut_Press();
  /// Back to flight from the pause panel.
  void But_Resume();
  /// Leaves for the main menu.
  void But_Main_Menu();
  /// Flies the same mission again.
  void But_Restart();
  /// Shows the on-screen controls of the control type in force.
  void EnableJoyStick();
  /// Hides every on-screen control.
  void DisableJoyStick();
  /// Shows "HP+" and the bonus for two seconds.
  void ShowHP(int hpAdd);
  void HideHP();
  /// End of the victory wait: the mission-complete panel.
  void DelayWin();
  /// End of the defeat wait: the result panel, with the flight frozen.
  void GoToMode1();
  /// Starts loading a scene in the background; the scene is replaced once it is ready.
  void LoadScenseWithProgress(const std::string& levelToLoad);
  /// Binds the on-screen buttons to the player controls' handlers and the pause button to this.
  void BindControls();

  /// The target icon of a target kind in a campaign (REPUBLIC when campaign == 1).
  const TextureRef& TargetIcon(int campaign, int targetType) const;
  /// Share of the screen width the hit-point bar takes for a plane level.
  static float LifeBarShare(int planeLevel);
  /// True once a scene load asked for here is under way.
  bool Leaving() const { return load_ != nullptr; }

  // [SECTION] editor-set
  platform::GuiSkinRef skin;
  TextureRef gui_hpgood, gui_hplow, gui_hpbot, gui_dialogb;
  TextureRef distance1, distance2;
  TextureRef enemyi, enemym, enemyc, enemys, enemyr, enemyl, enemyshieldg, enemyt, enemyhundra, enemyengine,
      enemyquadrox, enemyduall, enemyrv, enemyqvd, enemyqvl, enemytank, enemyetank, enemydcs, enemycore, enemyunion,
      enemyion;
  Ref<platform::GameObject> S_Cam_But, S_Wep_But, Fire_But, Pause_But;
  Ref<platform::GameObject> SpeedUp_But, SpeedDn_But;    ///< joystick control type
  Ref<platform::GameObject> SpeedUp2_But, SpeedDn2_But;  ///< tilt control type
  float DistanceRate = 20.0f;

  // [SECTION] run time
  Ref<GameManager> game;
  Ref<PlayerController> play;
  Ref<WeaponController> weapon;
  /// Hit points of the player's craft, for the bar.
  Ref<DamageManager> life;
  Ref<platform::Joystick> mjoystick;
  bool hp_add_flg = false;
  int HP_Add = 0;
  float nextDistanceTime = 0.0f;
  bool distance_bol = false;
  float load_progress = 0.0f;  ///< percent of the scene load, 0..100

  // [SECTION] layout, pixels of the real screen
  float lifepx = 0, lifepy = 0, lifepw = 0, lifeph = 0;
  float lifepx2 = 0, lifepy2 = 0, lifepw2 = 0, lifeph2 = 0;
  float hp_x = 0, hp_y = 0, hp_w = 0, hp_h = 0;
  float reloadx = 0, reloady = 0, reloadw = 0, reloadh = 0;
  float kill_x = 0, kill_y = 0, kill_w = 0, kill_h = 0;
  float dis_x = 0, dis_y = 0, dis_w = 0, dis_h = 0;
  float dialogx = 0, dialogy1 = 0, dialogy2 = 0, dialogw = 0, dialogh = 0;
  Rect rectDialogf, rectDialogb;

 private:
  void Layout();
  void Resume();
  void TakePlayer(PlayerController* controls);
  void SetControlsActive(bool active);
  void StyleInterface();
  // One interface pass per mode.
  void FlightPass();
  void VictoryStep();
  void DrawTargetArea();
  void DrawLifeBar();
  void DrawAmmo();
  void ResultPass();
  void PanelPass();
  void DefeatPass();
  int ScreenH() const;

  std::shared_ptr<platform::SceneLoad> load_;
};

}  // namespace sortie
