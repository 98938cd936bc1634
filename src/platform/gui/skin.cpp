/*
 * Looks up custom styles, builds the default skin and searches recorded draw commands by their
 * text.
 */
#include "platform/gui/skin.h"

#include "platform/gui/draw_list.h"

namespace platform {

// The pointer leads into the map, so edits through it change the skin itself, and it stays valid
// until that entry is erased.
GuiStyle* GuiSkin::FindStyle(std::string_view n) {
  auto it = custom.find(n);
  return it == custom.end() ? nullptr : &it->second;
}

// Each call builds a new skin, so in-place edits to one never show in another.
std::shared_ptr<GuiSkin> GuiSkin::MakeDefault() {
  auto s = std::make_shared<GuiSkin>();
  s->name = "default";
  s->box.name = "box";
  s->box.normal.fill = {0.02f, 0.05f, 0.10f, 0.78f};
  s->box.alignment = TextAnchor::UpperCenter;
  s->button.name = "button";
  s->button.normal.fill = {0.06f, 0.16f, 0.28f, 0.88f};
  s->button.hover.fill = {0.10f, 0.26f, 0.42f, 0.92f};
  s->button.active.fill = {0.22f, 0.46f, 0.70f, 0.95f};
  s->button.hover.textColor = {1.0f, 0.95f, 0.7f, 1.0f};
  s->button.active.textColor = Color::White();
  s->button.alignment = TextAnchor::MiddleCenter;
  s->button.border = 2;
  s->label.name = "label";
  s->label.alignment = TextAnchor::UpperLeft;
  s->label.wordWrap = true;
  return s;
}

// Matches the whole text. The results point into commands, so use them before the list changes.
std::vector<const DrawCommand*> DrawList::FindText(const std::string& t) const {
  std::vector<const DrawCommand*> out;
  for (const auto& c : commands)
    if (c.text == t) out.push_back(&c);
  return out;
}

bool DrawList::HasTextFragment(const std::string& fragment) const {
  for (const auto& c : commands)
    if (c.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace platform
