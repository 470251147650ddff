// Writes every synthesized clip as <folder>/<name>.wav, prints its levels and
// where its energy sits, and with --spectrogram also draws <name>.png, so a
// clip can be checked by eye as well as by ear:
//   pp_export_clips /tmp/clips --spectrogram
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/audio/SynthesizedClips.h"
#include "engine/audio/WavFile.h"

namespace {

// Samples per analysis frame. Fft needs a power of two here; at 44100 Hz one bin spans about 43
// Hz.
constexpr int kFftSize = 1024;

// In-place radix-2 transform; the length must be a power of two. The first loop puts the input in
// bit-reversed order, and the second joins transforms of length len / 2 into ones of length len
// until one covers the whole array. The result is not scaled by n.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    // Adds one to j as if its bits were mirrored, carrying from the top bit down. For n = 8, i =
    // 1, 2, 3 gives j = 4, 2, 6.
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Each pair comes up twice; swapping only when i < j keeps the second visit from undoing the
    // first.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w(1);
      for (size_t k = 0; k < len / 2; ++k) {
        auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// Power spectra of Hann-windowed frames, `hop` samples apart.
std::vector<std::vector<double>> Spectra(const engine::AudioClip& clip, size_t hop) {
  std::vector<std::vector<double>> frames;
  const auto& s = clip.samples;
  for (size_t start = 0; start < s.size(); start += hop) {
    std::vector<std::complex<double>> a(kFftSize);
    for (int i = 0; i < kFftSize; ++i) {
      const size_t at = start + static_cast<size_t>(i);
      const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (kFftSize - 1));
      // Frames that run past the end of the clip are filled with zeros, so the tail is still
      // measured.
      a[static_cast<size_t>(i)] = at < s.size() ? s[at] * w : 0.0;
    }
    Fft(a);
    // The input is real, so the upper half of the spectrum mirrors the lower and is left out.
    std::vector<double> power(kFftSize / 2);
    for (int k = 0; k < kFftSize / 2; ++k)
      power[static_cast<size_t>(k)] = std::norm(a[static_cast<size_t>(k)]);
    frames.push_back(std::move(power));
  }
  return frames;
}

// Dark blue through red to yellow-white.
void Colour(double t, unsigned char* rgb) {
  t = std::clamp(t, 0.0, 1.0);
  // Red starts to rise at t = 0.2 and green a third of the range later, so t = 0.5 gives 229, 0,
  // 191.
  rgb[0] = static_cast<unsigned char>(255 * std::clamp(3 * t - 0.6, 0.0, 1.0));
  rgb[1] = static_cast<unsigned char>(255 * std::clamp(3 * t - 1.6, 0.0, 1.0));
  rgb[2] = static_cast<unsigned char>(255 * std::clamp(t < 0.4 ? 0.25 + 1.5 * t : 2.0 - 2.5 * t, 0.0, 1.0));
}

bool WriteSpectrogram(const std::vector<std::vector<double>>& frames, int sampleRate,
                      const std::filesystem::path& path) {
  // Rows up to 11 kHz (or Nyquist), 256 high; frequency grows upward.
  const int height = 256;
  const double topHz = std::min(11025.0, sampleRate / 2.0);
  const int width = static_cast<int>(frames.size());
  std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 3));
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      const double hz = topHz * (height - 1 - y) / (height - 1);
      // At 22050 Hz the top row asks for 11025 / 22050 * 1024 = 512, one past the last bin, hence
      // the limit.
      const size_t bin = std::min<size_t>(kFftSize / 2 - 1, static_cast<size_t>(hz / sampleRate * kFftSize));
      // The small addend keeps silence away from log10(0); it comes out at -120 dB.
      const double db = 10 * std::log10(frames[static_cast<size_t>(x)][bin] + 1e-12);
      // -40 dB maps to 0 and +40 dB to 1; Colour clamps what lies outside.
      Colour((db + 40) / 80.0, &pixels[static_cast<size_t>((y * width + x) * 3)]);
    }
  return stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool spectrogram = false;
  const char* folderArg = nullptr;
  // A second folder argument clears folderArg and ends the loop, so it leads to the usage message
  // just as a missing one does.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--spectrogram") == 0)
      spectrogram = true;
    else if (!folderArg)
      folderArg = argv[i];
    else
      folderArg = nullptr, i = argc;
  }
  if (!folderArg) {
    std::fprintf(stderr, "usage: %s FOLDER [--spectrogram]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = folderArg;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "Cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  // A clip that fails does not stop the run; it is counted, and any count above zero makes the
  // exit code 1.
  int failures = 0;
  std::printf("%-12s %8s %6s %6s %6s %9s %9s %7s\n", "clip", "length", "rate", "peak", "rms", "centroid",
              "above 5k", "seam");
  for (const auto& [name, clip] : engine::SynthesizedClips::Build()) {
    if (!engine::WriteWav(*clip, folder / (name + ".wav"))) {
      ++failures;
      continue;
    }
    // Short clips get a column every 5 ms; long ones at most 1200 columns.
    const size_t hop =
        std::max<size_t>(static_cast<size_t>(clip->sampleRate / 200), clip->samples.size() / 1200);
    // At 44100 Hz a short clip has a hop of 220 samples, well under a frame, so neighbouring
    // frames overlap. 30 s at 22050 Hz gives a hop of 551.
    auto frames = Spectra(*clip, hop);
    // Summed over all frames. weighted / total is the power-weighted mean frequency; a silent clip
    // leaves total at 0, which the printout guards against.
    double total = 0, weighted = 0, high = 0;
    for (auto& power : frames)
      for (size_t k = 0; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * clip->sampleRate / kFftSize;
        total += power[k];
        weighted += power[k] * hz;
        if (hz > 5000) high += power[k];
      }
    // The step from the last sample back to the first: what a loop's seam adds.
    const float seam = std::fabs(clip->samples.back() - clip->samples.front());
    std::printf("%-12s %6.2f s %6d %6.3f %6.3f %6.0f Hz %8.1f%% %7.4f\n", name.c_str(),
                clip->durationSeconds(), clip->sampleRate, clip->Peak(), clip->Rms(),
                total > 0 ? weighted / total : 0.0, total > 0 ? 100 * high / total : 0.0, seam);
    if (spectrogram && !WriteSpectrogram(frames, clip->sampleRate, folder / (name + ".png"))) ++failures;
  }
  return failures ? 1 : 0;
}
