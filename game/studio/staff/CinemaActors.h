#pragma once
// The cast: the customizations of the hired actors (in practice the one hired
// last). Lives for the whole run; the actors themselves live with their scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "game/studio/staff/CharacterCustomization.h"

namespace game {

class CinemaActors : public engine::Component, public engine::SingleInstance<CinemaActors> {
 public:
  std::vector<engine::Ref<CharacterCustomization>> characterCustomizations;

  void OnCreate() override;
  void OnDestroy() override;

  void AddActor(CharacterCustomization* customization);
  // The first equal entry.
  void RemoveActor(CharacterCustomization* customization);
};

}  // namespace game
