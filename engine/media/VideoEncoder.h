#pragma once
// The H.264-in-MP4 writer under the recorder: one file, pictures in, frames
// out at the settings' constant rate. Blocking; the recorder runs it on its
// worker, the warm-up and the benchmarks call it directly. No FFmpeg type
// shows here.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/media/RecorderSettings.h"

namespace engine {

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();  // an encoder not closed is aborted: its file stays as far as it got
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Creates the file (its folder must exist) and opens the encoder. False with
  // the reason in error; error() keeps it.
  bool Open(const RecorderSettings& settings, const std::string& path);
  // One RGBA8 picture of the settings' size, written as `count` frames in a row.
  // bottomRowFirst: rows come as GL reads them.
  bool Write(const uint8_t* rgba, bool bottomRowFirst, int count = 1);
  // Drains the encoder, finishes the file and closes it; false on any failure.
  bool Close();

  int framesWritten() const { return framesWritten_; }
  // What x264 is told beyond the settings (the benchmark gives the command line the same).
  static const char* const kX264Params;
  const std::string& error() const { return error_; }
  // The system's error number behind a failure to create or write the file
  // (ENOSPC for a full disk, EACCES, ...); 0 when the failure was the encoder's.
  int systemError() const { return systemError_; }

 private:
  bool Fail(std::string message);
  // Writes what the video (or audio) encoder has ready.
  bool Drain(bool audio = false);
  bool OpenAudio();
  // Silence on the audio track (when there is one) up to the video's length.
  bool AudioUpTo(int64_t videoFrames, bool flush);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int framesWritten_ = 0;
  std::string error_;
  int systemError_ = 0;
};

}  // namespace engine
