/*
 * Runs the interface of a mission as a state machine on Mode. Start finds the player, the game
 * manager and the joystick and turns the screen size into pixel rectangles; afterwards Update
 * reads the controller buttons and OnGUI runs the pass that belongs to Mode. The passes draw, but
 * they also move the game on: they book the victory, switch the player controls on or off and set
 * the time scale. Victory and defeat go through a waiting mode that draws nothing until a delayed
 * message ends it. Leaving starts a background scene load, and a non-null load_ marks that it has
 * begun.
 */
#include "screens/game_ui.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "cockpit/player_controller.h"
#include "combat/damage_manager.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "platform/gui/gui.h"
#include "platform/gui/ui_elements.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/touch/joystick.h"

namespace sortie {

using platform::Color;
using platform::GameObject;
using platform::GuiStyle;
using platform::TextAnchor;
using R = MenuStartRecord;
using G = GameManagerState;

namespace {

constexpr Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f};

// Touches the object only when its state differs, because EnableJoyStick asks for the same state
// on each flight pass. An empty or expired reference is skipped.
void Show(const platform::Ref<GameObject>& object, bool active) {
  GameObject* o = object.Get();
  if (o && o->activeSelf() != active) o->SetActive(active);
}

/// Binds press and release of the button on object; a missing object or button is skipped.
void Bind(const platform::Ref<GameObject>& object, std::function<void()> press, std::function<void()> release = {}) {
  GameObject* o = object.Get();
  auto* button = o ? o->GetComponent<platform::UiButton>() : nullptr;
  if (!button) return;
  button->onPress = std::move(press);
  // An empty release leaves the button's present onRelease in place, whereas onPress is replaced
  // on each call.
  if (release) button->onRelease = std::move(release);
}

/// A number after a leading blank, as the counters show it.
std::string Spaced(int value) {
  // Appending (rather than " " + ...) keeps GCC 12 from a false -Wrestrict warning.
  std::string text(1, ' ');
  text += std::to_string(value);
  return text;
}

/// A label over a dark copy just below and right of it, readable on a bright sky or icon.
void ShadowedLabel(platform::Gui& gui, const platform::Rect& r, const std::string& text) {
  // This is a reference into the current skin, so the dark colour must be undone before the second
  // label is drawn and before other code uses the style.
  GuiStyle& style = gui.CurrentSkin().label;
  const Color colour = style.normal.textColor;
  // The shadow grows with the font but stays at least one pixel: size 27 gives 1.89, size 10 would
  // give 0.7 and is raised to 1.
  const float drop = std::max(1.0f, static_cast<float>(style.fontSize) * 0.07f);
  style.normal.textColor = Color{0.0f, 0.0f, 0.0f, 0.85f};
  gui.Label(platform::Rect{r.x + drop, r.y + drop, r.width, r.height}, text);
  style.normal.textColor = colour;
  gui.Label(r, text);
}

}  // namespace

// The names passed to Invoke in this class (DelayWin, GoToMode1, HideHP) match names registered
// here, so rename both sides together.
GameUI::GameUI() {
  OnMessage("ShowHP", [this](const platform::MessageArg& a) {
    // An argument that holds no int is ignored, so no bonus is shown for it.
    if (const int* v = std::get_if<int>(&a)) ShowHP(*v);
  });
  OnMessage("HideHP", [this] { HideHP(); });
  OnMessage("DelayWin", [this] { DelayWin(); });
  OnMessage("GoToMode1", [this] { GoToMode1(); });
  OnMessage("PauseBut_Press", [this] { PauseBut_Press(); });
  OnMessage("But_Resume", [this] { But_Resume(); });
  OnMessage("But_Main_Menu", [this] { But_Main_Menu(); });
  OnMessage("But_Restart", [this] { But_Restart(); });
}

// [SECTION] start

void GameUI::Start() {
  victory = false;
  hp_add_flg = false;
  game = world()->FindObjectOfType<GameManager>();
  mjoystick = world()->FindObjectOfType<platform::Joystick>();
  // The player may not exist yet; FlightPass then keeps looking and calls TakePlayer again once it
  // finds one.
  TakePlayer(world()->FindObjectOfType<PlayerController>());
  Layout();

  const bool joystickType = R::isctype1 == 1;
  if (platform::Joystick* joy = mjoystick.Get()) {
    // Layout must have run first, since the height comes from the full-screen rectangle. A height
    // of 600 gives a zone of 90, a knob of 45 and a dead zone of 11.25.
    const float H = rectDialogb.height;
    joy->zoneRadius = H * 0.15f;
    joy->touchSize = H * 0.15f * 0.5f;
    joy->deadZone = H * 0.15f * 0.25f * 0.5f;
    joy->enable = joystickType;
  }
  Show(SpeedUp_But, joystickType);
  Show(SpeedDn_But, joystickType);
  // The pair of speed buttons for the other control type is hidden here and stays so, because
  // SetControlsActive works on the pair in force alone.
  Show(SpeedUp2_But, !joystickType);
  Show(SpeedDn2_But, !joystickType);

  if (platform::Joystick* joy = mjoystick.Get()) platform::log::Write("name=" + joy->gameObject()->name());
  // Starts the picture swap in DrawTargetArea from now, so the first swap waits a full
  // DistanceRate.
  nextDistanceTime = time().time;
  InitialiseAds();
}

// Computes the rectangles once from the screen size of that moment; Start is the caller, so a
// later change of size does not move them.
void GameUI::Layout() {
  const platform::Vec2 screen = world()->screenSize();
  const int w = static_cast<int>(screen.x);
  const int h = static_cast<int>(screen.y);
  const float W = static_cast<float>(w);
  const float H = static_cast<float>(h);

  const int campaign = R::IsRepublic() ? R::REPUBLIC : R::REBELLION;
  // The bar widens with the plane level and stays centred. At 800 by 600 and level 1 it is 240
  // wide, so it starts at 400 - 120 = 280.
  lifepw = W * LifeBarShare(R::PlaneLevel(campaign, R::CurrentFighter()));
  lifepx = W * 0.5f - lifepw * 0.5f;
  lifepy = 10.0f;
  lifeph = H / 12.0f;
  // The fill is 90% as wide and 80% as high as the frame and shares its centre: in a 240 by 50
  // frame at (280, 10) it is 216 by 40 at (292, 15).
  lifepw2 = lifepw * 0.9f;
  lifeph2 = lifeph * 0.8f;
  lifepx2 = lifepx + lifepw * 0.5f - lifepw2 * 0.5f;
  lifepy2 = lifepy + lifeph * 0.5f - lifeph2 * 0.5f;

  kill_x = 0.0f;
  kill_y = 0.0f;
  kill_w = H * 0.15f;
  kill_h = H * 0.15f;

  // w and h are ints, so these divisions drop the remainder: a height of 1079 gives 269, not
  // 269.75.
  hp_x = static_cast<float>(w / 2);
  hp_y = static_cast<float>(h / 4);
  hp_w = W * 0.2f;
  hp_h = H * 0.08f;

  dis_h = H * 0.3f * 0.7f;
  dis_x = 0.0f;
  dis_y = H - dis_h;
  dis_w = H * 0.3f;

  reloadw = W * 0.3f;
  reloadx = W - reloadw;
  reloady = static_cast<float>(h / 2);
  reloadh = lifeph;

  rectDialogf = {static_cast<float>(w / 4), static_cast<float>(h / 4), static_cast<float>(w / 2), H * 0.6f};
  rectDialogb = {0.0f, 0.0f, W, H};
  dialogw = static_cast<float>(w / 2) * 0.6f;
  dialogh = static_cast<float>(h / 6);
  dialogx = static_cast<float>(w / 2) - dialogw * 0.5f;
  // The two buttons are stacked without a gap inside rectDialogf. With a height of 600 they are
  // 100 high and start at 250 and 350, while the panel spans 150 to 510.
  dialogy1 = dialogh + static_cast<float>(h / 4);
  dialogy2 = dialogh + dialogy1;
}

// Level 1 gives 0.30, level 4 gives 0.45, and levels 10 to 20 share 0.75. A level outside 1 to 20
// falls back to the narrowest bar, which also keeps the table index in range.
float GameUI::LifeBarShare(int planeLevel) {
  static constexpr float kShares[] = {0.30f, 0.35f, 0.40f, 0.45f, 0.50f, 0.55f, 0.60f, 0.65f, 0.70f, 0.75f};
  if (planeLevel < 1 || planeLevel > 20) return 0.30f;
  return planeLevel >= 10 ? 0.75f : kShares[planeLevel - 1];
}

// With a null argument weapon and life keep their old references, but play is cleared, and
// FlightPass draws nothing until it finds a player.
void GameUI::TakePlayer(PlayerController* controls) {
  play = controls;
  if (controls) {
    weapon = controls->GetComponent<WeaponController>();
    life = controls->GetComponent<DamageManager>();
  }
  BindControls();
}

// The pause button is bound even without a player. The handlers capture references and look them
// up at each press, so a button that outlives its target does nothing.
void GameUI::BindControls() {
  const Ref<GameUI> self = this;
  Bind(Pause_But, [self] {
    if (GameUI* ui = self.Get()) ui->PauseBut_Press();
  });
  const Ref<PlayerController> controls = play;
  if (!controls) return;
  // The handlers belong to the player controls; a craft that is gone takes no more presses.
  auto call = [controls](void (PlayerController::*handler)()) {
    return [controls, handler] {
      if (PlayerController* p = controls.Get()) (p->*handler)();
    };
  };
  Bind(Fire_But, call(&PlayerController::But_Fire_P), call(&PlayerController::But_Fire_R));
  Bind(S_Wep_But, call(&PlayerController::But_Switch_Wep));
  Bind(S_Cam_But, call(&PlayerController::But_Switch_Cam));
  for (const Ref<GameObject>* up : {&SpeedUp_But, &SpeedUp2_But})
    Bind(*up, call(&PlayerController::But_SpeedUp_P), call(&PlayerController::But_SpeedUp_R));
  for (const Ref<GameObject>* dn : {&SpeedDn_But, &SpeedDn2_But})
    Bind(*dn, call(&PlayerController::But_SpeedDn_P), call(&PlayerController::But_SpeedDn_R));
}

// [SECTION] controller buttons

void GameUI::Update() {
  // load_ stays null until a scene is asked for; from then on a progress of 0.5 reads as 50
  // percent.
  if (load_) load_progress = load_->progress * 100.0f;
  const platform::Input& in = input();
  if (in.GetButtonDown("XBox_Y")) {
    platform::log::Write("XBox_Y");
    if (Mode != MODE_PANEL) {
      Mode = MODE_PANEL;
      Request_Ads();
    }
  }
  // Tested after the XBox_Y block, so a panel opened there already answers A and B in the same
  // update. After a victory A leads to the menu, as there is no flight to resume.
  if (Mode == MODE_PANEL) {
    if (!victory) {
      if (in.GetButtonDown("XBox_A")) Resume();
      if (in.GetButtonDown("XBox_B")) But_Main_Menu();
    } else if (in.GetButtonDown("XBox_A")) {
      But_Main_Menu();
    }
  }
  if (Mode == MODE_RESULT) {
    if (in.GetButtonDown("XBox_A")) But_Restart();
    if (in.GetButtonDown("XBox_B")) But_Main_Menu();
  }
}

// [SECTION] interface pass

int GameUI::ScreenH() const { return static_cast<int>(rectDialogb.height); }

// Runs before each pass because the passes change the shared label style; PanelPass, for instance,
// leaves its text yellow after a victory.
void GameUI::StyleInterface() {
  platform::Gui& gui = world()->gui;
  if (skin) gui.skin = skin;
  platform::GuiSkin& s = gui.CurrentSkin();
  const int h = ScreenH();
  for (platform::StyleState* state : {&s.button.normal, &s.button.hover, &s.button.active})
    state->textColor = Color::White();
  s.box.fontSize = h / 15;
  s.button.fontSize = h / 17;
  s.box.contentOffset.y = static_cast<float>(h / 20);
  s.label.alignment = TextAnchor::MiddleCenter;
  s.label.normal.textColor = Color::White();
}

void GameUI::OnGUI() {
  // Copied before the switch, so it holds the mode this pass began with even if the pass changes
  // Mode.
  modestatic = Mode;
  StyleInterface();
  switch (Mode) {
    case MODE_FLIGHT: FlightPass(); break;
    case MODE_RESULT: ResultPass(); break;
    case MODE_PANEL: PanelPass(); break;
    case MODE_DEFEAT: DefeatPass(); break;
    default: break;  // the victory and defeat waits show nothing
  }
}

// Changing Mode here does not cut the pass short: the rest of the flight display is still drawn,
// and the new mode takes effect at the next OnGUI.
void GameUI::FlightPass() {
  // The back key pauses without an ad.
  if (input().GetKeyDown(platform::Key::Escape)) Mode = MODE_PANEL;
  // VictoryStep sets victory, so this branch is taken once per mission. Coming after the back key,
  // it also overrides a pause asked for in the same pass.
  if (G::game_pass_cnt < 1 && !victory) VictoryStep();

  PlayerController* controls = play.Get();
  if (!controls) {
    // The player is gone or was not there at the start. A new one is bound and activated, and the
    // display waits for the next pass.
    if (PlayerController* found = world()->FindObjectOfType<PlayerController>()) {
      TakePlayer(found);
      found->Active = true;
      EnableJoyStick();
    }
    return;
  }
  EnableJoyStick();
  controls->Active = true;
  DrawTargetArea();
  if (hp_add_flg) world()->gui.Label({hp_x, hp_y, hp_w, hp_h}, "HP+" + std::to_string(HP_Add));
  DrawLifeBar();
  DrawAmmo();
}

// Books the win at once and leaves the panel to DelayWin, which comes after kResultDelay. Without
// a game manager the score is booked as 0.
void GameUI::VictoryStep() {
  GameManager* director = game.Get();
  if (director) director->Killed = 0;
  victory = true;
  Mode = MODE_VICTORY_PENDING;

  const int campaign = R::IsRepublic() ? R::REPUBLIC : R::REBELLION;
  const int difficulty = R::CurrentDifficulty();
  const int mission = R::CurrentMission();
  if (campaign == R::REPUBLIC && difficulty == 2 && R::pass2w2_lv == mission)
    platform::log::Write("Game UI 2 pass2w2_lv=" + std::to_string(mission + 1));
  R::BookVictory(campaign, difficulty, mission, director ? director->Score : 0);

  Request_Ads();
  Invoke("DelayWin", kResultDelay);
}

// Each campaign has its own table and its own fallback: enemyqvd for REPUBLIC, enemyi otherwise.
// The result refers to a member, so it must not outlive this object.
const GameUI::TextureRef& GameUI::TargetIcon(int campaign, int targetType) const {
  if (campaign == R::REPUBLIC) {
    switch (targetType) {
      case G::TARGET_PYREL: return enemyl;
      case G::TARGET_HUNDRA: return enemyhundra;
      case G::TARGET_ENGINE: return enemyengine;
      case G::TARGET_LANDING: return enemyqvl;
      case G::TARGET_RADAR: return enemyshieldg;
      case G::TARGET_TANK: return enemytank;
      case G::TARGET_COTROLSHIP: return enemydcs;
      case G::TARGET_CORESHIP: return enemycore;
      case G::TARGET_IONCANNON: return enemyion;
      case G::TARGET_UNION: return enemyunion;
      default: return enemyqvd;
    }
  }
  switch (targetType) {
    case G::TARGET_RAV: return enemym;
    case G::TARGET_CANON: return enemyc;
    case G::TARGET_SHUTTLE: return enemys;
    case G::TARGET_SSHIELD: return enemyr;
    case G::TARGET_PYREL: return enemyl;
    case G::TARGET_SHIELDG: return enemyshieldg;
    case G::TARGET_TOWER: return enemyt;
    case G::TARGET_ENGINE: return enemyengine;
    case G::TARGET_WALKER: return enemyquadrox;
    case G::TARGET_DUALLASER: return enemyduall;
    case G::TARGET_ETANK:
    case G::TARGET_VMII: return enemyetank;
    case G::TARGET_ERV: return enemyrv;
    default: return enemyi;
  }
}

void GameUI::DrawTargetArea() {
  platform::Gui& gui = world()->gui;
  GuiStyle& label = gui.CurrentSkin().label;
  if (G::intrench) {
    label.fontSize = static_cast<int>(kill_h * 0.25f);
    const float now = time().time;
    // Despite its name, nextDistanceTime holds the time of the last swap. With a rate of 20 and a
    // last swap at 5, the pictures change once the time passes 25.
    if (now > nextDistanceTime + DistanceRate) {
      nextDistanceTime = now;
      distance_bol = !distance_bol;
    }
    const Rect area{dis_x, dis_y, dis_w, dis_h};
    gui.DrawTexture(area, distance_bol ? distance1 : distance2);
    label.normal.textColor = kYellow;
    label.alignment = TextAnchor::UpperCenter;
    if (GameObject* hole = world()->FindWithTag(kHoleTag)) {
      const float d = platform::Vec3::Distance(transform()->position(), hole->transform()->position());
      // The distance is cut to an int and then divided by ten, so 437.9 shows as 43.
      gui.Label(area, Spaced(static_cast<int>(d) / 10));
    }
    // Puts white back because the HP and ammo labels drawn later in the pass use the same style.
    label.normal.textColor = Color::White();
    return;
  }
  label.alignment = TextAnchor::MiddleCenter;
  label.normal.textColor = Color::White();
  label.fontSize = static_cast<int>(kill_h * 0.3f);
  const Rect square{kill_x, kill_y, kill_w, kill_h};
  gui.DrawTexture(square, TargetIcon(R::IsRepublic() ? R::REPUBLIC : R::REBELLION, G::target_type));
  ShadowedLabel(gui, square, Spaced(G::game_pass_cnt));
}

void GameUI::DrawLifeBar() {
  const DamageManager* hp = life.Get();
  if (!hp) return;
  platform::Gui& gui = world()->gui;
  // A negative HPmax becomes 0, as std::clamp needs a lower bound that does not exceed the upper
  // one.
  const int max = std::max(hp->HPmax, 0);
  const int c = std::clamp(hp->HP, 0, max);
  // A craft without hit points to lose shows an empty bar rather than dividing by zero.
  const float share = max > 0 ? static_cast<float>(c) / static_cast<float>(max) : 0.0f;
  const Rect frame{lifepx, lifepy, lifepw, lifeph};
  gui.DrawTexture(frame, gui_hpbot);
  // The width follows the share: 50 of 200 points give 0.25, or 54 pixels of a 216-pixel fill. A
  // share of exactly kLowHealth still takes the low texture.
  gui.DrawTexture({lifepx2, lifepy2, lifepw2 * share, lifeph2}, share > kLowHealth ? gui_hpgood : gui_hplow);
  GuiStyle& label = gui.CurrentSkin().label;
  label.fontSize = static_cast<int>(lifeph * 0.6f);
  label.alignment = TextAnchor::UpperCenter;
  gui.Label(frame, "HP");
}

void GameUI::DrawAmmo() {
  platform::Gui& gui = world()->gui;
  gui.CurrentSkin().label.fontSize = static_cast<int>(reloadh * 0.5f);
  const WeaponController* set = weapon.Get();
  const WeaponLauncher* current = set ? set->Current() : nullptr;
  if (!current || current->InfinityAmmo) return;
  std::string text;
  // ReloadingProcess is the part still to go, so 0.25 reads "Reloading 75%". An empty weapon that
  // is not reloading shows 0.
  if (current->Ammo < 1 && current->ReloadingProcess > 0.0f)
    text = "Reloading " + std::to_string(static_cast<int>(std::floor((1.0f - current->ReloadingProcess) * 100.0f))) + "%";
  else
    text = std::to_string(current->Ammo);
  ShadowedLabel(gui, {reloadx, reloady, reloadw, reloadh}, text);
}

void GameUI::ResultPass() {
  if (PlayerController* controls = play.Get()) controls->Active = false;
  DisableJoyStick();
  platform::Gui& gui = world()->gui;
  gui.DrawTexture(rectDialogb, gui_dialogb);
  if (victory) {
    gui.CurrentSkin().label.alignment = TextAnchor::UpperCenter;
    gui.Label(rectDialogf, "Mission completed");
    return;
  }
  gui.Box(rectDialogf, "Game Over");
  if (gui.Button({dialogx, dialogy1, dialogw, dialogh}, "Restart")) But_Restart();
  if (gui.Button({dialogx, dialogy2, dialogw, dialogh}, "Main menu")) But_Main_Menu();
}

void GameUI::PanelPass() {
  if (PlayerController* controls = play.Get()) controls->Active = false;
  DisableJoyStick();
  // Set again on each panel pass, so the flight stays frozen until Mode leaves MODE_PANEL;
  // resetting the time scale alone would not last.
  world()->time.timeScale = 0.0f;
  platform::Gui& gui = world()->gui;
  if (victory) {
    GuiStyle& label = gui.CurrentSkin().label;
    label.alignment = TextAnchor::UpperCenter;
    label.normal.textColor = kYellow;
    const GameManager* director = game.Get();
    gui.Label(rectDialogf, "Mission completed\n\n + $" + std::to_string(director ? director->Score : 0));
  } else {
    if (!world()->audio.paused) world()->audio.paused = true;
    gui.DrawTexture(rectDialogb, gui_dialogb);
    gui.Box(rectDialogf, "Pause");
    if (gui.Button({dialogx, dialogy1, dialogw, dialogh}, "Resume")) Resume();
  }
  if (gui.Button({dialogx, dialogy2, dialogw, dialogh}, "Main menu")) But_Main_Menu();
}

// Runs for a single pass, because it moves Mode on to the waiting mode; staying in MODE_DEFEAT
// would request an ad and queue GoToMode1 again on each pass.
void GameUI::DefeatPass() {
  Request_Ads();
  if (PlayerController* controls = play.Get()) controls->Active = false;
  DisableJoyStick();
  Mode = MODE_DEFEAT_PENDING;
  Invoke("GoToMode1", kResultDelay);
}

// [SECTION] operations

void GameUI::PauseBut_Press() {
  Mode = MODE_PANEL;
  Request_Ads();
}

// Leaves the player controls and on-screen buttons alone; the next FlightPass switches them back
// on.
void GameUI::Resume() {
  Mode = MODE_FLIGHT;
  world()->time.timeScale = 1.0f;
  world()->audio.paused = false;
}

void GameUI::But_Resume() { Resume(); }

void GameUI::But_Main_Menu() {
  if (Leaving()) return;
  world()->time.timeScale = 1.0f;
  // Leaving MODE_PANEL keeps PanelPass from freezing time again while the menu scene loads.
  Mode = MODE_FLIGHT;
  LoadScenseWithProgress(kMenuScene);
  world()->audio.paused = false;
}

void GameUI::But_Restart() {
  if (Leaving()) return;
  world()->time.timeScale = 1.0f;
  if (PlayerController* controls = play.Get()) controls->Active = true;
  EnableJoyStick();
  world()->audio.paused = false;
  LoadScenseWithProgress(kFlightScene);
}

// A non-null load_ is also what Leaving() tests, so from here on the menu and restart buttons do
// nothing.
void GameUI::LoadScenseWithProgress(const std::string& levelToLoad) {
  // A second request would start the load over.
  if (Leaving()) return;
  load_progress = 0.0f;
  load_ = world()->LoadSceneAsync(levelToLoad);
}

void GameUI::SetControlsActive(bool active) {
  const bool joystickType = R::isctype1 == 1;
  for (const Ref<GameObject>* o : {&S_Cam_But, &Pause_But, &S_Wep_But, joystickType ? &SpeedUp_But : &SpeedUp2_But,
                                   joystickType ? &SpeedDn_But : &SpeedDn2_But, &Fire_But})
    Show(*o, active);
}

void GameUI::EnableJoyStick() {
  if (R::isctype1 == 1)
    if (platform::Joystick* joy = mjoystick.Get()) joy->enable = true;
  SetControlsActive(true);
}

// Switches the joystick off for either control type, while EnableJoyStick switches it on for the
// joystick type alone.
void GameUI::DisableJoyStick() {
  if (platform::Joystick* joy = mjoystick.Get()) joy->enable = false;
  SetControlsActive(false);
}

void GameUI::ShowHP(int hpAdd) {
  HP_Add = hpAdd;
  hp_add_flg = true;
  Invoke("HideHP", kBonusTime);
}

void GameUI::HideHP() { hp_add_flg = false; }

void GameUI::DelayWin() { Mode = MODE_PANEL; }

// Time stops only now, after the defeat wait, and both ways out of the result panel set it back to
// 1.
void GameUI::GoToMode1() {
  Mode = MODE_RESULT;
  world()->time.timeScale = 0.0f;
}

void GameUI::OnDestroy() {
  DestroyInterstitial();
  // The time scale and the audio pause outlive the scene; the next one must not start frozen.
  world()->time.timeScale = 1.0f;
  world()->audio.paused = false;
}

}  // namespace sortie
