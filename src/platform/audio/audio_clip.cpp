/*
 * Builds clips, giving each the next id from an atomic counter that starts at 1.
 */
#include "platform/audio/audio_clip.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<uint64_t> gNextClipId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), id_(gNextClipId++), sampleRate_(sampleRate), samples_(std::move(samples)) {}

}  // namespace platform
