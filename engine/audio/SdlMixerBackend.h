#pragma once
// The real sound device, through SDL2_mixer. Channel 0 carries the music and
// channel 1 the looping effect (both reserved); one-shots take any free
// channel of the rest, the oldest one giving way when all are busy. Each clip
// is converted to the device's format once, on first play, and kept.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
 public:
  // Opens the default device; null, with the reason in `error`, when it cannot
  // (no sound card, or a device already opened by another backend).
  static std::unique_ptr<SdlMixerBackend> Open(std::string* error);
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  const char* name() const override { return "sdl-mixer"; }
  void PlayMusic(const ClipRef& clip, bool loop) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  void PlayOneShot(const ClipRef& clip, float volume) override;
  void StopOneShots() override;
  void PlayLoop(const ClipRef& clip) override;
  void StopLoop() override;
  bool IsLoopPlaying() const override;
  void SetVolumes(float music, float effects) override;

  // One-shot channels sounding now.
  int playingOneShotCount() const;

  static constexpr int kChannelCount = 16;

 private:
  SdlMixerBackend() = default;
  Mix_Chunk* ChunkFor(const ClipRef& clip);
  void StartOn(int channel, Mix_Chunk* chunk, float volume, bool loop);

  struct Converted {
    ClipRef clip;  // keeps the source alive so its address stays unique
    std::vector<uint8_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<const AudioClip*, Converted> chunks_;
  int deviceRate_ = 0, deviceChannels_ = 0;
  uint16_t deviceFormat_ = 0;
  float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
  float oneShotVolume_[kChannelCount] = {};
};

}  // namespace engine
