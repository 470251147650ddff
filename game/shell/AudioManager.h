#pragma once
// Every sound of the game, through three channels: looping music, one-shots
// that overlap, and one looping effect. Callers name the cue; only the looping
// effect takes a clip. Lives from the first scene for the whole run; a later
// duplicate removes its own object.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class AudioSystem;
}

namespace game {

class AudioManager : public engine::Component, public engine::SingleInstance<AudioManager> {
 public:
  // The engine's channels these cues go to.
  engine::AudioChannel musicSource = engine::AudioChannel::Music;
  engine::AudioChannel sfxSource = engine::AudioChannel::OneShot;
  engine::AudioChannel loopingSfxSource = engine::AudioChannel::Loop;
  float musicVolume = 0.6f;
  float sfxVolume = 1.0f;

  // Clips left unset by the scene get the synthesized ones.
  engine::ClipRef backgroundMusic;
  engine::ClipRef interactionSound, buttonClickSound, placeItemSound, addToCartSound, buttonPressedSound,
      checkoutSound, pongSound, popSound, whipSound, wrongSound, laptopSound, coinDropSound, cashDropSound,
      pickSound;
  engine::ClipRef hammerSound;
  const engine::ClipRef& HammerSound() const { return hammerSound; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void PlayInteractionSound();
  void PlayButtonClickSound();
  void PlayPlaceItemSound();
  void PlayAddToCartSound();
  void PlayButtonPressedSound();
  void PlayCheckoutSound();
  void PlayPongSound();
  void PlayPopSound();
  void PlayWhipSound();
  void PlayWrongSound();
  void PlayLaptopSound();
  void PlayCoinDropSound();
  void PlayCashDropSound();
  void PlayPickSound();

  // Nothing when music is already playing; switching it back on restarts the clip.
  void PlayMusic();
  void StopMusic();
  // Nothing when this clip is already looping, so a running loop never restarts.
  void PlayLoopingSFX(const engine::ClipRef& clip);
  void StopLoopingSFX();
  // Cuts every one-shot that is sounding.
  void StopAllSFX();

 private:
  engine::AudioSystem& Audio() const;
  void PlayOneShot(const engine::ClipRef& clip);
};

}  // namespace game
