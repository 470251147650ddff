/*
 * Plays clips through SDL_mixer by turning each one into a raw chunk in the device's format and
 * starting it on a channel. The play methods share one path: ChunkFor finds or builds the chunk,
 * then StartOn sets the level and starts it. The chunks point into sample memory held by the
 * backend's cache, so that cache must outlive all playback. Open claims the process-wide device
 * and the destructor gives it back, which lets a later Open succeed.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kLoopChannel = 1;
constexpr int kFirstOneShot = 2;
constexpr int kOneShotGroup = 1;

// SDL_mixer's device is process-wide: one backend at a time owns it.
bool g_deviceOpen = false;

// Adding 0.5 rounds to the nearest step of SDL_mixer's 0 to 128 scale: 0.4 gives 51.7, cut to 51.
int MixVolume(float v) {
  return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (g_deviceOpen) return fail("the audio device is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The message is copied before the subsystem shuts down, since SDL's error text lives in a
    // buffer that later calls may overwrite.
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  g_deviceOpen = true;
  std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
  // The device may not have opened with the exact values asked for, so conversion uses what it
  // reports here.
  Mix_QuerySpec(&backend->deviceRate_, &backend->deviceFormat_, &backend->deviceChannels_);
  Mix_AllocateChannels(kChannelCount);
  // Music and loop channels are never handed out for one-shots.
  Mix_ReserveChannels(kFirstOneShot);
  Mix_GroupChannels(kFirstOneShot, kChannelCount - 1, kOneShotGroup);
  Log::Info("Audio device open: {} Hz, {} channels", backend->deviceRate_, backend->deviceChannels_);
  return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
  // Channels stop first because they may still be reading the chunks. The sample memory goes last,
  // with the map, as freeing a quick-loaded chunk does not free its samples.
  Mix_HaltChannel(-1);
  for (auto& [key, converted] : chunks_) Mix_FreeChunk(converted.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_deviceOpen = false;
}

// Returns the cached chunk for this clip object, or converts and caches it. Failures return null
// and are not cached, so the same bad clip is tried and logged again on its next play.
Mix_Chunk* SdlMixerBackend::ChunkFor(const ClipRef& clip) {
  if (!clip || clip->samples.empty() || clip->channels <= 0 || clip->sampleRate <= 0) {
    Log::Warning("Clip \"{}\" has no playable sound; skipped", clip ? clip->name : "");
    return nullptr;
  }
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) return it->second.chunk;

  SDL_AudioCVT cvt;
  const int built =
      SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                        deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceRate_);
  if (built < 0) {
    Log::Warning("Clip \"{}\" cannot be converted for the audio device ({}); skipped", clip->name,
                 SDL_GetError());
    return nullptr;
  }
  Converted converted;
  converted.clip = clip;
  const size_t bytes = clip->samples.size() * sizeof(float);
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
  // the input. A result of 0 from the build step means the formats already match and the bytes are
  // used as they are.
  converted.pcm.resize(bytes * static_cast<size_t>(built ? cvt.len_mult : 1));
  std::memcpy(converted.pcm.data(), clip->samples.data(), bytes);
  if (built) {
    cvt.buf = converted.pcm.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::Warning("Clip \"{}\" cannot be converted for the audio device ({}); skipped", clip->name,
                   SDL_GetError());
      return nullptr;
    }
    converted.pcm.resize(static_cast<size_t>(cvt.len_cvt));
  }
  // The chunk refers to this buffer without copying it. Moving the vector into the map keeps its
  // heap block, so the pointer stays valid.
  converted.chunk = Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
  if (!converted.chunk) {
    Log::Warning("Clip \"{}\" cannot be loaded ({}); skipped", clip->name, Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = converted.chunk;
  chunks_.emplace(clip.get(), std::move(converted));
  return chunk;
}

void SdlMixerBackend::StartOn(int channel, Mix_Chunk* chunk, float volume, bool loop) {
  Mix_HaltChannel(channel);
  // Set before the start, so the sound does not begin at the level left by the channel's previous
  // user.
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
    Log::Warning("Audio channel {} did not start: {}", channel, Mix_GetError());
}

// An unplayable clip leaves the current music running, because the channel is halted only once a
// chunk exists.
void SdlMixerBackend::PlayMusic(const ClipRef& clip, bool loop) {
  if (Mix_Chunk* chunk = ChunkFor(clip)) StartOn(kMusicChannel, chunk, musicVolume_, loop);
}

void SdlMixerBackend::StopMusic() {
  Mix_HaltChannel(kMusicChannel);
}

bool SdlMixerBackend::IsMusicPlaying() const {
  return Mix_Playing(kMusicChannel) != 0;
}

void SdlMixerBackend::PlayOneShot(const ClipRef& clip, float volume) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  int channel = Mix_GroupAvailable(kOneShotGroup);
  if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
  // Also guards the array index below, as the group lookup returns -1 when it finds no channel.
  if (channel < kFirstOneShot || channel >= kChannelCount) return;
  // The unscaled volume is kept so that SetVolumes can rescale a sounding one-shot: 0.5 asked for
  // with effects at 0.8 plays at 0.4.
  oneShotVolume_[channel] = volume;
  StartOn(channel, chunk, volume * effectsVolume_, false);
}

void SdlMixerBackend::StopOneShots() {
  Mix_HaltGroup(kOneShotGroup);
}

void SdlMixerBackend::PlayLoop(const ClipRef& clip) {
  if (Mix_Chunk* chunk = ChunkFor(clip)) StartOn(kLoopChannel, chunk, effectsVolume_, true);
}

void SdlMixerBackend::StopLoop() {
  Mix_HaltChannel(kLoopChannel);
}

bool SdlMixerBackend::IsLoopPlaying() const {
  return Mix_Playing(kLoopChannel) != 0;
}

void SdlMixerBackend::SetVolumes(float music, float effects) {
  musicVolume_ = music;
  effectsVolume_ = effects;
  Mix_Volume(kMusicChannel, MixVolume(music));
  Mix_Volume(kLoopChannel, MixVolume(effects));
  for (int c = kFirstOneShot; c < kChannelCount; ++c) Mix_Volume(c, MixVolume(oneShotVolume_[c] * effects));
}

int SdlMixerBackend::playingOneShotCount() const {
  int count = 0;
  for (int c = kFirstOneShot; c < kChannelCount; ++c) count += Mix_Playing(c) ? 1 : 0;
  return count;
}

}  // namespace engine
