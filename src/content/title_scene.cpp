/*
 * Registers a scene of one object that carries a looping audio source and the title screen, which
 * gets its skin, backdrop and sounds from the kit.
 */
#include "content/title_scene.h"

#include "ambient/title_screens.h"
#include "content/kit/skin.h"
#include "content/kit/sounds.h"
#include "content/kit/sprites.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/world.h"

namespace content {

void RegisterTitleScene() {
  platform::SceneRecipe recipe;
  // Paint and synthesize during the load's preparation so the switch itself is quick.
  recipe.prepare = {[] { kit::Sprite(kit::SpriteId::MenuBackground); },
                    [] { kit::Sound(kit::SoundId::AmbientLoop); kit::Sound(kit::SoundId::Click); }};
  recipe.build = [](platform::World& w) {
    platform::GameObject* title = w.CreateGameObject("SelectLV");
    auto* source = title->AddComponent<platform::AudioSource>();
    // Only looping is set on the source; the music itself goes to the screen as sound_bg.
    source->loop = true;
    auto* screen = title->AddComponent<sortie::SelectLV>();
    screen->skin = kit::GameSkin();
    screen->bg = kit::Sprite(kit::SpriteId::MenuBackground);
    screen->sound_bg = kit::Sound(kit::SoundId::AmbientLoop);
    screen->sound_btn = kit::Sound(kit::SoundId::Click);
  };
  // Moving hands the recipe over, so prepare and build must be filled in first.
  platform::scenes::Register("selectlv", std::move(recipe));
}

}  // namespace content
