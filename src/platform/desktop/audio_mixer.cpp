/*
 * Turns the world's sound state into stereo output through a list of voices shared by two threads.
 * Each frame Sync matches voices to sources, adds the pending one-shots and sets gains; the SDL
 * callback runs Mix, which resamples and sums the voices and moves their positions on. One mutex
 * guards the list, master volume and pause flag.
 */
#include "platform/desktop/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <typeinfo>

#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"

namespace platform::desktop {

namespace {

// Generation and index together tell apart two sources that used the same slot: generation 2,
// index 5 gives 0x200000005.
uint64_t KeyOf(const AudioSource& s) {
  Handle h = s.handle();
  return (static_cast<uint64_t>(h.generation) << 32) | h.index;
}

// Gentle knee above 0.8 so a pile of explosions saturates instead of cracking.
float SoftClip(float x) {
  float a = std::fabs(x);
  if (a <= 0.8f) return x;
  float over = a - 0.8f;
  // The curve meets the straight part at 0.8 and approaches 1.0 without a jump: an input of 1.0
  // gives 0.8 + 0.2 * 0.2 / 0.4 = 0.9.
  float y = 0.8f + 0.2f * over / (over + 0.2f);
  return x < 0.0f ? -y : y;
}

}  // namespace

void Mixer::Gains(const Listener& l, Vec3 pos, float volume, float blend, float range, float& gl, float& gr) {
  blend = Clamp01(blend);
  Vec3 d = pos - l.position;
  float dist = d.Magnitude();
  float fade = range > 0.0f ? 1.0f - Clamp01(dist / range) : 1.0f;
  // Blend mixes between no fading and the squared fade. At half the range the fade is 0.5, so the
  // gain is 0.25 at blend 1 and 0.625 at blend 0.5.
  float att = 1.0f + (fade * fade - 1.0f) * blend;
  // At the listener's own position there is no direction to divide out, so the sound stays
  // centred.
  float pan = dist > 1e-4f ? Vec3::Dot(d / dist, l.right) * blend : 0.0f;
  // Constant-power pan, scaled so a centred sound keeps unit gain.
  float angle = (pan + 1.0f) * 0.25f * kPi;
  // Hard right gives an angle of pi/2: left falls to 0 and right rises to about 1.41 times the
  // volume.
  gl = volume * att * std::cos(angle) * 1.41421356f;
  gr = volume * att * std::sin(angle) * 1.41421356f;
}

void Mixer::Sync(World& world) {
  Listener listener;
  if (Camera* cam = Camera::Main(world)) {
    listener.position = cam->transform()->position();
    listener.right = cam->transform()->right();
  }
  std::vector<AudioSource*> sources;
  for (GameObject* o : world.objects()) {
    if (!o->activeInHierarchy() || o->destroyRequested()) continue;
    for (const auto& c : o->components())
      if (typeid(*c) == typeid(AudioSource) && c->enabled()) sources.push_back(static_cast<AudioSource*>(c.get()));
  }
  std::vector<OneShot> shots;
  shots.swap(world.audio.pending);

  // The world is walked before the lock is taken, so the audio thread waits only for the voice
  // update.
  std::lock_guard<std::mutex> lock(mutex_);
  master_ = Clamp01(world.audio.masterVolume);
  paused_ = world.audio.paused;
  // One-shots have no source to mark them, so they start as seen and survive the sweep below.
  for (Voice& v : voices_) v.seen = v.key == 0;
  for (AudioSource* s : sources) {
    // A paused source keeps its voice, and with it the exact position to resume from.
    bool active = s->isPlaying() || s->paused();
    if (!active || !s->clip || s->clip->samples().empty()) continue;
    uint64_t key = KeyOf(*s);
    auto it = std::find_if(voices_.begin(), voices_.end(), [key](const Voice& v) { return v.key == key; });
    // Only a new voice, a new Play or a swapped clip sets the position; otherwise it belongs to
    // Mix, and resetting it each frame would make the sound stutter.
    if (it == voices_.end() || it->serial != s->playSerial() || it->clip != s->clip) {
      if (it == voices_.end()) it = voices_.insert(voices_.end(), Voice{});
      it->clip = s->clip;
      it->key = key;
      it->serial = s->playSerial();
      it->position = static_cast<double>(s->playhead()) * s->clip->sampleRate();
      it->done = false;
    }
    it->seen = true;
    it->paused = s->paused();
    it->loop = s->loop;
    // A 24000 Hz clip at pitch 1 moves 0.5 samples per 48000 Hz output frame. The floor on pitch
    // keeps the position moving forward.
    it->step = static_cast<double>(std::max(0.01f, s->pitch)) * it->clip->sampleRate() / sampleRate_;
    Gains(listener, s->transform()->position(), s->volume, s->spatialBlend, s->maxDistance, it->gainL, it->gainR);
  }
  // Drops voices whose source stopped, was disabled or went away. A finished source voice stays
  // while its source is active, or the next Sync would create it again.
  std::erase_if(voices_, [](const Voice& v) { return !v.seen || (v.key == 0 && v.done); });

  for (OneShot& shot : shots) {
    if (!shot.clip || shot.clip->samples().empty()) continue;
    Voice v;
    v.clip = std::move(shot.clip);
    v.step = static_cast<double>(v.clip->sampleRate()) / sampleRate_;
    Gains(listener, shot.position, shot.volume, shot.positional ? 1.0f : 0.0f, kOneShotRange, v.gainL, v.gainR);
    voices_.push_back(std::move(v));
  }
  size_t oneShots = static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.key == 0; }));
  // New voices join at the end, so the first one-shots found are the oldest; with 50 of them, the
  // first two go.
  for (auto it = voices_.begin(); it != voices_.end() && oneShots > kMaxOneShots;) {
    if (it->key == 0) {
      it = voices_.erase(it);
      --oneShots;
    } else {
      ++it;
    }
  }
}

void Mixer::Mix(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(std::max(frames, 0)));
  std::lock_guard<std::mutex> lock(mutex_);
  // The buffer is already silent here, and positions stay put, so sounds go on from the same place
  // afterwards.
  if (paused_ || master_ <= 0.0f) return;
  for (Voice& v : voices_) {
    if (v.paused || v.done) continue;
    const std::vector<float>& s = v.clip->samples();
    const double len = static_cast<double>(s.size());
    float gl = v.gainL * master_, gr = v.gainR * master_;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= len) {
        if (!v.loop) {
          v.done = true;
          break;
        }
        v.position = std::fmod(v.position, len);
      }
      size_t i0 = static_cast<size_t>(v.position);
      // The last sample blends into the first when looping, which avoids a click at the seam;
      // otherwise it blends with itself.
      size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
      float t = static_cast<float>(v.position - static_cast<double>(i0));
      float x = s[i0] + (s[i1] - s[i0]) * t;
      out[2 * i] += x * gl;
      out[2 * i + 1] += x * gr;
      v.position += v.step;
    }
  }
  // Clipping comes after the sum, since voices that are quiet alone can exceed the limit together.
  for (int i = 0; i < frames * 2; ++i) out[i] = SoftClip(out[i]);
}

int Mixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::WriteOnce("desktop.audio", std::string("No sound: ") + SDL_GetError());
    return;
  }
  // Kept apart from device_ because the subsystem must be shut down even when no device opens.
  initialised_ = true;
  SDL_AudioSpec want{};
  want.freq = mixer_.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The final 0 allows no format changes, so SDL converts if needed and the callback gets the
  // requested layout.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    log::WriteOnce("desktop.audio", std::string("No sound device, playing silently: ") + SDL_GetError());
    return;
  }
  // SDL opens devices paused; the callback starts running from here.
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  // Closing first ends the callbacks while the mixer they use still exists.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Update(World& world) {
  // Without a device the sync still drains the one-shots so they do not pile up.
  mixer_.Sync(world);
}

void AudioDevice::Callback(void* self, uint8_t* stream, int len) {
  auto* dev = static_cast<AudioDevice*>(self);
  // A stereo frame takes 8 bytes, so 4096 bytes ask for 512 frames.
  dev->mixer_.Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace platform::desktop
