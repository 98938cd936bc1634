#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/gui/skin.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace sortie {

/// A plain title screen: background picture, back key quits.
class Menustart : public platform::Component {
 public:
  platform::GuiSkinRef skin;
  platform::TextureRef bg;
  void Update() override;
  void OnGUI() override;
};

/// A title screen with music and one button that reloads "selectlv".
class SelectLV : public platform::Component {
 public:
  platform::GuiSkinRef skin;
  platform::TextureRef bg;
  platform::AudioClipRef sound_bg;
  platform::AudioClipRef sound_btn;
  void Start() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace sortie
