/*
 * Runs the main menu from scene start to mission load. Start loads the record and then draws from
 * it; after that, buttons and the controller change the record's fields and call the drawing
 * methods again. DrawDiffcult is the hub: it sets temp_lv, the progress for the current campaign
 * and difficulty, on which both the attack lock and the opening of a briefing depend.
 * But_SelectMissionS leads to the briefing, and But_GoAttack leaves it and raises load_flg, which
 * stops controller input in Update and turns on the overlay in OnGUI.
 */
#include "screens/menu_start.h"

#include "ads/ad_calls.h"
#include "platform/audio/audio_source.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "screens/ui_objects.h"

namespace sortie {

using ui::IsActive;
using ui::SetActive;
using ui::SetSprite;
using ui::SetText;

MenuStart::MenuStart() {
  // Buttons reach the handlers by name, as the authored objects are wired.
  OnMessage("But_Rebellion", [this] { But_Rebellion(); });
  OnMessage("But_Republic", [this] { But_Republic(); });
  OnMessage("But_SelectMissionL", [this] { But_SelectMissionL(); });
  OnMessage("But_SelectMissionR", [this] { But_SelectMissionR(); });
  OnMessage("But_SelectMissionS", [this] { But_SelectMissionS(); });
  OnMessage("But_GoAttack", [this] { But_GoAttack(); });
  OnMessage("But_CancelAttack", [this] { But_CancelAttack(); });
  OnMessage("Button_Easy", [this] { Button_Easy(); });
  OnMessage("Button_Normal", [this] { Button_Normal(); });
  OnMessage("Button_Hard", [this] { Button_Hard(); });
  OnMessage("Button_Super", [this] { Button_Super(); });
  OnMessage("But_SelectZephran", [this] { But_SelectZephran(); });
  OnMessage("But_SelectTolvan", [this] { But_SelectTolvan(); });
  OnMessage("But_SelectOrvel", [this] { But_SelectOrvel(); });
  OnMessage("But_SelectNyra", [this] { But_SelectNyra(); });
  OnMessage("But_SelectTarvosk", [this] { But_SelectTarvosk(); });
  OnMessage("But_SelectRepY", [this] { But_SelectRepY(); });
  OnMessage("But_SelectSolvarFighter", [this] { But_SelectSolvarFighter(); });
  OnMessage("But_SelectVeskFighter", [this] { But_SelectVeskFighter(); });
  OnMessage("But_CancelLockInfo", [this] { But_CancelLockInfo(); });
  OnMessage("UnlockTolvanOK", [this] { UnlockTolvanOK(); });
  OnMessage("UnlockSolvarOK", [this] { UnlockSolvarOK(); });
  // These two are not buttons: But_GoAttack and Start hand the same names to Invoke for a delayed
  // call, so the strings must match.
  OnMessage("Loading_Game", [this] { Loading_Game(); });
  OnMessage("Generator_Pre_Drekk", [this] { Generator_Pre_Drekk(); });
  // The hangar component's fighter buttons on the menu ask for the frames to follow the record.
  OnMessage("Redraw_Wings", [this] { Redraw_Wings(); });
}

// [SECTION] engine hooks

void MenuStart::Start() {
  attack_start = false;
  // Must come before the drawing calls below, which read the record's score, mission, progress and
  // fighter fields.
  Load();
  SetText(GoldenText, std::to_string(game_score));
  Draw_Word_Select();
  Redraw_Wings();
  for (ObjectRef* panel : {&ZephranLockInfo, &TolvanLockInfo, &RepYLockInfo, &SolvarLockInfo, &VeskLockInfo})
    SetActive(*panel, false);
  Setup_Effect_Vol();
  DrawDiffcult();
  Invoke("Generator_Pre_Drekk", 1.5f);

  platform::Vec2 screen = world()->screenSize();
  // Whole-pixel arithmetic. On 1920 by 1080 the bar frame is at x 640, y 504, 640 wide and 72
  // high, which centres it; the label rectangle starts right under it at 576 and is 216 high.
  int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  iconH = static_cast<float>(h) * 0.2f;
  load_flg = false;
  rectDialogb = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  rectLoadBut = {static_cast<float>(w / 2 - w / 6), static_cast<float>(h / 2 - h / 30), static_cast<float>(w / 3),
                 static_cast<float>(h / 15)};
  rectLoading = {rectLoadBut.x, rectLoadBut.y, 0, rectLoadBut.height};
  rectLoad = {0, static_cast<float>(h / 2 - h / 30 + h / 15), static_cast<float>(w), static_cast<float>(h / 5)};
  DisplayStr = "Loading....";

  InitialiseAdsGuarded("Initialize reward ads", "Initialize reward ads failed", false);
  Initial_Ads_Tolvan();
  Initial_Ads_Solvar();
}

void MenuStart::Update() {
  platform::Input& in = input();
  if (in.GetKeyDown(platform::Key::Escape)) world()->Quit();

  // The fraction becomes a percentage, 0.45 giving 45. With no load started yet, the value set by
  // But_GoAttack stays.
  if (load_ && !load_->isDone) {
    load_flg = true;
    load_progress = load_->progress * 100.0f;
  }
  // Once a mission is on its way the controller must not open a second briefing or start it twice.
  if (load_flg) return;

  if (in.GetButtonDown("XBox_A")) {
    if (IsActive(mission)) But_GoAttack();
    else But_SelectMissionS();
  }
  if (in.GetButtonDown("XBox_B")) {
    if (IsActive(mission)) But_CancelAttack();
    else But_SelectMissionS();
  }
  // Stepping is tied to the REBELLION group being shown, so it also stops while a briefing or lock
  // panel hides that group.
  if (IsActive(SelectWingALL)) {
    if (in.GetButtonDown("XBox_Y")) NextWing();
    if (in.GetButtonDown("XBox_X")) PreviousWing();
  }
  if (in.GetButtonDown("XBox_LB")) But_SelectMissionL();
  if (in.GetButtonDown("XBox_RB")) But_SelectMissionR();
}

void MenuStart::OnGUI() {
  platform::Gui& gui = world()->gui;
  gui.skin = skin;
  if (!load_flg) return;
  platform::GuiStyle& label = gui.CurrentSkin().label;
  label.fontSize = static_cast<int>(iconH * 0.4f);
  label.normal.textColor = platform::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f);
  label.alignment = platform::TextAnchor::MiddleCenter;
  // Drawn back to front: backdrop, text, frame, then the fill. At 45 percent a frame 640 wide
  // gives a fill of 288.
  gui.DrawTexture(rectDialogb, gui_dialogb);
  gui.Label(rectLoad, DisplayStr);
  gui.DrawTexture(rectLoadBut, gui_loadbot);
  // rectLoadBut's width is W div 3.
  rectLoading.width = load_progress * rectLoadBut.width / 100.0f;
  gui.DrawTexture(rectLoading, gui_load);
}

void MenuStart::OnDestroy() {
  for (auto* video : {&rewardBasedVideoTolvan, &rewardBasedVideoSolvar}) {
    if (*video) (*video)->Destroy();
    video->reset();
  }
}

void MenuStart::Click() {
  if (auto* source = GetComponent<platform::AudioSource>()) source->PlayOneShot(sound_btn);
}

// [SECTION] campaign, difficulty, mission selector

void MenuStart::Draw_Word_Select() {
  SetSprite(RebellionBut, unselectimg);
  SetSprite(RepublicBut, unselectimg);
  if (word_select_mode == REPUBLIC) {
    // Drawing REPUBLIC sets the REBELLION difficulty to 1 in memory; the REPUBLIC choice lives in
    // diffcultw2.
    diffcult = 1;
    SetSprite(RepublicBut, selectimg);
    SetActive(DiffcultG, true);
    DrawDiffcult();
    SetActive(SelectWingALL, false);
    SetActive(SelectFighterAll, true);
    if (passw2_lv > maxw2level) passw2_lv = maxw2level;
    SetText(AttackText, "Attack " + std::to_string(gamew2_lv) + "/" + std::to_string(maxw2level));
  } else {
    SetSprite(RebellionBut, selectimg);
    SetActive(DiffcultG, true);
    DrawDiffcult();
    SetActive(SelectWingALL, true);
    SetActive(SelectFighterAll, false);
    if (pass_lv > maxlevel) pass_lv = maxlevel;
    SetText(AttackText, "Attack " + std::to_string(game_lv) + "/" + std::to_string(maxlevel));
  }
  // Lock panels hide these two, and But_CancelLockInfo relies on this step to bring them back.
  SetActive(RebellionBut, true);
  SetActive(RepublicBut, true);
  Draw_AttackLock();
  Redraw_Wings();
}

// Sets state as well as sprites: temp_lv, and the lock flags read by the Hard and Super handlers.
// Hence it has to run after a change of campaign or difficulty. A difficulty other than 0, 2 or 3
// highlights Normal.
void MenuStart::DrawDiffcult() {
  for (ObjectRef* b : {&EasyBut, &NormalBut, &HardBut, &SuperBut}) SetSprite(*b, unselectimg);
  bool republic = IsRepublic();
  int d = CurrentDifficulty();
  ObjectRef& chosen = d == 0 ? EasyBut : d == 2 ? HardBut : d == 3 ? SuperBut : NormalBut;
  temp_lv = ProgressField(republic ? REPUBLIC : REBELLION, d);
  SetSprite(chosen, selectimg);
  if (republic) {
    // A value of 15 opens the button, 14 does not: Hard looks at passw2_lv, Super at pass2w2_lv.
    // The REBELLION branch works alike, opening at 29.
    hardw2_lock = !(passw2_lv > 14);
    SetActive(HardLockImg, hardw2_lock);
    superw2_lock = !(pass2w2_lv > 14);
    SetActive(SuperLockImg, superw2_lock);
  } else {
    hard_lock = !(pass_lv > 28);
    SetActive(HardLockImg, hard_lock);
    super_lock = !(pass2_lv > 28);
    SetActive(SuperLockImg, super_lock);
  }
  RefreshLockIcons();
  Draw_AttackLock();
}

// The lock shows when the mission lies beyond the progress: with temp_lv 5, mission 5 is open and
// mission 6 is locked.
void MenuStart::Draw_AttackLock() { SetActive(AttackLock, temp_lv < CurrentMission()); }

void MenuStart::But_Rebellion() {
  Click();
  if (!IsRepublic()) return;
  SetActive(SelectWingALL, true);
  SetActive(SelectFighterAll, false);
  word_select_mode = REBELLION;
  Save("word_select_mode");
  Draw_Word_Select();
}

void MenuStart::But_Republic() {
  Click();
  if (IsRepublic()) return;
  SetActive(SelectWingALL, false);
  SetActive(SelectFighterAll, true);
  word_select_mode = REPUBLIC;
  Save("word_select_mode");
  Draw_Word_Select();
}

namespace {
// Binds to the difficulty field of the current campaign. A repeated or locked choice leaves the
// record untouched; otherwise the field is set before Save and DrawDiffcult, since the latter
// recomputes temp_lv for the new difficulty.
void ChooseDifficulty(MenuStart& m, int value, bool locked) {
  int& field = MenuStart::IsRepublic() ? MenuStart::diffcultw2 : MenuStart::diffcult;
  if (field == value || locked) return;
  field = value;
  MenuStart::Save(MenuStart::IsRepublic() ? "diffcultw2" : "diffcult");
  m.DrawDiffcult();
}
}  // namespace

void MenuStart::Button_Easy() {
  Click();
  ChooseDifficulty(*this, 0, false);
}

void MenuStart::Button_Normal() {
  Click();
  ChooseDifficulty(*this, 1, false);
}

void MenuStart::Button_Hard() {
  Click();
  ChooseDifficulty(*this, 2, IsRepublic() ? hardw2_lock : hard_lock);
}

void MenuStart::Button_Super() {
  Click();
  ChooseDifficulty(*this, 3, IsRepublic() ? superw2_lock : super_lock);
}

void MenuStart::But_SelectMissionL() {
  Click();
  // A reference, so the step changes the record's mission at once; But_GoAttack saves it. Below 1
  // it wraps to the last one. Locked missions can be reached too, with the lock shown.
  int& m = IsRepublic() ? gamew2_lv : game_lv;
  int last = IsRepublic() ? maxw2level : maxlevel;
  if (--m < 1) m = last;
  SetText(AttackText, "Attack " + std::to_string(m) + "/" + std::to_string(last));
  Draw_AttackLock();
}

void MenuStart::But_SelectMissionR() {
  Click();
  int& m = IsRepublic() ? gamew2_lv : game_lv;
  int last = IsRepublic() ? maxw2level : maxlevel;
  if (++m > last) m = 1;
  SetText(AttackText, "Attack " + std::to_string(m) + "/" + std::to_string(last));
  Draw_AttackLock();
}

void MenuStart::But_SelectMissionS() {
  // This is the gate for locked missions: But_GoAttack does not compare progress again.
  if (temp_lv >= CurrentMission()) {
    Show_MissionS();
    if (IsRepublic()) Click();
  } else {
    Click();
  }
}

void MenuStart::Show_MissionS() {
  SetActive(mission, true);
  Click();
  for (ObjectRef* o : {&UpgradS, &SettingS, &SelectWingALL, &SelectFighterAll, &RebellionBut, &RepublicBut, &DiffcultG,
                       &SelectMisionG})
    SetActive(*o, false);
  SetMissionText();
}

void MenuStart::SetMissionText() {
  if (IsRepublic()) Mission_Republic();
  else Mission_Rebellion();
}

void MenuStart::But_CancelAttack() {
  Click();
  SetActive(mission, false);
  // The fighter groups are left out of the list because Draw_Word_Select shows just the one for
  // the current campaign.
  for (ObjectRef* o : {&UpgradS, &SettingS, &DiffcultG, &SelectMisionG, &RebellionBut, &RepublicBut}) SetActive(*o, true);
  Draw_Word_Select();
}

// [SECTION] starting the mission, background

void MenuStart::But_GoAttack() {
  Click();
  for (ObjectRef* o : {&mission, &SelectWingALL, &SelectFighterAll, &DiffcultG, &SelectMisionG}) SetActive(*o, false);
  Save(IsRepublic() ? "gamew2_lv" : "game_lv");
  DisplayStr = "Loading game";
  load_progress = 0.0f;
  // Raised here rather than left to Update, because on the calibration path the load starts only
  // after 1.5 seconds and the controller must already be blocked.
  load_flg = true;
  if (isctype1 != 1) {
    Show_Calibrate();
    Invoke("Loading_Game", 1.5f);
  } else {
    LoadLevelWithProgress("xflight");
    attack_start = true;
  }
}

void MenuStart::Show_Calibrate() { SetActive(CalibrateObj, true); }

void MenuStart::Loading_Game() {
  SetActive(CalibrateObj, false);
  LoadLevelWithProgress("xflight");
  attack_start = true;
}

// Keeping the handle is what lets Update follow the progress.
void MenuStart::LoadLevelWithProgress(const std::string& levelToLoad) { load_ = world()->LoadSceneAsync(levelToLoad); }

void MenuStart::Generator_Pre_Drekk() {
  // Holds pointers to the editor-set templates, so none is copied into the table; an empty one is
  // skipped in the loop.
  const std::pair<const platform::TemplateRef*, platform::Vec3> placed[] = {
      {&BackGDrekk1, {0, -130, -16}},   {&BackGDrekk2, {-100, 0, 60}},     {&BackGDrekk3, {0, 73, 70}},
      {&BackZephran, {276, -281, 427}}, {&BackEnemySpawn, {0, 0, 600}}, {&BackFriendSpawn, {0, 0, -200}},
  };
  for (const auto& [t, pos] : placed)
    if (!t->empty()) world()->Instantiate(*t, pos, platform::Quat::Identity());
}

}  // namespace sortie
