#pragma once

#include <string>
#include <string_view>

#include "platform/gui/ui_elements.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"

namespace sortie::ui {

// Small operations on authored interface objects. A missing object is skipped, as the menu's
// rules expect of every reference the authors may leave empty.

/// Activates or deactivates the object.
void SetActive(const platform::Ref<platform::GameObject>& object, bool active);
/// The object's own active flag; false when it is missing.
bool IsActive(const platform::Ref<platform::GameObject>& object);
/// Puts the sprite on the object's button or image.
void SetSprite(const platform::Ref<platform::GameObject>& object, platform::TextureRef sprite);
/// The sprite of the object's button or image (null when none or missing).
platform::TextureRef SpriteOf(const platform::GameObject* object);
void SetText(const platform::Ref<platform::UiText>& text, std::string value);
/// Wires the button on object to call method (by name) on target when clicked.
void BindClick(platform::GameObject* object, platform::Component* target, std::string method);

}  // namespace sortie::ui
