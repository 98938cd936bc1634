/*
 * Builds the hangar scene's object tree in code and registers the recipe that makes it under the
 * name "setupnew". The build creates the camera, then one object carrying both SetupStart and
 * TouchEvent, then the widgets. References to the widgets that the two components need are
 * gathered in a local HangarObjects, which is copied into both once the two pages exist, so its
 * fields have to be filled before that copy. Buttons and the volume slider call back into
 * TouchEvent, while the fighter pictures go straight into SetupStart.
 */
#include "content/hangar_scene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/kit/palette.h"
#include "content/kit/skin.h"
#include "content/kit/sounds.h"
#include "content/kit/sprites.h"
#include "hangar/setup_start.h"
#include "hangar/touch_event.h"
#include "platform/audio/audio_source.h"
#include "platform/gui/ui_elements.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace content {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Rect;
using platform::TextAnchor;
using platform::TextureRef;
using platform::UiButton;
using platform::UiImage;
using platform::UiSlider;
using platform::UiText;
using sortie::SetupStart;
using sortie::TouchEvent;
using Sprite = kit::SpriteId;

// [SECTION] plain textures

TextureRef Flat(const std::string& name, Color c) {
  auto t = std::make_shared<platform::Texture>(name, 4, 4);
  t->Fill(c);
  return t;
}

// [SECTION] layout: rectangles are fractions of the screen; squares and fonts follow its height

class Layout {
 public:
  // The screen size is read once, here. Square widths and font sizes come from this stored value,
  // so a Layout does not follow a later resize.
  explicit Layout(platform::World& w) : w_(w), screen_(w.screenSize()) {}

  /// Width fraction of a square whose side is the given height fraction.
  float Square(float heightFraction) const { return heightFraction * screen_.y / std::max(1.0f, screen_.x); }
  // The size is cut down to a whole number and never falls below 10: 0.05 of a 720 high screen
  // gives 36, while 0.036 of a 200 high one gives 7 and is raised to 10.
  int Font(float heightFraction) const { return std::max(10, static_cast<int>(screen_.y * heightFraction)); }

  GameObject* Node(const std::string& name, GameObject* parent) {
    return w_.CreateGameObject(name, parent ? parent->transform() : nullptr);
  }
  // The rectangle is in screen fractions even when there is a parent, so callers pass a child's
  // position in page coordinates and not relative to its parent.
  template <class T>
  T* Element(const std::string& name, GameObject* parent, Rect r, int order) {
    auto* e = Node(name, parent)->AddComponent<T>();
    e->anchor = platform::UiAnchor::Fraction(r);
    e->sortOrder = order;
    return e;
  }
  UiImage* Image(const std::string& name, GameObject* parent, Rect r, TextureRef tex, int order) {
    auto* img = Element<UiImage>(name, parent, r, order);
    img->texture = std::move(tex);
    return img;
  }
  // The font argument is a fraction of the screen height like the rectangle's sizes; Font turns it
  // into a size.
  UiText* Text(const std::string& name, GameObject* parent, Rect r, std::string text, float font, int order,
               Color color = Color::White(), TextAnchor align = TextAnchor::MiddleLeft) {
    auto* t = Element<UiText>(name, parent, r, order);
    t->text = std::move(text);
    t->fontSize = Font(font);
    t->color = color;
    t->alignment = align;
    return t;
  }
  UiButton* Button(const std::string& name, GameObject* parent, Rect r, TextureRef tex, std::string text, int order) {
    auto* b = Element<UiButton>(name, parent, r, order);
    b->texture = std::move(tex);
    b->text = std::move(text);
    b->fontSize = Font(0.045f);
    return b;
  }
  // Both sliders of the page share this range of whole steps from 0 to 10, so code that reads one
  // has to scale from it. No starting value is set here.
  UiSlider* Slider(const std::string& name, GameObject* parent, Rect r, int order) {
    auto* s = Element<UiSlider>(name, parent, r, order);
    s->minValue = 0.0f;
    s->maxValue = 10.0f;
    s->wholeNumbers = true;
    s->color = kit::colors::kHudCyan;
    return s;
  }

 private:
  platform::World& w_;
  platform::Vec2 screen_;
};

// Handlers named with _P act on the press, as the controls they answer are held rather than clicked.
void OnPress(UiButton* b, TouchEvent* t, void (TouchEvent::*handler)()) {
  // The callback keeps a Ref instead of the raw pointer and looks the component up at each press;
  // when Get returns null the press does nothing.
  b->onPress = [ref = platform::Ref<TouchEvent>(t), handler] {
    if (TouchEvent* te = ref.Get()) (te->*handler)();
  };
}
void OnClick(UiButton* b, TouchEvent* t, void (TouchEvent::*handler)()) {
  b->onClick = [ref = platform::Ref<TouchEvent>(t), handler] {
    if (TouchEvent* te = ref.Get()) (te->*handler)();
  };
}

// [SECTION] the page geometry: picture column on the left, rows on the right

constexpr float kTop = 0.17f;     // below the title bar
constexpr float kBottom = 0.95f;  // above the screen edge
// The backdrop uses order 0, panels 10 and content 12, which keeps a row's text and buttons apart
// from the panel they share an area with.
constexpr int kOrderPanel = 10, kOrderContent = 12;

struct Columns {
  Rect picture;  // the flown fighter
  float rowsX, rowsW;
};

// With the present margins the side is 0.78 * 0.78, about 0.608, just under the 0.62 cap. On a
// 1280 by 720 screen the picture is then about 0.342 wide, so the rows start at 0.422 and are
// 0.538 wide. A narrower screen widens the picture's fraction and takes that room from the rows.
Columns PageColumns(const Layout& l) {
  // The picture is square and as tall as the page allows, so its width follows the screen's shape.
  float side = std::min(0.62f, (kBottom - kTop) * 0.78f);
  float w = l.Square(side);
  Columns c;
  c.picture = {0.04f, kTop + 0.02f, w, side};
  c.rowsX = 0.04f + w + 0.04f;
  // Ends the rows at 0.96, mirroring the 0.04 margin on the left.
  c.rowsW = 0.96f - c.rowsX;
  return c;
}

// Shares the page height among count rows with gaps between them; count must be at least 1. Six
// rows get (0.78 - 0.06) / 6 = 0.12 each and fill the page down to 0.95. Five would get 0.146, are
// capped at 0.14, and so end at 0.918.
Rect RowRect(const Columns& c, int index, int count) {
  float gap = 0.012f;
  float h = (kBottom - kTop - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  h = std::min(h, 0.14f);
  return {c.rowsX, kTop + static_cast<float>(index) * (h + gap), c.rowsW, h};
}

/// A row's panel and its name; labelShare is the part of the row's height the name takes, from the top.
GameObject* Row(Layout& l, const std::string& name, GameObject* root, Rect r, const std::string& label,
                float labelShare = 1.0f) {
  // The panel, the name and the controls added later all hang under this node, so the returned
  // object stands for the whole row.
  GameObject* row = l.Node(name, root);
  l.Image(name + "Panel", row, r, kit::Sprite(Sprite::Panel), kOrderPanel);
  // With a share below 1 the name sits at the bottom of its part, close to the second line that
  // the caller puts underneath.
  l.Text(name + "Label", row, {r.x + 0.02f, r.y, r.width * 0.45f, r.height * labelShare}, label, 0.05f, kOrderContent,
         Color::White(), labelShare < 1.0f ? TextAnchor::LowerLeft : TextAnchor::MiddleLeft);
  return row;
}

// A square toggle at the right end of its row; its face is the setting's picture.
UiButton* Toggle(Layout& l, const std::string& name, GameObject* row, Rect r) {
  // Taking 0.8 of the row's height and starting 0.1 down centres the button. Its width goes
  // through Square, or it would look stretched on a wide screen. It gets no texture here.
  float h = r.height * 0.8f, w = l.Square(h);
  return l.Button(name, row, {r.xMax() - w - 0.02f, r.y + r.height * 0.1f, w, h}, nullptr, "", kOrderContent);
}

// Returns the button's object, not the button, because that is what the toggle fields of
// HangarObjects are given.
GameObject* PressToggle(Layout& l, const std::string& name, GameObject* row, Rect r, TouchEvent* t,
                        void (TouchEvent::*handler)()) {
  UiButton* b = Toggle(l, name, row, r);
  OnPress(b, t, handler);
  return b->gameObject();
}

UiSlider* RowSlider(Layout& l, const std::string& name, GameObject* row, Rect r) {
  // The track starts just short of the row's middle and takes what is left up to 0.03 from the
  // right end. For a row at 0.422 that is 0.538 wide, it starts at 0.680 and is about 0.25 long.
  float x = r.x + r.width * 0.48f;
  return l.Slider(name, row, {x, r.y + r.height * 0.3f, r.xMax() - x - 0.03f, r.height * 0.4f}, kOrderContent);
}

// One line of the upgrade table. The price is used only as the button's caption, so changing it
// here does not change what the handler does.
struct UpgradeRow {
  const char* object;
  const char* label;
  const char* price;
  // A pointer to member, so the table can name the field that receives the row's level text before
  // any such text exists.
  sortie::HangarObjects::TextRef sortie::HangarObjects::*level;
  void (TouchEvent::*handler)();
};

// [SECTION] pieces

void BuildSettingsPage(Layout& l, GameObject* root, const Columns& c, sortie::HangarObjects& o, TouchEvent* t) {
  // The three arrays run in parallel and the index is also the row's place on the page. Moving an
  // entry means moving it in all three, and changing the matching made[] and RowRect indexes
  // below.
  const char* names[6] = {"S_MusicS", "S_XaxisS", "S_YaxisS", "S_CtypS", "S_SentS", "S_WepType"};
  const char* labels[6] = {"Volume", "Reverse X axis", "Reverse Y axis", "Control", "Sensitivity", "Laser look"};
  sortie::HangarObjects::ObjectRef* rows[6] = {&o.S_MusicS, &o.S_XaxisS, &o.S_YaxisS, &o.S_CtypS, &o.S_SentS, &o.S_WepType};
  GameObject* made[6];
  for (int i = 0; i < 6; ++i) {
    made[i] = Row(l, names[i], root, RowRect(c, i, 6), labels[i]);
    *rows[i] = made[i];
  }
  // The control's rectangle is computed again from the same index and count as its row; a
  // different count would shift it off its panel.
  o.vSlider = RowSlider(l, "vSlider", made[0], RowRect(c, 0, 6));
  // The new value passed by the slider is dropped, since the handler takes no argument.
  o.vSlider->onValueChanged = [ref = platform::Ref<TouchEvent>(t)](float) {
    if (TouchEvent* te = ref.Get()) te->vSlider_Change();
  };
  o.XReverse_But = PressToggle(l, "XReverse_But", made[1], RowRect(c, 1, 6), t, &TouchEvent::But_XRToggle_P);
  o.YReverse_But = PressToggle(l, "YReverse_But", made[2], RowRect(c, 2, 6), t, &TouchEvent::But_YRToggle_P);
  o.CType_But = PressToggle(l, "CType_But", made[3], RowRect(c, 3, 6), t, &TouchEvent::But_CtypeToggle_P);
  // Unlike the volume slider, this one gets no callback here; only its reference is handed on.
  o.Slider = RowSlider(l, "Slider", made[4], RowRect(c, 4, 6));
  // The laser look changes on a full click, unlike the _P toggles.
  UiButton* style = Toggle(l, "LStyle_But", made[5], RowRect(c, 5, 6));
  OnClick(style, t, &TouchEvent::But_LaserStyle);
  o.LStyle_But = style->gameObject();
}

void BuildUpgradePage(Layout& l, GameObject* root, const Columns& c, sortie::HangarObjects& o, TouchEvent* t) {
  const UpgradeRow rows[4] = {
      {"U_KorvaneS", "Hull", "2000", &sortie::HangarObjects::PLV, &TouchEvent::But_Upgrade_P},
      {"U_FrigateS", "Mothership", "2000", &sortie::HangarObjects::MLV, &TouchEvent::But_Upgrade_S},
      {"U_LaserS", "Laser", "3000", &sortie::HangarObjects::LLV, &TouchEvent::But_Upgrade_L},
      {"U_HeadSeekS", "Light weapon", "3000", &sortie::HangarObjects::HLV, &TouchEvent::But_Upgrade_H},
  };
  sortie::HangarObjects::ObjectRef* fields[4] = {&o.U_KorvaneS, &o.U_FrigateS, &o.U_LaserS, &o.U_HeadSeekS};
  for (int i = 0; i < 4; ++i) {
    // The count is 5 for four upgrades because the last place is kept for the score.
    Rect r = RowRect(c, i, 5);
    // The level reads under the name, so a long name never runs into it on a narrow screen.
    GameObject* row = Row(l, rows[i].object, root, r, rows[i].label, 0.58f);
    *fields[i] = row;
    // Takes the height from 0.58 to 0.94 of the row, directly below the name's share, and aligns
    // to the top so the two lines stay together. The text starts empty.
    o.*rows[i].level = l.Text(std::string(rows[i].object) + "Level", row,
                              {r.x + 0.02f, r.y + r.height * 0.58f, r.width * 0.45f, r.height * 0.36f}, "", 0.036f,
                              kOrderContent, kit::colors::kHudCyan, TextAnchor::UpperLeft);
    // The price button, with the score icon just before it.
    float bw = r.width * 0.27f, icon = r.height * 0.5f, iconW = l.Square(icon);
    // Measured back from the row's right end: a row 0.538 wide that ends at 0.96 has a button
    // 0.145 wide starting at 0.800.
    float bx = r.xMax() - bw - 0.015f;
    UiButton* buy = l.Button(std::string(rows[i].object) + "Buy", row, {bx, r.y + r.height * 0.14f, bw, r.height * 0.72f},
                             kit::Sprite(Sprite::ButtonNormal), rows[i].price, kOrderContent);
    // All four handlers run on a full click, including But_Upgrade_P, whose ending here does not
    // mean that it acts on the press.
    OnClick(buy, t, rows[i].handler);
    l.Image(std::string(rows[i].object) + "Coin", row, {bx - iconW - 0.008f, r.y + (r.height - icon) / 2, iconW, icon},
            kit::Sprite(Sprite::IconScore), kOrderContent);
  }
  // The score: its icon is the row's object, and the read-out goes with it.
  Rect r = RowRect(c, 4, 5);
  float icon = r.height * 0.7f;
  UiImage* gold = l.Image("U_GoldImage", root, {r.x + 0.02f, r.y + (r.height - icon) / 2, l.Square(icon), icon},
                          kit::Sprite(Sprite::IconScore), kOrderContent);
  o.U_GoldImage = gold->gameObject();
  // The offset of 0.03 is the icon's own 0.02 margin plus a gap of 0.01 after it.
  o.GoldenText = l.Text("GoldenText", gold->gameObject(), {r.x + 0.03f + l.Square(icon), r.y, r.width * 0.6f, r.height},
                        "0", 0.06f, kOrderContent, kit::colors::kHudYellow);
}

struct FighterArt {
  kit::FighterShape shape;
  kit::Side side;
};

}  // namespace

void BuildHangarScene(platform::World& w) {
  Layout l(w);

  GameObject* cam = w.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<platform::Camera>();
  camera->clearFlags = platform::CameraClear::SolidColor;
  camera->backgroundColor = kit::colors::kSpaceDeep;

  GameObject* hangar = w.CreateGameObject("SetupStart");
  hangar->AddComponent<platform::AudioSource>();
  auto* setup = hangar->AddComponent<SetupStart>();
  auto* touch = hangar->AddComponent<TouchEvent>();
  touch->is_setuppage = true;
  touch->sound_btn = kit::Sound(kit::SoundId::Click);
  touch->skin = kit::GameSkin();
  touch->gui_dialogb = Flat("hangar_dialog", {0.0f, 0.01f, 0.04f, 0.96f});
  touch->gui_loadbot = kit::Sprite(Sprite::LoadingFrame);
  touch->gui_load = kit::Sprite(Sprite::LoadingFill);

  // Collects the references while the widgets are made; neither component sees them until the copy
  // further down.
  sortie::HangarObjects o;
  o.ctype1 = kit::Sprite(Sprite::IconJoystick);
  o.ctype2 = kit::Sprite(Sprite::IconTilt);
  o.YROn = kit::Sprite(Sprite::ToggleOn);
  o.YROf = kit::Sprite(Sprite::ToggleOff);
  o.laser0img = kit::Sprite(Sprite::LaserOldLook);
  o.laser1img = kit::Sprite(Sprite::LaserNewLook);

  GameObject* all = l.Node("AllUI", nullptr);
  o.AllUI = all;
  l.Image("Backdrop", all, {0, 0, 1, 1}, kit::Sprite(Sprite::MenuBackground), 0);
  o.TileText = l.Text("TileText", all, {0.3f, 0.03f, 0.4f, 0.1f}, "", 0.07f, kOrderContent, kit::colors::kHudYellow,
                      TextAnchor::MiddleCenter);
  UiButton* back = l.Button("BackBut", all, {0.02f, 0.03f, 0.15f, 0.1f}, kit::Sprite(Sprite::ButtonNormal), "Back",
                            kOrderContent);
  OnPress(back, touch, &TouchEvent::But_GoMenu_P);

  Columns c = PageColumns(l);
  l.Image("PlanePanel", all, c.picture, kit::Sprite(Sprite::Panel), kOrderPanel);
  // Shares the panel's rectangle at a higher order and starts without a texture. Scaling to fit
  // keeps a picture's proportions inside the square.
  o.PlaneImg = l.Image("PlaneImg", all, c.picture, nullptr, kOrderContent);
  o.PlaneImg->scaleMode = platform::ScaleMode::ScaleToFit;

  // Both pages are built into the same right-hand column under AllUI, and neither is hidden here.
  // The row objects stored in o are what lets the components tell them apart.
  BuildSettingsPage(l, all, c, o, touch);
  BuildUpgradePage(l, all, c, o, touch);

  // The casts pick out the HangarObjects part of each component, so the assignment leaves their
  // other members alone. Both then refer to the same widgets. A field of o filled after these
  // lines would reach neither.
  static_cast<sortie::HangarObjects&>(*setup) = o;
  static_cast<sortie::HangarObjects&>(*touch) = o;

  const FighterArt rebellion[6] = {{kit::FighterShape::CrossWing, kit::Side::Rebellion}, {kit::FighterShape::Arrow, kit::Side::Rebellion},
                                   {kit::FighterShape::TwinPod, kit::Side::Rebellion},   {kit::FighterShape::Blade, kit::Side::Rebellion},
                                   {kit::FighterShape::Freighter, kit::Side::Rebellion}, {kit::FighterShape::Delta, kit::Side::Rebellion}};
  const FighterArt republic[6] = {{kit::FighterShape::RingWing, kit::Side::Republic}, {kit::FighterShape::Arrow, kit::Side::Republic},
                                  {kit::FighterShape::HexWing, kit::Side::Republic},  {kit::FighterShape::CrossWing, kit::Side::Republic},
                                  {kit::FighterShape::Blade, kit::Side::Republic},    {kit::FighterShape::Delta, kit::Side::Republic}};
  // Matched by index with the art tables above: rebellion[2], the TwinPod, goes to pelorinimg, and
  // republic[2], the HexWing, to tarvoskimg. Reordering only one side gives fighters the wrong
  // pictures.
  SetupStart::Sprite* rs[6] = {&setup->korvaneimg, &setup->dashelimg, &setup->pelorinimg,
                               &setup->gethrinimg, &setup->zephranimg, &setup->tolvanimg};
  SetupStart::Sprite* ps[6] = {&setup->orvelimg, &setup->nyraimg, &setup->tarvoskimg,
                               &setup->repyimg, &setup->solvarfighterimg, &setup->Veskfighterimg};
  for (int i = 0; i < 6; ++i) {
    *rs[i] = kit::FighterSilhouette(rebellion[i].shape, rebellion[i].side);
    *ps[i] = kit::FighterSilhouette(republic[i].shape, republic[i].side);
  }
}

void RegisterHangarScene() {
  platform::SceneRecipe recipe;
  // Generating the larger sprites takes a moment; a background load spreads it over frames.
  recipe.prepare.push_back([] { kit::Sprite(Sprite::MenuBackground); });
  // Runs through all 8 shapes for both sides, 16 silhouettes, though the scene itself asks for 12
  // of them. The results are dropped here, as the step is only there to get the drawing done ahead
  // of the build.
  recipe.prepare.push_back([] {
    for (auto shape : {kit::FighterShape::CrossWing, kit::FighterShape::Arrow, kit::FighterShape::TwinPod,
                       kit::FighterShape::Blade, kit::FighterShape::Freighter, kit::FighterShape::Delta,
                       kit::FighterShape::RingWing, kit::FighterShape::HexWing})
      for (auto side : {kit::Side::Rebellion, kit::Side::Republic}) kit::FighterSilhouette(shape, side);
  });
  recipe.build = BuildHangarScene;
  // The recipe is moved away here, so its steps and build function have to be set before this
  // call.
  platform::scenes::Register("setupnew", std::move(recipe));
}

}  // namespace content
