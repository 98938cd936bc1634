#pragma once

#include "platform/gui/skin.h"

namespace content::kit {

/// The game's interface skin: panel boxes, framed buttons and white labels, plus the custom
/// styles the screens ask for by name:
/// - "btn_gateo": the round "go" button of the entry screen (no text, icon background);
/// - "title": large bold centred label; "briefing": word-wrapped mission text;
/// - "hud_label": centred, unwrapped flight read-outs; "small_button": compact button.
/// Shared like an asset: every scene gets the same object, and the interface passes change its
/// font sizes and colours in place.
platform::GuiSkinRef GameSkin();

/// A new, unshared copy of the game's skin.
platform::GuiSkinRef MakeGameSkin();

}  // namespace content::kit
