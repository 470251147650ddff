#pragma once
// Audio for the whole game, a Runtime service:
//
//   AudioSystem& audio = Runtime::Current().Get<AudioSystem>();
//   audio.PlayMusic(audio.Clip("music"));          // loops by default
//   audio.PlayOneShot(audio.Clip("pong"));          // overlaps other one-shots
//   audio.PlayLoop(audio.Clip("hammerLoop"));       // the one looping effect
//   if (audio.isLoopPlaying("hammerLoop")) ...      // e.g. to avoid a restart
//
// Clips come from SynthesizedClips (built once per process). The backend is
// the recording NullAudioBackend until the desktop loop calls
// InstallSdlAudio(runtime), which falls back to it, with one warning, when no
// audio device opens. Bad input (a null clip, an unknown name) is logged and
// skipped.
// Threads: main thread only, like the scene it serves.
#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class Runtime;

class AudioSystem {
 public:
  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Moves to another backend; what is playing on the music and loop channels
  // carries over. Null means the null backend.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The null backend when it is the one in use, else null.
  NullAudioBackend* nullBackend();

  // A synthesized clip by name; null, with an error in the log, if unknown.
  ClipRef Clip(std::string_view name) const;

  void PlayMusic(const ClipRef& clip, bool loop = true);
  void StopMusic();
  bool musicPlaying() const;
  const ClipRef& musicClip() const { return music_; }
  void SetMusicVolume(float volume);
  float musicVolume() const { return musicVolume_; }

  void PlayOneShot(const ClipRef& clip, float volume = 1.0f);
  // Cuts every one-shot that is sounding.
  void StopOneShots();

  // Always (re)starts the clip; keeping a running loop is the caller's rule.
  void PlayLoop(const ClipRef& clip);
  void StopLoop();
  bool isLoopPlaying() const;
  bool isLoopPlaying(std::string_view clipName) const;
  // The clip on the loop channel, null when it is stopped.
  const ClipRef& loopClip() const { return loop_; }

  void SetEffectsVolume(float volume);
  float effectsVolume() const { return effectsVolume_; }

  // Silences every channel without stopping anything.
  void SetMuted(bool isMuted);
  bool isMuted() const { return isMuted_; }

 private:
  void ApplyVolumes();

  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
  ClipRef music_, loop_;
  bool isMusicLooping_ = true;
  float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
  bool isMuted_ = false;
};

// Opens the SDL audio device for this runtime's AudioSystem. False, with one
// warning in the log, when it cannot; the null backend then stays.
bool InstallSdlAudio(Runtime& runtime);

}  // namespace engine
