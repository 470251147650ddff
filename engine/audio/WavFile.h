#pragma once
// 16-bit PCM WAV files, for listening to clips outside the game:
//   WriteWav(clip, "/tmp/pong.wav");  then  sox /tmp/pong.wav -n spectrogram -o pong.png
#include <filesystem>
#include <optional>

#include "engine/audio/AudioClip.h"

namespace engine {

// False, with the reason in the log, when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path);
// Reads a 16-bit PCM WAV; nothing, with the reason in the log, for anything else.
std::optional<AudioClip> ReadWav(const std::filesystem::path& path);

}  // namespace engine
