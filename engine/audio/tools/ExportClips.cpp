// Writes every synthesized clip as <folder>/<name>.wav and prints its levels.
#include <cstdio>
#include <filesystem>

#include "engine/audio/SynthesizedClips.h"
#include "engine/audio/WavFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "Cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const auto& [name, clip] : engine::SynthesizedClips::Build()) {
    const auto path = folder / (name + ".wav");
    if (!engine::WriteWav(*clip, path)) {
      ++failures;
      continue;
    }
    std::printf("%-12s %5.2f s  %5d Hz  peak %.3f  rms %.3f  mean %+.5f  first %+.4f  last %+.4f\n", name.c_str(),
                clip->durationSeconds(), clip->sampleRate, clip->Peak(), clip->Rms(), clip->Mean(),
                clip->samples.front(), clip->samples.back());
  }
  return failures ? 1 : 0;
}
