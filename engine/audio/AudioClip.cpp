/*
 * Level measurements over a clip's samples, taken across all channels together, and the conversion
 * to 16-bit PCM.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioClip::Peak() const {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float AudioClip::Mean() const {
  if (samples.empty()) return 0.0f;
  // Summed in double, since a float total loses small samples as it grows over a long clip.
  double sum = 0.0;
  for (float s : samples) sum += s;
  return static_cast<float>(sum / static_cast<double>(samples.size()));
}

float AudioClip::Rms() const {
  if (samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

std::vector<int16_t> AudioClip::ToInt16() const {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    float s = std::clamp(samples[i], -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends symmetric: 1 gives 32767 and -1 gives -32767.
    out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}

}  // namespace engine
