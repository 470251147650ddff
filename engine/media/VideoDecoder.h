#pragma once
// Reads an MP4 (or any file FFmpeg reads) picture by picture, blocking: the
// player runs it on its worker, the benchmarks directly. No FFmpeg type shows.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VideoInfo {
  double duration = 0;  // seconds
  int frameCount = 0;
  double frameRate = 0;  // frames per second
  int width = 0, height = 0;
};

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Reads the header and checks the file; false with the reason in error().
  // `stop` (optional) is polled while reading: true gives up.
  bool Open(const std::string& path, const std::atomic<bool>* stop = nullptr);
  const VideoInfo& info() const { return info_; }

  // The next picture as RGBA8, top row first, into rgba (resized as needed),
  // with its frame index. False at the end of the file (atEnd()) or on an
  // error (error() says which).
  bool Next(std::vector<uint8_t>& rgba, int& index);
  // Makes the next Next() return frame `index` exactly: jumps to the keyframe
  // at or before it and decodes forward from there.
  bool Seek(int index);
  bool atEnd() const { return atEnd_; }
  const std::string& error() const { return error_; }

 private:
  bool Fail(std::string message);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  VideoInfo info_;
  bool atEnd_ = false;
  std::string error_;
};

}  // namespace engine
