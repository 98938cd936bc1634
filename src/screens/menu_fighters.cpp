/*
 * Draws and changes the fighter choice of both campaigns and opens a panel for a locked fighter. A
 * type from 0 to 5 indexes parallel tables of frames, pictures and sprites. The handlers of
 * lockable fighters test the lock and then either pass the type to SelectFreeFighter, which
 * redraws and saves, or open a lock panel, for some fighters with a reward video prepared. The
 * controller steps read the lock icons instead, so RefreshLockIcons must have run before them, and
 * they leave the choice unsaved.
 */
#include "screens/menu_start.h"

#include "ads/ad_calls.h"
#include "platform/log.h"
#include "screens/ui_objects.h"

namespace sortie {

using ui::IsActive;
using ui::SetActive;
using ui::SetSprite;
using ui::SetText;

namespace {

using ImageRef = MenuStart::ImageRef;
using Sprite = MenuStart::Sprite;

// The index is the fighter type, in the same order as kWingSprites and WingFrames; a change of
// order in one must be made in all three.
constexpr ImageRef MenuStart::*kWingPictures[6] = {&MenuStart::KorvaneImg, &MenuStart::DashelImg,
                                                    &MenuStart::PelorinImg, &MenuStart::GethrinImg,
                                                    &MenuStart::ZephranImg, &MenuStart::TolvanImg};
constexpr Sprite MenuStart::*kWingSprites[6] = {&MenuStart::korvaneimg, &MenuStart::dashelimg, &MenuStart::pelorinimg,
                                                &MenuStart::gethrinimg, &MenuStart::zephranimg, &MenuStart::tolvanimg};
constexpr ImageRef MenuStart::*kFighterPictures[6] = {&MenuStart::ORVELImg, &MenuStart::NyraImg,
                                                      &MenuStart::TARVOSKImg, &MenuStart::RepYImg,
                                                      &MenuStart::SolvarFighterImg, &MenuStart::VeskFighterImg};
constexpr Sprite MenuStart::*kFighterSprites[6] = {&MenuStart::orvelimg, &MenuStart::nyraimg,
                                                   &MenuStart::tarvoskimg, &MenuStart::repyimg,
                                                   &MenuStart::solvarfighterimg, &MenuStart::Veskfighterimg};

// Progress in either of the two fields is enough, and the value must exceed 12: at 12 the fighter
// stays locked, at 13 it opens.
bool ZephranOpen() { return MenuStart::pass_lv > 12 || MenuStart::pass0_lv > 12; }
bool RepYOpen() { return MenuStart::passw2_lv > 20 || MenuStart::pass0w2_lv > 20; }

// Turns the stored count into the number of videos left out of four: count 1 leaves 3. Zero, like
// any unlisted value, reads as 4 left; But_SelectTolvan never asks with 4 or more.
const char* TolvanMessage(int count) {
  switch (count) {
    case 1: return "Watch online video 3 times or pass mission 35 to unlock";
    case 2: return "Watch online video 2 times or pass mission 35 to unlock";
    case 3: return "Watch online video 1 more time or pass mission 35 to unlock";
    default: return "Watch online video 4 times or pass mission 35 to unlock";
  }
}

const char* FiveVideoMessage(int count) {
  switch (count) {
    case 1: return "Watch online video 4 times to unlock";
    case 2: return "Watch online video 3 times to unlock";
    case 3: return "Watch online video 2 times to unlock";
    case 4: return "Watch online video 1 more timeto unlock";
    default: return "Watch online video 5 times to unlock";
  }
}

}  // namespace

std::array<MenuStart::ObjectRef*, 6> MenuStart::WingFrames() {
  return {&SelectKorvane, &SelectDashel, &SelectPelorin, &SelectGethrin, &SelectZephran, &SelectTolvan};
}

std::array<MenuStart::ObjectRef*, 6> MenuStart::FighterFrames() {
  return {&SelectORVEL, &SelectNyra, &SelectTARVOSK, &SelectRepY, &SelectSolvarFighter, &SelectVeskFighter};
}

// [SECTION] pictures and frames

void MenuStart::ReDrawAllWing_Img() {
  for (int i = 0; i < 6; ++i)
    if (platform::UiImage* img = (this->*kWingPictures[i]).Get()) img->texture = this->*kWingSprites[i];
}

void MenuStart::ReDrawAllFighter_Img() {
  for (int i = 0; i < 6; ++i)
    if (platform::UiImage* img = (this->*kFighterPictures[i]).Get()) img->texture = this->*kFighterSprites[i];
}

void MenuStart::Show_DisselectAllWingImg() {
  for (ObjectRef* f : WingFrames()) SetSprite(*f, selectn);
}

void MenuStart::Show_DisselectAllFighterImg() {
  for (ObjectRef* f : FighterFrames()) SetSprite(*f, selectn);
}

void MenuStart::Redraw_Wings() {
  if (IsRepublic()) {
    if (fighterW2_type > MAXW2PLANE) fighterW2_type = 0;
    if (fighterW2_type < 0) return;
    Show_DisselectAllFighterImg();
    SetSprite(*FighterFrames()[static_cast<size_t>(fighterW2_type)], selecty);
    ReDrawAllFighter_Img();
  } else {
    if (fighter_type > MAXPLANE) fighter_type = 0;
    Show_DisselectAllWingImg();
    // Unlike the reset above, this only picks the frame: a negative type, or one above 5 that
    // MAXPLANE still lets through, highlights frame 0 and keeps its value.
    int shown = fighter_type >= 1 && fighter_type <= 5 ? fighter_type : 0;
    SetSprite(*WingFrames()[static_cast<size_t>(shown)], selecty);
    ReDrawAllWing_Img();
  }
}

void MenuStart::RefreshLockIcons() {
  // Only the current campaign's icons are updated. In the REBELLION branch mission progress raises
  // tolvan_lock to 4, which is why But_SelectTolvan can test the count alone.
  if (IsRepublic()) {
    SetActive(RepYLockimg, !RepYOpen());
    SetActive(SolvarLockimg, solvar_fighter_lock < 5);
    SetActive(VeskLockimg, Vesk_fighter_lock < 5);
  } else {
    SetActive(ZephranLockimg, !ZephranOpen());
    // Progress opens Tolvan as well; the stored video count stays as it was.
    if (tolvan_lock <= 3 && (pass_lv > 35 || pass0_lv > 35)) tolvan_lock = 4;
    SetActive(TolvanLockimg, tolvan_lock < 4);
  }
}

// [SECTION] choosing

void MenuStart::SelectFreeFighter(int campaign, int type) {
  // Locks are not checked here; that is up to the caller. The range check protects the six-entry
  // frame arrays.
  if (type < 0 || type > 5) return;
  Click();
  if (campaign == REPUBLIC) {
    Show_DisselectAllFighterImg();
    SetSprite(*FighterFrames()[static_cast<size_t>(type)], selecty);
    ReDrawAllFighter_Img();
    if (fighterW2_type != type) {
      fighterW2_type = type;
      Save("fighterW2_type");
    }
  } else {
    Show_DisselectAllWingImg();
    SetSprite(*WingFrames()[static_cast<size_t>(type)], selecty);
    ReDrawAllWing_Img();
    if (fighter_type != type) {
      fighter_type = type;
      Save("fighter_type");
    }
  }
}

void MenuStart::But_SelectOrvel() {
  platform::log::Write("Select Orvel");
  SelectFreeFighter(REPUBLIC, 0);
}

void MenuStart::But_SelectNyra() {
  platform::log::Write("Select Nyra");
  SelectFreeFighter(REPUBLIC, 1);
}

void MenuStart::But_SelectTarvosk() {
  platform::log::Write("Select Tarvosk");
  SelectFreeFighter(REPUBLIC, 2);
}

void MenuStart::OpenLockPanel(ObjectRef& panel) {
  // The list includes all three panels this method is called with, so the wanted one is closed
  // here too and must be activated after the loop.
  for (ObjectRef* o : {&UpgradS, &SettingS, &SelectWingALL, &SelectFighterAll, &DiffcultG, &SelectMisionG,
                       &ZephranLockInfo, &TolvanLockInfo, &RepYLockInfo})
    SetActive(*o, false);
  SetActive(panel, true);
  SetActive(RebellionBut, false);
  SetActive(RepublicBut, false);
}

void MenuStart::OpenVideoPanel(ObjectRef& panel, ObjectRef& otherPanel) {
  for (ObjectRef* o : {&UpgradS, &SettingS, &SelectWingALL, &SelectFighterAll, &DiffcultG, &SelectMisionG,
                       &ZephranLockInfo, &RepYLockInfo, &TolvanLockInfo, &RebellionBut, &RepublicBut, &otherPanel})
    SetActive(*o, false);
  SetActive(panel, true);
}

void MenuStart::PrepareVideoButton(const std::shared_ptr<platform::ads::Ad>& video, TextRef& okText,
                                   const char* requestFailLine) {
  // Without a video the button keeps its text. A loaded one reads Watch; otherwise the text turns
  // to Waiting and a load is requested on each call.
  if (!video) return;
  if (video->IsLoaded()) {
    SetText(okText, "Watch");
    return;
  }
  SetText(okText, "Waiting");
  LoadGuarded(*video, requestFailLine);
}

void MenuStart::But_SelectZephran() {
  Click();
  if (ZephranOpen()) SelectFreeFighter(REBELLION, 4);
  else OpenLockPanel(ZephranLockInfo);
}

void MenuStart::But_SelectRepY() {
  Click();
  if (!RepYOpen()) {
    OpenLockPanel(RepYLockInfo);
    return;
  }
  platform::log::Write("Select Republic Y");
  SelectFreeFighter(REPUBLIC, 3);
}

void MenuStart::But_SelectTolvan() {
  if (tolvan_lock >= 4) {
    SelectFreeFighter(REBELLION, 5);
    return;
  }
  PrepareVideoButton(rewardBasedVideoTolvan, TolvanLockOKtxt, "Request rewardBasedVideoTolvan failed");
  SetText(TolvanLockMtxt, TolvanMessage(tolvan_lock));
  OpenLockPanel(TolvanLockInfo);
}

void MenuStart::But_SelectSolvarFighter() {
  Click();
  // Solvar and Vesk share one video, and SharedOkText uses this flag to pick which button text is
  // meant, so it is set before the video is prepared.
  reward_solvar = true;
  if (solvar_fighter_lock >= 5) {
    SelectFreeFighter(REPUBLIC, 4);
    return;
  }
  OpenVideoPanel(SolvarLockInfo, VeskLockInfo);
  PrepareVideoButton(rewardBasedVideoSolvar, SolvarLockOKtxt, "Request rewardBasedVideoSolvar failed");
  SetText(SolvarLockMtxt, FiveVideoMessage(solvar_fighter_lock));
}

void MenuStart::But_SelectVeskFighter() {
  Click();
  reward_solvar = false;
  if (Vesk_fighter_lock >= 5) {
    SelectFreeFighter(REPUBLIC, 5);
    return;
  }
  OpenVideoPanel(VeskLockInfo, SolvarLockInfo);
  PrepareVideoButton(rewardBasedVideoSolvar, VeskLockOKtxt, "Request rewardBasedVideoSolvar failed");
  SetText(VeskLockMtxt, FiveVideoMessage(Vesk_fighter_lock));
}

void MenuStart::But_CancelLockInfo() {
  for (ObjectRef* o : {&ZephranLockInfo, &TolvanLockInfo, &RepYLockInfo, &SolvarLockInfo, &VeskLockInfo, &mission})
    SetActive(*o, false);
  // Both fighter groups are switched on here; Draw_Word_Select then hides the one of the other
  // campaign and brings back the campaign buttons.
  for (ObjectRef* o : {&UpgradS, &SettingS, &SelectWingALL, &SelectFighterAll, &DiffcultG, &SelectMisionG})
    SetActive(*o, true);
  Draw_Word_Select();
}

// [SECTION] controller stepping

void MenuStart::NextWing() {
  platform::log::Write("chane airplane");
  int t = fighter_type + 1;
  // The checks run in rising order so one skip can lead to the next: from type 3 with both locked,
  // 4 becomes 5, then 6, and wraps to 0.
  if (t == 4 && IsActive(ZephranLockimg)) ++t;
  if (t == 5 && IsActive(TolvanLockimg)) ++t;
  if (t > 5) t = 0;
  fighter_type = t;
  Redraw_Wings();
}

void MenuStart::PreviousWing() {
  int t = fighter_type - 1;
  if (t == 4 && IsActive(ZephranLockimg)) --t;
  if (t == 5 && IsActive(TolvanLockimg)) --t;
  // Below 0 the step wraps to the highest open type: 5 if Tolvan is open, else 4 if Zephran is,
  // else 3, since types 0 to 3 have no lock icon.
  if (t < 0) t = !IsActive(TolvanLockimg) ? 5 : !IsActive(ZephranLockimg) ? 4 : 3;
  fighter_type = t;
  Redraw_Wings();
}

}  // namespace sortie
