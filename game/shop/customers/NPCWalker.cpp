/*
 * Switches outfit objects so that at most one is shown, while a shown outfit hands its look to the
 * mannequin above it and toggles the pieces it wears.
 */
#include "game/shop/customers/NPCWalker.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

namespace game {

void ChooseOutfit(const std::vector<engine::Ref<engine::SceneObject>>& clothes) {
  for (const auto& c : clothes)
    if (c) c->SetActive(false);
  if (clothes.empty()) return;
  const int index = engine::Random::Range(0, static_cast<int>(clothes.size()));
  if (clothes[index]) clothes[index]->SetActive(true);
}

void Outfit::OnEnable() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  if (auto* body = parent->object().GetComponentInParent<engine::Mannequin>()) {
    body->look = look;
    // A mannequin not built yet just keeps the look stored in it.
    if (body->isBuilt()) body->ApplyLook();
  }
  ShowWorn(true);
}

void Outfit::OnDisable() { ShowWorn(false); }

void Outfit::ShowWorn(bool shown) {
  for (const auto& w : worn)
    if (w && !w->isDestroyed()) w->SetActive(shown);
}

}  // namespace game
