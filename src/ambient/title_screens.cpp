/*
 * Runs two title screens that share one background routine and quit while Escape is held. SelectLV
 * also starts its music once and loads a scene from its button.
 */
#include "ambient/title_screens.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

namespace {
void DrawBackground(platform::World& w, const platform::GuiSkinRef& skin, const platform::TextureRef& bg) {
  w.gui.skin = skin;
  // The skin is set even without a picture, since later controls draw with it.
  if (bg) w.gui.DrawTexture({0, 0, w.screenSize().x, w.screenSize().y}, bg);
}
}  // namespace

void Menustart::Update() {
  if (input().GetKey(platform::Key::Escape)) world()->Quit();
}

void Menustart::OnGUI() { DrawBackground(*world(), skin, bg); }

void SelectLV::Start() {
  if (!sound_bg) return;
  if (auto* source = GetComponent<platform::AudioSource>()) {
    source->clip = sound_bg;
    source->Play();
    source->volume = 0.8f;
  }
}

void SelectLV::Update() {
  if (input().GetKey(platform::Key::Escape)) world()->Quit();
}

void SelectLV::OnGUI() {
  platform::World& w = *world();
  DrawBackground(w, skin, bg);
  // Drawn after the background, which would otherwise cover it; its label is empty.
  if (w.gui.Button({0, 0, 100, 100}, "", "btn_gateo")) {
    if (auto* source = GetComponent<platform::AudioSource>()) source->PlayOneShot(sound_btn);
    w.LoadScene("selectlv");
  }
}

}  // namespace sortie
