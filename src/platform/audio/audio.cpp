/*
 * Keeps the play state of sound emitters and queues one-shots, without producing sound itself.
 * Play resets the playhead and wakes the per-frame Update, which moves it on until the clip ends
 * or Stop clears it. One-shots bypass that state and go to the world's pending list for the host
 * to drain.
 */
#include "platform/audio/audio.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
constexpr size_t kHistoryCap = 4096;

void Record(AudioState& s, OneShot shot) {
  if (!shot.clip) return;
  s.pending.push_back(shot);
  // The history keeps its first 4096 shots; later ones go to pending alone.
  if (s.history.size() < kHistoryCap) s.history.push_back(std::move(shot));
}
}  // namespace

void AudioState::PlayClipAtPoint(AudioClipRef clip, Vec3 position, float volume) {
  Record(*this, {std::move(clip), position, volume, true});
}

void AudioState::PlayFlat(AudioClipRef clip, float volume) {
  Record(*this, {std::move(clip), {}, volume, false});
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  if (!clip) return;
  playing_ = true;
  paused_ = false;
  playhead_ = 0.0f;
  ++playSerial_;
  // Update pauses its own hook while nothing plays, so without this the playhead would stand
  // still.
  ResumeHook(kHookUpdate);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  playhead_ = 0.0f;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClipRef oneShot, float volumeScale) {
  if (!oneShot || !world()) return;
  Record(world()->audio, {std::move(oneShot), transform()->position(), volume * volumeScale, spatialBlend > 0.5f});
}

void AudioSource::Update() {
  // A source that plays nothing has nothing to advance until its next Play: it sits out the
  // frames till then (a battle has one on every gun, for one-shots only).
  if (!playing_) {
    PauseHook(kHookUpdate);
    return;
  }
  if (!world()->audio.paused) Advance(time().unscaledDeltaTime);
}

void AudioSource::Advance(float dt) {
  if (!playing_ || paused_ || !clip) return;
  playhead_ += dt * pitch;
  float len = clip->length();
  if (playhead_ >= len) {
    // A looping 2 s clip at 2.5 s goes on from 0.5 s; a zero-length clip stops, since fmod by zero
    // gives NaN.
    if (loop && len > 0.0f) playhead_ = std::fmod(playhead_, len);
    else Stop();
  }
}

}  // namespace platform
