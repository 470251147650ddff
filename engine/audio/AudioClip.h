#pragma once
// A sound in memory: interleaved float PCM in [-1, 1] at 44100 or 22050 Hz.
// Clips are shared, immutable, by ClipRef; backends convert them to the
// device's format once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, frames * channels values

  size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double durationSeconds() const {
    return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0.0;
  }
  // Largest absolute sample value.
  float Peak() const;
  // Mean sample value; a DC offset shows here.
  float Mean() const;
  // Root mean square level.
  float Rms() const;
  // 16-bit PCM, clamped and rounded.
  std::vector<int16_t> ToInt16() const;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
