/*
 * Copies one card's data onto its scene object: the face for its rarity, the labels, the picture
 * and the prices of the attached item. References the scene leaves unset are skipped one by one.
 */
#include "game/shop/tables/TableCard.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shop/floor/Item.h"

namespace game {

void TableCard::PlaceCard(const CardRef& card) {
  cardData = card;
  if (cardData) UpdateCardUI();
}

void TableCard::UpdateCardUI() {
  if (!cardData) return;
  // All faces go off first, so a card of another rarity placed later does not leave the earlier
  // face showing.
  for (auto& face : cardPrefabs)
    if (face) face->SetActive(false);
  const auto index = static_cast<size_t>(cardData->cardType);
  if (index < cardPrefabs.size() && cardPrefabs[index]) cardPrefabs[index]->SetActive(true);

  if (cardNameText) cardNameText->text = cardData->cardName;
  if (powerText) powerText->text = std::to_string(cardData->power);
  if (healthText) healthText->text = std::to_string(cardData->health);
  if (cardImage) cardImage->material.texture = cardData->cardImage;
  if (priceText) priceText->text = "Price: " + cardData->sellPrice.ToShort();

  if (item) {
    item->sellPrice = cardData->sellPrice;
    item->marketPrice = cardData->marketPrice;
    item->costPrice = cardData->costPrice;
  }
}

// Blanks the labels and picture only; cardData stays, so HasItem answers as before.
void TableCard::ClearCardUI() {
  for (auto* label : {cardNameText.get(), powerText.get(), healthText.get(), priceText.get()})
    if (label) label->text.clear();
  if (cardImage) cardImage->material.texture.reset();
}

}  // namespace game
