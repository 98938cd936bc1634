/*
 * Plays a random clip while the watched camera is active, with each run of ZIBBETSound scheduling
 * the next one as long as modestatic is 0.
 */
#include "stages/zibbet_sound.h"

#include "missions/mission_state.h"
#include "platform/audio/audio_source.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"

namespace sortie {

ZibbetSound::ZibbetSound() { OnMessage("ZIBBETSound", [this] { ZIBBETSound(); }); }

void ZibbetSound::Start() { InvokeRepeating("ZIBBETSound", kFirstDelay, 0.0f); }

void ZibbetSound::ZIBBETSound() {
  if (GameUIState::modestatic != 0) return;
  platform::Camera* camera = thiscamera ? thiscamera->GetComponent<platform::Camera>() : nullptr;
  if (camera && camera->isActiveAndEnabled() && !sound_zibbet.empty()) {
    if (auto* source = GetComponent<platform::AudioSource>()) {
      const int pick = random().Range(0, static_cast<int>(sound_zibbet.size()));
      source->PlayOneShot(sound_zibbet[static_cast<size_t>(pick)]);
    }
  }
  // Reached even when no clip played, which keeps the chain alive. Range leaves out its upper
  // integer, hence the + 1 for pauses of 7 to 14 seconds.
  InvokeRepeating("ZIBBETSound", static_cast<float>(random().Range(kShortestPause, kLongestPause + 1)), 0.0f);
}

}  // namespace sortie
