#pragma once

#include <array>
#include <memory>
#include <string>

#include "missions/menu_start_record.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio_clip.h"
#include "platform/gui/skin.h"
#include "platform/gui/ui_elements.h"
#include "platform/math.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scenes.h"
#include "platform/scene/templates.h"

namespace sortie {

/// The main menu: loads the record when its scene starts, then lets the player pick the
/// campaign, mission, difficulty and fighter, watch reward videos for locked fighters and start
/// the mission behind a loading overlay. The menu's objects are authored; this component shows
/// and hides them, fills their texts and sprites and answers their buttons (by method name).
class MenuStart : public platform::Component, public MenuStartRecord {
 public:
  using ObjectRef = platform::Ref<platform::GameObject>;
  using TextRef = platform::Ref<platform::UiText>;
  using ImageRef = platform::Ref<platform::UiImage>;
  using Sprite = platform::TextureRef;

  MenuStart();

  // [SECTION] editor-set: sound, overlay, selection screen
  platform::GuiSkinRef skin;
  platform::AudioClipRef sound_btn;
  TextRef GoldenText;
  ObjectRef RebellionBut, RepublicBut;
  ObjectRef SelectMisionG;
  TextRef AttackText;
  ObjectRef AttackLock;
  ObjectRef mission;
  TextRef MissionText;
  ImageRef MissionImg;
  ObjectRef DiffcultG;
  ObjectRef EasyBut, NormalBut, HardBut, SuperBut;
  ObjectRef HardLockImg, SuperLockImg;
  ObjectRef UpgradS, SettingS;
  ObjectRef SelectWingALL, SelectFighterAll;
  ObjectRef CalibrateObj;
  Sprite selectimg, unselectimg;
  Sprite gui_dialogb, gui_loadbot, gui_load;
  platform::TemplateRef BackGDrekk1, BackGDrekk2, BackGDrekk3, BackZephran, BackEnemySpawn, BackFriendSpawn;

  // [SECTION] editor-set: briefing pictures
  Sprite drekk1, drekk3, drekkd, zephran, rav1, rav2, rav3, frigate, cannon, shuttle, shieldg, voidmoonimg,
      pyretowerimg, hundraimg, dockwingimg, corveetimg, transportimg, drekkbombimg, planetimg, engineimg, quadroximg,
      duallaserimg, rv_tank, rv_target2, qvlandingimg, cloudyimg, tankimg, cruiserimg, escapepodimg, vmii_img,
      tavisk_img, republic_frigate, union_starship_img, republic_cruiser, qvdimg, qvdship, coreship, repyimg;

  // [SECTION] editor-set: fighters (frames are buttons, pictures images inside them)
  ObjectRef SelectKorvane, SelectDashel, SelectPelorin, SelectGethrin, SelectZephran, SelectTolvan;
  ObjectRef SelectORVEL, SelectNyra, SelectTARVOSK, SelectRepY, SelectSolvarFighter, SelectVeskFighter;
  ImageRef KorvaneImg, DashelImg, PelorinImg, GethrinImg, ZephranImg, TolvanImg;
  ImageRef ORVELImg, NyraImg, TARVOSKImg, RepYImg, SolvarFighterImg, VeskFighterImg;
  Sprite korvaneimg, dashelimg, pelorinimg, gethrinimg, zephranimg, tolvanimg;
  Sprite orvelimg, nyraimg, tarvoskimg, solvarfighterimg, Veskfighterimg;
  Sprite selecty, selectn;
  ObjectRef ZephranLockimg, TolvanLockimg, RepYLockimg, SolvarLockimg, VeskLockimg;
  ObjectRef ZephranLockInfo, TolvanLockInfo, RepYLockInfo, SolvarLockInfo, VeskLockInfo;
  TextRef TolvanLockMtxt, SolvarLockMtxt, VeskLockMtxt;
  TextRef TolvanLockOKtxt, SolvarLockOKtxt, VeskLockOKtxt;

  // [SECTION] instance state
  int temp_lv = 1;
  bool hard_lock = true, super_lock = true;
  bool hardw2_lock = true, superw2_lock = true;
  bool load_flg = false;
  float load_progress = 0.0f;
  std::string DisplayStr = "Loading....";
  float iconH = 0.0f;
  platform::Rect rectDialogb, rectLoadBut, rectLoading, rectLoad;
  bool reward_solvar = true;
  std::shared_ptr<platform::ads::Ad> rewardBasedVideoTolvan;
  std::shared_ptr<platform::ads::Ad> rewardBasedVideoSolvar;

  // [SECTION] engine hooks
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;

  // [SECTION] button handlers (also answered as messages of the same name)
  void But_Rebellion();
  void But_Republic();
  void But_SelectMissionL();
  void But_SelectMissionR();
  void But_SelectMissionS();
  void But_GoAttack();
  void But_CancelAttack();
  void Button_Easy();
  void Button_Normal();
  void Button_Hard();
  void Button_Super();
  void But_SelectZephran();
  void But_SelectTolvan();
  void But_SelectOrvel();
  void But_SelectNyra();
  void But_SelectTarvosk();
  void But_SelectRepY();
  void But_SelectSolvarFighter();
  void But_SelectVeskFighter();
  void But_CancelLockInfo();
  void UnlockTolvanOK();
  void UnlockSolvarOK();
  /// Chooses a fighter that may be flown: frames and pictures follow, the record is saved when it changes.
  void SelectFreeFighter(int campaign, int type);

  // [SECTION] display
  void Draw_Word_Select();
  void DrawDiffcult();
  void Draw_AttackLock();
  void Show_MissionS();
  void SetMissionText();
  void Mission_Rebellion();
  void Mission_Republic();
  void Show_Calibrate();
  void Loading_Game();
  void LoadLevelWithProgress(const std::string& levelToLoad);
  void Generator_Pre_Drekk();
  void Redraw_Wings();
  void ReDrawAllWing_Img();
  void ReDrawAllFighter_Img();
  void Show_DisselectAllWingImg();
  void Show_DisselectAllFighterImg();
  /// Controller stepping through the REBELLION fighters (the choice is not saved).
  void NextWing();
  void PreviousWing();

  // [SECTION] ads
  void Initial_Ads_Tolvan();
  void Initial_Ads_Solvar();
  void UserOptToWatchAd();
  void UserOptToWatchSolvarAd();
  void HandleRewardedTolvanAdLoaded(platform::ads::Ad& sender);
  void HandleRewardedTolvanAdFailedToLoad(platform::ads::Ad& sender, const std::string& message);
  void HandleRewardedTolvanAdOpening(platform::ads::Ad& sender);
  void HandleRewardedTolvanAdFailedToShow(platform::ads::Ad& sender, const std::string& message);
  void HandleRewardedTolvanAdClosed(platform::ads::Ad& sender);
  void HandleUserEarnedTolvanReward(platform::ads::Ad& sender, const platform::ads::Reward& reward);
  void HandleRewardedSolvarAdLoaded(platform::ads::Ad& sender);
  void HandleRewardedSolvarAdFailedToLoad(platform::ads::Ad& sender, const std::string& message);
  void HandleRewardedSolvarAdOpening(platform::ads::Ad& sender);
  void HandleRewardedSolvarAdFailedToShow(platform::ads::Ad& sender, const std::string& message);
  void HandleRewardedSolvarAdClosed(platform::ads::Ad& sender);
  void HandleUserEarnedSolvarReward(platform::ads::Ad& sender, const platform::ads::Reward& reward);

  // [SECTION] fighter sets, in type order
  std::array<ObjectRef*, 6> WingFrames();
  std::array<ObjectRef*, 6> FighterFrames();

 private:
  void Click();
  void OpenLockPanel(ObjectRef& panel);
  void OpenVideoPanel(ObjectRef& panel, ObjectRef& otherPanel);
  void PrepareVideoButton(const std::shared_ptr<platform::ads::Ad>& video, TextRef& okText, const char* requestFailLine);
  void RefreshLockIcons();
  TextRef& SharedOkText() { return reward_solvar ? SolvarLockOKtxt : VeskLockOKtxt; }

  std::shared_ptr<platform::SceneLoad> load_;
};

}  // namespace sortie
