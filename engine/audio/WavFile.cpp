/*
 * Converts clips to and from 16-bit PCM WAV. Writing assembles the whole file in a byte vector
 * through the Put helpers and then hands it to the stream in one call; reading loads the whole
 * file and walks its chunks with the Get helpers. Both directions log the reason before they
 * report failure.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// WAV is little-endian; write byte by byte so the host order never matters.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// Assembles the value from single bytes, so p needs no alignment: 0x44 0xAC gives 0xAC44, which is
// 44100.
uint32_t Get16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
  return Get16(p) | (Get16(p + 2) << 16);
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path) {
  if (clip.channels <= 0 || clip.sampleRate <= 0) {
    Log::Error("Cannot write \"{}\": clip \"{}\" has no valid format", path.string(), clip.name);
    return false;
  }
  const std::vector<int16_t> pcm = clip.ToInt16();
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  const uint32_t channels = static_cast<uint32_t>(clip.channels);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // 36 is what remains of the 44-byte header after this field. 100 mono samples make 200 data
  // bytes, so this holds 236 and the file is 244 bytes long.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, channels);
  Put32(bytes, rate);
  // Bytes per second, then bytes per frame: 44100 Hz mono gives 88200 and 2.
  Put32(bytes, rate * channels * 2);
  Put16(bytes, channels * 2);
  Put16(bytes, 16);
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  for (int16_t s : pcm) Put16(bytes, static_cast<uint16_t>(s));

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file)
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open as well as a failed write, since either leaves the stream in a failed
  // state.
  if (!file) {
    Log::Error("Cannot write \"{}\": {}", path.string(), std::strerror(errno));
    return false;
  }
  return true;
}

std::optional<AudioClip> ReadWav(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("Cannot read \"{}\": {}", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    Log::Error("\"{}\" is not a WAV file", path.string());
    return std::nullopt;
  }
  AudioClip clip;
  clip.name = path.stem().string();
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint8_t* chunk = bytes.data() + at;
    const uint32_t size = Get32(chunk + 4);
    // A chunk that claims more than is left ends the walk, so the reads below stay inside the
    // buffer. The subtraction cannot wrap, as the loop condition leaves at least 8 bytes.
    if (size > bytes.size() - at - 8) break;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (Get16(chunk + 8) != 1 || Get16(chunk + 22) != 16) {
        Log::Error("\"{}\" is not 16-bit PCM", path.string());
        return std::nullopt;
      }
      clip.channels = static_cast<int>(Get16(chunk + 10));
      clip.sampleRate = static_cast<int>(Get32(chunk + 12));
      haveFormat = clip.channels > 0 && clip.sampleRate > 0;
    } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
      // Reached only after a valid format chunk; sound data ahead of one is skipped. The count
      // covers all channels, interleaved, and an odd last byte is dropped.
      clip.samples.resize(size / 2);
      for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(Get16(chunk + 8 + 2 * i)) / 32767.0f;
      return clip;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  Log::Error("\"{}\" has no readable sound data", path.string());
  return std::nullopt;
}

}  // namespace engine
