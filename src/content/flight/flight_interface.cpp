/*
 * Builds the touch controls and the status display of a mission in one pass. It sizes and places
 * the buttons from the screen's height and width, creates the joystick and registers each craft
 * with it, then adds the GameUI to the carrier and fills in its textures. The same button objects
 * go to the craft's controls and to the GameUI, so they must exist before either is wired. Nothing
 * here looks for an earlier interface, so a second call would add a second set.
 */
#include "content/flight/flight_interface.h"

#include <algorithm>
#include <string>

#include "cockpit/player_controller.h"
#include "content/kit/palette.h"
#include "content/kit/skin.h"
#include "content/kit/sprites.h"
#include "content/kit/sprites_draw.h"
#include "platform/gui/ui_elements.h"
#include "platform/scene/world.h"
#include "platform/touch/joystick.h"
#include "screens/game_ui.h"

namespace content::flight {

using platform::GameObject;
using platform::Rect;
using platform::UiAnchor;
using platform::UiButton;
using kit::SpriteId;
using kit::TargetIcon;

namespace {

/// The dimmed screen behind the panels.
platform::TextureRef PanelDim() {
  // One flat colour needs no more than 8 by 8 pixels.
  return kit::draw::Cached("flight_panel_dim", 8, 8, [](kit::Canvas& c) {
    c.Clear(kit::WithAlpha(kit::colors::kSpaceDeep, 0.62f));
  });
}

/// The interface's rectangles come from the screen's height, so buttons stay square and thumb-sized.
class Placer {
 public:
  // The screen size is copied once, so all the rectangles of one build agree with each other.
  explicit Placer(platform::World& w) : w_(w), screen_(w.screenSize()) {}
  float W() const { return screen_.x; }
  float H() const { return screen_.y; }

  GameObject* Button(const char* name, float x, float y, float side, SpriteId icon, int order = 20) {
    GameObject* o = w_.CreateGameObject(name);
    auto* b = o->AddComponent<UiButton>();
    // Pixels count from the top left, which is why callers subtract from H to reach the bottom
    // edge.
    b->anchor = UiAnchor::Pixels(Rect{x, y, side, side});
    b->texture = kit::Sprite(icon);
    b->color = {1.0f, 1.0f, 1.0f, 0.85f};
    b->sortOrder = order;
    return o;
  }

 private:
  platform::World& w_;
  platform::Vec2 screen_;
};

}  // namespace

void BuildFlightInterface(platform::World& w, GameObject* carrier, std::span<GameObject* const> craft) {
  Placer p(w);
  const float H = p.H(), W = p.W();
  // The floors keep buttons usable on low screens. At H = 1080 the sizes are about 238, 130 and 32
  // pixels; at H = 200 the shares would be 44 and 24, so 48 and 36 are used instead.
  const float fire = std::max(48.0f, H * 0.22f), small = std::max(36.0f, H * 0.12f), gap = H * 0.03f;

  // Right thumb: fire, with the weapon switch beside it and the speed pair above it.
  GameObject* fireBut = p.Button("Fire_But", W - fire - gap, H - fire - gap, fire, SpriteId::IconFire);
  GameObject* wepBut = p.Button("S_Wep_But", W - fire - small - 2.0f * gap, H - small - gap, small, SpriteId::IconLaser);
  // The column is stacked upwards from the fire button with one gap between neighbours. At H =
  // 1080 fire starts at y = 810, speed-down spans 648 to 778 and speed-up 486 to 616.
  GameObject* upBut = p.Button("SpeedUp_But", W - small - gap, H - fire - 2.0f * small - 3.0f * gap, small,
                               SpriteId::IconSpeedUp);
  GameObject* dnBut = p.Button("SpeedDn_But", W - small - gap, H - fire - small - 2.0f * gap, small,
                               SpriteId::IconSpeedDown);
  // Under tilt the left thumb is free, so the speed pair moves there.
  GameObject* up2But = p.Button("SpeedUp2_But", gap, H - 2.0f * small - 2.0f * gap, small, SpriteId::IconSpeedUp);
  GameObject* dn2But = p.Button("SpeedDn2_But", gap, H - small - gap, small, SpriteId::IconSpeedDown);
  // Either side of the hit-point bar at the top.
  const float bar = W * 0.3f;
  GameObject* camBut = p.Button("S_Cam_But", W * 0.5f - bar * 0.5f - small - gap, gap * 0.5f, small * 0.8f,
                                SpriteId::IconCamera);
  GameObject* pauseBut = p.Button("Pause_But", W * 0.5f + bar * 0.5f + gap, gap * 0.5f, small * 0.8f, SpriteId::IconPause);

  // The name is the controller class's own constant, so the two cannot drift apart.
  GameObject* stick = w.CreateGameObject(sortie::PlayerController::kJoystickName);
  auto* joystick = stick->AddComponent<platform::Joystick>();
  joystick->baseTexture = kit::Sprite(SpriteId::JoystickBase);
  joystick->knobTexture = kit::Sprite(SpriteId::JoystickKnob);
  joystick->screenPosition = {0.0f, 1.0f};
  // Offset from the bottom left corner: at H = 1080 the stick sits about 259 pixels in and 281 up.
  joystick->pixelOffset = {H * 0.24f, -H * 0.26f};
  // Craft that are still switched off are wired too, so whichever one is activated later already
  // has its stick and buttons. Entries must not be null; a craft without a PlayerController still
  // receives the joystick.
  for (GameObject* c : craft) {
    joystick->AddReceiver(c);
    if (auto* controls = c->GetComponent<sortie::PlayerController>()) {
      controls->Fire_But = fireBut;
      controls->S_Wep_But = wepBut;
    }
  }

  auto* ui = carrier->AddComponent<sortie::GameUI>();
  ui->skin = kit::GameSkin();
  ui->gui_hpgood = kit::Sprite(SpriteId::HpGood);
  ui->gui_hplow = kit::Sprite(SpriteId::HpLow);
  ui->gui_hpbot = kit::Sprite(SpriteId::HpFrame);
  ui->gui_dialogb = PanelDim();
  ui->distance1 = kit::Sprite(SpriteId::TrenchGaugeA);
  ui->distance2 = kit::Sprite(SpriteId::TrenchGaugeB);
  struct IconField {
    platform::TextureRef sortie::GameUI::*field;
    TargetIcon icon;
  };
  using UI = sortie::GameUI;
  // Each row pairs a GameUI member with its icon, so the loop below can assign them all alike; the
  // first row sets enemyi to the Fighter sprite. An icon field missing from this table is not set
  // here. Two fields may share an icon, as enemyi and enemyqvd do.
  const IconField icons[] = {
      {&UI::enemyi, TargetIcon::Fighter},          {&UI::enemym, TargetIcon::CapitalShip},
      {&UI::enemyc, TargetIcon::Cannon},           {&UI::enemys, TargetIcon::Shuttle},
      {&UI::enemyr, TargetIcon::Reactor},          {&UI::enemyl, TargetIcon::Gunship},
      {&UI::enemyshieldg, TargetIcon::ShieldGenerator}, {&UI::enemyt, TargetIcon::LaserTower},
      {&UI::enemyhundra, TargetIcon::BountyHunter}, {&UI::enemyengine, TargetIcon::Engine},
      {&UI::enemyquadrox, TargetIcon::Walker},     {&UI::enemyduall, TargetIcon::DualLaser},
      {&UI::enemyrv, TargetIcon::Rover},           {&UI::enemyqvd, TargetIcon::Fighter},
      {&UI::enemyqvl, TargetIcon::LandingCraft},   {&UI::enemytank, TargetIcon::Tank},
      {&UI::enemyetank, TargetIcon::EnergyTank},   {&UI::enemydcs, TargetIcon::ControlShip},
      {&UI::enemycore, TargetIcon::CoreShip},      {&UI::enemyunion, TargetIcon::UnionShip},
      {&UI::enemyion, TargetIcon::IonCannon},
  };
  for (const IconField& i : icons) ui->*i.field = kit::TargetIconSprite(i.icon);
  ui->S_Cam_But = camBut;
  ui->S_Wep_But = wepBut;
  ui->Fire_But = fireBut;
  ui->Pause_But = pauseBut;
  ui->SpeedUp_But = upBut;
  ui->SpeedDn_But = dnBut;
  ui->SpeedUp2_But = up2But;
  ui->SpeedDn2_But = dn2But;
}

}  // namespace content::flight
