#pragma once
// The silent backend, default everywhere (tests, headless runs, machines
// without a sound card). It keeps every call as a cue - channel, play or stop,
// clip name, time - and follows clip lengths on its clock, so a music clip
// that does not loop stops "playing" once its length has passed.
//
//   auto* audio = runtime.Get<AudioSystem>().nullBackend();
//   EXPECT_EQ(audio->Count(AudioChannel::OneShot, "pong"), 1);
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioAction { Play, Stop };

struct AudioCue {
  AudioChannel channel;
  AudioAction action;
  std::string clip;  // empty for stops
  double time;
  float volume = 1.0f;  // one-shots: the volume asked for
  bool loop = false;    // music: looping
};

class NullAudioBackend : public AudioBackend {
 public:
  // The clock gives the current time in seconds; none means time stands at 0.
  explicit NullAudioBackend(std::function<double()> clock = {});

  const char* name() const override { return "null"; }
  void PlayMusic(const ClipRef& clip, bool loop) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;
  void PlayOneShot(const ClipRef& clip, float volume) override;
  void StopOneShots() override;
  void PlayLoop(const ClipRef& clip) override;
  void StopLoop() override;
  bool IsLoopPlaying() const override;
  void SetVolumes(float music, float effects) override;

  // The latest cues, at most kMaxCues of them.
  const std::vector<AudioCue>& cues() const { return cues_; }
  static constexpr size_t kMaxCues = 100000;
  // Plays (or stops) on the channel, of this clip if one is named.
  int Count(AudioChannel channel, std::string_view clip = {}, AudioAction action = AudioAction::Play) const;
  // The latest cue on the channel, or null.
  const AudioCue* Last(AudioChannel channel) const;
  void Clear() { cues_.clear(); }

  // One-shots still within their length.
  int soundingOneShotCount() const;
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }

 private:
  double Now() const { return clock_ ? clock_() : 0.0; }
  void Record(AudioCue cue);

  struct Playing {
    ClipRef clip;
    double startedAt = 0;
    bool loop = false;
  };
  std::function<double()> clock_;
  std::vector<AudioCue> cues_;
  Playing music_, loop_;
  std::vector<Playing> oneShots_;
  float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
};

}  // namespace engine
