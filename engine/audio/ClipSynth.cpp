/*
 * Renders voices into one mono buffer offline. Each Add computes a tone or filtered noise sample
 * by sample, shapes it with an EnvelopeState and mixes it in through Put, which wraps or ends the
 * voice at the buffer's end. LowPass works on what has been added so far, so it belongs after the
 * voices and before Finish. Finish removes the offset, fades one-shots, scales to the peak and
 * moves the samples into a clip. Phases are counted in cycles, not radians, throughout.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A sine table with linear interpolation: the music alone is millions of
// samples, and std::sin per sample would blow the start-up budget.
constexpr int kTableSize = 4096;

// The extra last entry closes the cycle, giving the interpolation a right-hand neighbour at index
// 4095. The table is built on first use and then shared.
const std::array<float, kTableSize + 1>& SineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
    return t;
  }();
  return table;
}

// sin(2*pi*cycles) for any cycles value.
inline float SineCycles(const std::array<float, kTableSize + 1>& table, double cycles) {
  double wrapped = cycles - std::floor(cycles);
  double pos = wrapped * kTableSize;
  int i = static_cast<int>(pos);
  float frac = static_cast<float>(pos - i);
  return table[i] + (table[i + 1] - table[i]) * frac;
}

inline float WaveAt(const std::array<float, kTableSize + 1>& table, Wave wave, double cycles) {
  switch (wave) {
    case Wave::Sine:
      return SineCycles(table, cycles);
    case Wave::Triangle: {
      // The 0.75 shift lines the triangle up with the sine: 0 at cycle 0, 1 at 0.25 and -1 at
      // 0.75.
      double p = cycles + 0.75;
      p -= std::floor(p);
      return static_cast<float>(4.0 * std::fabs(p - 0.5) - 1.0);
    }
    case Wave::Warm:
      // A few falling harmonics: rounder than a sine, nowhere near a buzz.
      return (SineCycles(table, cycles) + 0.35f * SineCycles(table, 2 * cycles) +
              0.15f * SineCycles(table, 3 * cycles) + 0.06f * SineCycles(table, 4 * cycles)) *
             0.72f;
  }
  return 0.0f;
}

// Per-sample envelope as a running state, so no exp() per sample.
class EnvelopeState {
 public:
  // Attack and release last at least 1 ms, which avoids a hard step, and at least one frame, as
  // both are divisors. A decay of 0 gives a factor of 1, so the level stays at 1 and sustain has
  // no effect.
  EnvelopeState(const Envelope& env, int sampleRate, int64_t heldFrames) : env_(env), held_(heldFrames) {
    attackFrames_ = std::max<int64_t>(1, std::llround(std::max(env.attack, 0.001f) * sampleRate));
    releaseFrames_ = std::max<int64_t>(1, std::llround(std::max(env.release, 0.001f) * sampleRate));
    decayFactor_ = env.decay > 0 ? std::exp(-1.0 / (env.decay * sampleRate)) : 1.0;
  }
  int64_t totalFrames() const { return held_ + releaseFrames_; }

  // Call it with i rising by one from 0: the decay advances on each call after the attack and does
  // not depend on i.
  float Next(int64_t i) {
    double level;
    if (i < attackFrames_) {
      level = static_cast<double>(i) / attackFrames_;
    } else {
      level = env_.sustain + (1.0 - env_.sustain) * decaying_;
      decaying_ *= decayFactor_;
    }
    // Scales whatever level the note has reached, so the release begins without a jump even when
    // the note ends during its attack.
    if (i >= held_) level *= 1.0 - static_cast<double>(i - held_) / releaseFrames_;
    return static_cast<float>(std::max(level, 0.0));
  }

 private:
  Envelope env_;
  int64_t held_;
  int64_t attackFrames_;
  int64_t releaseFrames_;
  double decayFactor_;
  double decaying_ = 1.0;
};

}  // namespace

// A zero seed becomes 1 because the xorshift generator would stay at zero forever. The buffer
// holds at least one frame, which keeps the modulo in Put and the mean in Finish from dividing by
// zero.
ClipSynth::ClipSynth(int sampleRate, float seconds, bool isLoop, uint32_t noiseSeed)
    : sampleRate_(sampleRate),
      isLoop_(isLoop),
      noise_(noiseSeed ? noiseSeed : 1u),
      buffer_(static_cast<size_t>(std::max<int64_t>(1, std::llround(seconds * sampleRate))), 0.0f) {}

float ClipSynth::NoteHz(float midiNote) {
  // Twelve semitones double the frequency: note 81 gives 880 Hz and note 57 gives 220 Hz.
  return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

bool ClipSynth::Put(int64_t index, float v) {
  const int64_t n = static_cast<int64_t>(buffer_.size());
  // Frames before the start are dropped but still return true, so a voice with a negative start
  // goes on until it reaches the buffer.
  if (index < 0) return true;
  if (index >= n) {
    if (!isLoop_) return false;
    index %= n;
  }
  buffer_[static_cast<size_t>(index)] += v;
  return true;
}

void ClipSynth::Add(const Tone& tone) {
  const auto& table = SineTable();
  const double sr = sampleRate_;
  const int64_t first = std::llround(tone.start * sr);
  const int64_t held = std::max<int64_t>(1, std::llround(tone.duration * sr));
  EnvelopeState env(tone.env, sampleRate_, held);
  const int64_t total = env.totalFrames();

  double freq = tone.freq;
  double glideRatio = 1.0;
  int64_t glideFrames = 0;
  if (tone.freqEnd > 0 && tone.freq > 0) {
    glideFrames =
        std::max<int64_t>(1, std::llround((tone.glideTime > 0 ? tone.glideTime : tone.duration) * sr));
    // A constant ratio per frame makes the glide even in pitch: from 440 to 880 Hz the halfway
    // point is about 622 Hz, not 660.
    glideRatio =
        std::pow(static_cast<double>(tone.freqEnd) / tone.freq, 1.0 / static_cast<double>(glideFrames));
  }
  const bool hasFm = tone.fmRatio > 0 && tone.fmIndex > 0;
  double fmDepth = tone.fmIndex / kTwoPi;  // radians to cycles
  const double fmFactor = tone.fmDecay > 0 ? std::exp(-1.0 / (tone.fmDecay * sr)) : 1.0;
  const bool hasVibrato = tone.vibratoHz > 0 && tone.vibratoCents > 0;
  // Turns cents into a relative frequency change, accurate for small depths: 20 cents gives about
  // 0.0116.
  const double vibratoDepth = tone.vibratoCents / 1200.0 * std::numbers::ln2;

  double phase = 0, modPhase = 0, vibPhase = 0;
  for (int64_t i = 0; i < total; ++i) {
    double f = freq;
    if (hasVibrato) {
      f *= 1.0 + vibratoDepth * SineCycles(table, vibPhase);
      vibPhase += tone.vibratoHz / sr;
    }
    double p = phase;
    if (hasFm) {
      p += fmDepth * SineCycles(table, modPhase);
      // Uses f with the vibrato included, so the modulator keeps its ratio to the carrier and the
      // timbre holds steady.
      modPhase += f * tone.fmRatio / sr;
      fmDepth *= fmFactor;
    }
    float v = WaveAt(table, tone.wave, p) * tone.amp * env.Next(i);
    if (!Put(first + i, v)) break;
    phase += f / sr;
    // Dropping whole cycles leaves the waves unchanged, even the harmonics in Warm, and keeps the
    // phase small enough to stay precise.
    if (phase > 1.0) phase -= std::floor(phase);
    if (modPhase > 1.0) modPhase -= std::floor(modPhase);
    if (i < glideFrames) freq *= glideRatio;
  }
}

void ClipSynth::Add(const Noise& noise) {
  const double sr = sampleRate_;
  const int64_t first = std::llround(noise.start * sr);
  const int64_t held = std::max<int64_t>(1, std::llround(noise.duration * sr));
  EnvelopeState env(noise.env, sampleRate_, held);
  const int64_t total = env.totalFrames();
  // Damping is the inverse of q; the floor of 0.1 limits it to 10.
  const double k = 1.0 / std::max(noise.q, 0.1f);
  const double sweep =
      noise.cutoffEnd > 0 ? std::pow(static_cast<double>(noise.cutoffEnd) / noise.cutoff, 1.0 / held) : 1.0;

  // State-variable filter (trapezoidal form): stable while the cutoff moves.
  double cutoff = noise.cutoff;
  double a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
  for (int64_t i = 0; i < total; ++i) {
    // The coefficients need a tan(), so they are refreshed only every 16 frames. The clamp keeps
    // the cutoff below half the sample rate, where the tangent blows up.
    if (i % 16 == 0) {
      double fc = std::clamp(cutoff, 20.0, 0.45 * sr);
      double g = std::tan(std::numbers::pi * fc / sr);
      a1 = 1.0 / (1.0 + g * (g + k));
      a2 = g * a1;
      a3 = g * a2;
    }
    // The generator state belongs to the synth, so two equal noises added in turn differ, while
    // the same seed and order of calls reproduce the same clip.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    // Maps the 32-bit state to the range from -1 up to 1.
    double x = static_cast<double>(noise_) / 2147483648.0 - 1.0;
    double v3 = x - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    // The factor k evens out the band-pass gain at its centre, so q changes the width and not the
    // peak level.
    double y = noise.filter == NoiseFilter::BandPass ? k * v1 : v2;
    if (!Put(first + i, static_cast<float>(y * noise.amp * env.Next(i)))) break;
    // The sweep stops with the held time, so the release rings out at the final cutoff.
    if (i < held) cutoff *= sweep;
  }
}

void ClipSynth::LowPass(float cutoffHz) {
  // Share of the gap to the input closed per frame: about 0.13 for 1000 Hz at 44100 Hz.
  const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate_);
  double y = 0;
  // A loop starts from the state its own end leaves, so the join stays smooth.
  if (isLoop_)
    for (float x : buffer_) y += a * (x - y);
  for (float& x : buffer_) {
    y += a * (x - y);
    x = static_cast<float>(y);
  }
}

AudioClip ClipSynth::Finish(std::string name, float peak) {
  const size_t n = buffer_.size();
  // Loops skip this filter, as its start from zero state would upset the join. Subtracting the
  // mean below shifts every sample equally and leaves the join alone.
  if (!isLoop_) {
    // DC blocker at about 20 Hz; low thumps leave a little offset otherwise.
    const double r = std::exp(-kTwoPi * 20.0 / sampleRate_);
    double x1 = 0, y1 = 0;
    for (float& s : buffer_) {
      double y = s - x1 + r * y1;
      x1 = s;
      y1 = y;
      s = static_cast<float>(y);
    }
  }
  double mean = 0;
  for (float s : buffer_) mean += s;
  mean /= static_cast<double>(n);
  for (float& s : buffer_) s -= static_cast<float>(mean);

  if (!isLoop_) {
    // Raised-cosine fades: no click when the clip starts or is cut at its end.
    const size_t in = std::min(n / 2, static_cast<size_t>(0.003 * sampleRate_));
    const size_t out = std::min(n / 2, static_cast<size_t>(0.010 * sampleRate_));
    for (size_t i = 0; i < in; ++i)
      buffer_[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
    for (size_t i = 0; i < out; ++i)
      buffer_[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
  }

  // Measured after the offset and fades, which change the peak. A silent buffer is left as it is,
  // avoiding a division by zero.
  float current = 0;
  for (float s : buffer_) current = std::max(current, std::fabs(s));
  if (current > 0) {
    const float scale = peak / current;
    for (float& s : buffer_) s *= scale;
  }

  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = sampleRate_;
  clip.channels = 1;
  clip.samples = std::move(buffer_);
  // The move gave the samples away, so a zeroed buffer of the same length takes their place and
  // the synth can render again.
  buffer_.assign(n, 0.0f);
  return clip;
}

}  // namespace engine
