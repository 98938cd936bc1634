#pragma once

#include <string>

#include "platform/gui/ui_elements.h"
#include "platform/render/texture.h"
#include "platform/scene/game_object.h"

namespace sortie {

/// The hangar's authored interface objects and toggle sprites. Both hangar components carry
/// them, and the scene sets the same objects on both.
struct HangarObjects {
  using ObjectRef = platform::Ref<platform::GameObject>;
  using TextRef = platform::Ref<platform::UiText>;
  using ImageRef = platform::Ref<platform::UiImage>;
  using SliderRef = platform::Ref<platform::UiSlider>;
  using Sprite = platform::TextureRef;

  TextRef TileText;
  ObjectRef CType_But, XReverse_But, YReverse_But, LStyle_But;
  SliderRef Slider, vSlider;
  ObjectRef S_MusicS, S_XaxisS, S_YaxisS, S_CtypS, S_SentS, S_WepType;
  ObjectRef U_KorvaneS, U_FrigateS, U_LaserS, U_HeadSeekS, U_GoldImage;
  TextRef PLV, MLV, LLV, HLV;
  TextRef GoldenText;
  ImageRef PlaneImg;
  ObjectRef AllUI;

  Sprite ctype1, ctype2;
  Sprite YROn, YROf;
  Sprite laser0img, laser1img;
};

namespace hangar {

// Small operations on authored objects; a reference the authors left empty is skipped.

/// Activates or deactivates the object.
void SetActive(const HangarObjects::ObjectRef& object, bool active);
void SetText(const HangarObjects::TextRef& text, std::string value);
/// Puts the sprite on every image under the object: its own button or image and those of its children.
void SetImagesUnder(const HangarObjects::ObjectRef& object, const platform::TextureRef& sprite);

}  // namespace hangar
}  // namespace sortie
