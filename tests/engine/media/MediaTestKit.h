#pragma once
// What the media tests share: pictures that carry their own number, reading
// the number back, and a short valid movie to spoil.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Image.h"
#include "engine/media/RecorderSettings.h"
#include "engine/media/VideoDecoder.h"
#include "engine/media/VideoEncoder.h"

namespace engine::testing {

// The number as kBits blocks across the picture, red for 1 and blue for 0.
constexpr int kBits = 9;

inline std::shared_ptr<Image> NumberedPicture(int width, int height, int number) {
  auto img = Image::Create(width, height, 0x000000ffu);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int bit = x * kBits / width;
      uint8_t* p = img->Pixel(x, y);
      bool on = (number >> bit) & 1;
      p[0] = on ? 230 : 20;
      p[2] = on ? 20 : 230;
    }
  return img;
}

// rgba: width x height, top row first. -1 when a block is neither colour.
inline int ReadNumber(const uint8_t* rgba, int width, int height) {
  int number = 0;
  for (int bit = 0; bit < kBits; ++bit) {
    int x = (2 * bit + 1) * width / (2 * kBits), y = height / 2;
    const uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
    if (p[0] > 150 && p[2] < 100)
      number |= 1 << bit;
    else if (!(p[2] > 150 && p[0] < 100))
      return -1;
  }
  return number;
}

// Every frame of the file, as the numbers its pictures carry.
inline std::vector<int> ReadAllNumbers(const std::string& path) {
  VideoDecoder decoder;
  std::vector<int> numbers;
  if (!decoder.Open(path)) return numbers;
  std::vector<uint8_t> rgba;
  int index = 0;
  while (decoder.Next(rgba, index))
    numbers.push_back(ReadNumber(rgba.data(), decoder.info().width, decoder.info().height));
  return numbers;
}

// A valid movie of `frames` numbered pictures, written directly.
inline bool WriteMovie(const std::string& path, int frames, RecorderSettings settings = {}) {
  VideoEncoder encoder;
  if (!encoder.Open(settings, path)) return false;
  for (int i = 0; i < frames; ++i)
    if (!encoder.Write(NumberedPicture(settings.width, settings.height, i)->rgba.data(), false)) return false;
  return encoder.Close();
}

// Steps the world until the condition holds, within `seconds` of wall time:
// the media workers run in real time, the headless world much faster.
template <typename World, typename Condition>
bool WaitFor(World& world, Condition condition, double seconds = 20) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    world.Step();
    std::this_thread::yield();
  }
  return true;
}

// What a command prints (ffprobe's verdicts).
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    names.push_back(e.path().filename().string());
  return names;
}

}  // namespace engine::testing
