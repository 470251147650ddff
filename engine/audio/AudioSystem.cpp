/*
 * Keeps the state of the music and loop channels (clips, volumes, mute) here and forwards each
 * request to the current backend. Because that state lives outside the backend, SetBackend can
 * stop the old device, apply the volumes to the new one and start the remembered clips again.
 * One-shots are passed on without being remembered, so a switch drops them.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SynthesizedClips.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

const char* AudioChannelName(AudioChannel channel) {
  switch (channel) {
    case AudioChannel::Music:
      return "music";
    case AudioChannel::OneShot:
      return "one-shot";
    case AudioChannel::Loop:
      return "loop";
  }
  return "?";
}

namespace {
// NaN reads as silence.
float ClampVolume(float v) {
  return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
  // Installs the null backend at once, since the other methods use backend_ without a null check.
  SetBackend(nullptr);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (backend_) {
    backend_->StopMusic();
    backend_->StopLoop();
    backend_->StopOneShots();
  }
  if (!backend) {
    Runtime* runtime = &runtime_;
    // The clock is read through the runtime pointer whenever the function is called, so the
    // runtime has to outlive this backend.
    backend = std::make_unique<NullAudioBackend>([runtime] { return runtime->unscaledTime; });
  }
  backend_ = std::move(backend);
  // Comes before playback resumes, so a muted or turned-down game does not start at the new
  // device's own volume.
  ApplyVolumes();
  // A clip that has run out is not restarted on the new device.
  if (music_ && isMusicLooping_) backend_->PlayMusic(music_, true);
  if (loop_) backend_->PlayLoop(loop_);
}

NullAudioBackend* AudioSystem::nullBackend() {
  return dynamic_cast<NullAudioBackend*>(backend_.get());
}

ClipRef AudioSystem::Clip(std::string_view name) const {
  if (ClipRef clip = SynthesizedClips::Get(name)) return clip;
  Log::Error("No audio clip named \"{}\"", name);
  return nullptr;
}

void AudioSystem::PlayMusic(const ClipRef& clip, bool loop) {
  if (!clip) {
    Log::Warning("PlayMusic: no clip given; music left as it was");
    return;
  }
  music_ = clip;
  isMusicLooping_ = loop;
  backend_->PlayMusic(clip, loop);
}

void AudioSystem::StopMusic() {
  // Forgetting the clip also keeps a later SetBackend from starting it again.
  music_ = nullptr;
  backend_->StopMusic();
}

bool AudioSystem::musicPlaying() const {
  // music_ stays set after a non-looping clip runs out, so the backend has to be asked as well.
  return music_ && backend_->IsMusicPlaying();
}

void AudioSystem::SetMusicVolume(float volume) {
  musicVolume_ = ClampVolume(volume);
  ApplyVolumes();
}

void AudioSystem::PlayOneShot(const ClipRef& clip, float volume) {
  if (!clip) {
    Log::Warning("PlayOneShot: no clip given; nothing played");
    return;
  }
  // Only this shot's own volume goes along here; the effects volume and mute reach the backend
  // through ApplyVolumes.
  backend_->PlayOneShot(clip, ClampVolume(volume));
}

void AudioSystem::StopOneShots() {
  backend_->StopOneShots();
}

void AudioSystem::PlayLoop(const ClipRef& clip) {
  if (!clip) {
    Log::Warning("PlayLoop: no clip given; loop channel left as it was");
    return;
  }
  loop_ = clip;
  backend_->PlayLoop(clip);
}

void AudioSystem::StopLoop() {
  loop_ = nullptr;
  backend_->StopLoop();
}

bool AudioSystem::isLoopPlaying() const {
  return loop_ && backend_->IsLoopPlaying();
}

bool AudioSystem::isLoopPlaying(std::string_view clipName) const {
  // The first test also proves loop_ is not null before its name is read.
  return isLoopPlaying() && loop_->name == clipName;
}

void AudioSystem::SetEffectsVolume(float volume) {
  effectsVolume_ = ClampVolume(volume);
  ApplyVolumes();
}

void AudioSystem::SetMuted(bool isMuted) {
  isMuted_ = isMuted;
  ApplyVolumes();
}

// Muting sends zeros but leaves the stored volumes alone, so unmuting restores them, including
// changes made while muted.
void AudioSystem::ApplyVolumes() {
  if (isMuted_)
    backend_->SetVolumes(0.0f, 0.0f);
  else
    backend_->SetVolumes(musicVolume_, effectsVolume_);
}

bool InstallSdlAudio(Runtime& runtime) {
  AudioSystem& audio = runtime.Get<AudioSystem>();
  std::string error;
  std::unique_ptr<SdlMixerBackend> backend = SdlMixerBackend::Open(&error);
  // Returns before SetBackend, so the backend in use and whatever it plays are untouched.
  if (!backend) {
    Log::Warning("No audio device ({}); the game runs without sound", error);
    return false;
  }
  audio.SetBackend(std::move(backend));
  return true;
}

}  // namespace engine
