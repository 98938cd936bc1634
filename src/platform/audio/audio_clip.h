/*
 * Holds samples with their rate and id; the shared reference is to const, so its holders can read
 * but not alter them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A mono clip of float samples in [-1, 1], synthesized by our own code.
class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  const std::string& name() const { return name_; }
  uint64_t id() const { return id_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  // In seconds: 24000 samples at 48000 Hz last 0.5, and a rate of 0 or less gives 0.
  float length() const { return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f; }

 private:
  std::string name_;
  uint64_t id_;
  int sampleRate_;
  std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace platform
