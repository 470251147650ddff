#pragma once
// What AudioSystem asks of a sound device. Three channels: music (one clip,
// looping or not), one-shots (any number overlapping) and the looping effect
// (one clip). Volumes arrive already combined with the master mute.
#include "engine/audio/AudioClip.h"

namespace engine {

enum class AudioChannel { Music, OneShot, Loop };

const char* AudioChannelName(AudioChannel channel);

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // Replaces whatever the music channel plays.
  virtual void PlayMusic(const ClipRef& clip, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;

  // Plays on top of every one-shot already sounding.
  virtual void PlayOneShot(const ClipRef& clip, float volume) = 0;
  virtual void StopOneShots() = 0;

  // Replaces whatever the loop channel plays, from the start.
  virtual void PlayLoop(const ClipRef& clip) = 0;
  virtual void StopLoop() = 0;
  virtual bool IsLoopPlaying() const = 0;

  virtual void SetVolumes(float music, float effects) = 0;
};

}  // namespace engine
