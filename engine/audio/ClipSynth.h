#pragma once
// A tiny offline synthesizer for the game's clips: tones (sine, triangle or a
// warm few-harmonic wave, optional pitch glide, FM and vibrato) and filtered
// noise, each shaped by an envelope, summed into one mono buffer.
//
//   ClipSynth synth(44100, 0.3f);
//   synth.Add(Tone{.duration = 0.1f, .freq = 880, .amp = 0.5f});
//   AudioClip clip = synth.Finish("blip", 0.7f);
//
// A loop synth (isLoop) wraps voices that run past the end back to the start,
// so the clip joins itself without a step.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Linear attack to 1, exponential decay (time constant) toward sustain while
// the note is held, then a linear release to 0.
struct Envelope {
  float attack = 0.004f;
  float decay = 0.2f;  // seconds for the level to fall to 1/e of its way to sustain; 0: none
  float sustain = 0.0f;
  float release = 0.02f;
};

enum class Wave { Sine, Triangle, Warm };

struct Tone {
  float start = 0.0f;     // seconds
  float duration = 0.1f;  // held time; the release follows
  float freq = 440.0f;
  float freqEnd = 0.0f;    // glide target; 0 keeps the pitch
  float glideTime = 0.0f;  // 0: glide over the held time
  float amp = 0.5f;
  Wave wave = Wave::Sine;
  float fmRatio = 0.0f;  // modulator frequency as a multiple of freq; 0: no FM
  float fmIndex = 0.0f;  // modulation depth in radians
  float fmDecay = 0.0f;  // time constant of the depth; 0 keeps it
  float vibratoHz = 0.0f;
  float vibratoCents = 0.0f;
  Envelope env;
};

enum class NoiseFilter { BandPass, LowPass };

struct Noise {
  float start = 0.0f;
  float duration = 0.1f;
  float amp = 0.3f;
  NoiseFilter filter = NoiseFilter::BandPass;
  float cutoff = 1000.0f;
  float cutoffEnd = 0.0f;  // sweep target over the held time; 0 keeps it
  float q = 1.0f;
  Envelope env{0.004f, 0.0f, 1.0f, 0.03f};
};

class ClipSynth {
 public:
  ClipSynth(int sampleRate, float seconds, bool isLoop = false, uint32_t noiseSeed = 0x9e3779b9u);

  void Add(const Tone& tone);
  void Add(const Noise& noise);
  // One-pole low-pass over the whole buffer, to round off the top end.
  void LowPass(float cutoffHz);

  int sampleRate() const { return sampleRate_; }
  std::vector<float>& samples() { return buffer_; }

  // Removes DC, fades one-shots in and out over a few milliseconds (loops are
  // left continuous), scales to `peak` and hands the buffer over.
  AudioClip Finish(std::string name, float peak);

  // MIDI note number to Hz (69 = A4 = 440 Hz).
  static float NoteHz(float midiNote);

 private:
  // Writes v at frame `index` (wrapped for loops); false once past the end.
  bool Put(int64_t index, float v);

  int sampleRate_;
  bool isLoop_;
  uint32_t noise_;
  std::vector<float> buffer_;
};

}  // namespace engine
