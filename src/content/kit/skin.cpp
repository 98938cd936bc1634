/*
 * Builds the interface skin: box, button and label styles on the skin itself, and further styles
 * by name in its custom table. Each style starts from a plain one and gets sprites, colours and
 * sizes on top, with backgrounds taken from the shared sprites or from retouched copies of them.
 * The first request for the shared skin builds it once, while a direct build yields a separate
 * skin object.
 */
#include "content/kit/skin.h"

#include <mutex>
#include <string>

#include "content/kit/cache.h"
#include "content/kit/palette.h"
#include "content/kit/sprites.h"

namespace content::kit {

using platform::GuiStyle;
using platform::TextAnchor;
using platform::TextureRef;

namespace {

// A brightened (factor > 1) or darkened copy of a sprite, for the states of icon buttons.
TextureRef Tinted(SpriteId id, std::string_view suffix, float factor) {
  static NamedCache<const platform::Texture> cache;
  // The key holds the sprite name and suffix but not the factor, so each factor needs its own
  // suffix: "icon_gate_hover" stands for 1.25 and "icon_gate_pressed" for 0.7.
  std::string name = std::string(SpriteName(id)) + std::string(suffix);
  return cache.Get(name, [&] {
    TextureRef src = Sprite(id);
    auto t = std::make_shared<platform::Texture>(name, src->width(), src->height());
    t->smooth = src->smooth;
    for (int y = 0; y < src->height(); ++y)
      for (int x = 0; x < src->width(); ++x) t->SetPixel(x, y, Shade(src->GetPixel(x, y), factor));
    return t;
  });
}

GuiStyle Plain(std::string name, TextAnchor align) {
  GuiStyle s;
  s.name = std::move(name);
  s.alignment = align;
  return s;
}

// Sets alignment and bold type as well as the backgrounds, but leaves the font size alone, so the
// small button can set its own 14.
void ButtonLook(GuiStyle& s) {
  s.normal.background = Sprite(SpriteId::ButtonNormal);
  s.hover.background = Sprite(SpriteId::ButtonHover);
  s.active.background = Sprite(SpriteId::ButtonPressed);
  s.normal.textColor = Color::White();
  s.hover.textColor = colors::kHudYellow;
  s.active.textColor = Color::White();
  s.border = 14;
  s.alignment = TextAnchor::MiddleCenter;
  s.fontStyle = platform::FontStyle::Bold;
}

}  // namespace

platform::GuiSkinRef MakeGameSkin() {
  auto skin = std::make_shared<platform::GuiSkin>();
  skin->name = "sortie";
  skin->defaultFontSize = 18;

  skin->box = Plain("box", TextAnchor::UpperCenter);
  skin->box.normal.background = Sprite(SpriteId::Panel);
  skin->box.border = 24;
  skin->box.fontStyle = platform::FontStyle::Bold;

  skin->button = Plain("button", TextAnchor::MiddleCenter);
  ButtonLook(skin->button);

  skin->label = Plain("label", TextAnchor::UpperLeft);
  skin->label.wordWrap = true;

  GuiStyle gate = Plain("btn_gateo", TextAnchor::MiddleCenter);
  gate.normal.background = Sprite(SpriteId::IconGate);
  // The gate has a single sprite, so its hover and pressed looks are computed from it.
  gate.hover.background = Tinted(SpriteId::IconGate, "_hover", 1.25f);
  gate.active.background = Tinted(SpriteId::IconGate, "_pressed", 0.7f);
  skin->custom.emplace(gate.name, gate);

  GuiStyle title = Plain("title", TextAnchor::MiddleCenter);
  title.fontSize = 40;
  title.fontStyle = platform::FontStyle::Bold;
  title.normal.textColor = colors::kHudYellow;
  skin->custom.emplace(title.name, title);

  GuiStyle briefing = Plain("briefing", TextAnchor::UpperLeft);
  briefing.wordWrap = true;
  briefing.contentOffset = {12, 10};
  briefing.normal.textColor = {0.88f, 0.94f, 1.0f, 1.0f};
  skin->custom.emplace(briefing.name, briefing);

  GuiStyle hud = Plain("hud_label", TextAnchor::MiddleCenter);
  hud.normal.textColor = colors::kHudCyan;
  skin->custom.emplace(hud.name, hud);

  GuiStyle small = Plain("small_button", TextAnchor::MiddleCenter);
  ButtonLook(small);
  small.fontSize = 14;
  skin->custom.emplace(small.name, small);
  return skin;
}

platform::GuiSkinRef GameSkin() {
  static std::once_flag once;
  static platform::GuiSkinRef shared;
  // Threads that arrive during the first build wait for it; if the build throws, the flag stays
  // unset and the next call tries again.
  std::call_once(once, [] { shared = MakeGameSkin(); });
  return shared;
}

}  // namespace content::kit
