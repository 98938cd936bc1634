/*
 * Fills the hangar screen once from the shared menu record: the page mode decides which rows are
 * visible, then the toggles, levels, fighter picture and sliders take their recorded values. After
 * that only the score text is refreshed here, on each OnGUI call of the upgrade page.
 */
#include "hangar/setup_start.h"

#include <string>

#include "hangar/upgrades.h"

namespace sortie {

using hangar::SetActive;
using hangar::SetImagesUnder;
using hangar::SetText;
using upgrades::Upgrade;

void SetupStart::Start() {
  const bool upgradePage = setting_mode != MODE_SETTINGS;
  for (ObjectRef* row : {&S_MusicS, &S_XaxisS, &S_YaxisS, &S_CtypS, &S_SentS, &S_WepType}) SetActive(*row, !upgradePage);
  for (ObjectRef* row : {&U_KorvaneS, &U_LaserS, &U_HeadSeekS, &U_GoldImage}) SetActive(*row, upgradePage);
  // The mothership is a REBELLION ship.
  SetActive(U_FrigateS, upgradePage && !IsRepublic());
  SetText(TileText, upgradePage ? "Upgrade" : "Settings");

  SetImagesUnder(CType_But, isctype1 == 1 ? ctype1 : ctype2);
  // Here any non-zero style shows laser1img, while the other toggles test for exactly 1.
  SetImagesUnder(LStyle_But, laser_style != 0 ? laser1img : laser0img);
  SetImagesUnder(XReverse_But, isXReverse == 1 ? YROn : YROf);
  SetImagesUnder(YReverse_But, isYReverse == 1 ? YROn : YROf);

  SetText(PLV, upgrades::LevelText(Upgrade::Hull));
  SetText(LLV, upgrades::LevelText(Upgrade::Laser));
  SetText(HLV, upgrades::LevelText(Upgrade::Light));
  SetText(MLV, upgrades::LevelText(Upgrade::Mothership));

  if (platform::UiImage* img = PlaneImg.Get()) img->texture = FlownFighterSprite();

  if (platform::UiSlider* s = Slider.Get()) s->value = static_cast<float>(control_sen);
  if (platform::UiSlider* s = vSlider.Get()) s->value = static_cast<float>(Effect_Volume);
}

void SetupStart::OnGUI() {
  if (setting_mode == MODE_UPGRADE) SetText(GoldenText, std::to_string(game_score));
}

const SetupStart::Sprite& SetupStart::FlownFighterSprite() const {
  const Sprite* rebellion[6] = {&korvaneimg, &dashelimg, &pelorinimg, &gethrinimg, &zephranimg, &tolvanimg};
  const Sprite* republic[6] = {&orvelimg, &nyraimg, &tarvoskimg, &repyimg, &solvarfighterimg, &Veskfighterimg};
  int type = CurrentFighter();
  // Slot 0 serves type 0 and anything outside 1 to 5, which keeps the index inside both six-entry
  // tables: type 3 gives slot 3 (gethrinimg or repyimg), type 7 gives slot 0.
  size_t slot = type >= 1 && type <= 5 ? static_cast<size_t>(type) : 0;
  return IsRepublic() ? *republic[slot] : *rebellion[slot];
}

}  // namespace sortie
