/*
 * Copies a card record onto a tile's texts, picture and background, skipping widgets that are not
 * set.
 */
#include "game/cards/CardUI.h"

#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void CardUI::SetCardData(const CardRef& card) {
  if (!card) return;
  cardData = card;
  // The remainder keeps the index within the four backgrounds even for a value outside the enum.
  if (BGImage) BGImage->texture = bgSprite[static_cast<size_t>(card->cardType) % bgSprite.size()];
  if (cardImage) cardImage->texture = card->cardImage;
  if (cardNameText) cardNameText->text = card->cardName;
  if (powerText) powerText->text = std::to_string(card->power);
  if (healthText) healthText->text = std::to_string(card->health);
  if (priceText) priceText->text = "$" + card->sellPrice.ToShort();
}

}  // namespace game
