#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hangar/setup_start.h"
#include "hangar/touch_event.h"
#include "missions/menu_start_record.h"
#include "platform/audio/audio_source.h"
#include "platform/gui/ui_elements.h"
#include "platform/scene/scenes.h"
#include "platform/store.h"
#include "support/world_fixture.h"

namespace hangar_test {

using R = sortie::MenuStartRecord;
using platform::Rect;
using platform::Vec2;

// Each call makes a new texture, even for a name used before, so compare faces with the references
// kept in objects and not with a second Sprite call.
inline platform::TextureRef Sprite(const std::string& name) { return std::make_shared<platform::Texture>(name, 1, 1); }

// Pixel places of the test hangar's controls on the 1024 x 600 headless screen.
namespace at {
inline constexpr Rect kBack{20, 20, 100, 40};
inline constexpr Rect kVolume{600, 80, 200, 30};
inline constexpr Rect kXReverse{600, 140, 60, 40};
inline constexpr Rect kYReverse{600, 200, 60, 40};
inline constexpr Rect kCtype{600, 260, 60, 40};
inline constexpr Rect kSensitivity{600, 320, 200, 30};
inline constexpr Rect kLaserStyle{600, 380, 60, 40};
inline constexpr Rect kBuyHull{800, 80, 100, 40};
inline constexpr Rect kBuyShip{800, 140, 100, 40};
inline constexpr Rect kBuyLaser{800, 200, 100, 40};
inline constexpr Rect kBuyLight{800, 260, 100, 40};
// For kBack this gives (20 + 100 / 2, 20 + 40 / 2) = (70, 40).
inline Vec2 Centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
/// Pointer x that puts a 0..10 slider at value v.
inline float SliderX(Rect r, float v) { return r.x + r.width * v / 10.0f; }
}  // namespace at

/// A fresh record and an in-memory store per test, and a hangar laid out as the scene lays it out:
/// authored rows under one root, buttons wired to the handlers, both components on one object.
class HangarTest : public testing_support::WorldTest {
 protected:
  HangarTest() {
    // The record is static and outlives the fixture, so it is reset here and again in the
    // destructor to keep one test's values out of the next.
    R::ResetToInitial();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    // Clicks() recognises the button sound by this very clip object, so Build must hand out this
    // one and not an equal copy.
    click = std::make_shared<platform::AudioClip>("click", 8000, std::vector<float>(80, 0.1f));
    RegisterMenu(1000);
  }
  /// A stand-in menu that takes preparationFrames frames to load, so the hangar stays while it loads.
  static void RegisterMenu(int preparationFrames) {
    platform::SceneRecipe recipe;
    // The steps do nothing; their number alone sets how long loading lasts, and with 0 the list
    // stays empty.
    for (int i = 0; i < preparationFrames; ++i) recipe.prepare.push_back([] {});
    recipe.build = [](platform::World& w) { w.CreateGameObject("TestMenu"); };
    platform::scenes::Register("mymenu", std::move(recipe));
  }
  ~HangarTest() override {
    R::ResetToInitial();
    platform::prefs::SetCurrent(nullptr);
  }

  platform::Store& store() { return platform::prefs::Current(); }
  /// Removes every object and the sound history, so a table case can build a fresh hangar.
  void ClearScene() {
    // Walks a copy of the object list, so destroying objects cannot disturb the loop. Only roots
    // are passed to Destroy, since children go with their parent. The record and the store keep
    // their values, and setup, touch and objects still refer to the old hangar until the next
    // Build.
    std::vector<platform::GameObject*> all = world->objects();
    for (platform::GameObject* o : all)
      if (!o->transform()->parent()) world->Destroy(o);
    world->FlushDestroys();
    world->audio.history.clear();
  }
  int Clicks() const {
    int n = 0;
    // Compares clip identity, so other sounds in the history do not count.
    for (const auto& s : world->audio.history) n += s.clip == click ? 1 : 0;
    return n;
  }

  platform::GameObject* Child(platform::GameObject* parent, const std::string& name) {
    return world->CreateGameObject(name, parent->transform());
  }
  template <class T>
  T* Element(platform::GameObject* parent, const std::string& name, Rect r) {
    T* e = Child(parent, name)->AddComponent<T>();
    // The rectangle is in screen pixels and not relative to the parent: a toggle's icon gets the
    // same one as the button it sits in.
    e->anchor = platform::UiAnchor::Pixels(r);
    return e;
  }
  // A toggle: a button with a picture inside.
  platform::GameObject* Toggle(platform::GameObject* row, const std::string& name, Rect r, void (sortie::TouchEvent::*handler)()) {
    auto* b = Element<platform::UiButton>(row, name, r);
    Element<platform::UiImage>(b->gameObject(), name + "Icon", r);
    // Copies the touch pointer at wiring time, so touch must be set before any control is made.
    b->onPress = [t = touch, handler] { (t->*handler)(); };
    return b->gameObject();
  }
  platform::GameObject* BuyButton(platform::GameObject* row, Rect r, void (sortie::TouchEvent::*handler)()) {
    auto* b = Element<platform::UiButton>(row, row->name() + "Buy", r);
    // Buy buttons answer to onClick, whereas the toggles and Back answer to onPress.
    b->onClick = [t = touch, handler] { (t->*handler)(); };
    return b->gameObject();
  }
  platform::UiSlider* SliderIn(platform::GameObject* row, const std::string& name, Rect r) {
    auto* s = Element<platform::UiSlider>(row, name, r);
    s->minValue = 0;
    // Has to match the 0..10 range that SliderX assumes: on kVolume, value 7 lies at 600 + 200 * 7
    // / 10 = 740.
    s->maxValue = 10;
    s->wholeNumbers = true;
    return s;
  }

  /// Builds the hangar; it starts with the first frame.
  void Build(bool withSliders = true) {
    // Stays open to the end of Build, because the components are added first and get their
    // references only in the last lines.
    platform::World::BuildScope scope(*world);
    platform::GameObject* root = Make("Hangar");
    root->AddComponent<platform::AudioSource>();
    setup = root->AddComponent<sortie::SetupStart>();
    touch = root->AddComponent<sortie::TouchEvent>();
    touch->is_setuppage = true;
    touch->sound_btn = click;

    platform::GameObject* all = Make("AllUI");
    sortie::HangarObjects o;
    o.AllUI = all;
    o.TileText = Element<platform::UiText>(all, "Title", {400, 10, 200, 40});
    auto* back = Element<platform::UiButton>(all, "Back", at::kBack);
    back->onPress = [t = touch] { t->But_GoMenu_P(); };

    o.S_MusicS = Child(all, "S_MusicS");
    o.S_XaxisS = Child(all, "S_XaxisS");
    o.S_YaxisS = Child(all, "S_YaxisS");
    o.S_CtypS = Child(all, "S_CtypS");
    o.S_SentS = Child(all, "S_SentS");
    o.S_WepType = Child(all, "S_WepType");
    o.XReverse_But = Toggle(o.S_XaxisS.Get(), "XReverse_But", at::kXReverse, &sortie::TouchEvent::But_XRToggle_P);
    o.YReverse_But = Toggle(o.S_YaxisS.Get(), "YReverse_But", at::kYReverse, &sortie::TouchEvent::But_YRToggle_P);
    o.CType_But = Toggle(o.S_CtypS.Get(), "CType_But", at::kCtype, &sortie::TouchEvent::But_CtypeToggle_P);
    o.LStyle_But = Toggle(o.S_WepType.Get(), "LStyle_But", at::kLaserStyle, &sortie::TouchEvent::But_LaserStyle);
    // Without sliders both references stay unset, though the rows S_MusicS and S_SentS still
    // exist.
    if (withSliders) {
      o.vSlider = SliderIn(o.S_MusicS.Get(), "vSlider", at::kVolume);
      o.vSlider->onValueChanged = [t = touch](float) { t->vSlider_Change(); };
      // Unlike the volume slider, this one gets no change callback here.
      o.Slider = SliderIn(o.S_SentS.Get(), "Slider", at::kSensitivity);
    }

    o.U_KorvaneS = Child(all, "U_KorvaneS");
    o.U_FrigateS = Child(all, "U_FrigateS");
    o.U_LaserS = Child(all, "U_LaserS");
    o.U_HeadSeekS = Child(all, "U_HeadSeekS");
    o.U_GoldImage = Element<platform::UiImage>(all, "U_GoldImage", {20, 540, 40, 40})->gameObject();
    BuyButton(o.U_KorvaneS.Get(), at::kBuyHull, &sortie::TouchEvent::But_Upgrade_P);
    BuyButton(o.U_FrigateS.Get(), at::kBuyShip, &sortie::TouchEvent::But_Upgrade_S);
    BuyButton(o.U_LaserS.Get(), at::kBuyLaser, &sortie::TouchEvent::But_Upgrade_L);
    // The kBuyLight place belongs to the U_HeadSeekS row and buys through But_Upgrade_H.
    BuyButton(o.U_HeadSeekS.Get(), at::kBuyLight, &sortie::TouchEvent::But_Upgrade_H);
    o.PLV = Element<platform::UiText>(o.U_KorvaneS.Get(), "PLV", {650, 80, 140, 40});
    o.MLV = Element<platform::UiText>(o.U_FrigateS.Get(), "MLV", {650, 140, 140, 40});
    o.LLV = Element<platform::UiText>(o.U_LaserS.Get(), "LLV", {650, 200, 140, 40});
    o.HLV = Element<platform::UiText>(o.U_HeadSeekS.Get(), "HLV", {650, 260, 140, 40});
    o.GoldenText = Element<platform::UiText>(all, "GoldenText", {70, 540, 200, 40});
    o.PlaneImg = Element<platform::UiImage>(all, "PlaneImg", {100, 100, 300, 300});

    o.ctype1 = Sprite("ctype1");
    o.ctype2 = Sprite("ctype2");
    o.YROn = Sprite("YROn");
    o.YROf = Sprite("YROf");
    o.laser0img = Sprite("laser0img");
    o.laser1img = Sprite("laser1img");
    objects = o;
    // The casts assign just the HangarObjects part of each component, leaving fields such as
    // is_setuppage and sound_btn as set above. These are copies: changing objects later does not
    // alter what the components hold.
    static_cast<sortie::HangarObjects&>(*setup) = o;
    static_cast<sortie::HangarObjects&>(*touch) = o;
  }

  /// Sprite shown by every image under a toggle (null when they disagree).
  platform::TextureRef ToggleFace(const sortie::HangarObjects::ObjectRef& toggle) {
    platform::GameObject* g = toggle.Get();
    // Starts from the button's own texture and checks each image against it: a button on ctype1
    // with an icon on ctype2 gives null. Null also results when the button has no texture and its
    // images agree.
    auto face = g->GetComponent<platform::UiButton>()->texture;
    for (auto* img : g->GetComponentsInChildren<platform::UiImage>(true))
      if (img->texture != face) return nullptr;
    return face;
  }
  std::string Text(const sortie::HangarObjects::TextRef& t) { return t->text; }
  static bool Shown(const sortie::HangarObjects::ObjectRef& o) { return o->activeSelf(); }

  platform::AudioClipRef click;
  // Null until Build runs; the component belongs to its object in the world, so the fixture never
  // deletes it.
  sortie::SetupStart* setup = nullptr;
  sortie::TouchEvent* touch = nullptr;
  sortie::HangarObjects objects;
};

}  // namespace hangar_test
