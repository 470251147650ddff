/*
 * Puts the game's sounds behind named calls and passes them to the engine's audio system, which
 * holds the playback state. OnCreate fills in missing clips and sets the volumes, and OnStart then
 * begins the music. Starting music or the looping effect first checks what is already playing,
 * while one-shots are passed straight on.
 */
#include "game/shell/AudioManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {
// Writes through the reference only when the clip is empty, so one assigned by the scene wins over
// the lookup by name.
void Fill(engine::AudioSystem& audio, engine::ClipRef& clip, const char* name) {
  if (!clip) clip = audio.Clip(name);
}
}  // namespace

engine::AudioSystem& AudioManager::Audio() const {
  return engine::Runtime::Current().Get<engine::AudioSystem>();
}

void AudioManager::OnCreate() {
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  scene().KeepAcrossScenes(object());

  engine::AudioSystem& audio = Audio();
  Fill(audio, backgroundMusic, "music");
  Fill(audio, interactionSound, "interaction");
  Fill(audio, buttonClickSound, "click");
  Fill(audio, placeItemSound, "place");
  Fill(audio, addToCartSound, "addToCart");
  Fill(audio, buttonPressedSound, "pressed");
  Fill(audio, checkoutSound, "checkout");
  Fill(audio, pongSound, "pong");
  Fill(audio, popSound, "pop");
  Fill(audio, whipSound, "whip");
  Fill(audio, wrongSound, "wrong");
  Fill(audio, laptopSound, "laptop");
  Fill(audio, coinDropSound, "coinDrop");
  Fill(audio, cashDropSound, "cashDrop");
  Fill(audio, pickSound, "pick");
  Fill(audio, hammerSound, "hammerLoop");
  // The volumes belong to the shared audio system; a duplicate has already returned, so it cannot
  // overwrite them. This class reads the two fields only here, so changing them later has no
  // effect by itself.
  audio.SetMusicVolume(musicVolume);
  audio.SetEffectsVolume(sfxVolume);
}

void AudioManager::OnStart() {
  // A duplicate is on its way out.
  if (Instance != this) return;
  PlayMusic();
}

void AudioManager::OnDestroy() {
  ReleaseInstance(this);
}

// The named cues below all pass through here, so a rule meant for every one-shot belongs in this
// method. An empty clip is handed on unchecked.
void AudioManager::PlayOneShot(const engine::ClipRef& clip) {
  Audio().PlayOneShot(clip);
}

void AudioManager::PlayInteractionSound() {
  PlayOneShot(interactionSound);
}
void AudioManager::PlayButtonClickSound() {
  PlayOneShot(buttonClickSound);
}
void AudioManager::PlayPlaceItemSound() {
  PlayOneShot(placeItemSound);
}
void AudioManager::PlayAddToCartSound() {
  PlayOneShot(addToCartSound);
}
void AudioManager::PlayButtonPressedSound() {
  PlayOneShot(buttonPressedSound);
}
void AudioManager::PlayCheckoutSound() {
  PlayOneShot(checkoutSound);
}
void AudioManager::PlayPongSound() {
  PlayOneShot(pongSound);
}
void AudioManager::PlayPopSound() {
  PlayOneShot(popSound);
}
void AudioManager::PlayWhipSound() {
  PlayOneShot(whipSound);
}
void AudioManager::PlayWrongSound() {
  PlayOneShot(wrongSound);
}
void AudioManager::PlayLaptopSound() {
  PlayOneShot(laptopSound);
}
void AudioManager::PlayCoinDropSound() {
  PlayOneShot(coinDropSound);
}
void AudioManager::PlayCashDropSound() {
  PlayOneShot(cashDropSound);
}
void AudioManager::PlayPickSound() {
  PlayOneShot(pickSound);
}

void AudioManager::PlayMusic() {
  engine::AudioSystem& audio = Audio();
  // Whatever music is playing counts, not just backgroundMusic: after assigning a new clip, call
  // StopMusic first or the old one plays on.
  if (audio.musicPlaying()) return;
  audio.PlayMusic(backgroundMusic, true);
}

void AudioManager::StopMusic() {
  Audio().StopMusic();
}

void AudioManager::PlayLoopingSFX(const engine::ClipRef& clip) {
  engine::AudioSystem& audio = Audio();
  // The clip comparison lets a different clip through to PlayLoop, and the playing check lets the
  // same clip start again after a stop. An empty clip never returns early.
  if (clip && audio.isLoopPlaying() && audio.loopClip() == clip) return;
  audio.PlayLoop(clip);
}

void AudioManager::StopLoopingSFX() {
  engine::AudioSystem& audio = Audio();
  if (audio.isLoopPlaying()) audio.StopLoop();
}

void AudioManager::StopAllSFX() {
  // Concerns one-shots only; the loop and the music have their own stop methods.
  Audio().StopOneShots();
}

}  // namespace game
