#pragma once
// The card game's pictures, drawn by code into images: each card's picture
// (a creature emblem on its rarity's colour, with its name), rarity frames,
// the card back, pack art per grade and the burst of an opening pack.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "game/catalogue/CardData.h"
#include "game/catalogue/ItemType.h"

namespace game::CardArt {

// Common grey, rare blue, epic purple, legendary gold.
glm::vec4 RarityColor(CardType type);

// The same card always gets the same picture.
std::shared_ptr<engine::Image> CardPicture(const CardData& card, int size = 160);
// A card face background with a border in the rarity's colour.
std::shared_ptr<engine::Image> Frame(CardType type);
std::shared_ptr<engine::Image> CardBack();
// The two halves of a sealed pack of a grade (a pack type, 1 to 4).
std::shared_ptr<engine::Image> PackTop(ItemType pack);
std::shared_ptr<engine::Image> PackBottom(ItemType pack);
std::shared_ptr<engine::Image> Burst();

// Text in the UI's font, centred on x, its baseline at y; nothing when the
// font cannot be loaded.
void DrawText(engine::Image& image, const std::string& text, float centerX, float baseline, int pixelSize,
              glm::vec4 color, bool bold = true);

}  // namespace game::CardArt
