/*
 * Gathers the registration of all capital-ship templates into one call, with the shared bolts and
 * explosions first, and hangs a co-pilot sound object on a craft.
 */
#include "content/capital/capital_ships.h"

#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "content/kit/sounds.h"
#include "platform/audio/audio_source.h"
#include "stages/zibbet_sound.h"

namespace content {

void RegisterCapitalShips() {
  capital::RegisterEffects();
  capital::RegisterRavagers();
  capital::RegisterSuperRavager();
  capital::RegisterCannons();
  capital::RegisterMotherships();
  capital::RegisterRepublicShips();
  capital::RegisterStageCraft();
  capital::RegisterTrench();
  capital::RegisterAces();
}

platform::GameObject* AddCoPilotChatter(platform::GameObject* craft, platform::GameObject* cockpitCamera) {
  platform::GameObject* droid = craft->world()->CreateGameObject("Zibbet", craft->transform());
  droid->AddComponent<platform::AudioSource>();
  auto* chatter = droid->AddComponent<sortie::ZibbetSound>();
  for (int i = 0; i < 4; ++i) chatter->sound_zibbet.push_back(kit::RobotChatter(i));
  // The camera is handed over as a bare pointer next to the four chatter clips, numbered 0 to 3,
  // that were added above.
  chatter->thiscamera = cockpitCamera;
  return droid;
}

}  // namespace content
