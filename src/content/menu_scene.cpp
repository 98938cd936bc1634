/*
 * Builds the main menu as one scene: UI widgets under a single root object, with fighters flying
 * past behind them. BuildMenuScene sets up camera and lights, puts MenuStart and TouchEvent on the
 * root, then runs the Build functions, which create widgets through Layout, store references in
 * MenuStart's fields and bind clicks to handlers by name. The backdrop comes from templates:
 * looping formations, and spawners whose Launch gives each craft a MenuBackdropFlight that places
 * it by age. RegisterMenuScene has to run before the scene is loaded, because it registers both
 * the scene recipe and those templates.
 */
#include "content/menu_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/flight/craft_models.h"
#include "content/kit/palette.h"
#include "content/kit/skin.h"
#include "content/kit/sounds.h"
#include "content/kit/sprites.h"
#include "hangar/touch_event.h"
#include "platform/audio/audio_source.h"
#include "platform/gui/ui_elements.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/world.h"
#include "screens/menu_start.h"
#include "screens/ui_objects.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Rect;
using platform::TextAnchor;
using platform::TextureRef;
using platform::Transform;
using platform::UiButton;
using platform::UiImage;
using platform::UiText;
using sortie::MenuStart;
using kit::SpriteId;

// [SECTION] layout: rectangles are fractions of the screen; squares and fonts follow its height

class Layout {
 public:
  // The screen size is read once here, so every square and font size made through this object
  // belongs to the size the screen had when the scene was built.
  explicit Layout(platform::World& w) : w_(w), screen_(w.screenSize()) {}

  // Converts a fraction of the height into the fraction of the width that covers as many pixels,
  // so a rect using both comes out square. On a 1600x900 screen 0.06 gives 54 / 1600 = 0.03375.
  // The max keeps a zero width from dividing by zero.
  float Square(float heightFraction) const { return heightFraction * screen_.y / std::max(1.0f, screen_.x); }
  // Font size in whole pixels, rounded down and never below 10, so text stays legible on small
  // screens. At a height of 900, 0.042 gives 37.
  int Font(float heightFraction) const { return std::max(10, static_cast<int>(screen_.y * heightFraction)); }

  // A null parent creates the object at the top level of the world instead of under another one.
  GameObject* Node(const std::string& name, GameObject* parent) {
    return w_.CreateGameObject(name, parent ? parent->transform() : nullptr);
  }
  // The rect is a fraction of the whole screen even when parent is another widget; callers
  // therefore pass a child the same coordinates as the button it sits on. Pass blocks for a panel
  // back that should catch touches; it stays off for decorations such as locks and icons, which
  // lie over buttons.
  UiImage* Image(const std::string& name, GameObject* parent, Rect r, TextureRef tex, int order, bool blocks = false) {
    GameObject* o = Node(name, parent);
    auto* img = o->AddComponent<UiImage>();
    img->anchor = platform::UiAnchor::Fraction(r);
    img->texture = std::move(tex);
    img->sortOrder = order;
    img->raycastTarget = blocks;
    img->scaleMode = platform::ScaleMode::StretchToFill;
    return img;
  }
  // Here font is a fraction of the screen height, not a pixel size; Font turns it into pixels.
  UiText* Text(const std::string& name, GameObject* parent, Rect r, std::string text, float font, int order,
               Color color = Color::White(), TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* o = Node(name, parent);
    auto* t = o->AddComponent<UiText>();
    t->anchor = platform::UiAnchor::Fraction(r);
    t->text = std::move(text);
    t->fontSize = Font(font);
    t->color = color;
    t->alignment = align;
    t->sortOrder = order;
    return t;
  }
  // Every button starts with the same label size, and a caller that wants another sets fontSize
  // afterwards, as the mission arrows do. No click is bound here, so each caller has to follow up
  // with BindClick.
  UiButton* Button(const std::string& name, GameObject* parent, Rect r, TextureRef tex, std::string text, int order) {
    GameObject* o = Node(name, parent);
    auto* b = o->AddComponent<UiButton>();
    b->anchor = platform::UiAnchor::Fraction(r);
    b->texture = std::move(tex);
    b->text = std::move(text);
    b->fontSize = Font(0.042f);
    b->sortOrder = order;
    return b;
  }

 private:
  platform::World& w_;
  platform::Vec2 screen_;
};

// The pictures are fetched once per scene build, when this struct is constructed, and the builders
// and AssignSprites then share them. Some fields hold the same picture under two roles: button and
// unselectimg are both ButtonNormal.
struct Sprites {
  TextureRef panel = kit::Sprite(SpriteId::Panel);
  TextureRef button = kit::Sprite(SpriteId::ButtonNormal);
  TextureRef selectimg = kit::Sprite(SpriteId::ButtonPressed);
  TextureRef unselectimg = kit::Sprite(SpriteId::ButtonNormal);
  TextureRef selecty = kit::Sprite(SpriteId::SelectOn);
  TextureRef selectn = kit::Sprite(SpriteId::SelectOff);
  TextureRef lock = kit::Sprite(SpriteId::IconLock);
  TextureRef coin = kit::Sprite(SpriteId::IconScore);
  TextureRef dialog = kit::Sprite(SpriteId::MenuBackground);
  TextureRef loadFrame = kit::Sprite(SpriteId::LoadingFrame);
  TextureRef loadFill = kit::Sprite(SpriteId::LoadingFill);
};

// [SECTION] pieces of the menu

void BuildTopRow(Layout& l, MenuStart* m, GameObject* root, const Sprites& s) {
  l.Text("Title", root, {0.03f, 0.04f, 0.22f, 0.09f}, "SORTIE", 0.065f, 10, Color::Yellow(), TextAnchor::MiddleLeft);

  // The two campaign buttons mirror each other about the middle of the screen: one spans 0.305 to
  // 0.495, the other 0.505 to 0.695.
  UiButton* reb = l.Button("RebellionBut", root, {0.305f, 0.04f, 0.19f, 0.09f}, s.unselectimg, "REBELLION", 12);
  UiButton* rep = l.Button("RepublicBut", root, {0.505f, 0.04f, 0.19f, 0.09f}, s.unselectimg, "REPUBLIC", 12);
  m->RebellionBut = reb->gameObject();
  m->RepublicBut = rep->gameObject();
  // Handlers are passed as strings, so the compiler does not notice when a handler is renamed; the
  // text here has to be changed with it.
  sortie::ui::BindClick(reb->gameObject(), m, "But_Rebellion");
  sortie::ui::BindClick(rep->gameObject(), m, "But_Republic");

  // The icon is placed by its right edge at 0.76, so a change in screen shape moves only its left
  // edge and the gap to the number at 0.77 stays the same.
  float coin = l.Square(0.06f);
  l.Image("GoldIcon", root, {0.76f - coin, 0.055f, coin, 0.06f}, s.coin, 10);
  m->GoldenText = l.Text("GoldenText", root, {0.77f, 0.04f, 0.2f, 0.09f}, "0", 0.05f, 10, Color::Yellow(),
                         TextAnchor::MiddleLeft);
}

void BuildDifficulty(Layout& l, MenuStart* m, GameObject* root, const Sprites& s) {
  GameObject* group = l.Node("DiffcultG", root);
  m->DiffcultG = group;
  // These four arrays run in parallel: index i names one difficulty in all of them, so an entry
  // must be added or moved in each.
  const char* labels[4] = {"Easy", "Normal", "Hard", "Super"};
  const char* names[4] = {"EasyBut", "NormalBut", "HardBut", "SuperBut"};
  const char* handlers[4] = {"Button_Easy", "Button_Normal", "Button_Hard", "Button_Super"};
  MenuStart::ObjectRef* fields[4] = {&m->EasyBut, &m->NormalBut, &m->HardBut, &m->SuperBut};
  constexpr float kW = 0.11f, kGap = 0.01f, kY = 0.17f, kH = 0.08f;
  // Centres the row: four buttons and three gaps take 0.44 + 0.03 = 0.47 of the width, so it
  // starts at 0.265 and ends at 0.735.
  float x0 = 0.5f - (4 * kW + 3 * kGap) / 2;
  float lockSize = l.Square(0.05f);
  for (int i = 0; i < 4; ++i) {
    float x = x0 + static_cast<float>(i) * (kW + kGap);
    UiButton* b = l.Button(names[i], group, {x, kY, kW, kH}, s.unselectimg, labels[i], 12);
    *fields[i] = b->gameObject();
    sortie::ui::BindClick(b->gameObject(), m, handlers[i]);
    // Only Hard (2) and Super (3) get a lock. It is a child of its button, so hiding the button
    // hides it too, and its order 13 puts it above the button's 12.
    if (i >= 2) {
      // The lock hangs over the top right corner: four fifths of its width lie on the button, and
      // it starts 0.012 above the top edge.
      UiImage* lock = l.Image(i == 2 ? "HardLockImg" : "SuperLockImg", b->gameObject(),
                              {x + kW - lockSize * 0.8f, kY - 0.012f, lockSize, 0.05f}, s.lock, 13);
      (i == 2 ? m->HardLockImg : m->SuperLockImg) = lock->gameObject();
    }
  }
}

// One slot of a fighter row. name is the label the player reads, while frame, picture and lock are
// the names given to the created objects.
struct FighterSpec {
  const char* name;
  const char* frame;
  const char* picture;
  const char* lock;     // null: never locked
  const char* handler;  // answered by the menu, or by the hangar component when hangarHandler
  bool hangarHandler;
};

// Fills group with the six fighter frames of one campaign and stores each frame, picture and lock
// in the matching MenuStart field. Both campaigns use the same screen area, so only one of the two
// groups should be visible at a time; this function leaves its group active.
void BuildFighterRow(Layout& l, MenuStart* m, sortie::TouchEvent* hangar, GameObject* group, const Sprites& s,
                     int campaign) {
  // The position in this table is the link to everything else: entry i goes with slot i of
  // WingFrames() and of the pictures and locks arrays below. Reordering one without the others
  // would attach a fighter to another one's fields.
  static const FighterSpec kWings[6] = {
      {"Korvane", "SelectKorvane", "KorvaneImg", nullptr, "But_SelectKorvane", true},
      {"Dashel", "SelectDashel", "DashelImg", nullptr, "But_SelectDashel", true},
      {"Pelorin", "SelectPelorin", "PelorinImg", nullptr, "But_SelectPelorin", true},
      {"Gethrin", "SelectGethrin", "GethrinImg", nullptr, "But_SelectGethrin", true},
      {"Zephran", "SelectZephran", "ZephranImg", "ZephranLockimg", "But_SelectZephran", false},
      {"Tolvan", "SelectTolvan", "TolvanImg", "TolvanLockimg", "But_SelectTolvan", false},
  };
  static const FighterSpec kFighters[6] = {
      {"Orvel", "SelectORVEL", "ORVELImg", nullptr, "But_SelectOrvel", false},
      {"Nyra", "SelectNyra", "NyraImg", nullptr, "But_SelectNyra", false},
      {"Tarvosk", "SelectTARVOSK", "TARVOSKImg", nullptr, "But_SelectTarvosk", false},
      {"RepY", "SelectRepY", "RepYImg", "RepYLockimg", "But_SelectRepY", false},
      {"Solvar", "SelectSolvarFighter", "SolvarFighterImg", "SolvarLockimg", "But_SelectSolvarFighter", false},
      {"Vesk", "SelectVeskFighter", "VeskFighterImg", "VeskLockimg", "But_SelectVeskFighter", false},
  };
  bool republic = campaign == MenuStart::REPUBLIC;
  const FighterSpec* specs = republic ? kFighters : kWings;
  // Both calls give pointers to MenuStart's own reference fields, so writing through them in the
  // loop fills the component itself.
  std::array<MenuStart::ObjectRef*, 6> frames = republic ? m->FighterFrames() : m->WingFrames();
  MenuStart::ImageRef* pictures[6] = {&m->KorvaneImg, &m->DashelImg, &m->PelorinImg,
                                      &m->GethrinImg, &m->ZephranImg, &m->TolvanImg};
  MenuStart::ImageRef* republicPictures[6] = {&m->ORVELImg, &m->NyraImg, &m->TARVOSKImg,
                                              &m->RepYImg, &m->SolvarFighterImg, &m->VeskFighterImg};
  // A slot may be null only where the table entry has no lock name, because the loop writes
  // through the pointer whenever f.lock is set. Giving Gethrin a lock, for example, needs a field
  // here as well.
  MenuStart::ObjectRef* locks[6] = {nullptr, nullptr, nullptr, nullptr, &m->ZephranLockimg, &m->TolvanLockimg};
  MenuStart::ObjectRef* republicLocks[6] = {nullptr, nullptr, nullptr, &m->RepYLockimg, &m->SolvarLockimg, &m->VeskLockimg};

  constexpr float kY = 0.3f, kH = 0.22f, kGap = 0.012f;
  // Frames are square on screen, so the row's width depends on the screen shape. At 1600x900 w is
  // 0.12375, the row takes 6 * 0.12375 + 5 * 0.012 = 0.8025 and x0 is 0.09875.
  float w = l.Square(kH);
  float x0 = 0.5f - (6 * w + 5 * kGap) / 2;
  float lockSize = l.Square(0.07f);
  for (int i = 0; i < 6; ++i) {
    const FighterSpec& f = specs[i];
    float x = x0 + static_cast<float>(i) * (w + kGap);
    // Each frame starts with the unselected picture and an empty label; the name is a separate
    // text lower in the frame, so it can have its own size and position.
    UiButton* frame = l.Button(f.frame, group, {x, kY, w, kH}, s.selectn, "", 20);
    *frames[static_cast<size_t>(i)] = frame->gameObject();
    // No texture is set yet. MenuStart receives this image through the pictures array and the
    // fighter sprites through AssignSprites.
    UiImage* pic = l.Image(f.picture, frame->gameObject(), {x + w * 0.12f, kY + kH * 0.1f, w * 0.76f, kH * 0.62f},
                           nullptr, 21);
    *(republic ? republicPictures : pictures)[i] = pic;
    l.Text(std::string(f.frame) + "Name", frame->gameObject(), {x, kY + kH * 0.74f, w, kH * 0.22f}, f.name, 0.034f,
           22);
    if (f.lock) {
      UiImage* lock = l.Image(f.lock, frame->gameObject(), {x + w - lockSize - 0.004f, kY + 0.008f, lockSize, 0.07f},
                              s.lock, 23);
      *(republic ? republicLocks : locks)[i] = lock->gameObject();
    }
    // The cast gives both branches one type. TouchEvent and MenuStart pointers have no common type
    // of their own, so the conditional would not compile without it.
    platform::Component* target = f.hangarHandler ? static_cast<platform::Component*>(hangar) : m;
    sortie::ui::BindClick(frame->gameObject(), target, f.handler);
  }
}

void BuildMissionSelector(Layout& l, MenuStart* m, GameObject* root, const Sprites& s) {
  GameObject* group = l.Node("SelectMisionG", root);
  m->SelectMisionG = group;
  constexpr float kY = 0.62f, kH = 0.13f, kW = 0.3f, kGap = 0.015f;
  // The arrows are as wide as the row is high, which makes them square. They sit 0.015 either side
  // of the attack button, which spans 0.35 to 0.65.
  float arrow = l.Square(kH);
  float x = 0.5f - kW / 2;
  UiButton* left = l.Button("MissionL", group, {x - kGap - arrow, kY, arrow, kH}, s.button, "<", 30);
  UiButton* attack = l.Button("AttackBut", group, {x, kY, kW, kH}, s.button, "", 30);
  UiButton* right = l.Button("MissionR", group, {x + kW + kGap, kY, arrow, kH}, s.button, ">", 30);
  // Replaces the size Button has just set, so this must stay after the two arrows are created.
  left->fontSize = right->fontSize = l.Font(0.07f);
  sortie::ui::BindClick(left->gameObject(), m, "But_SelectMissionL");
  sortie::ui::BindClick(attack->gameObject(), m, "But_SelectMissionS");
  sortie::ui::BindClick(right->gameObject(), m, "But_SelectMissionR");
  // The attack button's own label is empty and this text lies over it instead, which allows a
  // different size and colour and gives MenuStart a text reference to work with.
  m->AttackText = l.Text("AttackText", attack->gameObject(), {x, kY, kW, kH}, "Attack 1/60", 0.055f, 31,
                         Color::Yellow());
  // The lock sits just inside the button's left edge and is centred in its height: 0.62 + (0.13 -
  // 0.08) / 2 = 0.645.
  float lock = l.Square(0.08f);
  m->AttackLock = l.Image("AttackLock", attack->gameObject(), {x + 0.01f, kY + (kH - 0.08f) / 2, lock, 0.08f}, s.lock, 32)
                      ->gameObject();
}

// MenuStart keeps the references to both buttons, but the clicks go to the hangar component, so it
// must already exist when this runs.
void BuildHangarButtons(Layout& l, MenuStart* m, sortie::TouchEvent* hangar, GameObject* root, const Sprites& s) {
  UiButton* up = l.Button("UpgradS", root, {0.03f, 0.84f, 0.17f, 0.11f}, s.button, "Upgrade", 12);
  UiButton* set = l.Button("SettingS", root, {0.8f, 0.84f, 0.17f, 0.11f}, s.button, "Settings", 12);
  m->UpgradS = up->gameObject();
  m->SettingS = set->gameObject();
  sortie::ui::BindClick(up->gameObject(), hangar, "But_GoUpgrade_P");
  sortie::ui::BindClick(set->gameObject(), hangar, "But_GoSetup_P");
}

// Builds the briefing dialog on orders 100 to 102, above the menu's own widgets, which end at 32.
// The back image blocks touches, and the picture and text start empty and are reached through
// MissionImg and MissionText.
void BuildBriefing(Layout& l, MenuStart* m, GameObject* root, const Sprites& s) {
  GameObject* panel = l.Node("mission", root);
  m->mission = panel;
  l.Image("MissionBack", panel, {0.12f, 0.1f, 0.76f, 0.8f}, s.panel, 100, true);
  l.Text("MissionTitle", panel, {0.14f, 0.12f, 0.72f, 0.07f}, "Briefing", 0.05f, 101, Color::Yellow());
  // Square gives the width equal to the picture's height, and 1.6 stretches it to the picture's
  // shape. At 1600x900 the picture is 324 pixels high and 0.324 of the width, about 518 pixels,
  // wide.
  float pic = l.Square(0.36f) * 1.6f;  // the pictures are 16:10
  m->MissionImg = l.Image("MissionImg", panel, {0.5f - pic / 2, 0.2f, pic, 0.36f}, nullptr, 101);
  m->MissionText = l.Text("MissionText", panel, {0.14f, 0.58f, 0.72f, 0.16f}, "", 0.045f, 101);
  UiButton* cancel = l.Button("CancelBut", panel, {0.3f, 0.77f, 0.18f, 0.1f}, s.button, "Cancel", 102);
  UiButton* go = l.Button("GoBut", panel, {0.52f, 0.77f, 0.18f, 0.1f}, s.selectimg, "Go", 102);
  sortie::ui::BindClick(cancel->gameObject(), m, "But_CancelAttack");
  sortie::ui::BindClick(go->gameObject(), m, "But_GoAttack");
  panel->SetActive(false);
}

// Builds one hidden dialog about a locked fighter and returns its panel for the caller to store.
// With a null okHandler there is no OK button, and okText is then left untouched. messageText and
// okText may be null when the caller needs no reference. Child names start with the panel's name,
// which keeps them distinct between panels.
GameObject* BuildLockPanel(Layout& l, MenuStart* m, GameObject* root, const Sprites& s, const std::string& name,
                           const std::string& title, const std::string& message, const char* okHandler,
                           MenuStart::TextRef* messageText, MenuStart::TextRef* okText) {
  GameObject* panel = l.Node(name, root);
  l.Image(name + "Back", panel, {0.14f, 0.18f, 0.72f, 0.64f}, s.panel, 110, true);
  l.Text(name + "Title", panel, {0.16f, 0.21f, 0.68f, 0.09f}, title, 0.055f, 111, Color::Yellow());
  UiText* msg = l.Text(name + "Mtxt", panel, {0.16f, 0.34f, 0.68f, 0.2f}, message, 0.036f, 111);
  if (messageText) *messageText = msg;
  if (okHandler) {
    UiButton* ok = l.Button(name + "OK", panel, {0.52f, 0.62f, 0.2f, 0.12f}, s.selectimg, "", 112);
    sortie::ui::BindClick(ok->gameObject(), m, okHandler);
    // The OK label is a separate text, starting as "Waiting", so that the caller gets a reference
    // through okText and can change the wording later.
    UiText* label = l.Text(name + "OKtxt", ok->gameObject(), {0.52f, 0.62f, 0.2f, 0.12f}, "Waiting", 0.045f, 113);
    if (okText) *okText = label;
  }
  // Alone, Close is centred, from 0.4 to 0.6. Beside OK it moves to 0.28 to 0.48, mirroring OK's
  // 0.52 to 0.72.
  Rect close = okHandler ? Rect{0.28f, 0.62f, 0.2f, 0.12f} : Rect{0.4f, 0.62f, 0.2f, 0.12f};
  UiButton* cancel = l.Button(name + "Close", panel, close, s.button, "Close", 112);
  // Every lock panel closes through this one handler, so the handler cannot tell from its name
  // which panel was open.
  sortie::ui::BindClick(cancel->gameObject(), m, "But_CancelLockInfo");
  panel->SetActive(false);
  return panel;
}

// Two kinds of panel are made here. Those opened by passing a mission have fixed text and only a
// Close button; the others start with an empty message and hand out references to the message and
// the OK label.
void BuildLockPanels(Layout& l, MenuStart* m, GameObject* root, const Sprites& s) {
  m->ZephranLockInfo = BuildLockPanel(l, m, root, s, "ZephranLockInfo", "Zephran's freighter",
                                      "Pass mission 12 on Normal or Easy to fly the freighter", nullptr, nullptr, nullptr);
  m->RepYLockInfo = BuildLockPanel(l, m, root, s, "RepYLockInfo", "RepY",
                                   "Pass mission 20 on Normal or Easy to fly RepY", nullptr, nullptr, nullptr);
  m->TolvanLockInfo = BuildLockPanel(l, m, root, s, "TolvanLockInfo", "Tolvan", "", "UnlockTolvanOK",
                                     &m->TolvanLockMtxt, &m->TolvanLockOKtxt);
  m->SolvarLockInfo = BuildLockPanel(l, m, root, s, "SolvarLockInfo", "Solvar", "", "UnlockSolvarOK",
                                     &m->SolvarLockMtxt, &m->SolvarLockOKtxt);
  m->VeskLockInfo = BuildLockPanel(l, m, root, s, "VeskLockInfo", "Vesk", "", "UnlockSolvarOK", &m->VeskLockMtxt,
                                   &m->VeskLockOKtxt);
}

// This notice uses orders 300 and 301, above the briefing and the lock panels, and its back blocks
// touches. It has no button, so it goes away only when code deactivates CalibrateObj.
void BuildCalibrateNotice(Layout& l, MenuStart* m, GameObject* root, const Sprites& s) {
  GameObject* notice = l.Node("CalibrateObj", root);
  m->CalibrateObj = notice;
  l.Image("CalibrateBack", notice, {0.25f, 0.3f, 0.5f, 0.3f}, s.panel, 300, true);
  l.Text("CalibrateTitle", notice, {0.27f, 0.34f, 0.46f, 0.1f}, "Calibrating tilt control", 0.05f, 301,
         Color::Yellow());
  l.Text("CalibrateHint", notice, {0.27f, 0.45f, 0.46f, 0.1f}, "Hold the device the way you will fly", 0.036f, 301);
  notice->SetActive(false);
}

// Ties one sprite field of MenuStart to the scene painted for it. A pointer to member names the
// field without needing an object, so the table can be constexpr and be applied to whichever
// MenuStart is being built. A new entry should take a variant its scene does not use yet:
// CapitalShip runs from 0 to 12, so its next is 13.
struct BriefingArt {
  MenuStart::Sprite MenuStart::*field;
  kit::BriefingScene scene;
  uint32_t variant;
};

// Each briefing sprite is a small generated scene; variants keep pictures of one kind apart.
constexpr BriefingArt kBriefingArt[] = {
    {&MenuStart::drekk1, kit::BriefingScene::Fighters, 0},       {&MenuStart::drekk3, kit::BriefingScene::Fighters, 1},
    {&MenuStart::drekkd, kit::BriefingScene::Fighters, 2},       {&MenuStart::zephran, kit::BriefingScene::Asteroids, 0},
    {&MenuStart::rav1, kit::BriefingScene::CapitalShip, 0},      {&MenuStart::rav2, kit::BriefingScene::CapitalShip, 1},
    {&MenuStart::rav3, kit::BriefingScene::CapitalShip, 2},      {&MenuStart::frigate, kit::BriefingScene::CapitalShip, 3},
    {&MenuStart::cannon, kit::BriefingScene::Station, 0},        {&MenuStart::shuttle, kit::BriefingScene::Planet, 0},
    {&MenuStart::shieldg, kit::BriefingScene::Station, 1},       {&MenuStart::voidmoonimg, kit::BriefingScene::Station, 2},
    {&MenuStart::pyretowerimg, kit::BriefingScene::Surface, 0},  {&MenuStart::hundraimg, kit::BriefingScene::Fighters, 3},
    {&MenuStart::dockwingimg, kit::BriefingScene::Station, 3},   {&MenuStart::corveetimg, kit::BriefingScene::CapitalShip, 4},
    {&MenuStart::transportimg, kit::BriefingScene::CapitalShip, 5},
    {&MenuStart::drekkbombimg, kit::BriefingScene::Fighters, 4}, {&MenuStart::planetimg, kit::BriefingScene::Planet, 1},
    {&MenuStart::engineimg, kit::BriefingScene::CapitalShip, 6}, {&MenuStart::quadroximg, kit::BriefingScene::Surface, 1},
    {&MenuStart::duallaserimg, kit::BriefingScene::Surface, 2},  {&MenuStart::rv_tank, kit::BriefingScene::Surface, 3},
    {&MenuStart::rv_target2, kit::BriefingScene::CapitalShip, 7},
    {&MenuStart::qvlandingimg, kit::BriefingScene::Planet, 2},   {&MenuStart::cloudyimg, kit::BriefingScene::Planet, 3},
    {&MenuStart::tankimg, kit::BriefingScene::Surface, 4},       {&MenuStart::cruiserimg, kit::BriefingScene::CapitalShip, 8},
    {&MenuStart::escapepodimg, kit::BriefingScene::Asteroids, 1}, {&MenuStart::vmii_img, kit::BriefingScene::Trench, 0},
    {&MenuStart::tavisk_img, kit::BriefingScene::CapitalShip, 9},
    {&MenuStart::republic_frigate, kit::BriefingScene::CapitalShip, 10},
    {&MenuStart::union_starship_img, kit::BriefingScene::Nebula, 0},
    {&MenuStart::republic_cruiser, kit::BriefingScene::CapitalShip, 11},
    {&MenuStart::qvdimg, kit::BriefingScene::Fighters, 5},       {&MenuStart::qvdship, kit::BriefingScene::CapitalShip, 12},
    {&MenuStart::coreship, kit::BriefingScene::Nebula, 1},
};

// The side is not stored here; the loops that read the two tables supply it. That is how one shape
// serves both campaigns: Arrow is Dashel for the Rebellion and Nyra for the Republic.
struct FighterArt {
  MenuStart::Sprite MenuStart::*field;
  kit::FighterShape shape;
};

// The same shapes the hangar shows for each fighter.
constexpr FighterArt kWingArt[] = {
    {&MenuStart::korvaneimg, kit::FighterShape::CrossWing}, {&MenuStart::dashelimg, kit::FighterShape::Arrow},
    {&MenuStart::pelorinimg, kit::FighterShape::TwinPod},   {&MenuStart::gethrinimg, kit::FighterShape::Blade},
    {&MenuStart::zephranimg, kit::FighterShape::Freighter}, {&MenuStart::tolvanimg, kit::FighterShape::Delta},
};
constexpr FighterArt kFighterArt[] = {
    {&MenuStart::orvelimg, kit::FighterShape::RingWing},      {&MenuStart::nyraimg, kit::FighterShape::Arrow},
    {&MenuStart::tarvoskimg, kit::FighterShape::HexWing},     {&MenuStart::repyimg, kit::FighterShape::CrossWing},
    {&MenuStart::solvarfighterimg, kit::FighterShape::Blade}, {&MenuStart::Veskfighterimg, kit::FighterShape::Delta},
};

// Hands MenuStart the pictures it needs after the build. The widget builders read their textures
// from Sprites and not from these fields, so this may run before or after them.
void AssignSprites(MenuStart* m, const Sprites& s) {
  m->selectimg = s.selectimg;
  m->unselectimg = s.unselectimg;
  m->selecty = s.selecty;
  m->selectn = s.selectn;
  m->gui_dialogb = s.dialog;
  m->gui_loadbot = s.loadFrame;
  m->gui_load = s.loadFill;
  // The dot binds tighter than ->*, so m->*b.field takes the pointer to member from b first and
  // then applies it to m; no parentheses are needed.
  for (const BriefingArt& b : kBriefingArt) m->*b.field = kit::BriefingPicture(b.scene, b.variant);
  for (const FighterArt& f : kWingArt) m->*f.field = kit::FighterSilhouette(f.shape, kit::Side::Rebellion);
  for (const FighterArt& f : kFighterArt) m->*f.field = kit::FighterSilhouette(f.shape, kit::Side::Republic);
}

}  // namespace

// Order matters in a few places: the sound and skin must be on MenuStart before the hangar
// component copies them, and the hangar component must exist before the fighter rows and hangar
// buttons bind clicks to it.
void BuildMenuScene(platform::World& w) {
  GameObject* cam = w.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  // The backdrop is laid out around this position: the enemy spawner's aim repeats it and the
  // formations' paths are chosen for it, so moving the camera means adjusting those as well.
  cam->transform()->SetPosition({0, 0, -30});
  auto* camera = cam->AddComponent<platform::Camera>();
  camera->farClipPlane = 3000.0f;
  camera->backgroundColor = kit::colors::kSpaceDeep;
  GameObject* sun = w.CreateGameObject("Sun");
  sun->transform()->SetEulerAngles({40, -30, 0});
  sun->AddComponent<platform::Light>();
  // The backdrop's Drekk paint is near black and most of them are seen from below or behind: a
  // brighter ambient and a cool fill from under the camera keep them reading as craft, not holes.
  w.renderSettings.ambientLight = {0.44f, 0.46f, 0.54f, 1.0f};
  GameObject* fill = w.CreateGameObject("Fill Light");
  fill->transform()->SetPosition({-40, -120, 60});
  auto* fillLight = fill->AddComponent<platform::Light>();
  fillLight->type = platform::LightType::Point;
  fillLight->color = {0.55f, 0.68f, 1.0f, 1.0f};
  fillLight->intensity = 2.2f;
  // The fill light stands about 155 units from the camera, so this range reaches well beyond the
  // craft that pass close by.
  fillLight->range = 900.0f;

  Layout l(w);
  Sprites s;
  GameObject* root = w.CreateGameObject("MenuStart");
  root->AddComponent<platform::AudioSource>();
  auto* m = root->AddComponent<MenuStart>();
  m->sound_btn = kit::Sound(kit::SoundId::Click);
  m->skin = kit::GameSkin();
  // The hangar's component answers the hangar buttons and the always-free fighters; it asks this
  // object to redraw the fighter frames.
  auto* hangar = root->AddComponent<sortie::TouchEvent>();
  // Both components use the same click sound and skin, copied from MenuStart, which therefore has
  // to receive them first.
  hangar->sound_btn = m->sound_btn;
  hangar->skin = m->skin;
  // These are template names, not objects. They must match the names RegisterMenuBackdrop
  // registers, letter for letter.
  m->BackGDrekk1 = "BackGDrekk1";
  m->BackGDrekk2 = "BackGDrekk2";
  m->BackGDrekk3 = "BackGDrekk3";
  m->BackZephran = "BackZephran";
  m->BackEnemySpawn = "BackEnemySpawn";
  m->BackFriendSpawn = "BackFriendSpawn";
  AssignSprites(m, s);

  BuildTopRow(l, m, root, s);
  BuildDifficulty(l, m, root, s);
  // Each campaign's fighters get a group of their own, so a whole row can be shown or hidden
  // through one reference.
  GameObject* wings = l.Node("SelectWingALL", root);
  GameObject* fighters = l.Node("SelectFighterAll", root);
  m->SelectWingALL = wings;
  m->SelectFighterAll = fighters;
  BuildFighterRow(l, m, hangar, wings, s, MenuStart::REBELLION);
  BuildFighterRow(l, m, hangar, fighters, s, MenuStart::REPUBLIC);
  BuildMissionSelector(l, m, root, s);
  BuildHangarButtons(l, m, hangar, root, s);
  BuildBriefing(l, m, root, s);
  BuildLockPanels(l, m, root, s);
  BuildCalibrateNotice(l, m, root, s);
}

// Registers the scene under "mymenu" together with the backdrop templates it names. Call it once
// at startup, before anything loads that scene.
void RegisterMenuScene() {
  platform::SceneRecipe recipe;
  // The pictures take a moment to paint; a background load (from a mission or the hangar) spreads them over frames.
  recipe.prepare.push_back([] { kit::Sprite(SpriteId::MenuBackground); });
  // The results are dropped; the point is to have the pictures painted ahead of the build. The
  // shapes and sides must be the same as in AssignSprites, or the build would have to paint its
  // own.
  recipe.prepare.push_back([] {
    for (const FighterArt& f : kWingArt) kit::FighterSilhouette(f.shape, kit::Side::Rebellion);
    for (const FighterArt& f : kFighterArt) kit::FighterSilhouette(f.shape, kit::Side::Republic);
  });
  recipe.prepare.push_back([] {
    for (const BriefingArt& b : kBriefingArt) kit::BriefingPicture(b.scene, b.variant);
  });
  recipe.build = BuildMenuScene;
  platform::scenes::Register("mymenu", std::move(recipe));
  RegisterMenuBackdrop();
}

// [SECTION] backdrop

void MenuBackdropFlight::Start() {
  // The starting point is taken in Start rather than at creation, so it is the position the object
  // was finally placed at. Whoever adds this component has to set velocity before Start runs.
  from_ = transform()->position();
  // A velocity of almost zero has no usable direction, so the object then keeps the rotation it
  // was given.
  if (velocity.SqrMagnitude() > 1e-6f) transform()->SetRotation(platform::Quat::LookRotation(velocity));
}

void MenuBackdropFlight::Update() {
  const float dt = time().deltaTime;
  age_ += dt;
  // Wrapping keeps the part of the step that ran past the end: with loopAfter 12, an age of 12.05
  // becomes 0.05 and the object jumps back to just beyond its start. A loopAfter of 0 or less
  // means the flight never restarts.
  if (loopAfter > 0.0f && age_ >= loopAfter) age_ = std::fmod(age_, loopAfter);
  // Placed from its age rather than stepped, so a long pass does not drift.
  transform()->SetPosition(from_ + velocity * age_);
  if (roll != 0.0f) transform()->Rotate(platform::Vec3{0.0f, 0.0f, roll * dt});
}

// Counts without removing anything, so it can be const. References to craft that are gone or about
// to go stay in the list until the next Launch clears them.
int MenuBackdropSpawner::alive() const {
  int n = 0;
  for (const auto& r : flying_) n += r.Get() && !r.Get()->destroyRequested() ? 1 : 0;
  return n;
}

// Sends one random craft from near the spawner past the aim point. Returns null, with nothing
// created, when there are no templates, when maxAlive craft are still flying or when the template
// cannot be instantiated.
GameObject* MenuBackdropSpawner::Launch() {
  // This must come before the limit check, otherwise craft that have already gone would keep their
  // places and launches would stop for good.
  std::erase_if(flying_, [](const platform::Ref<GameObject>& r) { return !r.Get() || r.Get()->destroyRequested(); });
  if (craft.empty() || static_cast<int>(flying_.size()) >= maxAlive) return nullptr;
  const platform::TemplateRef& pick = craft[static_cast<size_t>(random().Range(0, static_cast<int>(craft.size())))];
  // Launch and aim points lie on the same side of the line of sight, so no path crosses the camera.
  platform::Vec2 side = random().InsideUnitCircle();
  // Only the direction is wanted, so the random point is scaled to length 1. A point too close to
  // the centre gives no reliable direction and is replaced by straight right.
  side = side.Length() > 0.05f ? side.Normalized() : platform::Vec2{1.0f, 0.0f};
  // Heights are reduced to 0.6, which spreads the traffic more sideways than up and down: a
  // distance of 30 straight up becomes 18.
  const platform::Vec3 across{side.x, side.y * 0.6f, 0.0f};
  // The start lies launchMin to launchSpread out along across, with up to half of launchSpread
  // added or taken away in depth. For the friendly spawner that is 22 to 45 sideways and 22.5
  // either way in depth.
  const platform::Vec3 from = transform()->position() + across * random().Range(launchMin, launchSpread) +
                              platform::Vec3{0.0f, 0.0f, random().Range(-0.5f, 0.5f) * launchSpread};
  // Uses the same across as the start point; a fresh random direction here could lead the path
  // through the middle of the view.
  const platform::Vec3 to = aim + across * random().Range(missMin, missMax);
  const platform::Vec3 heading = (to - from).Normalized();
  GameObject* o = world()->Instantiate(pick, from, platform::Quat::LookRotation(heading));
  if (!o) return nullptr;
  auto* flight = o->AddComponent<MenuBackdropFlight>();
  // Set right after the component is added, because its Start turns the craft to face this
  // velocity.
  flight->velocity = heading * speed;
  flight->roll = random().Range(-25.0f, 25.0f);
  // Schedules the removal at launch, so nothing has to watch for craft leaving the view. At speed
  // 75 and a lifetime of 10 a craft covers 750 units first.
  world()->Destroy(o, lifetime);
  flying_.emplace_back(o);
  return o;
}

void MenuBackdropSpawner::Update() {
  wait_ -= time().deltaTime;
  if (wait_ > 0.0f) return;
  // Adding to wait_ instead of overwriting it carries the overshoot of a late frame into the next
  // wait, so the average pace holds. An interval of 3 gives waits of 2.1 to 3.9 seconds.
  wait_ += interval * random().Range(0.7f, 1.3f);
  // The result is ignored: if the limit is reached, this turn is skipped and the next attempt
  // comes after the new wait.
  Launch();
}

namespace {

using flight::CraftKind;

/// One backdrop craft as a child of parent: the flight scene's model with its window, engine glow
/// and a short flame per nozzle. No body, guns or pilot: nothing in the menu shoots back.
GameObject* AddBackdropCraft(platform::World& w, Transform* parent, const std::string& name, CraftKind kind,
                             kit::Side side, platform::Vec3 at, float scale) {
  using platform::ParticleEmitter;
  const flight::CraftModel& m = flight::Model(kind, side);
  GameObject* craft = w.CreateGameObject(name, parent);
  craft->transform()->SetLocalPosition(at);
  craft->transform()->SetLocalScale({scale, scale, scale});
  craft->AddComponent<platform::MeshRenderer>(m.hull, kit::HullMaterial());
  // Adds an optional part as a child of the hull, and does nothing when the model has no such
  // mesh.
  auto part = [&](const char* partName, const platform::MeshRef& mesh, platform::MaterialRef material) {
    if (!mesh) return;
    GameObject* o = w.CreateGameObject(partName, craft->transform());
    o->AddComponent<platform::MeshRenderer>(mesh, std::move(material));
  };
  part("Window", m.canopy, kit::CanopyMaterial());
  part("EngineGlow", m.glowMesh, kit::EngineGlowMaterial(m.glow));
  const Color glow = kit::GlowColor(m.glow);
  for (size_t i = 0; i < m.engines.size(); ++i) {
    GameObject* jet = w.CreateGameObject("Jet" + std::to_string(i), craft->transform());
    jet->transform()->SetLocalPosition(m.engines[i]);
    // Craft fly along their own +Z, so half a turn about Y points the flame backwards.
    jet->transform()->SetLocalRotation(platform::Quat::Euler(0.0f, 180.0f, 0.0f));
    auto* e = jet->AddComponent<ParticleEmitter>();
    e->shape = platform::EmitterShape::Cone;
    e->shapeAngle = 3.0f;
    // Emitter sizes are multiplied by scale by hand, whereas the nozzle positions above are local
    // and scale with the craft's transform.
    e->shapeRadius = m.engineRadius * 0.45f * scale;
    e->startSize = m.engineRadius * 2.2f * scale;
    e->endSizeFactor = 0.3f;
    e->startLifetime = 0.22f;
    e->startSpeed = 10.0f;
    e->emissionRate = 120.0f;
    // At 120 particles a second living 0.22 seconds, about 26 exist at a time, so the limit of 40
    // does not thin out the flame.
    e->maxParticles = 40;
    // The flame starts brighter than the engine glow, with each channel capped at 1: 0.8 becomes
    // 1, 0.5 becomes 0.8. It ends in the plain glow colour at zero alpha, so it fades instead of
    // popping out.
    e->startColor = {std::min(1.0f, glow.r + 0.3f), std::min(1.0f, glow.g + 0.3f), std::min(1.0f, glow.b + 0.3f), 0.95f};
    e->endColor = kit::WithAlpha(glow, 0.0f);
  }
  return craft;
}

// One craft of a formation, placed relative to the formation's root; a negative z puts it behind
// the leader.
struct Wingman {
  CraftKind kind;
  platform::Vec3 at;
};

// The first registration of a name wins. This makes it harmless to register the backdrop twice,
// and a template already present under one of these names is kept.
void RegisterIfAbsent(const std::string& name, platform::TemplateRecipe recipe) {
  if (!platform::templates::Has(name)) platform::templates::Register(name, std::move(recipe));
}

/// A formation that flies one pass across the view and starts over out of sight.
void RegisterFormation(const std::string& name, kit::Side side, std::vector<Wingman> wing, platform::Vec3 velocity,
                       float loopAfter, float scale = 1.0f) {
  // Captures by copy because the recipe is stored and runs later, long after the arguments of this
  // call are gone.
  RegisterIfAbsent(name, [=](platform::World& w) {
    GameObject* root = w.CreateGameObject(name);
    for (size_t i = 0; i < wing.size(); ++i)
      AddBackdropCraft(w, root->transform(), "Craft" + std::to_string(i), wing[i].kind, side, wing[i].at, scale);
    // Only the root moves; the craft are its children and keep their places in the formation as it
    // travels and turns.
    auto* flight = root->AddComponent<MenuBackdropFlight>();
    flight->velocity = velocity;
    flight->loopAfter = loopAfter;
    return root;
  });
}

}  // namespace

// Registers the single craft, the formations and the two spawners. The names form a contract:
// BuildMenuScene refers to the formations and spawners by name, and the spawners list the single
// craft by name.
void RegisterMenuBackdrop() {
  using platform::Vec3;
  // The lambdas below use these two without capturing them, which compiles only because they are
  // const enums with constant initial values. Making them non-const would require a capture.
  const kit::Side drekk = kit::Side::Drekk, rebels = kit::Side::Rebellion;
  // Single fighters the spawners send.
  const std::pair<const char*, CraftKind> enemies[] = {{"BackDrekkFighter", CraftKind::DrekkFighter},
                                                       {"BackDrekkInterceptor", CraftKind::DrekkInterceptor}};
  const std::pair<const char*, CraftKind> friends[] = {{"BackKorvane", CraftKind::Korvane},
                                                       {"BackDashel", CraftKind::Dashel},
                                                       {"BackPelorin", CraftKind::Pelorin},
                                                       {"BackGethrin", CraftKind::Gethrin}};
  for (const auto& [name, kind] : enemies)
    RegisterIfAbsent(name, [n = std::string(name), kind](platform::World& w) {
      // The craft sits under an empty root that has no movement of its own; Launch adds the flight
      // component to that root.
      GameObject* root = w.CreateGameObject(n);
      AddBackdropCraft(w, root->transform(), "Craft", kind, drekk, {}, 1.0f);
      return root;
    });
  for (const auto& [name, kind] : friends)
    RegisterIfAbsent(name, [n = std::string(name), kind](platform::World& w) {
      GameObject* root = w.CreateGameObject(n);
      AddBackdropCraft(w, root->transform(), "Craft", kind, rebels, {}, 1.0f);
      return root;
    });

  // The menu camera sits at (0, 0, -30) looking down +Z. Each formation starts just outside the
  // view where the menu places it and crosses it: one climbs from below, one crosses from the
  // left, one dives from above, and the freighter drifts slowly up from the far lower right.
  const std::vector<Wingman> vee = {{CraftKind::DrekkFighter, {0, 0, 0}},
                                    {CraftKind::DrekkFighter, {-14, -2, -11}},
                                    {CraftKind::DrekkFighter, {14, -2, -11}}};
  // The second interceptor flies 10 to the left of the leader, 3 above and 9 behind.
  const std::vector<Wingman> pair = {{CraftKind::DrekkInterceptor, {0, 0, 0}},
                                     {CraftKind::DrekkInterceptor, {-10, 3, -9}}};
  const std::vector<Wingman> raid = {{CraftKind::DrekkBomber, {0, 0, 0}},
                                     {CraftKind::DrekkFighter, {-15, 1, -8}},
                                     {CraftKind::DrekkFighter, {15, 1, -8}}};
  // The last two arguments decide how far a pass goes: 12 seconds at (6, 34, 30) moves the
  // formation by (72, 408, 360) before it jumps back to its start. Changing speed or time alone
  // can put that jump in view.
  RegisterFormation("BackGDrekk1", drekk, vee, Vec3{6, 34, 30}, 12.0f);
  RegisterFormation("BackGDrekk2", drekk, pair, Vec3{32, 4, 10}, 11.0f);
  RegisterFormation("BackGDrekk3", drekk, raid, Vec3{-10, -25, 25}, 12.0f);
  // A single large craft at 2.5 times the size and far slower than the fighters: about 19 units a
  // second, against about 46 for the first formation.
  RegisterFormation("BackZephran", rebels, {{CraftKind::Zephran, {0, 0, 0}}}, Vec3{-14, 12, 4}, 40.0f, 2.5f);

  // Drekk fighters come at the camera from far ahead and pass beside it; the rebels overtake the
  // camera from behind and head out toward them.
  RegisterIfAbsent("BackEnemySpawn", [](platform::World& w) {
    GameObject* root = w.CreateGameObject("BackEnemySpawn");
    auto* s = root->AddComponent<MenuBackdropSpawner>();
    s->craft = {"BackDrekkFighter", "BackDrekkInterceptor"};
    // The aim is the camera itself, and the miss distances keep craft off it: sideways they are
    // aimed 30 to 75 units away, straight above or below 18 to 45.
    s->aim = {0, 0, -30};
    s->missMin = 30.0f;
    s->missMax = 75.0f;
    s->launchSpread = 60.0f;
    s->speed = 75.0f;
    s->lifetime = 10.0f;
    return root;
  });
  RegisterIfAbsent("BackFriendSpawn", [](platform::World& w) {
    GameObject* root = w.CreateGameObject("BackFriendSpawn");
    auto* s = root->AddComponent<MenuBackdropSpawner>();
    s->craft = {"BackKorvane", "BackDashel", "BackPelorin", "BackGethrin"};
    // The aim lies far ahead of the camera, so the paths run into the distance and the miss
    // distances only decide how widely they fan out.
    s->aim = {0, 0, 500};
    s->missMin = 10.0f;
    s->missMax = 90.0f;
    // These craft start near the camera's line of sight, so they need a minimum distance to the
    // side: at least 22 across, or 13.2 straight up or down after the flattening in Launch.
    s->launchMin = 22.0f;
    s->launchSpread = 45.0f;
    s->speed = 80.0f;
    s->lifetime = 10.0f;
    s->interval = 3.0f;
    return root;
  });
}

}  // namespace content
