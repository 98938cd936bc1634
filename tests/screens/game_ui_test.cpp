/*
 * Runs missions in a headless world and checks what GameUI draws, how its Mode moves between
 * flight, waits and panels, and what it books on a victory. A test usually sets the static record
 * R, calls Build to create the scene and run its first frame, then triggers events and reads the
 * draw list, the record and the store. The statics outlive a World, so the fixture resets them at
 * both ends, and Fresh does so between missions within one test. Ad traffic ends in CountingAds,
 * whose shared counters the fixture keeps reading after handing the service over.
 */
#include "screens/game_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/player_controller.h"
#include "combat/damage_manager.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/camera_set.h"
#include "piloting/player_manager.h"
#include "platform/ads/ads.h"
#include "platform/gui/ui_elements.h"
#include "platform/store.h"
#include "platform/touch/joystick.h"
#include "support/world_fixture.h"

using namespace platform;
using sortie::GameManager;
using sortie::GameUI;
using G = sortie::GameManagerState;
using R = sortie::MenuStartRecord;
using Kind = DrawCommand::Kind;

namespace {

// [SECTION] an ad service that only counts interstitial requests

class CountingAds final : public ads::Service {
 public:
  // An interstitial that reports success for Load and Show but never counts as loaded. Destroy is
  // the one call that leaves a trace.
  class QuietAd final : public ads::Ad {
   public:
    explicit QuietAd(std::string unit) : unit_(std::move(unit)) {}
    ads::AdFormat format() const override { return ads::AdFormat::Interstitial; }
    const std::string& adUnitId() const override { return unit_; }
    ads::Status Load(const ads::AdRequest&) override { return ads::Status::Ok(); }
    bool IsLoaded() const override { return false; }
    ads::Status Show() override { return ads::Status::Ok(); }
    void Destroy() override { ++*destroys; }
    // Shared with the service, so destroys are counted even for an ad that outlives it. It has to
    // be set before Destroy dereferences it, which CreateInterstitial does.
    std::shared_ptr<int> destroys;

   private:
    std::string unit_;
  };

  // The callback is dropped without being called, so whatever would wait for it does not run in
  // these tests.
  ads::Status Initialize(std::function<void()>) override {
    ++*initializations;
    return ads::Status::Ok();
  }
  // Counting happens at creation, so the totals in the tests tell how many interstitials were
  // requested, not how many were shown.
  ads::AdResult CreateInterstitial(std::string_view unit) override {
    ++*interstitials;
    auto ad = std::make_shared<QuietAd>(std::string(unit));
    ad->destroys = destroys;
    return {ad, ads::Status::Ok()};
  }
  ads::AdResult CreateRewardVideo(std::string_view) override { return {nullptr, ads::Status::Error("none")}; }

  // Held by shared pointer because the fixture gives the service away and still needs to read, and
  // in Fresh to reset, the same numbers.
  std::shared_ptr<int> interstitials = std::make_shared<int>(0);
  std::shared_ptr<int> initializations = std::make_shared<int>(0);
  std::shared_ptr<int> destroys = std::make_shared<int>(0);
};

/// Counts what the player controls ask of the camera set.
class CountingCameras : public sortie::CameraSet {
 public:
  void AddCamera(GameObject*) override {}
  void SwitchCameras() override { ++switches; }
  void SwitchDefaultCameras() override {}
  int switches = 0;
};

// Each call makes a new texture object, so two textures with the same name can still be told apart
// by reference.
TextureRef Tex(const std::string& name) { return std::make_shared<Texture>(name, 2, 2); }

// [SECTION] the flight scene as the interface sees it

class InterfaceTest : public testing_support::WorldTest {
 protected:
  InterfaceTest() {
    ResetStatics();
    prefs::SetCurrent(Store::OpenInMemory());
    // The counters are copied out before the service is moved into SetCurrent, after which this
    // pointer is empty.
    auto service = std::make_unique<CountingAds>();
    requests = service->interstitials;
    initializations = service->initializations;
    adDestroys = service->destroys;
    ads::SetCurrent(std::move(service));
    scenes::Register("mymenu", {{[] {}, [] {}}, [](World& w) { w.CreateGameObject("MenuStandIn"); }});
    scenes::Register("xflight", {{[] {}, [] {}}, [](World& w) { w.CreateGameObject("FlightStandIn"); }});
  }
  // The host was built on the world and goes first. The world follows while the ad service and the
  // store are still installed, so what its objects do on destruction, such as giving up their ads,
  // can still reach them.
  ~InterfaceTest() override {
    host.reset();
    world.reset();
    ads::SetCurrent(nullptr);
    prefs::SetCurrent(nullptr);
    ResetStatics();
  }
  /// A new world and record, so one test can fly several missions.
  void Fresh() {
    // The host refers to the old world, so it must go before that world is replaced. The
    // preference store is not replaced here; a test that needs an empty one installs it itself.
    host.reset();
    world = std::make_unique<World>(1);
    host = std::make_unique<HeadlessHost>(*world);
    World::SetCurrent(world.get());
    ResetStatics();
    *requests = *initializations = *adDestroys = 0;
    // These pointers lead into the world just destroyed. They stay null until Build fills them
    // again.
    director = nullptr;
    craft = nullptr;
    controls = nullptr;
    weapons = nullptr;
    launcher = nullptr;
    hp = nullptr;
    joystick = nullptr;
    ui = nullptr;
  }
  // Static state passes from one test to the next unless it is reset, for instance a victory flag
  // that is still set or a trigger still held.
  static void ResetStatics() {
    R::ResetToInitial();
    G::ResetToInitial();
    sortie::GameUIState::victory = false;
    sortie::GameUIState::modestatic = 0;
    sortie::PlayerControllerState::but_onfire = false;
  }

  // The defaults give a complete flight. The hitPoints and infiniteAmmo settings matter only with
  // a player, because the launcher and the hit points are created together with the craft.
  struct Options {
    bool player = true;
    bool hitPoints = true;
    bool infiniteAmmo = false;
    Vec2 screen{1024, 600};
  };

  /// The director, the player's craft (controls, marker, weapon set with one launcher, hit
  /// points), the on-screen joystick and buttons, and the interface; then the first frame.
  void Build() { Build(Options{}); }
  void Build(const Options& o) {
    // The layout is derived from the screen size, so the size is set before the interface exists.
    world->SetScreenSize(o.screen);
    {
      World::BuildScope scope(*world);
      // Mission 0 of either campaign places nothing.
      const int mission = R::game_lv, missionW2 = R::gamew2_lv;
      R::game_lv = R::gamew2_lv = 0;
      director = Make("GameManager")->AddComponent<GameManager>();
      // The real mission number returns once the director exists, so the victory booking sees the
      // mission the test asked for.
      R::game_lv = mission;
      R::gamew2_lv = missionW2;

      if (o.player) {
        craft = Make("Korvane");
        controls = craft->AddComponent<sortie::PlayerController>();
        craft->AddComponent<sortie::PlayerManager>();
        weapons = craft->AddComponent<sortie::WeaponController>();
        GameObject* l = world->CreateGameObject("launcher", craft->transform());
        launcher = l->AddComponent<sortie::WeaponLauncher>();
        launcher->InfinityAmmo = o.infiniteAmmo;
        if (o.hitPoints) hp = craft->AddComponent<sortie::DamageManager>();
      }

      GameObject* joyObj = Make("Move_Turn_Joystick");
      joystick = joyObj->AddComponent<Joystick>();

      GameObject* uiObj = Make("GameUI");
      ui = uiObj->AddComponent<GameUI>();
      ui->gui_hpgood = hpGood;
      ui->gui_hplow = hpLow;
      ui->gui_hpbot = hpBot;
      ui->gui_dialogb = dialogBack;
      ui->distance1 = distance1;
      ui->distance2 = distance2;
      // Every icon its own texture, so a wrong field shows.
      for (TextureRef* icon : Icons()) *icon = Tex("icon");
      // The two arrays run in parallel: the object made from names[i] is stored in fields[i], so
      // an entry must be added or moved in both.
      const char* names[] = {"S_Cam_But", "S_Wep_But", "Fire_But", "Pause_But",
                             "SpeedUp_But", "SpeedDn_But", "SpeedUp2_But", "SpeedDn2_But"};
      Ref<GameObject>* fields[] = {&ui->S_Cam_But,   &ui->S_Wep_But,   &ui->Fire_But,     &ui->Pause_But,
                                   &ui->SpeedUp_But, &ui->SpeedDn_But, &ui->SpeedUp2_But, &ui->SpeedDn2_But};
      for (size_t i = 0; i < 8; ++i) {
        GameObject* b = Make(names[i]);
        // The buttons form a column at x 900, 40 pixels apart and 30 high, with the last one
        // starting at y 280. They overlap neither each other nor the centred panel buttons, so a
        // tap reaches one target.
        b->AddComponent<UiButton>()->anchor = UiAnchor::Pixels({900.0f, 40.0f * static_cast<float>(i), 30, 30});
        *fields[i] = b;
      }
    }
    // Five targets left make the first frame ordinary flight; with zero the interface would book a
    // victory at once. Build overwrites both values, so a test that wants others sets them
    // afterwards.
    G::game_pass_cnt = 5;
    G::target_type = G::TARGET_DREKK;
    Frames(1);
  }

  // Returns pointers to the fields instead of copies, so that Build can assign through them. It
  // needs ui to be set already.
  std::vector<TextureRef*> Icons() {
    return {&ui->enemyi,     &ui->enemym,       &ui->enemyc,   &ui->enemys,     &ui->enemyr,   &ui->enemyl,
            &ui->enemyshieldg, &ui->enemyt,     &ui->enemyhundra, &ui->enemyengine, &ui->enemyquadrox,
            &ui->enemyduall, &ui->enemyrv,      &ui->enemyqvd, &ui->enemyqvl,   &ui->enemytank, &ui->enemyetank,
            &ui->enemydcs,   &ui->enemycore,    &ui->enemyunion, &ui->enemyion};
  }

  const DrawList& Drawn() const { return world->gui.drawList(); }
  /// What the interface itself drew (authored buttons and the joystick aside).
  std::vector<const DrawCommand*> Overlay() const {
    // The authored buttons carry no text, which is what separates them from the labelled buttons
    // the panels draw.
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : Drawn().commands)
      if (c.kind == Kind::Label || c.kind == Kind::Box || c.kind == Kind::Texture ||
          (c.kind == Kind::Button && !c.text.empty()))
        out.push_back(&c);
    return out;
  }
  // Gives the first command using this texture, or null if there is none. The pointer leads into
  // the world's draw list, so fetch it again after running more frames.
  const DrawCommand* Texture(const TextureRef& t) const {
    for (const DrawCommand& c : Drawn().commands)
      if (c.kind == Kind::Texture && c.texture == t) return &c;
    return nullptr;
  }
  const DrawCommand* Text(const std::string& text) const {
    // The topmost copy: a text drawn over its own shadow is the one a player reads.
    auto found = Drawn().FindText(text);
    return found.empty() ? nullptr : found.back();
  }

  // [SECTION] inputs
  void PressButton(const char* name) {
    // Takes two frames, one with the button down and one with it released, so a second press
    // counts as new.
    world->input.SetButton(name, true);
    Frames(1);
    world->input.SetButton(name, false);
    Frames(1);
  }
  // Runs one frame with the key down and then lifts it without running another. Callers add a
  // frame of their own where the release or its effect must be seen.
  void PressKey(Key k) {
    world->input.SetKey(k, true);
    Frames(1);
    world->input.SetKey(k, false);
  }
  /// A finger on an immediate-mode button of the panels.
  void Tap(Rect r) { host->Tap(r.center()); }
  // Both rectangles are read from the interface when called, so they follow the layout of the
  // current screen size.
  Rect FirstButton() const { return {ui->dialogx, ui->dialogy1, ui->dialogw, ui->dialogh}; }
  Rect SecondButton() const { return {ui->dialogx, ui->dialogy2, ui->dialogw, ui->dialogh}; }
  // Converts at 60 frames a second, so 2.4 seconds are 144 frames. Rounding keeps a product just
  // under a whole number from losing a frame.
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60.0f))); }

  // Describes the controls of control type 1, so the second pair of speed buttons is not looked
  // at. ControlsHidden tests all eight buttons, because none may remain under a panel.
  bool ControlsShown() const {
    for (const Ref<GameObject>* b : {&ui->S_Cam_But, &ui->S_Wep_But, &ui->Fire_But, &ui->Pause_But, &ui->SpeedUp_But,
                                     &ui->SpeedDn_But})
      if (!(*b)->activeSelf()) return false;
    return joystick->enable;
  }
  bool ControlsHidden() const {
    for (const Ref<GameObject>* b : {&ui->S_Cam_But, &ui->S_Wep_But, &ui->Fire_But, &ui->Pause_But, &ui->SpeedUp_But,
                                     &ui->SpeedDn_But, &ui->SpeedUp2_But, &ui->SpeedDn2_But})
      if ((*b)->activeSelf()) return false;
    return !joystick->enable;
  }

  TextureRef hpGood = Tex("hpgood"), hpLow = Tex("hplow"), hpBot = Tex("hpbot"), dialogBack = Tex("dialogb");
  TextureRef distance1 = Tex("distance1"), distance2 = Tex("distance2");
  std::shared_ptr<int> requests, initializations, adDestroys;
  GameManager* director = nullptr;
  GameObject* craft = nullptr;
  sortie::PlayerController* controls = nullptr;
  sortie::WeaponController* weapons = nullptr;
  sortie::WeaponLauncher* launcher = nullptr;
  sortie::DamageManager* hp = nullptr;
  Joystick* joystick = nullptr;
  GameUI* ui = nullptr;
};

// [SECTION] start and layout

TEST_F(InterfaceTest, StartFindsItsPartsSizesTheJoystickAndStartsTheAds) {
  Build();
  EXPECT_EQ(ui->game.Get(), director);
  EXPECT_EQ(ui->play.Get(), controls);
  EXPECT_EQ(ui->weapon.Get(), weapons);
  EXPECT_EQ(ui->mjoystick.Get(), joystick);
  // On the default screen, 600 pixels high, the radius of 90 equals 0.15 of the height, the touch
  // size is half of that, and the dead zone is a quarter of the touch size.
  EXPECT_FLOAT_EQ(joystick->zoneRadius, 90.0f);
  EXPECT_FLOAT_EQ(joystick->touchSize, 45.0f);
  EXPECT_FLOAT_EQ(joystick->deadZone, 11.25f);
  EXPECT_TRUE(logs.Has("name=Move_Turn_Joystick"));
  EXPECT_EQ(*initializations, 1);
  EXPECT_EQ(ui->Mode, GameUI::MODE_FLIGHT);
  EXPECT_FALSE(GameUI::victory);
}

// An odd screen size shows which halves are cut to whole pixels: hp_x is 511 rather than 511.5,
// and reloady is 300 rather than 300.5. The hit point bar keeps the fraction, as lifepx is
// computed from 511.5.
TEST_F(InterfaceTest, LayoutIsFractionsOfTheRealScreenWithIntegerHalves) {
  R::plane_lv = 10;
  Build({.screen = {1023, 601}});
  const float W = 1023, H = 601;
  EXPECT_FLOAT_EQ(ui->lifepw, W * 0.75f);
  EXPECT_FLOAT_EQ(ui->lifepx, W * 0.5f - W * 0.75f * 0.5f);
  EXPECT_FLOAT_EQ(ui->lifepy, 10.0f);
  EXPECT_FLOAT_EQ(ui->lifeph, H / 12.0f);
  EXPECT_FLOAT_EQ(ui->lifepw2, ui->lifepw * 0.9f);
  EXPECT_FLOAT_EQ(ui->lifeph2, ui->lifeph * 0.8f);
  // The fill is smaller than its frame, 0.9 of the width and 0.8 of the height, and both must
  // share one centre.
  EXPECT_FLOAT_EQ(ui->lifepx2 + ui->lifepw2 / 2, ui->lifepx + ui->lifepw / 2);
  EXPECT_FLOAT_EQ(ui->lifepy2 + ui->lifeph2 / 2, ui->lifepy + ui->lifeph / 2);
  EXPECT_FLOAT_EQ(ui->kill_w, H * 0.15f);
  EXPECT_FLOAT_EQ(ui->hp_x, 511.0f);
  EXPECT_FLOAT_EQ(ui->hp_y, 150.0f);
  EXPECT_FLOAT_EQ(ui->dis_h, H * 0.3f * 0.7f);
  EXPECT_FLOAT_EQ(ui->dis_y, H - ui->dis_h);
  EXPECT_FLOAT_EQ(ui->reloadx, W - W * 0.3f);
  EXPECT_FLOAT_EQ(ui->reloady, 300.0f);
  EXPECT_FLOAT_EQ(ui->reloadh, ui->lifeph);
  EXPECT_EQ(ui->rectDialogf, Rect(255, 150, 511, H * 0.6f));
  EXPECT_EQ(ui->rectDialogb, Rect(0, 0, W, H));
  // The panel is 511 wide and its buttons take 0.6 of that, centred on x 511. The rows at 250 and
  // 350 are 100 high, so the second starts where the first ends.
  EXPECT_FLOAT_EQ(ui->dialogw, 511.0f * 0.6f);
  EXPECT_FLOAT_EQ(ui->dialogh, 100.0f);
  EXPECT_FLOAT_EQ(ui->dialogx, 511.0f - ui->dialogw * 0.5f);
  EXPECT_FLOAT_EQ(ui->dialogy1, 250.0f);
  EXPECT_FLOAT_EQ(ui->dialogy2, 350.0f);
}

// From level 1 to 10 the share is 0.25 plus 0.05 per level, so level 5 gives 0.50 and level 10
// gives 0.75. It stays at 0.75 up to level 20, and levels below 1 or above 20 get 0.30.
TEST_F(InterfaceTest, StrongerFightersGetAWiderHitPointBar) {
  struct Case {
    int level;
    float share;
  } cases[] = {{0, 0.30f}, {1, 0.30f}, {2, 0.35f}, {5, 0.50f}, {9, 0.70f}, {10, 0.75f}, {20, 0.75f}, {21, 0.30f}, {-3, 0.30f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(GameUI::LifeBarShare(c.level), c.share) << c.level;

  // The level is the flown fighter's: REPUBLIC fighter 3 reads plane3w2_lv, a type outside 1..5 the index-0 field.
  R::word_select_mode = R::REPUBLIC;
  R::fighterW2_type = 3;
  R::plane3w2_lv = 4;
  Build();
  // Level 4 gives 0.25 + 4 * 0.05 = 0.45 of the 1024 pixels. Level 6 below gives 0.55 in the same
  // way.
  EXPECT_FLOAT_EQ(ui->lifepw, 1024.0f * 0.45f);
  Fresh();
  R::word_select_mode = R::REBELLION;
  R::fighter_type = 8;
  R::plane_lv = 6;
  Build();
  EXPECT_FLOAT_EQ(ui->lifepw, 1024.0f * 0.55f);
}

// [SECTION] head-up display

TEST_F(InterfaceTest, FlightFrameDrawsCounterIconBarAndAmmunition) {
  Build();
  // Icon and counter share the square in the top left corner, whose side of 90 is 0.15 of the
  // 600-pixel height.
  const DrawCommand* icon = Texture(ui->enemyi);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->rect, Rect(0, 0, 90, 90));
  const DrawCommand* counter = Text(" 5");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->rect, Rect(0, 0, 90, 90));
  EXPECT_EQ(counter->fontSize, 27);
  EXPECT_EQ(counter->alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(counter->textColor, Color::White());
  // Under it, a dark copy so the count stays readable on its icon.
  const auto copies = Drawn().FindText(" 5");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_LT(copies.front()->textColor.r, 0.2f);
  EXPECT_GT(copies.front()->rect.x, counter->rect.x);

  const DrawCommand* frame = Texture(hpBot);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->rect, Rect(ui->lifepx, ui->lifepy, ui->lifepw, ui->lifeph));
  const DrawCommand* fill = Texture(hpGood);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->rect, Rect(ui->lifepx2, ui->lifepy2, ui->lifepw2, ui->lifeph2));
  const DrawCommand* hpLabel = Text("HP");
  ASSERT_NE(hpLabel, nullptr);
  EXPECT_EQ(hpLabel->fontSize, 30);
  EXPECT_EQ(hpLabel->alignment, TextAnchor::UpperCenter);

  // The launcher starts with 10 rounds, and the bare number is drawn while no reload is running.
  const DrawCommand* ammo = Text("10");
  ASSERT_NE(ammo, nullptr);
  EXPECT_EQ(ammo->rect, Rect(ui->reloadx, ui->reloady, ui->reloadw, ui->reloadh));
  EXPECT_EQ(ammo->fontSize, 25);

  EXPECT_TRUE(ControlsShown());
  EXPECT_TRUE(controls->Active);
}

// The low texture takes over at 45 percent inclusive: 46 of 100 is still good, while 45 of 100 and
// 450 of 1000 are low. The width is clamped, so -20 draws nothing and 150 of 100 a full bar. A
// maximum of 0 counts as empty.
TEST_F(InterfaceTest, HitPointBarFillAndItsLowEdge) {
  struct Case {
    int hp, max;
    float share;
    bool low;
  } cases[] = {
      {100, 100, 1.0f, false}, {46, 100, 0.46f, false}, {45, 100, 0.45f, true}, {450, 1000, 0.45f, true},
      {0, 100, 0.0f, true},    {-20, 100, 0.0f, true},  {150, 100, 1.0f, false}, {0, 0, 0.0f, true},
  };
  Build();
  for (const Case& c : cases) {
    hp->HPmax = c.max;
    hp->HP = c.hp;
    Frames(1);
    const DrawCommand* fill = Texture(c.low ? hpLow : hpGood);
    ASSERT_NE(fill, nullptr) << c.hp << "/" << c.max;
    // Exactly one of the two fill textures may be drawn in a frame, never both on top of each
    // other.
    EXPECT_EQ(Texture(c.low ? hpGood : hpLow), nullptr);
    EXPECT_NEAR(fill->rect.width, ui->lifepw2 * c.share, 1e-3f) << c.hp << "/" << c.max;
  }
}

// The same kind can have different icons in the two campaigns: TARGET_UNION shows enemyi in
// campaign 0 and enemyunion in campaign 1. Kinds without an icon of their own fall back to enemyi
// and enemyqvd respectively, and 99 shows that an unknown number does so too.
TEST_F(InterfaceTest, TargetIconFollowsTheKindAndTheCampaign) {
  Build();
  struct Case {
    int campaign, kind;
    TextureRef GameUI::*icon;
  } cases[] = {
      {0, G::TARGET_RAV, &GameUI::enemym},          {0, G::TARGET_CANON, &GameUI::enemyc},
      {0, G::TARGET_SHUTTLE, &GameUI::enemys},      {0, G::TARGET_SSHIELD, &GameUI::enemyr},
      {0, G::TARGET_PYREL, &GameUI::enemyl},        {0, G::TARGET_SHIELDG, &GameUI::enemyshieldg},
      {0, G::TARGET_TOWER, &GameUI::enemyt},        {0, G::TARGET_ENGINE, &GameUI::enemyengine},
      {0, G::TARGET_WALKER, &GameUI::enemyquadrox}, {0, G::TARGET_DUALLASER, &GameUI::enemyduall},
      {0, G::TARGET_ETANK, &GameUI::enemyetank},    {0, G::TARGET_VMII, &GameUI::enemyetank},
      {0, G::TARGET_ERV, &GameUI::enemyrv},         {0, G::TARGET_DREKK, &GameUI::enemyi},
      {0, G::TARGET_HUNDRA, &GameUI::enemyi},       {0, G::TARGET_UNION, &GameUI::enemyi},
      {0, 99, &GameUI::enemyi},                     {1, G::TARGET_PYREL, &GameUI::enemyl},
      {1, G::TARGET_HUNDRA, &GameUI::enemyhundra},  {1, G::TARGET_ENGINE, &GameUI::enemyengine},
      {1, G::TARGET_LANDING, &GameUI::enemyqvl},    {1, G::TARGET_RADAR, &GameUI::enemyshieldg},
      {1, G::TARGET_TANK, &GameUI::enemytank},      {1, G::TARGET_COTROLSHIP, &GameUI::enemydcs},
      {1, G::TARGET_CORESHIP, &GameUI::enemycore},  {1, G::TARGET_IONCANNON, &GameUI::enemyion},
      {1, G::TARGET_UNION, &GameUI::enemyunion},    {1, G::TARGET_DREKK, &GameUI::enemyqvd},
      {1, G::TARGET_RAV, &GameUI::enemyqvd},        {1, G::TARGET_VMII, &GameUI::enemyqvd},
  };
  for (const Case& c : cases) {
    // Campaign and kind change under a running interface, so this also shows that the icon is
    // picked again while flying and not fixed at the start.
    R::word_select_mode = c.campaign;
    G::target_type = c.kind;
    Frames(1);
    const DrawCommand* drawn = Texture(ui->*c.icon);
    ASSERT_NE(drawn, nullptr) << c.campaign << "/" << c.kind;
    EXPECT_EQ(drawn->rect, Rect(0, 0, 90, 90));
  }
}

TEST_F(InterfaceTest, TrenchShowsTheBlinkingReadOutAndTheDistanceToTheHole) {
  Build();
  ui->DistanceRate = 1.0f;
  G::intrench = true;
  GameObject* hole = Make("Hole");
  hole->SetTag("Hole");
  ui->transform()->SetPosition({0, 0, 100});
  hole->transform()->SetPosition({0, 0, 1334});  // 1234 away
  Frames(1);
  const DrawCommand* readOut = Texture(distance2);
  ASSERT_NE(readOut, nullptr);
  EXPECT_EQ(readOut->rect, Rect(ui->dis_x, ui->dis_y, ui->dis_w, ui->dis_h));
  // The distance is shown in tens with the remainder cut off, so 1334 - 100 = 1234 becomes 123.
  // The font size is cut too, from 22.5 to 22.
  const DrawCommand* number = Text(" 123");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->alignment, TextAnchor::UpperCenter);
  EXPECT_EQ(number->textColor, Color::Yellow());
  EXPECT_EQ(number->fontSize, static_cast<int>(90 * 0.25f));
  // In the trench the read-out takes the place of the target icon and its counter, while the hit
  // point bar stays.
  EXPECT_EQ(Texture(ui->enemyi), nullptr);
  EXPECT_EQ(Text(" 5"), nullptr);
  // The HP label after it is white again.
  EXPECT_EQ(Text("HP")->textColor, Color::White());

  // With DistanceRate at 1, waiting 1.1 seconds passes one change of the blinking picture, from
  // distance2 to distance1.
  Seconds(1.1f);
  EXPECT_NE(Texture(distance1), nullptr);
  EXPECT_EQ(Texture(distance2), nullptr);

  // Without a hole to measure to, the read-out is still drawn but the number is left out.
  world->Destroy(hole);
  Frames(1);
  EXPECT_NE(Texture(distance1), nullptr);
  EXPECT_EQ(Text(" 123"), nullptr);
}

TEST_F(InterfaceTest, HitPointBonusShowsForTwoSeconds) {
  Build();
  // The bonus arrives as a message by name with the amount as its argument. The waits bracket the
  // two seconds: it is still there after 1.8 and gone after another 0.3.
  ui->ReceiveMessage("ShowHP", 250);
  Frames(1);
  const DrawCommand* bonus = Text("HP+250");
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->rect, Rect(ui->hp_x, ui->hp_y, ui->hp_w, ui->hp_h));
  Seconds(1.8f);
  EXPECT_NE(Text("HP+250"), nullptr);
  Seconds(0.3f);
  EXPECT_EQ(Text("HP+250"), nullptr);
}

TEST_F(InterfaceTest, AmmunitionShowsTheMagazineOrTheReloadOrNothing) {
  Build();
  launcher->Ammo = 0;
  launcher->ReloadingProcess = 0.25f;  // the reload starts this frame and leaves the value alone
  Frames(1);
  // ReloadingProcess counts down what remains, so 0.25 is shown as 75 percent done.
  EXPECT_NE(Text("Reloading 75%"), nullptr);

  launcher->Ammo = 3;
  Frames(1);
  EXPECT_NE(Text("3"), nullptr);

  // With one launcher, index 4 points past the end. The interface must then draw neither a count
  // nor a reload text.
  weapons->CurrentWeapon = 4;  // no such launcher
  Frames(1);
  EXPECT_FALSE(Drawn().HasTextFragment("Reloading"));
  EXPECT_EQ(Text("3"), nullptr);

  Fresh();
  Build({.infiniteAmmo = true});
  EXPECT_EQ(Text("10"), nullptr);
  // The HP label proves that the display was drawn at all, so the absent number is due to the
  // infinite ammunition.
  EXPECT_NE(Text("HP"), nullptr);
}

TEST_F(InterfaceTest, MissingPlayerSkipsTheHudUntilTheControlsAppear) {
  Build({.player = false});
  EXPECT_TRUE(Overlay().empty());
  GameObject* late = Make("Korvane");
  auto* lateControls = late->AddComponent<sortie::PlayerController>();
  late->AddComponent<sortie::WeaponController>();
  // Switched off first, so that finding it on after the next frame shows the interface did it.
  lateControls->Active = false;
  Frames(1);
  EXPECT_EQ(ui->play.Get(), lateControls);
  EXPECT_TRUE(lateControls->Active);
  EXPECT_NE(ui->weapon.Get(), nullptr);
  // The first frame goes to finding the craft's controls and weapons; the counter is checked one
  // frame later.
  Frames(1);
  EXPECT_NE(Text(" 5"), nullptr);
  EXPECT_EQ(Texture(hpBot), nullptr);  // no hit points on this craft
}

TEST_F(InterfaceTest, NothingOfTheOverlayIsDrawnInTheWaits) {
  Build();
  G::game_pass_cnt = 0;
  // Two frames are run, since the first makes the change of mode and the second is drawn entirely
  // within the wait.
  Frames(2);
  ASSERT_EQ(ui->Mode, GameUI::MODE_VICTORY_PENDING);
  EXPECT_TRUE(Overlay().empty());
  EXPECT_NE(GameUI::modestatic, 0);

  Fresh();
  Build();
  director->GameOver();
  Frames(2);
  ASSERT_EQ(ui->Mode, GameUI::MODE_DEFEAT_PENDING);
  EXPECT_TRUE(Overlay().empty());
  EXPECT_EQ(GameUI::modestatic, GameUI::MODE_DEFEAT_PENDING);
}

// [SECTION] the mode machine

enum class Event { Frame, PauseButton, Escape, XBoxY, XBoxA, XBoxB, TargetsDone, GameOver, Wait1, Wait2_4, Wait0_2 };

// The state required after the event. The ads value is the running total of the mission, not the
// number requested by this step. As modes, 0 is flight, 1 the result panel, 2 the pause or victory
// panel, 3 the victory wait and 9 the defeat wait.
struct Expect {
  Event event;
  int mode;
  int ads;
  float timeScale;
};

// The steps run in order within one mission, each starting from the state the previous one left.
struct MachineCase {
  const char* name;
  std::vector<Expect> steps;
};

// The waits of 2.4 and 0.2 seconds enclose the moment a panel appears: the pending mode must hold
// after 2.4 seconds and be over after 2.6. Pausing by button or XBox_Y requests an ad and Escape
// does not. XBox_Y on an open panel changes nothing.
TEST_F(InterfaceTest, ModeMachineFollowsItsEvents) {
  // A second GameOver neither restarts the wait nor requests another ad, so the panel comes 2.6
  // seconds after the first one. A defeat one second into the victory wait does request a second
  // ad, yet the panel that opens is mode 2, on the victory's schedule, and it stays for the rest
  // of the case.
  const MachineCase cases[] = {
      {"pause button and XBox_A", {{Event::PauseButton, 2, 1, 0}, {Event::XBoxA, 0, 1, 1}}},
      {"escape pauses without an ad", {{Event::Escape, 2, 0, 0}, {Event::XBoxB, 0, 0, 1}}},
      {"XBox_Y pauses once", {{Event::XBoxY, 2, 1, 0}, {Event::XBoxY, 2, 1, 0}}},
      {"victory",
       {{Event::TargetsDone, 3, 1, 1}, {Event::Wait2_4, 3, 1, 1}, {Event::Wait0_2, 2, 1, 0}, {Event::XBoxY, 2, 1, 0}}},
      {"defeat", {{Event::GameOver, 9, 1, 1}, {Event::Wait2_4, 9, 1, 1}, {Event::Wait0_2, 1, 1, 0}}},
      {"game over while pending or shown",
       {{Event::GameOver, 9, 1, 1},
        {Event::Wait1, 9, 1, 1},
        {Event::GameOver, 9, 1, 1},
        {Event::Wait1, 9, 1, 1},
        {Event::Wait0_2, 9, 1, 1},
        {Event::Wait0_2, 9, 1, 1},
        {Event::Wait0_2, 1, 1, 0},
        {Event::GameOver, 1, 1, 0}}},
      {"defeat during the victory wait",
       {{Event::TargetsDone, 3, 1, 1},
        {Event::Wait1, 3, 1, 1},
        {Event::GameOver, 9, 2, 1},
        {Event::Wait1, 9, 2, 1},
        {Event::Wait0_2, 9, 2, 1},
        {Event::Wait0_2, 9, 2, 1},
        {Event::Wait0_2, 2, 2, 0},
        {Event::Wait2_4, 2, 2, 0}}},
      {"XBox_Y during the defeat wait", {{Event::GameOver, 9, 1, 1}, {Event::XBoxY, 2, 2, 0}}},
  };
  for (const MachineCase& c : cases) {
    // Each case flies its own mission, so the ad totals start again at zero and no pending wait
    // carries over.
    Fresh();
    Build();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Expect& s = c.steps[i];
      switch (s.event) {
        case Event::Frame: Frames(1); break;
        case Event::PauseButton:
          ui->Pause_But->GetComponent<UiButton>()->onPress();
          Frames(1);
          break;
        case Event::Escape:
          PressKey(Key::Escape);
          Frames(1);
          break;
        case Event::XBoxY: PressButton("XBox_Y"); break;
        case Event::XBoxA: PressButton("XBox_A"); break;
        case Event::XBoxB: PressButton("XBox_B"); break;
        case Event::TargetsDone:
          // An empty target count is what the interface reads as a victory, so no craft has to be
          // shot down.
          G::game_pass_cnt = 0;
          Frames(1);
          break;
        case Event::GameOver:
          // The defeat comes from the director; the frame after it lets the interface react before
          // the checks.
          director->GameOver();
          Frames(1);
          break;
        case Event::Wait1: Seconds(1.0f); break;
        case Event::Wait2_4: Seconds(2.4f); break;
        case Event::Wait0_2: Seconds(0.2f); break;
      }
      EXPECT_EQ(ui->Mode, s.mode) << c.name << " step " << i;
      EXPECT_EQ(*requests, s.ads) << c.name << " step " << i;
      EXPECT_EQ(world->time.timeScale, s.timeScale) << c.name << " step " << i;
    }
  }
}

TEST_F(InterfaceTest, PausePanelFreezesTheFlightAndResumes) {
  Build();
  ui->Pause_But->GetComponent<UiButton>()->onPress();
  Frames(1);
  EXPECT_TRUE(world->audio.paused);
  EXPECT_FALSE(controls->Active);
  EXPECT_TRUE(ControlsHidden());
  EXPECT_NE(Texture(dialogBack), nullptr);
  const DrawCommand* title = Text("Pause");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->kind, Kind::Box);
  EXPECT_EQ(title->rect, ui->rectDialogf);
  // Both font sizes are whole-number divisions of the screen height: 600 / 15 = 40 for the title
  // and 600 / 17 = 35 for the buttons.
  EXPECT_EQ(title->fontSize, 600 / 15);
  EXPECT_EQ(title->contentOffset.y, 30.0f);
  ASSERT_NE(Text("Resume"), nullptr);
  EXPECT_EQ(Text("Resume")->rect, FirstButton());
  EXPECT_EQ(Text("Resume")->fontSize, 600 / 17);
  ASSERT_NE(Text("Main menu"), nullptr);
  EXPECT_EQ(Text("Main menu")->rect, SecondButton());

  // Game time stands still while frames go on running, which is why the panel can still take the
  // tap that ends the pause.
  const float frozen = world->time.time;
  Frames(30);
  EXPECT_EQ(world->time.time, frozen);

  Tap(FirstButton());
  EXPECT_EQ(ui->Mode, GameUI::MODE_FLIGHT);
  EXPECT_EQ(world->time.timeScale, 1.0f);
  EXPECT_FALSE(world->audio.paused);
  // Mode, time and sound are back right after the tap; the controls are checked after one more
  // frame.
  Frames(1);
  EXPECT_TRUE(ControlsShown());
  EXPECT_TRUE(controls->Active);
}

TEST_F(InterfaceTest, ResultPanelsShowTheirTextsAndButtons) {
  Build();
  director->GameOver();
  // Longer than the wait before the panel, which ends between 2.4 and 2.6 seconds after the
  // defeat.
  Seconds(2.6f);
  ASSERT_EQ(ui->Mode, GameUI::MODE_RESULT);
  EXPECT_NE(Texture(dialogBack), nullptr);
  ASSERT_NE(Text("Game Over"), nullptr);
  EXPECT_EQ(Text("Game Over")->kind, Kind::Box);
  ASSERT_NE(Text("Restart"), nullptr);
  EXPECT_EQ(Text("Restart")->rect, FirstButton());
  ASSERT_NE(Text("Main menu"), nullptr);
  EXPECT_EQ(Text("Main menu")->rect, SecondButton());
  EXPECT_FALSE(world->audio.paused);  // only the pause panel holds the sound

  // Won, then lost before the panel came: the result panel only says so.
  Fresh();
  Build();
  G::game_pass_cnt = 0;
  Frames(1);
  // The result panel is opened directly while the victory flag is set, so its contents depend on
  // that flag and not on the mode alone.
  ui->GoToMode1();
  Frames(1);
  EXPECT_NE(Text("Mission completed"), nullptr);
  EXPECT_EQ(Text("Mission completed")->alignment, TextAnchor::UpperCenter);
  EXPECT_EQ(Text("Restart"), nullptr);
  EXPECT_EQ(Text("Main menu"), nullptr);
  EXPECT_TRUE(ControlsHidden());
  // This panel has no buttons to tap, so the controller is the way out that is tested here.
  PressButton("XBox_A");
  EXPECT_TRUE(world->loading());
}

TEST_F(InterfaceTest, MissionCompletePanelShowsThisMissionsScore) {
  R::game_score = 5000;
  Build();
  director->Score = 1200;
  G::game_pass_cnt = 0;
  Seconds(2.6f);
  // The pause panel uses the same mode. After a victory it has no backdrop and no Resume, leaves
  // the sound on and shows the earned score.
  ASSERT_EQ(ui->Mode, GameUI::MODE_PANEL);
  const DrawCommand* done = Text("Mission completed\n\n + $1200");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->textColor, Color::Yellow());
  EXPECT_EQ(done->alignment, TextAnchor::UpperCenter);
  EXPECT_EQ(Texture(dialogBack), nullptr);
  EXPECT_EQ(Text("Resume"), nullptr);
  EXPECT_NE(Text("Main menu"), nullptr);
  EXPECT_FALSE(world->audio.paused);
  // The text shows the 1200 earned in this mission, while the record holds the sum 5000 + 1200.
  EXPECT_EQ(R::game_score, 6200);

  // XBox_A leaves for the menu from here.
  world->input.SetButton("XBox_A", true);
  Frames(1);
  EXPECT_TRUE(world->loading());
}

// [SECTION] leaving the scene

TEST_F(InterfaceTest, MainMenuAndRestartLoadTheirScenesInTheBackground) {
  // The act leads from flight through a panel to the press that leaves the mission; standIn names
  // the object that exists only in the scene expected next.
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* standIn;
  } cases[] = {
      {"pause panel Main menu",
       [this] {
         PressKey(Key::Escape);
         Frames(1);
         Tap(SecondButton());
       },
       "MenuStandIn"},
      {"result panel Restart",
       [this] {
         director->GameOver();
         Seconds(2.6f);
         Tap(FirstButton());
       },
       "FlightStandIn"},
      {"result panel XBox_B",
       [this] {
         director->GameOver();
         Seconds(2.6f);
         world->input.SetButton("XBox_B", true);
         Frames(1);
       },
       "MenuStandIn"},
  };
  for (const Case& c : cases) {
    Fresh();
    Build();
    c.act();
    EXPECT_TRUE(world->loading()) << c.name;
    // Both panels had stopped time, so it must run again as soon as the load begins, not when the
    // next scene arrives.
    EXPECT_EQ(world->time.timeScale, 1.0f) << c.name;
    EXPECT_FALSE(world->audio.paused) << c.name;
    // Lifts the button that one of the cases left held, so it is not still down while the load
    // finishes.
    world->input.SetButton("XBox_B", false);
    ASSERT_TRUE(host->RunUntil([&] { return world->Find(c.standIn) != nullptr; }, 10)) << c.name;
    EXPECT_EQ(world->FindObjectOfType<GameUI>(), nullptr);
    // Holds for zero as well: the pause by Escape requests no ad, so none is destroyed, while a
    // defeat requests one and must destroy one.
    EXPECT_EQ(*adDestroys, *requests) << c.name;  // the interstitial went with the interface
  }
}

TEST_F(InterfaceTest, ALoadUnderWayIsNotStartedAgainAndTheNextSceneIsNotFrozen) {
  Build();
  ui->But_Main_Menu();
  auto first = world->loading();
  ui->But_Main_Menu();
  ui->But_Restart();
  EXPECT_TRUE(first);
  // A defeat panel falling due during the load would freeze time; the scene change undoes it.
  director->GameOver();
  Frames(1);
  // Opens the result panel directly instead of waiting, so that time is certainly stopped while
  // the load is still running.
  ui->GoToMode1();
  EXPECT_EQ(world->time.timeScale, 0.0f);
  ASSERT_TRUE(host->RunUntil([&] { return world->Find("MenuStandIn") != nullptr; }, 10));
  EXPECT_EQ(world->Find("FlightStandIn"), nullptr);
  EXPECT_EQ(world->time.timeScale, 1.0f);
  EXPECT_FALSE(world->audio.paused);
}

// [SECTION] on-screen controls

TEST_F(InterfaceTest, ControlTypeChoosesTheSpeedButtonsAndTheJoystick) {
  // Type 1 uses the joystick with the first pair of speed buttons; 2 and 0 both use the second
  // pair without a joystick.
  for (int type : {1, 2, 0}) {
    Fresh();
    // Has to stand between the two calls: Fresh resets the record, and the interface picks its
    // controls during Build.
    R::isctype1 = type;
    Build();
    const bool stick = type == 1;
    EXPECT_EQ(joystick->enable, stick) << type;
    EXPECT_EQ(ui->SpeedUp_But->activeSelf(), stick);
    EXPECT_EQ(ui->SpeedDn_But->activeSelf(), stick);
    EXPECT_EQ(ui->SpeedUp2_But->activeSelf(), !stick);
    EXPECT_EQ(ui->SpeedDn2_But->activeSelf(), !stick);
    ui->DisableJoyStick();
    for (const Ref<GameObject>* b : {&ui->S_Cam_But, &ui->S_Wep_But, &ui->Fire_But, &ui->Pause_But, &ui->SpeedUp_But,
                                     &ui->SpeedDn_But, &ui->SpeedUp2_But, &ui->SpeedDn2_But})
      EXPECT_FALSE((*b)->activeSelf()) << type;
    EXPECT_FALSE(joystick->enable);
    // Enabling must bring back the pair that belongs to the control type, not all the buttons that
    // disabling has hidden.
    ui->EnableJoyStick();
    EXPECT_EQ(joystick->enable, stick);
    EXPECT_EQ(ui->SpeedUp_But->activeSelf(), stick);
    EXPECT_EQ(ui->SpeedUp2_But->activeSelf(), !stick);
    EXPECT_TRUE(ui->Fire_But->activeSelf());
    EXPECT_TRUE(ui->S_Cam_But->activeSelf());
  }
}

TEST_F(InterfaceTest, OnScreenButtonsReachThePlayerControls) {
  // Created before Build, so that the camera set already exists when the craft's controls start.
  auto* cameras = Make("ChaseCamera")->AddComponent<CountingCameras>();
  Build();
  // A starting value is taken because the set may have been asked to switch while the scene
  // started; the presses are then counted as differences.
  const int switches = cameras->switches;
  ui->S_Cam_But->GetComponent<UiButton>()->onPress();
  EXPECT_EQ(cameras->switches, switches + 1);

  // A finger on the fire button holds the trigger until it lifts, or until the pause hides it.
  const Vec2 fireAt = ui->Fire_But->GetComponent<UiButton>()->ScreenRect().center();
  host->PointerDown(fireAt);
  Frames(1);
  EXPECT_TRUE(sortie::PlayerControllerState::but_onfire);
  PressKey(Key::Escape);
  Frames(1);
  EXPECT_FALSE(sortie::PlayerControllerState::but_onfire);
  // The finger was still down when the pause hid the button, so it is lifted before the flight
  // resumes.
  host->PointerUp(fireAt);
  ui->But_Resume();
  Frames(1);
  UiButton* fire = ui->Fire_But->GetComponent<UiButton>();
  // The bindings are now called without a pointer, which checks press and release separately from
  // touch handling.
  fire->onPress();
  EXPECT_TRUE(sortie::PlayerControllerState::but_onfire);
  fire->onRelease();
  EXPECT_FALSE(sortie::PlayerControllerState::but_onfire);

  // Speed and weapon buttons of both control types are bound too.
  for (const Ref<GameObject>* b : {&ui->S_Wep_But, &ui->SpeedUp_But, &ui->SpeedDn_But, &ui->SpeedUp2_But, &ui->SpeedDn2_But})
    EXPECT_TRUE(static_cast<bool>((*b)->GetComponent<UiButton>()->onPress)) << (*b)->name();
  for (const Ref<GameObject>* b : {&ui->SpeedUp_But, &ui->SpeedDn_But, &ui->SpeedUp2_But, &ui->SpeedDn2_But})
    EXPECT_TRUE(static_cast<bool>((*b)->GetComponent<UiButton>()->onRelease)) << (*b)->name();

  // The pause button is the interface's own.
  ui->Pause_But->GetComponent<UiButton>()->onPress();
  EXPECT_EQ(ui->Mode, GameUI::MODE_PANEL);
  ui->But_Resume();

  // Once the craft is gone its buttons do nothing.
  world->Destroy(craft);
  Frames(1);
  fire->onPress();
  EXPECT_FALSE(sortie::PlayerControllerState::but_onfire);
  ui->S_Cam_But->GetComponent<UiButton>()->onPress();
  EXPECT_EQ(cameras->switches, switches + 1);
}

// [SECTION] victory booking

struct Booking {
  int campaign, difficulty, mission, progressBefore;
  const char* key;
  int progressAfter;
};

// A first win raises progress by one, from 5 to 6. Replaying mission 3 with progress 6 leaves 6,
// and progress stops at 60 in campaign 0 and at 22 in campaign 1. Difficulties outside 0 to 3 are
// booked like difficulty 1, so 7 and -1 end in pass_lv.
TEST_F(InterfaceTest, VictoryBooksTheProgressOfTheCampaignAndDifficultyPlayed) {
  const Booking cases[] = {
      {0, 1, 5, 5, "pass_lv", 6},       {0, 0, 5, 5, "pass0_lv", 6},      {0, 2, 5, 5, "pass2_lv", 6},
      {0, 3, 5, 5, "pass3_lv", 6},      {0, 7, 5, 5, "pass_lv", 6},       {0, -1, 5, 5, "pass_lv", 6},
      {0, 1, 3, 6, "pass_lv", 6},       {0, 1, 60, 60, "pass_lv", 60},    {1, 1, 4, 4, "passw2_lv", 5},
      {1, 0, 4, 4, "pass0w2_lv", 5},    {1, 2, 4, 4, "pass2w2_lv", 5},    {1, 3, 4, 4, "pass3w2_lv", 5},
      {1, 9, 4, 4, "passw2_lv", 5},     {1, 2, 22, 22, "pass2w2_lv", 22}, {1, 1, 2, 7, "passw2_lv", 7},
  };
  const char* progressKeys[] = {"pass0_lv",   "pass_lv",   "pass2_lv",   "pass3_lv",
                                "pass0w2_lv", "passw2_lv", "pass2w2_lv", "pass3w2_lv"};
  for (const Booking& c : cases) {
    Fresh();
    // Fresh keeps the store, so a new one is installed here; otherwise keys written by earlier
    // rows would fail the check that no other progress key exists.
    prefs::SetCurrent(Store::OpenInMemory());
    R::word_select_mode = c.campaign;
    (c.campaign == 1 ? R::diffcultw2 : R::diffcult) = c.difficulty;
    (c.campaign == 1 ? R::gamew2_lv : R::game_lv) = c.mission;
    // ProgressField is used as an assignable reference here and read back after the victory, so
    // the record and the store are checked against the same number.
    R::ProgressField(c.campaign, c.difficulty) = c.progressBefore;
    R::game_score = 100;
    Build();
    // Added to the 100 already in the record this gives the 140 expected in both the record and
    // the store.
    director->Score = 40;
    director->Killed = 7;
    // Cleared after Build, so the log check at the end sees lines from the victory step alone.
    logs.Clear();
    G::game_pass_cnt = 0;
    Frames(1);

    const std::string label = std::string(c.key) + " mission " + std::to_string(c.mission);
    EXPECT_TRUE(GameUI::victory) << label;
    EXPECT_EQ(director->Killed, 0) << label;
    Store& store = prefs::Current();
    // The key is written even when progress stands still: replaying mission 3 still stores 6 in
    // the empty store.
    EXPECT_EQ(store.GetInt(c.key, -1), c.progressAfter) << label;
    EXPECT_EQ(R::ProgressField(c.campaign, c.difficulty), c.progressAfter) << label;
    EXPECT_EQ(R::game_score, 140) << label;
    EXPECT_EQ(store.GetInt("game_score", -1), 140) << label;
    for (const char* other : progressKeys) {
      if (std::string(other) == c.key) continue;
      EXPECT_FALSE(store.HasKey(other)) << label << " wrote " << other;
    }
    // The line is expected for campaign 1 on difficulty 2 when the mission equals the progress. It
    // names the mission plus one, so for mission 22 it says 23 while the stored progress stays at
    // 22.
    const bool republicHard = c.campaign == 1 && c.difficulty == 2 && c.progressBefore == c.mission;
    EXPECT_EQ(logs.Has("Game UI 2 pass2w2_lv=" + std::to_string(c.mission + 1)), republicHard) << label;
  }
}

// The interface is run several times in a frame that holds pointer events, so the victory step
// must take effect on its first pass only. A repeat would show as more than one ad request or a
// score above 300.
TEST_F(InterfaceTest, VictoryStepRunsOnceWithSeveralPassesAFrame) {
  Build();
  director->Score = 300;
  G::game_pass_cnt = 0;
  // Pointer events away from every control add passes to this frame.
  for (int i = 0; i < 3; ++i) {
    // This point lies below the panel buttons, which end at y 450, and left of the button column
    // at x 900, so the events press nothing.
    world->input.AddPointerEvent({PointerEventType::Down, {500, 580}, 0});
    world->input.AddPointerEvent({PointerEventType::Up, {500, 580}, 0});
  }
  Frames(1);
  EXPECT_EQ(*requests, 1);
  EXPECT_EQ(R::game_score, 300);
  EXPECT_EQ(ui->Mode, GameUI::MODE_VICTORY_PENDING);
  // That is more than three seconds, enough for the wait to end and the panel to open, and neither
  // the ad count nor the score may change on the way.
  Frames(200);
  EXPECT_EQ(*requests, 1);
  EXPECT_EQ(R::game_score, 300);
  EXPECT_EQ(ui->Mode, GameUI::MODE_PANEL);

  // "Main menu" puts the interface back in flight mode while the menu loads: no second booking.
  Tap(SecondButton());
  ASSERT_TRUE(host->RunUntil([&] { return world->Find("MenuStandIn") != nullptr; }, 10));
  EXPECT_EQ(*requests, 1);
  EXPECT_EQ(R::game_score, 300);
  EXPECT_EQ(prefs::Current().GetInt("game_score", -1), 300);
}

TEST_F(InterfaceTest, VictoryFiresInTheFirstPassOfTheScene) {
  {
    // Build is avoided because it runs a frame with five targets left. Here the interface is
    // created alone, without director or craft, so the frame below is its very first.
    World::BuildScope scope(*world);
    ui = Make("GameUI")->AddComponent<GameUI>();
  }
  G::game_pass_cnt = 0;
  GameUI::victory = true;  // left over from the previous mission
  Frames(1);
  // The flag alone proves little, as it was already set. The mode and the stored progress show
  // that the leftover value did not keep this victory from being booked.
  EXPECT_TRUE(GameUI::victory);
  EXPECT_EQ(ui->Mode, GameUI::MODE_VICTORY_PENDING);
  EXPECT_EQ(prefs::Current().GetInt("pass_lv", -1), 2);
}

}  // namespace
