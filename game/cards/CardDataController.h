#pragma once
// Fills a card preview with a card drawn from the catalogue when it starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/catalogue/CardData.h"

namespace game {

class CardPreview;

class CardDataController : public engine::Component {
 public:
  engine::Ref<CardPreview> cardPreview;
  std::vector<CardRef> availableCards;

  void OnStart() override;
};

}  // namespace game
