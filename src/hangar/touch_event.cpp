/*
 * Turns button and slider messages into changes of the shared menu record and the matching
 * pictures or texts. Setting toggles and the volume slider change values in memory only; leaving
 * for the menu saves them, hides the interface and starts an asynchronous scene load. From then on
 * Update copies the load's progress and OnGUI draws the overlay from it, using rectangles laid out
 * in Start.
 */
#include "hangar/touch_event.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/audio/audio_source.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene/world.h"

namespace sortie {

using hangar::SetActive;
using hangar::SetImagesUnder;
using hangar::SetText;

namespace {

// Sliders report floats; a value that does not fit an int (or is not a number) must not reach the cast.
int TruncateStep(float v) {
  // Casting NaN or an infinity to int is undefined behaviour, so these become 0.
  if (!std::isfinite(v)) return 0;
  // Half of INT_MAX, 1073741823, rounds to 1073741824 as a float and still fits an int; INT_MAX
  // itself would round up to 2147483648 and overflow the cast.
  constexpr float kLimit = static_cast<float>(std::numeric_limits<int>::max() / 2);
  if (v > kLimit) return static_cast<int>(kLimit);
  if (v < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(v);
}

// Whole steps 0..10 pass through truncated; anything else takes the fallback.
int StepOrFallback(float v, int fallback) {
  // The negated range test also catches NaN, which fails both comparisons. 7.9 gives 7 and 10.0
  // gives 10, while 10.5 and -0.1 give the fallback.
  if (!(v >= 0.0f && v <= 10.0f)) return fallback;
  return static_cast<int>(v);
}

std::string FormatValue(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

TouchEvent::TouchEvent() {
  OnMessage("But_GoSetup_P", [this] { But_GoSetup_P(); });
  OnMessage("But_GoUpgrade_P", [this] { But_GoUpgrade_P(); });
  OnMessage("But_CtypeToggle_P", [this] { But_CtypeToggle_P(); });
  OnMessage("But_XRToggle_P", [this] { But_XRToggle_P(); });
  OnMessage("But_YRToggle_P", [this] { But_YRToggle_P(); });
  OnMessage("But_LaserStyle", [this] { But_LaserStyle(); });
  OnMessage("vSlider_Change", [this] { vSlider_Change(); });
  OnMessage("But_GoMenu_P", [this] { But_GoMenu_P(); });
  OnMessage("But_Upgrade_P", [this] { But_Upgrade_P(); });
  OnMessage("But_Upgrade_S", [this] { But_Upgrade_S(); });
  OnMessage("But_Upgrade_L", [this] { But_Upgrade_L(); });
  OnMessage("But_Upgrade_H", [this] { But_Upgrade_H(); });
  OnMessage("But_SelectKorvane", [this] { But_SelectKorvane(); });
  OnMessage("But_SelectDashel", [this] { But_SelectDashel(); });
  OnMessage("But_SelectPelorin", [this] { But_SelectPelorin(); });
  OnMessage("But_SelectGethrin", [this] { But_SelectGethrin(); });
}

// [SECTION] engine hooks

void TouchEvent::Start() {
  back_happen = false;
  load_flg = false;
  platform::Vec2 screen = world()->screenSize();
  int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  iconH = static_cast<float>(h) * 0.2f;
  rectDialogb = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  // The divisions are integer ones. On a 1280 by 720 screen the bar frame lies at x 427, y 336,
  // 426 wide and 48 high, and the text area starts right below it at y 384, 144 high.
  rectLoad = {0, static_cast<float>(h / 2 - h / 30 + h / 15), static_cast<float>(w), static_cast<float>(h / 5)};
  rectLoadBut = {static_cast<float>(w / 2 - w / 6), static_cast<float>(h / 2 - h / 30), static_cast<float>(w / 3),
                 static_cast<float>(h / 15)};
  rectLoading = {rectLoadBut.x, rectLoadBut.y, 0, rectLoadBut.height};
  DisplayStr = "Loading....";
}

void TouchEvent::Update() {
  // back_happen latches the first press, so a key reported over several frames does not save and
  // start a load again on each Update.
  if (is_setuppage && input().GetKey(platform::Key::Escape) && !back_happen) {
    back_happen = true;
    But_GoMenu_P();
    platform::log::Write("Escape pressed");
  }
  // load_ is null until LoadLevelWithProgress runs. Its progress is scaled from a fraction to
  // percent, and once the load is done the last percentage stays.
  if (load_ && !load_->isDone) {
    load_flg = true;
    load_progress = load_->progress * 100.0f;
  }
}

void TouchEvent::OnGUI() {
  platform::Gui& gui = world()->gui;
  gui.skin = skin;
  if (!load_flg) return;
  platform::GuiStyle& label = gui.CurrentSkin().label;
  // At a screen height of 720, iconH is 144 and the font size 57 (57.6 truncated).
  label.fontSize = static_cast<int>(iconH * 0.4f);
  label.normal.textColor = platform::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
  label.alignment = platform::TextAnchor::MiddleCenter;
  // Draw order matters: the full-screen backdrop comes first and the growing bar last, so it lies
  // over its frame.
  gui.DrawTexture(rectDialogb, gui_dialogb);
  gui.Label(rectLoad, DisplayStr);
  gui.DrawTexture(rectLoadBut, gui_loadbot);
  // rectLoadBut is W div 3 wide: the full bar at 100 %.
  rectLoading.width = load_progress * rectLoadBut.width / 100.0f;
  gui.DrawTexture(rectLoading, gui_load);
}

// [SECTION] menu side: opening the hangar, free fighters

void TouchEvent::OpenHangar(int mode) {
  Click();
  Save("game_lv");
  // Must be set before the scene loads, because SetupStart::Start reads it to choose the page.
  setting_mode = mode;
  world()->LoadScene("setupnew");
}

void TouchEvent::But_GoSetup_P() { OpenHangar(MODE_SETTINGS); }
void TouchEvent::But_GoUpgrade_P() { OpenHangar(MODE_UPGRADE); }

void TouchEvent::SelectWing(int type) {
  Click();
  // Choosing the current fighter again skips the save, but the redraw message below is still sent.
  if (fighter_type != type) {
    fighter_type = type;
    Save("fighter_type");
  }
  // The frames and pictures belong to the menu; it marks the new choice from the record.
  platform::GameObject* menu = wingsMenu ? wingsMenu.Get() : gameObject();
  menu->SendMessage("Redraw_Wings");
}

void TouchEvent::But_SelectKorvane() { SelectWing(0); }
void TouchEvent::But_SelectDashel() { SelectWing(1); }
void TouchEvent::But_SelectPelorin() { SelectWing(2); }
void TouchEvent::But_SelectGethrin() { SelectWing(3); }

// [SECTION] settings

void TouchEvent::But_CtypeToggle_P() {
  Click();
  // This setting alternates between 1 and 2, not 1 and 0; any value other than 1 goes back to 1.
  if (isctype1 == 1) {
    isctype1 = 2;
    SetImagesUnder(CType_But, ctype2);
  } else {
    isctype1 = 1;
    SetImagesUnder(CType_But, ctype1);
  }
}

void TouchEvent::But_XRToggle_P() {
  Click();
  if (isXReverse == 1) {
    isXReverse = 0;
    SetImagesUnder(XReverse_But, YROf);
  } else {
    isXReverse = 1;
    SetImagesUnder(XReverse_But, YROn);
  }
}

void TouchEvent::But_YRToggle_P() {
  Click();
  if (isYReverse == 1) {
    isYReverse = 0;
    SetImagesUnder(YReverse_But, YROf);
  } else {
    isYReverse = 1;
    SetImagesUnder(YReverse_But, YROn);
  }
}

void TouchEvent::But_LaserStyle() {
  Click();
  if (laser_style == 1) {
    laser_style = 0;
    SetImagesUnder(LStyle_But, laser0img);
  } else {
    laser_style = 1;
    SetImagesUnder(LStyle_But, laser1img);
  }
}

void TouchEvent::vSlider_Change() {
  if (platform::UiSlider* s = vSlider.Get()) {
    platform::log::Write("v volume = " + FormatValue(s->value));
    // TruncateStep only protects the cast and sets no 0 to 10 limit; that check is made in
    // But_GoMenu_P before saving.
    Effect_Volume = TruncateStep(s->value);
    Setup_Effect_Vol();
  }
  Click();
}

// [SECTION] leaving

void TouchEvent::But_GoMenu_P() {
  Click();
  Save("isXReverse");
  Save("isYReverse");
  Save("isctype1");
  Save("laser_style");
  // Sensitivity has no change handler here, so this is where it takes the slider's value; a
  // reading outside 0 to 10 stores 5.
  if (platform::UiSlider* s = Slider.Get()) {
    control_sen = StepOrFallback(s->value, 5);
    Save("control_sen");
  }
  if (platform::UiSlider* s = vSlider.Get()) {
    Effect_Volume = StepOrFallback(s->value, 8);
    Save("Effect_Volume");
  }
  SetActive(AllUI, false);
  DisplayStr = "Loading...";
  // Progress is cleared and the overlay raised before the load starts, so the bar begins empty
  // instead of at an older percentage.
  load_progress = 0.0f;
  load_flg = true;
  LoadLevelWithProgress("mymenu");
}

void TouchEvent::LoadLevelWithProgress(const std::string& levelToLoad) { load_ = world()->LoadSceneAsync(levelToLoad); }

// [SECTION] upgrades

void TouchEvent::Purchase(upgrades::Upgrade upgrade, const TextRef& levelText) {
  Click();
  // A refused purchase still clicks but leaves the label alone, since the counter has not moved.
  if (upgrades::Buy(upgrade)) SetText(levelText, upgrades::LevelText(upgrade));
}

void TouchEvent::But_Upgrade_P() { Purchase(upgrades::Upgrade::Hull, PLV); }
void TouchEvent::But_Upgrade_S() { Purchase(upgrades::Upgrade::Mothership, MLV); }
void TouchEvent::But_Upgrade_L() { Purchase(upgrades::Upgrade::Laser, LLV); }
void TouchEvent::But_Upgrade_H() { Purchase(upgrades::Upgrade::Light, HLV); }

// [SECTION] sound

void TouchEvent::Click() {
  if (auto* source = GetComponent<platform::AudioSource>()) source->PlayOneShot(sound_btn);
}

}  // namespace sortie
