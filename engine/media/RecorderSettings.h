#pragma once
// What a recording is made with. The defaults are the game's movie format.
#include <cstdint>
#include <string>

namespace engine {

// Where each frame's time stamp comes from.
enum class RecorderClock {
  RealTime,  // the wall clock: what play uses
  GameTime,  // the world's unscaled clock: the fixed 1/60 s of tests and scenarios
};

struct RecorderSettings {
  int width = 640;
  int height = 360;
  int frameRate = 30;             // frames per second of the file
  int videoBitRate = 10'000'000;  // bit/s
  float keyframeInterval = 2.0f;  // seconds between keyframes
  // An AAC track of silence as long as the video (nothing feeds sound yet);
  // a sample rate or channel count of 0: no audio track.
  int audioSampleRate = 0;
  int audioChannels = 0;
  int audioBitRate = 64'000;
  RecorderClock clock = RecorderClock::RealTime;

  // x264's speed/size trade-off and tuning; see bench/README.md for why these.
  std::string preset = "veryfast";
  // The preset on the game's clock, where nobody plays in real time while the
  // take is encoded (tests, scripts, the bot): the same format, a larger file,
  // about half the encoder's time.
  std::string gameTimePreset = "ultrafast";
  std::string tune = "fastdecode";
  // Encoder threads; 1 keeps the game's other core free.
  int threads = 1;
  // Writes past this many bytes fail as on a full disk (0: no limit).
  int64_t maxFileBytes = 0;
};

}  // namespace engine
