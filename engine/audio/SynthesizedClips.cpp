/*
 * Builds the game's sounds in code: each recipe function layers tones and noise bursts on a
 * ClipSynth, filters the mix in some cases, and finishes it under a name. A table pairs those
 * names with the functions, and the lookup methods at the end all work from it. Make and Build
 * render afresh on every call, while Get keeps each clip it has made and Shared gathers the kept
 * ones into one library. Times are in seconds and pitches are in hertz, often written as MIDI
 * notes and converted by Hz.
 */
#include "engine/audio/SynthesizedClips.h"

#include <array>
#include <mutex>
#include <tuple>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kEffectRate = 44100;
// Half the effect rate halves the samples of the long clips: 30 s takes 661500 per channel instead
// of 1323000. Both music clips are low-passed at 6000 Hz or less, well under the 11025 Hz limit of
// this rate.
constexpr int kMusicRate = 22050;

// The note is a float so that a recipe can bend by less than a semitone, as Wrong does with 63.6.
float Hz(float midiNote) {
  return ClipSynth::NoteHz(midiNote);
}

AudioClip Click() {
  ClipSynth s(kEffectRate, 0.06f);
  s.Add(Tone{.duration = 0.004f,
             .freq = 2000,
             .freqEnd = 1400,
             .glideTime = 0.02f,
             .amp = 0.5f,
             .env = {0.001f, 0.012f, 0.0f, 0.03f}});
  s.Add(Noise{
      .duration = 0.003f, .amp = 0.12f, .cutoff = 3000, .q = 0.8f, .env = {0.001f, 0.004f, 0.0f, 0.01f}});
  return s.Finish("click", 0.55f);
}

AudioClip Pong() {
  ClipSynth s(kEffectRate, 0.55f);
  // Note 76 is E5, about 659 Hz. The two quieter layers sit an octave above and an octave below
  // it, so changing this one note moves the whole sound.
  const float f = Hz(76);
  s.Add(Tone{.duration = 0.2f,
             .freq = f,
             .amp = 0.6f,
             .fmRatio = 1,
             .fmIndex = 1.2f,
             .fmDecay = 0.06f,
             .env = {0.003f, 0.18f, 0.0f, 0.3f}});
  s.Add(Tone{.duration = 0.1f, .freq = f * 2, .amp = 0.12f, .env = {0.003f, 0.08f, 0.0f, 0.1f}});
  s.Add(Tone{.duration = 0.2f, .freq = f / 2, .amp = 0.2f, .env = {0.004f, 0.2f, 0.0f, 0.25f}});
  return s.Finish("pong", 0.7f);
}

AudioClip Whip() {
  ClipSynth s(kEffectRate, 0.32f);
  // A rising band of noise: air rushing past, with no crack at the end.
  s.Add(Noise{.duration = 0.16f,
              .amp = 0.8f,
              .cutoff = 600,
              .cutoffEnd = 3200,
              .q = 1.5f,
              .env = {0.06f, 0.0f, 1.0f, 0.12f}});
  // A faint tone rises along with the noise band and gives the rush a hint of pitch.
  s.Add(Tone{.duration = 0.12f, .freq = 300, .freqEnd = 900, .amp = 0.08f, .env = {0.05f, 0.0f, 1.0f, 0.1f}});
  return s.Finish("whip", 0.6f);
}

AudioClip Pick() {
  ClipSynth s(kEffectRate, 0.22f);
  // Two short notes seven semitones apart, a fifth. The second starts 35 ms in, just after the
  // first one's 30 ms duration, and is quieter.
  for (auto [start, note, amp] : {std::tuple{0.0f, 84.0f, 0.5f}, std::tuple{0.035f, 91.0f, 0.35f}})
    s.Add(Tone{.start = start,
               .duration = 0.03f,
               .freq = Hz(note),
               .amp = amp,
               .fmRatio = 2,
               .fmIndex = 1.5f,
               .fmDecay = 0.03f,
               .env = {0.002f, 0.05f, 0.0f, 0.12f}});
  return s.Finish("pick", 0.6f);
}

AudioClip Checkout() {
  ClipSynth s(kEffectRate, 1.1f);
  // A rising chime, C6 E6 G6 C7, the last one left to ring.
  const std::array<float, 4> notes{84, 88, 91, 96};
  for (size_t i = 0; i < notes.size(); ++i) {
    // The last note is louder and has longer envelope times. It starts at 0.21 s, and its duration
    // and final envelope time bring it to 1.06 s, just inside the 1.1 s clip.
    const bool last = i + 1 == notes.size();
    s.Add(Tone{.start = 0.07f * static_cast<float>(i),
               .duration = 0.1f,
               .freq = Hz(notes[i]),
               .amp = last ? 0.45f : 0.35f,
               .fmRatio = 2,
               .fmIndex = 2.0f,
               .fmDecay = 0.15f,
               .env = {0.002f, last ? 0.45f : 0.25f, 0.0f, last ? 0.75f : 0.4f}});
  }
  // Note 72 is C5, an octave below the first chime note, and gives the run a warm floor.
  s.Add(Tone{
      .duration = 0.3f, .freq = Hz(72), .amp = 0.15f, .wave = Wave::Warm, .env = {0.005f, 0.3f, 0.0f, 0.4f}});
  return s.Finish("checkout", 0.65f);
}

AudioClip Wrong() {
  ClipSynth s(kEffectRate, 0.5f);
  // Two falling notes, soft and low: "no", not an alarm.
  s.Add(Tone{.duration = 0.13f,
             .freq = Hz(64),
             .freqEnd = Hz(63.6f),
             .amp = 0.5f,
             .wave = Wave::Warm,
             .fmRatio = 1,
             .fmIndex = 0.8f,
             .env = {0.006f, 0.15f, 0.4f, 0.06f}});
  // Starts 0.06 s after the first note's duration ends, and six semitones lower. Each note also
  // sags a little as it sounds, the first by 0.4 of a semitone and this one by 0.5.
  s.Add(Tone{.start = 0.19f,
             .duration = 0.17f,
             .freq = Hz(58),
             .freqEnd = Hz(57.5f),
             .amp = 0.5f,
             .wave = Wave::Warm,
             .fmRatio = 1,
             .fmIndex = 0.8f,
             .env = {0.006f, 0.2f, 0.4f, 0.1f}});
  // Every recipe that filters does so after its last Add and before Finish, so that the filter
  // covers all the layers.
  s.LowPass(2500);
  return s.Finish("wrong", 0.6f);
}

AudioClip AddToCart() {
  ClipSynth s(kEffectRate, 0.22f);
  s.Add(Tone{.duration = 0.04f,
             .freq = Hz(79),
             .amp = 0.45f,
             .fmRatio = 1,
             .fmIndex = 0.6f,
             .fmDecay = 0.05f,
             .env = {0.003f, 0.06f, 0.0f, 0.06f}});
  // G5 is followed by C6, a rising fourth. The 0.02 s between the first note's duration and this
  // start keeps them apart as two notes.
  s.Add(Tone{.start = 0.06f,
             .duration = 0.05f,
             .freq = Hz(84),
             .amp = 0.5f,
             .fmRatio = 1,
             .fmIndex = 0.6f,
             .fmDecay = 0.05f,
             .env = {0.003f, 0.07f, 0.0f, 0.1f}});
  return s.Finish("addToCart", 0.6f);
}

AudioClip Laptop() {
  ClipSynth s(kEffectRate, 0.42f);
  s.Add(Tone{.duration = 0.12f,
             .freq = 440,
             .freqEnd = 880,
             .glideTime = 0.08f,
             .amp = 0.5f,
             .env = {0.004f, 0.1f, 0.3f, 0.15f}});
  // Enters at 0.08 s, the moment the first tone's glide reaches 880 Hz. At 1320 Hz it lies a fifth
  // above that pitch.
  s.Add(Tone{.start = 0.08f,
             .duration = 0.05f,
             .freq = 1320,
             .amp = 0.2f,
             .fmRatio = 2,
             .fmIndex = 1.0f,
             .fmDecay = 0.05f,
             .env = {0.002f, 0.1f, 0.0f, 0.2f}});
  return s.Finish("laptop", 0.55f);
}

AudioClip CoinDrop() {
  ClipSynth s(kEffectRate, 0.5f);
  // A coin landing and bouncing: inharmonic partials, each bounce quicker and quieter.
  struct Bounce {
    float at, level;
  };
  // The gaps between bounces shrink from 0.11 to 0.08 to 0.05 s while the levels fall.
  const std::array<Bounce, 4> bounces{{{0.0f, 1.0f}, {0.11f, 0.6f}, {0.19f, 0.4f}, {0.24f, 0.25f}}};
  struct Partial {
    float ratio, amp, decay;
  };
  // The ratios are not whole numbers, which makes the sound metallic rather than a musical note.
  // Higher partials are quieter and have shorter decay values.
  const std::array<Partial, 4> partials{
      {{1.0f, 0.5f, 0.08f}, {1.51f, 0.3f, 0.06f}, {2.1f, 0.2f, 0.05f}, {2.76f, 0.12f, 0.04f}}};
  for (size_t b = 0; b < bounces.size(); ++b) {
    // Each bounce is 1.5% of the base higher than the one before: 2100, 2131.5, 2163 and 2194.5
    // Hz. The highest partial is then about 6057 Hz, still below the 7000 Hz low-pass.
    const float base = 2100.0f * (1.0f + 0.015f * static_cast<float>(b));
    for (const Partial& p : partials)
      s.Add(Tone{.start = bounces[b].at,
                 .duration = 0.01f,
                 .freq = base * p.ratio,
                 .amp = p.amp * bounces[b].level,
                 .env = {0.001f, p.decay, 0.0f, 0.15f}});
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
  // Spacing, length and brightness are all uneven, so the bursts do not sound like a regular beat.
  // The last one's duration ends at 0.34 s, just before the settling layers begin.
  const std::array<Rustle, 5> rustles{{{0.0f, 0.05f, 2600, 0.6f},
                                       {0.06f, 0.04f, 3400, 0.45f},
                                       {0.12f, 0.06f, 2200, 0.5f},
                                       {0.21f, 0.04f, 3000, 0.35f},
                                       {0.29f, 0.05f, 2400, 0.25f}}};
  for (const Rustle& r : rustles)
    s.Add(Noise{.start = r.at,
                .duration = r.length,
                .amp = r.amp,
                .cutoff = r.cutoff,
                .q = 0.7f,
                .env = {0.006f, 0.03f, 0.2f, 0.04f}});
  s.Add(Noise{.start = 0.36f,
              .duration = 0.06f,
              .amp = 0.35f,
              .filter = NoiseFilter::LowPass,
              .cutoff = 800,
              .env = {0.005f, 0.04f, 0.0f, 0.08f}});
  // Shares its start with the low noise above, so the two are heard as one soft thump. Move them
  // together.
  s.Add(Tone{.start = 0.36f,
             .duration = 0.02f,
             .freq = 140,
             .freqEnd = 100,
             .amp = 0.2f,
             .env = {0.003f, 0.05f, 0.0f, 0.1f}});
  s.LowPass(6000);
  return s.Finish("cashDrop", 0.55f);
}

AudioClip Interaction() {
  ClipSynth s(kEffectRate, 0.18f);
  // Glides from A5 to about D6, a fourth up, within 0.04 s.
  s.Add(Tone{.duration = 0.05f,
             .freq = 880,
             .freqEnd = 1175,
             .glideTime = 0.04f,
             .amp = 0.5f,
             .fmRatio = 1,
             .fmIndex = 0.5f,
             .env = {0.003f, 0.06f, 0.0f, 0.1f}});
  return s.Finish("interaction", 0.55f);
}

AudioClip Place() {
  ClipSynth s(kEffectRate, 0.22f);
  // A falling low tone gives the weight, and the two shorter layers below add the contact sound.
  // None of the three sets a start, so they sound as one hit.
  s.Add(Tone{.duration = 0.03f,
             .freq = 220,
             .freqEnd = 140,
             .glideTime = 0.05f,
             .amp = 0.7f,
             .env = {0.002f, 0.05f, 0.0f, 0.12f}});
  s.Add(Tone{
      .duration = 0.01f, .freq = 520, .amp = 0.2f, .wave = Wave::Warm, .env = {0.001f, 0.02f, 0.0f, 0.05f}});
  s.Add(Noise{.duration = 0.01f,
              .amp = 0.3f,
              .filter = NoiseFilter::LowPass,
              .cutoff = 1500,
              .env = {0.001f, 0.01f, 0.0f, 0.03f}});
  return s.Finish("place", 0.7f);
}

AudioClip Pressed() {
  ClipSynth s(kEffectRate, 0.1f);
  // The pitch falls, unlike in Pop, where it climbs two octaves from 350 to 1400 Hz; that
  // direction is much of what tells the two short sounds apart.
  s.Add(Tone{.duration = 0.01f,
             .freq = 1200,
             .freqEnd = 800,
             .glideTime = 0.03f,
             .amp = 0.6f,
             .env = {0.001f, 0.025f, 0.0f, 0.06f}});
  s.Add(Tone{.duration = 0.01f, .freq = 600, .amp = 0.2f, .env = {0.001f, 0.03f, 0.0f, 0.05f}});
  return s.Finish("pressed", 0.6f);
}

AudioClip Pop() {
  ClipSynth s(kEffectRate, 0.14f);
  s.Add(Tone{.duration = 0.03f,
             .freq = 350,
             .freqEnd = 1400,
             .glideTime = 0.04f,
             .amp = 0.7f,
             .env = {0.002f, 0.04f, 0.0f, 0.06f}});
  return s.Finish("pop", 0.65f);
}

AudioClip CashRegister() {
  ClipSynth s(kEffectRate, 1.0f);
  // The key's clack, the drawer rolling out, then the bell.
  s.Add(Noise{.duration = 0.012f,
              .amp = 0.5f,
              .filter = NoiseFilter::LowPass,
              .cutoff = 1800,
              .env = {0.001f, 0.015f, 0.0f, 0.03f}});
  s.Add(Tone{
      .duration = 0.02f, .freq = 180, .freqEnd = 120, .amp = 0.35f, .env = {0.002f, 0.03f, 0.0f, 0.05f}});
  // The drawer noise runs from 0.04 to 0.18 s, so the bell at 0.1 s rings out over the end of it.
  s.Add(Noise{.start = 0.04f,
              .duration = 0.14f,
              .amp = 0.25f,
              .cutoff = 900,
              .cutoffEnd = 600,
              .q = 1.2f,
              .env = {0.02f, 0.0f, 1.0f, 0.06f}});
  // Each partial up is quieter and has a shorter decay value, as in a struck bell. With note 93 at
  // 1760 Hz they fall at 1760, about 4858 and 9504 Hz, so the 9000 Hz filter mainly softens the
  // top one.
  for (auto [ratio, amp, decay] :
       {std::tuple{1.0f, 0.5f, 0.35f}, std::tuple{2.76f, 0.18f, 0.18f}, std::tuple{5.4f, 0.07f, 0.08f}})
    s.Add(Tone{.start = 0.1f,
               .duration = 0.02f,
               .freq = Hz(93) * ratio,
               .amp = amp,
               .fmRatio = 1.41f,
               .fmIndex = 0.8f,
               .fmDecay = 0.1f,
               .env = {0.002f, decay, 0.0f, 0.6f}});
  s.LowPass(9000);
  return s.Finish("cashRegister", 0.6f);
}

AudioClip PackTear() {
  ClipSynth s(kEffectRate, 0.45f);
  // Foil giving way: a run of tiny crackles over a rising hiss.
  s.Add(Noise{.duration = 0.28f,
              .amp = 0.15f,
              .cutoff = 1800,
              .cutoffEnd = 3400,
              .q = 0.9f,
              .env = {0.03f, 0.0f, 1.0f, 0.1f}});
  struct Crackle {
    float at, amp, cutoff;
  };
  // The times are deliberately irregular, with gaps from 0.018 to 0.026 s, because even spacing at
  // this rate would be heard as a buzz. The levels tail off over the last few entries.
  const std::array<Crackle, 14> crackles{{{0.010f, 0.5f, 3000},
                                          {0.032f, 0.35f, 4200},
                                          {0.051f, 0.6f, 3500},
                                          {0.077f, 0.3f, 5000},
                                          {0.094f, 0.55f, 2800},
                                          {0.118f, 0.4f, 4600},
                                          {0.139f, 0.65f, 3300},
                                          {0.158f, 0.3f, 5200},
                                          {0.181f, 0.5f, 3900},
                                          {0.199f, 0.35f, 2600},
                                          {0.222f, 0.45f, 4400},
                                          {0.247f, 0.3f, 3600},
                                          {0.268f, 0.25f, 4800},
                                          {0.291f, 0.2f, 3100}}};
  // The cutoffs in the table are scaled by 0.75 here, so an entry of 5200 is played at 3900 Hz.
  // Keep that in mind when tuning a single crackle.
  for (const Crackle& c : crackles)
    s.Add(Noise{.start = c.at,
                .duration = 0.006f,
                .amp = c.amp,
                .cutoff = c.cutoff * 0.75f,
                .q = 1.4f,
                .env = {0.001f, 0.006f, 0.0f, 0.01f}});
  s.LowPass(6000);
  return s.Finish("packTear", 0.55f);
}

AudioClip CardFlip() {
  ClipSynth s(kEffectRate, 0.16f);
  // Card stock cutting the air, then landing.
  s.Add(Noise{.duration = 0.045f,
              .amp = 0.6f,
              .cutoff = 1200,
              .cutoffEnd = 3800,
              .q = 1.1f,
              .env = {0.01f, 0.0f, 1.0f, 0.03f}});
  // The landing starts 15 ms after the swish's duration ends. This tone and the noise below share
  // the 0.06 s start and form a single tap.
  s.Add(Tone{.start = 0.06f,
             .duration = 0.008f,
             .freq = 320,
             .freqEnd = 220,
             .amp = 0.3f,
             .env = {0.001f, 0.02f, 0.0f, 0.04f}});
  s.Add(Noise{.start = 0.06f,
              .duration = 0.006f,
              .amp = 0.25f,
              .filter = NoiseFilter::LowPass,
              .cutoff = 2500,
              .env = {0.001f, 0.008f, 0.0f, 0.02f}});
  return s.Finish("cardFlip", 0.55f);
}

AudioClip DoorBell() {
  ClipSynth s(kEffectRate, 1.7f);
  // Ding-dong, E5 then C5: soft bell partials, left to ring.
  for (auto [start, note] : {std::pair{0.0f, 76.0f}, std::pair{0.42f, 72.0f}}) {
    // The strikes are four semitones apart, and the second begins at 0.42 s while the first is
    // still ringing.
    const float f = Hz(note);
    s.Add(Tone{.start = start, .duration = 0.05f, .freq = f, .amp = 0.5f, .env = {0.003f, 0.7f, 0.0f, 0.8f}});
    s.Add(Tone{.start = start,
               .duration = 0.05f,
               .freq = f * 2.0f,
               .amp = 0.16f,
               .env = {0.003f, 0.35f, 0.0f, 0.5f}});
    // The ratio is 3.01 rather than 3, so this partial drifts slowly against the others and
    // shimmers like metal. It is the quietest and has the shortest decay value.
    s.Add(Tone{.start = start,
               .duration = 0.02f,
               .freq = f * 3.01f,
               .amp = 0.07f,
               .env = {0.002f, 0.15f, 0.0f, 0.3f}});
  }
  return s.Finish("doorBell", 0.6f);
}

AudioClip Footstep() {
  ClipSynth s(kEffectRate, 0.18f);
  s.Add(Noise{.duration = 0.025f,
              .amp = 0.6f,
              .filter = NoiseFilter::LowPass,
              .cutoff = 500,
              .env = {0.003f, 0.03f, 0.0f, 0.06f}});
  s.Add(Tone{.duration = 0.02f,
             .freq = 95,
             .freqEnd = 60,
             .glideTime = 0.05f,
             .amp = 0.45f,
             .env = {0.003f, 0.04f, 0.0f, 0.08f}});
  // A very quiet scuff 4 ms after the thump adds some surface texture.
  s.Add(Noise{.start = 0.004f,
              .duration = 0.01f,
              .amp = 0.08f,
              .cutoff = 2500,
              .q = 0.8f,
              .env = {0.001f, 0.01f, 0.0f, 0.02f}});
  return s.Finish("footstep", 0.5f);
}

// One blow of the hammer loop, for single hits.
AudioClip Hammer() {
  // The layers repeat HammerLoop's values for a hit with level and pitch of 1. Change both recipes
  // together, or single hits and the loop will no longer match.
  ClipSynth s(kEffectRate, 0.3f);
  s.Add(Tone{.duration = 0.02f,
             .freq = 160,
             .freqEnd = 90,
             .glideTime = 0.04f,
             .amp = 0.6f,
             .env = {0.002f, 0.05f, 0.0f, 0.1f}});
  s.Add(Tone{
      .duration = 0.01f, .freq = 700, .amp = 0.3f, .wave = Wave::Warm, .env = {0.001f, 0.035f, 0.0f, 0.06f}});
  s.Add(Noise{.duration = 0.005f, .amp = 0.25f, .cutoff = 2200, .env = {0.001f, 0.01f, 0.0f, 0.02f}});
  return s.Finish("hammer", 0.7f);
}

AudioClip HammerLoop() {
  ClipSynth s(kEffectRate, 1.6f, /*isLoop=*/true);
  // tok, tok, TOK, tok - then a breath; every hit dies away well before the
  // loop point, so the seam is silence.
  struct Hit {
    float at, level, pitch;
  };
  // The hits are 0.4 s apart, and the first hit of the next pass comes at 1.62 s, so the beat
  // stays even across the seam. The last hit's tone is over by about 1.34 s, which leaves roughly
  // a quarter of a second of silence.
  const std::array<Hit, 4> hits{
      {{0.02f, 0.8f, 1.0f}, {0.42f, 0.75f, 1.04f}, {0.82f, 1.0f, 0.96f}, {1.22f, 0.6f, 1.02f}}};
  for (const Hit& h : hits) {
    // Pitch scales both ends of the glide, so the drop keeps its shape: at 0.96 it runs from 153.6
    // to 86.4 Hz. The noise layer is scaled by level alone.
    s.Add(Tone{.start = h.at,
               .duration = 0.02f,
               .freq = 160 * h.pitch,
               .freqEnd = 90 * h.pitch,
               .glideTime = 0.04f,
               .amp = 0.6f * h.level,
               .env = {0.002f, 0.05f, 0.0f, 0.1f}});
    s.Add(Tone{.start = h.at,
               .duration = 0.01f,
               .freq = 700 * h.pitch,
               .amp = 0.3f * h.level,
               .wave = Wave::Warm,
               .env = {0.001f, 0.035f, 0.0f, 0.06f}});
    s.Add(Noise{.start = h.at,
                .duration = 0.005f,
                .amp = 0.25f * h.level,
                .cutoff = 2200,
                .env = {0.001f, 0.01f, 0.0f, 0.02f}});
  }
  return s.Finish("hammerLoop", 0.7f);
}

// Twelve bars at 96 beats a minute: exactly 30 s. The last bar is G, which
// leads back into the opening C, and everything has faded out by the seam.
AudioClip Music() {
  // A beat is 0.625 s and a bar 2.5 s. All the times below are built from these, so a new tempo
  // moves the notes but not the fixed envelope times, and the fade before the seam must be worked
  // out again.
  constexpr float kBeat = 60.0f / 96.0f;
  constexpr float kBar = 4 * kBeat;
  constexpr int kBars = 12;
  ClipSynth s(kMusicRate, kBars * kBar, /*isLoop=*/true);

  struct Chord {
    int bass;
    std::array<int, 3> tones;
  };
  // The upper notes are inverted to stay between 59 and 69, so that voices move by small steps:
  // from C to Am only 67 changes, to 69. The bass carries the root.
  const Chord C{48, {60, 64, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}}, G{43, {59, 62, 67}},
      Em{40, {59, 64, 67}};
  // Needs exactly kBars entries. With fewer, the array would silently fill the remaining bars with
  // chords whose notes are all 0.
  const std::array<Chord, kBars> chords{C, Am, F, G, C, Em, F, G, Am, F, C, G};

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = chords[bar];
    const float t0 = bar * kBar;
    // The last bar is shortened to end before the loop point. Its pad holds for 1.55 s and
    // releases over 0.8 s, ending 0.15 s early, while in other bars 2.4 s and 0.6 s carry it half
    // a second into the next bar.
    const bool last = bar == kBars - 1;

    // Pad: two slightly detuned voices per chord tone, slurred into the next bar.
    for (int tone : chord.tones)
      for (float detune : {0.9983f, 1.0017f})
        s.Add(Tone{.start = t0,
                   .duration = last ? kBar - 0.95f : kBar - 0.1f,
                   .freq = Hz(tone) * detune,
                   .amp = 0.045f,
                   .wave = Wave::Warm,
                   .env = {0.35f, 0.0f, 1.0f, last ? 0.8f : 0.6f}});

    // Bass: root on beat 1, fifth (or root) on beat 3.
    s.Add(Tone{.start = t0,
               .duration = 1.4f * kBeat,
               .freq = Hz(chord.bass),
               .amp = 0.22f,
               .wave = Wave::Warm,
               .env = {0.01f, 0.5f, 0.3f, 0.15f}});
    // Odd bars, counted from 0, move up seven semitones to the fifth: bar 1 is Am and goes from 45
    // to 52. Even bars repeat the root.
    s.Add(Tone{.start = t0 + 2 * kBeat,
               .duration = (last ? 1.2f : 1.4f) * kBeat,
               .freq = Hz(chord.bass + (bar % 2 ? 7 : 0)),
               .amp = 0.2f,
               .wave = Wave::Warm,
               .env = {0.01f, 0.5f, 0.3f, 0.15f}});

    // Arpeggio, an octave up: quarters for the first four bars, then eighths.
    const std::array<int, 8> pattern{chord.tones[0], chord.tones[1], chord.tones[2], chord.tones[0] + 12,
                                     chord.tones[2], chord.tones[1], chord.tones[2], chord.tones[1]};
    for (int i = 0; i < 8; ++i) {
      // Skipping odd steps leaves entries 0, 2, 4 and 6 of the pattern, so the opening C bar plays
      // 72, 79, 79, 79 once raised by an octave.
      if (bar < 4 && i % 2) continue;
      // The last bar plays only its first two beats of arpeggio, which leaves room for the fade.
      if (last && i >= 4) break;
      s.Add(Tone{.start = t0 + i * kBeat / 2,
                 .duration = 0.15f,
                 .freq = Hz(pattern[i] + 12),
                 .amp = 0.07f,
                 .fmRatio = 1,
                 .fmIndex = 1.5f,
                 .fmDecay = 0.15f,
                 .env = {0.003f, 0.25f, 0.0f, 0.2f}});
    }
  }

  // Bars and beats count from 0, and beat may be fractional: beat 3.5 of bar 0 starts at 3.5 *
  // 0.625 = 2.1875 s.
  struct Note {
    int bar;
    float beat, beats;
    int note;
  };
  static constexpr Note kMelody[] = {
      {0, 0, 1, 72},  {0, 1, 1, 76},    {0, 2, 1.5f, 79},    {0, 3.5f, 0.5f, 77}, {1, 0, 2, 76},
      {1, 2, 1, 72},  {1, 3, 1, 74},    {2, 0, 1, 72},       {2, 1, 1, 69},       {2, 2, 1, 72},
      {2, 3, 1, 77},  {3, 0, 1.5f, 76}, {3, 1.5f, 0.5f, 74}, {3, 2, 2, 74},       {4, 0, 1, 72},
      {4, 1, 1, 76},  {4, 2, 1, 79},    {4, 3, 1, 84},       {5, 0, 2, 83},       {5, 2, 1, 79},
      {5, 3, 1, 76},  {6, 0, 1, 77},    {6, 1, 1, 76},       {6, 2, 1, 74},       {6, 3, 1, 72},
      {7, 0, 3, 74},  {8, 0, 1, 76},    {8, 1, 1, 77},       {8, 2, 2, 79},       {9, 0, 1, 81},
      {9, 1, 1, 79},  {9, 2, 1, 77},    {9, 3, 1, 76},       {10, 0, 1.5f, 76},   {10, 1.5f, 0.5f, 74},
      {10, 2, 2, 72}, {11, 0, 1, 71},   {11, 1, 1, 74},      {11, 2, 1.5f, 67},
  };
  // Sounding for 92% of the written length leaves a small gap between notes, so repeated pitches
  // stay distinct. The last note starts at 28.75 s and has released by about 29.73 s, before the
  // 30 s seam.
  for (const Note& n : kMelody)
    s.Add(Tone{.start = n.bar * kBar + n.beat * kBeat,
               .duration = n.beats * kBeat * 0.92f,
               .freq = Hz(n.note),
               .amp = 0.16f,
               .fmRatio = 1,
               .fmIndex = 0.7f,
               .fmDecay = 0.3f,
               .vibratoHz = 5.0f,
               .vibratoCents = 8.0f,
               .env = {0.02f, 0.6f, 0.5f, 0.12f}});

  s.LowPass(5000);
  return s.Finish("music", 0.6f);
}

// The studio: eight bars at 90 beats a minute (21.3 s), a soft jazz turn
// round Dm7 G7 Cmaj7 Am7, electric-piano chords, walking bass and brushes.
// The last bar, A7, leads back into Dm7.
AudioClip StudioMusic() {
  // A beat is two thirds of a second here and a bar about 2.67 s. As in Music, the envelope times
  // do not follow the tempo.
  constexpr float kBeat = 60.0f / 90.0f;
  constexpr float kBar = 4 * kBeat;
  constexpr int kBars = 8;
  ClipSynth s(kMusicRate, kBars * kBar, /*isLoop=*/true, 0x2545f491u);

  struct Chord {
    std::array<int, 4> bass;  // a walking line, one note a beat
    std::array<int, 4> tones;
  };
  const std::array<Chord, kBars> chords{{
      {{38, 41, 45, 43}, {60, 65, 69, 72}},  // Dm7
      {{43, 47, 50, 49}, {59, 65, 67, 71}},  // G7
      {{36, 40, 43, 45}, {59, 64, 67, 72}},  // Cmaj7
      {{45, 43, 40, 41}, {60, 64, 67, 69}},  // Am7
      {{38, 41, 45, 43}, {60, 65, 69, 72}},  // Dm7
      {{43, 47, 50, 47}, {59, 65, 67, 71}},  // G7
      {{40, 43, 47, 45}, {59, 62, 64, 67}},  // Em7
      {{45, 49, 43, 40}, {61, 64, 67, 69}},  // A7
  }};

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = chords[bar];
    // Both chord hits are placed from this bar start, the second one 1.5 beats or exactly 1 s
    // later.
    const float t0 = bar * kBar;
    // Chords on beat 1 and the "and" of 2, like a pianist comping.
    for (float at : {0.0f, 1.5f * kBeat})
      for (int tone : chord.tones)
        s.Add(Tone{.start = t0 + at,
                   .duration = 0.35f,
                   .freq = Hz(tone),
                   .amp = 0.05f,
                   .fmRatio = 1,
                   .fmIndex = 1.4f,
                   .fmDecay = 0.12f,
                   .env = {0.004f, 0.5f, 0.2f, 0.3f}});
    for (int beat = 0; beat < 4; ++beat) {
      // The final bass note is the tightest fit before the loop point: it starts at 20.67 s and
      // its release ends at 21.3 s, against a clip length of 21.33 s. A longer release here would
      // reach the seam.
      s.Add(Tone{.start = t0 + beat * kBeat,
                 .duration = 0.8f * kBeat,
                 .freq = Hz(chord.bass[beat]),
                 .amp = 0.22f,
                 .wave = Wave::Warm,
                 .env = {0.008f, 0.35f, 0.35f, 0.1f}});
      // Brushes: a soft swish on every beat, a little more on 2 and 4.
      s.Add(Noise{.start = t0 + beat * kBeat,
                  .duration = 0.06f,
                  .amp = beat % 2 ? 0.045f : 0.025f,
                  .cutoff = 3500,
                  .q = 0.8f,
                  .env = {0.01f, 0.05f, 0.0f, 0.12f}});
    }
  }

  // The same layout as in Music: zero-based bar and beat, then length in beats and MIDI note. A
  // note may cross a bar line in time, since only its start is tied to the bar.
  struct Note {
    int bar;
    float beat, beats;
    int note;
  };
  static constexpr Note kMelody[] = {
      {0, 0.5f, 0.5f, 74}, {0, 1, 1, 77}, {0, 2, 2, 81}, {1, 0, 1, 79}, {1, 1, 0.5f, 77},    {1, 1.5f, 2, 74},
      {2, 0, 3, 76},       {3, 1, 1, 72}, {3, 2, 1, 76}, {3, 3, 1, 79}, {4, 0.5f, 0.5f, 81}, {4, 1, 1, 84},
      {4, 2, 2, 81},       {5, 0, 1, 79}, {5, 1, 1, 77}, {5, 2, 2, 74}, {6, 0, 1.5f, 76},    {6, 2, 1, 74},
      {6, 3, 1, 71},       {7, 0, 2, 73}, {7, 2, 1, 76},
  };
  // A vibraphone-like voice: sine with a bell partial and a slow tremolo.
  for (const Note& n : kMelody)
    s.Add(Tone{.start = n.bar * kBar + n.beat * kBeat,
               .duration = n.beats * kBeat * 0.85f,
               .freq = Hz(n.note),
               .amp = 0.13f,
               .fmRatio = 4,
               .fmIndex = 0.9f,
               .fmDecay = 0.08f,
               .vibratoHz = 4.5f,
               .vibratoCents = 5.0f,
               .env = {0.004f, 0.8f, 0.25f, 0.35f}});

  // Applied to the whole mix, so it also takes the edge off the brushes, whose band is centred
  // well below it.
  s.LowPass(6000);
  return s.Finish("studioMusic", 0.6f);
}

// Plain function pointers let the table be constexpr, and nothing is rendered until build is
// called.
struct Recipe {
  const char* name;
  AudioClip (*build)();
};

// Names must be unique, because lookups stop at the first match. Each one must also equal the name
// its function passes to Finish, or a clip would be found under one name and report another. A new
// recipe only needs a row here to reach every lookup.
constexpr Recipe kRecipes[] = {
    {"click", Click},
    {"pong", Pong},
    {"whip", Whip},
    {"pick", Pick},
    {"checkout", Checkout},
    {"wrong", Wrong},
    {"addToCart", AddToCart},
    {"laptop", Laptop},
    {"coinDrop", CoinDrop},
    {"cashDrop", CashDrop},
    {"interaction", Interaction},
    {"place", Place},
    {"pressed", Pressed},
    {"pop", Pop},
    {"cashRegister", CashRegister},
    {"packTear", PackTear},
    {"cardFlip", CardFlip},
    {"doorBell", DoorBell},
    {"footstep", Footstep},
    {"hammer", Hammer},
    {"hammerLoop", HammerLoop},
    {"music", Music},
    {"studioMusic", StudioMusic},
};

}  // namespace

// The list is built on first use, in table order, and the reference stays valid for the rest of
// the program.
const std::vector<std::string>& SynthesizedClips::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.emplace_back(r.name);
    return v;
  }();
  return names;
}

// Renders a new clip on every call and leaves Get's store alone. SdlMixerBackend caches by clip
// address and holds on to what it converts, so playing a fresh clip from here each time would make
// that cache grow; use Get for repeated playback.
ClipRef SynthesizedClips::Make(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return std::make_shared<const AudioClip>(r.build());
  Log::Error("No synthesized clip named \"{}\"", name);
  return nullptr;
}

// Repeated calls return the same clip object. Unlike Make, an unknown name gives null without a
// log entry.
ClipRef SynthesizedClips::Get(std::string_view name) {
  // Each clip is made the first time it is asked for: a test that plays one
  // cue does not pay for the music.
  static std::mutex mutex;
  static ClipLibrary made;
  // Held while rendering too, so two threads cannot build the same clip twice. The cost is that a
  // request for a short click waits if another thread is rendering the music.
  std::lock_guard lock(mutex);
  if (auto it = made.find(name); it != made.end()) return it->second;
  for (const Recipe& r : kRecipes)
    if (name == r.name)
      return made.emplace(r.name, std::make_shared<const AudioClip>(r.build())).first->second;
  return nullptr;
}

// Renders every recipe anew, including both long music clips, and shares nothing with Get or
// Shared. The caller owns the result.
ClipLibrary SynthesizedClips::Build() {
  ClipLibrary library;
  for (const Recipe& r : kRecipes) library.emplace(r.name, std::make_shared<const AudioClip>(r.build()));
  return library;
}

const ClipLibrary& SynthesizedClips::Shared() {
  static const ClipLibrary library = [] {
    ClipLibrary all;
    // Going through Get reuses clips already made and keeps one object per name, so a clip has the
    // same address whichever way it is reached. The first call pays for everything not yet
    // rendered.
    for (const Recipe& r : kRecipes) all.emplace(r.name, Get(r.name));
    return all;
  }();
  return library;
}

}  // namespace engine
