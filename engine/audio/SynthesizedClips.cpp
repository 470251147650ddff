#include "engine/audio/SynthesizedClips.h"

#include <array>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

float Hz(float midiNote) { return ClipSynth::NoteHz(midiNote); }

AudioClip Click() {
  ClipSynth s(kEffectRate, 0.06f);
  s.Add(Tone{.duration = 0.004f, .freq = 2000, .freqEnd = 1400, .glideTime = 0.02f, .amp = 0.5f,
             .env = {0.001f, 0.012f, 0.0f, 0.03f}});
  s.Add(Noise{.duration = 0.003f, .amp = 0.12f, .cutoff = 3000, .q = 0.8f, .env = {0.001f, 0.004f, 0.0f, 0.01f}});
  return s.Finish("click", 0.55f);
}

AudioClip Pong() {
  ClipSynth s(kEffectRate, 0.55f);
  const float f = Hz(76);
  s.Add(Tone{.duration = 0.2f, .freq = f, .amp = 0.6f, .fmRatio = 1, .fmIndex = 1.2f, .fmDecay = 0.06f,
             .env = {0.003f, 0.18f, 0.0f, 0.3f}});
  s.Add(Tone{.duration = 0.1f, .freq = f * 2, .amp = 0.12f, .env = {0.003f, 0.08f, 0.0f, 0.1f}});
  s.Add(Tone{.duration = 0.2f, .freq = f / 2, .amp = 0.2f, .env = {0.004f, 0.2f, 0.0f, 0.25f}});
  return s.Finish("pong", 0.7f);
}

AudioClip Whip() {
  ClipSynth s(kEffectRate, 0.32f);
  // A rising band of noise: air rushing past, with no crack at the end.
  s.Add(Noise{.duration = 0.16f, .amp = 0.8f, .cutoff = 600, .cutoffEnd = 3200, .q = 1.5f,
              .env = {0.06f, 0.0f, 1.0f, 0.12f}});
  s.Add(Tone{.duration = 0.12f, .freq = 300, .freqEnd = 900, .amp = 0.08f, .env = {0.05f, 0.0f, 1.0f, 0.1f}});
  return s.Finish("whip", 0.6f);
}

AudioClip Pick() {
  ClipSynth s(kEffectRate, 0.22f);
  for (auto [start, note, amp] : {std::tuple{0.0f, 84.0f, 0.5f}, std::tuple{0.035f, 91.0f, 0.35f}})
    s.Add(Tone{.start = start, .duration = 0.03f, .freq = Hz(note), .amp = amp, .fmRatio = 2, .fmIndex = 1.5f,
               .fmDecay = 0.03f, .env = {0.002f, 0.05f, 0.0f, 0.12f}});
  return s.Finish("pick", 0.6f);
}

AudioClip Checkout() {
  ClipSynth s(kEffectRate, 1.1f);
  // A rising chime, C6 E6 G6 C7, the last one left to ring.
  const std::array<float, 4> notes{84, 88, 91, 96};
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    s.Add(Tone{.start = 0.07f * static_cast<float>(i), .duration = 0.1f, .freq = Hz(notes[i]),
               .amp = last ? 0.45f : 0.35f, .fmRatio = 2, .fmIndex = 2.0f, .fmDecay = 0.15f,
               .env = {0.002f, last ? 0.45f : 0.25f, 0.0f, last ? 0.75f : 0.4f}});
  }
  s.Add(Tone{.duration = 0.3f, .freq = Hz(72), .amp = 0.15f, .wave = Wave::Warm, .env = {0.005f, 0.3f, 0.0f, 0.4f}});
  return s.Finish("checkout", 0.65f);
}

AudioClip Wrong() {
  ClipSynth s(kEffectRate, 0.5f);
  // Two falling notes, soft and low: "no", not an alarm.
  s.Add(Tone{.duration = 0.13f, .freq = Hz(64), .freqEnd = Hz(63.6f), .amp = 0.5f, .wave = Wave::Warm, .fmRatio = 1,
             .fmIndex = 0.8f, .env = {0.006f, 0.15f, 0.4f, 0.06f}});
  s.Add(Tone{.start = 0.19f, .duration = 0.17f, .freq = Hz(58), .freqEnd = Hz(57.5f), .amp = 0.5f,
             .wave = Wave::Warm, .fmRatio = 1, .fmIndex = 0.8f, .env = {0.006f, 0.2f, 0.4f, 0.1f}});
  s.LowPass(2500);
  return s.Finish("wrong", 0.6f);
}

AudioClip AddToCart() {
  ClipSynth s(kEffectRate, 0.22f);
  s.Add(Tone{.duration = 0.04f, .freq = Hz(79), .amp = 0.45f, .fmRatio = 1, .fmIndex = 0.6f, .fmDecay = 0.05f,
             .env = {0.003f, 0.06f, 0.0f, 0.06f}});
  s.Add(Tone{.start = 0.06f, .duration = 0.05f, .freq = Hz(84), .amp = 0.5f, .fmRatio = 1, .fmIndex = 0.6f,
             .fmDecay = 0.05f, .env = {0.003f, 0.07f, 0.0f, 0.1f}});
  return s.Finish("addToCart", 0.6f);
}

AudioClip Laptop() {
  ClipSynth s(kEffectRate, 0.42f);
  s.Add(Tone{.duration = 0.12f, .freq = 440, .freqEnd = 880, .glideTime = 0.08f, .amp = 0.5f,
             .env = {0.004f, 0.1f, 0.3f, 0.15f}});
  s.Add(Tone{.start = 0.08f, .duration = 0.05f, .freq = 1320, .amp = 0.2f, .fmRatio = 2, .fmIndex = 1.0f,
             .fmDecay = 0.05f, .env = {0.002f, 0.1f, 0.0f, 0.2f}});
  return s.Finish("laptop", 0.55f);
}

AudioClip CoinDrop() {
  ClipSynth s(kEffectRate, 0.5f);
  // A coin landing and bouncing: inharmonic partials, each bounce quicker and quieter.
  struct Bounce {
    float at, level;
  };
  const std::array<Bounce, 4> bounces{{{0.0f, 1.0f}, {0.11f, 0.6f}, {0.19f, 0.4f}, {0.24f, 0.25f}}};
  struct Partial {
    float ratio, amp, decay;
  };
  const std::array<Partial, 4> partials{{{1.0f, 0.5f, 0.08f}, {1.51f, 0.3f, 0.06f}, {2.1f, 0.2f, 0.05f},
                                         {2.76f, 0.12f, 0.04f}}};
  for (size_t b = 0; b < bounces.size(); ++b) {
    const float base = 2100.0f * (1.0f + 0.015f * static_cast<float>(b));
    for (const Partial& p : partials)
      s.Add(Tone{.start = bounces[b].at, .duration = 0.01f, .freq = base * p.ratio,
                 .amp = p.amp * bounces[b].level, .env = {0.001f, p.decay, 0.0f, 0.15f}});
  }
  s.LowPass(7000);
  return s.Finish("coinDrop", 0.6f);
}

AudioClip CashDrop() {
  ClipSynth s(kEffectRate, 0.7f);
  // Paper: a few bands of rustle, then the bills settling.
  struct Rustle {
    float at, length, cutoff, amp;
  };
  const std::array<Rustle, 5> rustles{{{0.0f, 0.05f, 2600, 0.6f},
                                       {0.06f, 0.04f, 3400, 0.45f},
                                       {0.12f, 0.06f, 2200, 0.5f},
                                       {0.21f, 0.04f, 3000, 0.35f},
                                       {0.29f, 0.05f, 2400, 0.25f}}};
  for (const Rustle& r : rustles)
    s.Add(Noise{.start = r.at, .duration = r.length, .amp = r.amp, .cutoff = r.cutoff, .q = 0.7f,
                .env = {0.006f, 0.03f, 0.2f, 0.04f}});
  s.Add(Noise{.start = 0.36f, .duration = 0.06f, .amp = 0.35f, .filter = NoiseFilter::LowPass, .cutoff = 800,
              .env = {0.005f, 0.04f, 0.0f, 0.08f}});
  s.Add(Tone{.start = 0.36f, .duration = 0.02f, .freq = 140, .freqEnd = 100, .amp = 0.2f,
             .env = {0.003f, 0.05f, 0.0f, 0.1f}});
  s.LowPass(6000);
  return s.Finish("cashDrop", 0.55f);
}

AudioClip Interaction() {
  ClipSynth s(kEffectRate, 0.18f);
  s.Add(Tone{.duration = 0.05f, .freq = 880, .freqEnd = 1175, .glideTime = 0.04f, .amp = 0.5f, .fmRatio = 1,
             .fmIndex = 0.5f, .env = {0.003f, 0.06f, 0.0f, 0.1f}});
  return s.Finish("interaction", 0.55f);
}

AudioClip Place() {
  ClipSynth s(kEffectRate, 0.22f);
  s.Add(Tone{.duration = 0.03f, .freq = 220, .freqEnd = 140, .glideTime = 0.05f, .amp = 0.7f,
             .env = {0.002f, 0.05f, 0.0f, 0.12f}});
  s.Add(Tone{.duration = 0.01f, .freq = 520, .amp = 0.2f, .wave = Wave::Warm, .env = {0.001f, 0.02f, 0.0f, 0.05f}});
  s.Add(Noise{.duration = 0.01f, .amp = 0.3f, .filter = NoiseFilter::LowPass, .cutoff = 1500,
              .env = {0.001f, 0.01f, 0.0f, 0.03f}});
  return s.Finish("place", 0.7f);
}

AudioClip Pressed() {
  ClipSynth s(kEffectRate, 0.1f);
  s.Add(Tone{.duration = 0.01f, .freq = 1200, .freqEnd = 800, .glideTime = 0.03f, .amp = 0.6f,
             .env = {0.001f, 0.025f, 0.0f, 0.06f}});
  s.Add(Tone{.duration = 0.01f, .freq = 600, .amp = 0.2f, .env = {0.001f, 0.03f, 0.0f, 0.05f}});
  return s.Finish("pressed", 0.6f);
}

AudioClip Pop() {
  ClipSynth s(kEffectRate, 0.14f);
  s.Add(Tone{.duration = 0.03f, .freq = 350, .freqEnd = 1400, .glideTime = 0.04f, .amp = 0.7f,
             .env = {0.002f, 0.04f, 0.0f, 0.06f}});
  return s.Finish("pop", 0.65f);
}

AudioClip HammerLoop() {
  ClipSynth s(kEffectRate, 1.6f, /*isLoop=*/true);
  // tok, tok, TOK, tok - then a breath; every hit dies away well before the
  // loop point, so the seam is silence.
  struct Hit {
    float at, level, pitch;
  };
  const std::array<Hit, 4> hits{{{0.02f, 0.8f, 1.0f}, {0.42f, 0.75f, 1.04f}, {0.82f, 1.0f, 0.96f}, {1.22f, 0.6f, 1.02f}}};
  for (const Hit& h : hits) {
    s.Add(Tone{.start = h.at, .duration = 0.02f, .freq = 160 * h.pitch, .freqEnd = 90 * h.pitch, .glideTime = 0.04f,
               .amp = 0.6f * h.level, .env = {0.002f, 0.05f, 0.0f, 0.1f}});
    s.Add(Tone{.start = h.at, .duration = 0.01f, .freq = 700 * h.pitch, .amp = 0.3f * h.level, .wave = Wave::Warm,
               .env = {0.001f, 0.035f, 0.0f, 0.06f}});
    s.Add(Noise{.start = h.at, .duration = 0.005f, .amp = 0.25f * h.level, .cutoff = 2200,
                .env = {0.001f, 0.01f, 0.0f, 0.02f}});
  }
  return s.Finish("hammerLoop", 0.7f);
}

// Twelve bars at 96 beats a minute: exactly 30 s. The last bar is G, which
// leads back into the opening C, and everything has faded out by the seam.
AudioClip Music() {
  constexpr float kBeat = 60.0f / 96.0f;
  constexpr float kBar = 4 * kBeat;
  constexpr int kBars = 12;
  ClipSynth s(kMusicRate, kBars * kBar, /*isLoop=*/true);

  struct Chord {
    int bass;
    std::array<int, 3> tones;
  };
  const Chord C{48, {60, 64, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}}, G{43, {59, 62, 67}},
      Em{40, {59, 64, 67}};
  const std::array<Chord, kBars> chords{C, Am, F, G, C, Em, F, G, Am, F, C, G};

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = chords[bar];
    const float t0 = bar * kBar;
    const bool last = bar == kBars - 1;

    // Pad: two slightly detuned voices per chord tone, slurred into the next bar.
    for (int tone : chord.tones)
      for (float detune : {0.9983f, 1.0017f})
        s.Add(Tone{.start = t0, .duration = last ? kBar - 0.95f : kBar - 0.1f, .freq = Hz(tone) * detune,
                   .amp = 0.045f, .wave = Wave::Warm, .env = {0.35f, 0.0f, 1.0f, last ? 0.8f : 0.6f}});

    // Bass: root on beat 1, fifth (or root) on beat 3.
    s.Add(Tone{.start = t0, .duration = 1.4f * kBeat, .freq = Hz(chord.bass), .amp = 0.22f, .wave = Wave::Warm,
               .env = {0.01f, 0.5f, 0.3f, 0.15f}});
    s.Add(Tone{.start = t0 + 2 * kBeat, .duration = (last ? 1.2f : 1.4f) * kBeat,
               .freq = Hz(chord.bass + (bar % 2 ? 7 : 0)), .amp = 0.2f, .wave = Wave::Warm,
               .env = {0.01f, 0.5f, 0.3f, 0.15f}});

    // Arpeggio, an octave up: quarters for the first four bars, then eighths.
    const std::array<int, 8> pattern{chord.tones[0], chord.tones[1], chord.tones[2], chord.tones[0] + 12,
                                     chord.tones[2], chord.tones[1], chord.tones[2], chord.tones[1]};
    for (int i = 0; i < 8; ++i) {
      if (bar < 4 && i % 2) continue;
      if (last && i >= 4) break;
      s.Add(Tone{.start = t0 + i * kBeat / 2, .duration = 0.15f, .freq = Hz(pattern[i] + 12), .amp = 0.07f,
                 .fmRatio = 1, .fmIndex = 1.5f, .fmDecay = 0.15f, .env = {0.003f, 0.25f, 0.0f, 0.2f}});
    }
  }

  struct Note {
    int bar;
    float beat, beats;
    int note;
  };
  static constexpr Note kMelody[] = {
      {0, 0, 1, 72},   {0, 1, 1, 76},     {0, 2, 1.5f, 79}, {0, 3.5f, 0.5f, 77}, {1, 0, 2, 76},  {1, 2, 1, 72},
      {1, 3, 1, 74},   {2, 0, 1, 72},     {2, 1, 1, 69},    {2, 2, 1, 72},       {2, 3, 1, 77},  {3, 0, 1.5f, 76},
      {3, 1.5f, 0.5f, 74}, {3, 2, 2, 74}, {4, 0, 1, 72},    {4, 1, 1, 76},       {4, 2, 1, 79},  {4, 3, 1, 84},
      {5, 0, 2, 83},   {5, 2, 1, 79},     {5, 3, 1, 76},    {6, 0, 1, 77},       {6, 1, 1, 76},  {6, 2, 1, 74},
      {6, 3, 1, 72},   {7, 0, 3, 74},     {8, 0, 1, 76},    {8, 1, 1, 77},       {8, 2, 2, 79},  {9, 0, 1, 81},
      {9, 1, 1, 79},   {9, 2, 1, 77},     {9, 3, 1, 76},    {10, 0, 1.5f, 76},   {10, 1.5f, 0.5f, 74},
      {10, 2, 2, 72},  {11, 0, 1, 71},    {11, 1, 1, 74},   {11, 2, 1.5f, 67},
  };
  for (const Note& n : kMelody)
    s.Add(Tone{.start = n.bar * kBar + n.beat * kBeat, .duration = n.beats * kBeat * 0.92f, .freq = Hz(n.note),
               .amp = 0.16f, .fmRatio = 1, .fmIndex = 0.7f, .fmDecay = 0.3f, .vibratoHz = 5.0f,
               .vibratoCents = 8.0f, .env = {0.02f, 0.6f, 0.5f, 0.12f}});

  s.LowPass(5000);
  return s.Finish("music", 0.6f);
}

struct Recipe {
  const char* name;
  AudioClip (*build)();
};

constexpr Recipe kRecipes[] = {
    {"click", Click},       {"pong", Pong},         {"whip", Whip},         {"pick", Pick},
    {"checkout", Checkout}, {"wrong", Wrong},       {"addToCart", AddToCart}, {"laptop", Laptop},
    {"coinDrop", CoinDrop}, {"cashDrop", CashDrop}, {"interaction", Interaction}, {"place", Place},
    {"pressed", Pressed},   {"pop", Pop},           {"hammerLoop", HammerLoop}, {"music", Music},
};

}  // namespace

const std::vector<std::string>& SynthesizedClips::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return names;
}

ClipRef SynthesizedClips::Make(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return std::make_shared<const AudioClip>(r.build());
  Log::Error("No synthesized clip named \"{}\"", name);
  return nullptr;
}

ClipLibrary SynthesizedClips::Build() {
  ClipLibrary library;
  for (const Recipe& r : kRecipes) library.emplace(r.name, std::make_shared<const AudioClip>(r.build()));
  return library;
}

const ClipLibrary& SynthesizedClips::Shared() {
  static const ClipLibrary library = Build();
  return library;
}

}  // namespace engine
