#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace content::kit {

/// The game's synthesized sounds: mono, 44100 Hz, peaks at 0.9, no DC, seeded so every run
/// makes the same samples. One-shots fade in and out over a few milliseconds; loops meet
/// seamlessly end to start.
enum class SoundId {
  LaserNew,        ///< bright "pew" of the new bolt look
  LaserOld,        ///< harsher square zap of the old look
  LaserEnemy,      ///< low buzzing enemy cannon
  MissileLaunch,   ///< thump and rising whoosh
  LockBeep,        ///< short high beep, repeated while a lock builds
  LockedTone,      ///< steady two-tone once locked
  ExplosionSmall,  ///< fighter going up
  ExplosionLarge,  ///< capital ship or station, long rumbling tail
  Hit,             ///< metallic impact on a hull
  ShieldHit,       ///< crackling shimmer on a shield
  EngineLoop,      ///< low engine hum (loop)
  Boost,           ///< rising burst of speed
  Click,           ///< menu button
  Alarm,           ///< two-tone warning, repeatable
  Victory,         ///< rising major fanfare
  Defeat,          ///< falling minor phrase
  AmbientLoop,     ///< calm pad of slow chords (loop)
  RobotChatter1,   ///< co-pilot droid beeps and warbles, four takes
  RobotChatter2,
  RobotChatter3,
  RobotChatter4,
};
inline constexpr int kSoundCount = static_cast<int>(SoundId::RobotChatter4) + 1;

/// Stable name of a sound (also its clip name and cache key).
std::string_view SoundName(SoundId id);
/// True for the clips made to play looped.
bool IsLoop(SoundId id);
/// The shared clip, synthesized on first use.
platform::AudioClipRef Sound(SoundId id);
/// A fresh clip of the sound, not cached (the same samples Sound returns).
platform::AudioClipRef SynthesizeSound(SoundId id);
/// One of the robot chatter takes (any index; wraps around).
platform::AudioClipRef RobotChatter(int index);
/// Every sound, in SoundId order.
std::vector<platform::AudioClipRef> AllSounds();

}  // namespace content::kit
