/*
 * Builds the shop's stock as templates: one for each of the eight item types and one for the
 * delivery box that carries it. Each of the two lookup functions fills a static table on its first
 * call and hands out references into it. The tables hold callbacks, which add meshes and
 * components to a root object only when they are called with one. A delivery box points at its
 * item's template, and the item type also picks the colour and the price.
 */
#include "scenes/shop/StockTemplates.h"

#include <array>

#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "game/shell/ChangeLayerToExamine.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "scenes/kit/Interactable.h"
#include "scenes/kit/Props.h"

namespace scenes::shop {

using game::ItemType;
namespace p = scenes::props;

namespace {

// Types count from 1 in runs of four grades, so values 1 and 5 both give 0 and value 8 gives 3. A
// value of 0 would give -1, which must not reach the colour table.
int Grade(ItemType type) {
  return (static_cast<int>(type) - 1) % 4;
}

// Common grey, rare blue, epic purple, legendary gold.
glm::vec4 GradeColor(int grade) {
  static const uint32_t colors[] = {0x9aa3b5, 0x3f7de0, 0x9b4fd6, 0xe8b52f};
  return p::Hex(colors[grade]);
}

void BuildItem(engine::SceneObject& root, ItemType type) {
  engine::Scene& scene = root.scene();
  auto& item = root.AddComponent<game::Item>();
  item.type = type;
  item.costPrice = CostPrice(type);
  const glm::vec4 color = GradeColor(Grade(type));
  if (game::IsPack(type)) {
    // A sealed pack standing upright: foil body, crimped ends and a band.
    p::Draw(root, engine::MeshShape::RoundedBox({0.085f, 0.13f, 0.02f}, 0.006f, 2), color);
    p::Block(scene, "Crimp Top", {0, 0.068f, 0}, {0.088f, 0.01f, 0.016f}, color * 0.8f, p::Collide::None,
             &root);
    p::Block(scene, "Crimp Bottom", {0, -0.068f, 0}, {0.088f, 0.01f, 0.016f}, color * 0.8f, p::Collide::None,
             &root);
    p::Block(scene, "Band", {0, 0.012f, 0.011f}, {0.085f, 0.034f, 0.002f}, p::Hex(0xfdf6e3), p::Collide::None,
             &root);
    p::Sphere(scene, "Emblem", {0, 0.012f, 0.013f}, 0.012f, color * 0.6f, &root);
  } else {
    // A box of packs: a small carton with a window of packs showing.
    p::Draw(root, engine::MeshShape::RoundedBox({0.14f, 0.09f, 0.1f}, 0.006f, 2), color);
    p::Block(scene, "Lid", {0, 0.047f, 0}, {0.143f, 0.005f, 0.103f}, color * 0.75f, p::Collide::None, &root);
    p::Block(scene, "Window", {0, 0.0f, 0.051f}, {0.09f, 0.045f, 0.003f}, p::Hex(0xfdf6e3), p::Collide::None,
             &root);
  }
  root.AddComponent<game::ChangeLayerToExamine>();
}

// A cardboard box with two lid flaps and 12 slots in a 4 x 3 grid.
void BuildDeliveryBox(engine::SceneObject& root, ItemType type) {
  engine::Scene& scene = root.scene();
  const glm::vec3 size{0.46f, 0.24f, 0.34f};
  const glm::vec4 cardboard = p::Hex(0xc89b62);
  scenes::kit::Interactable(root, "Box");
  p::Draw(root, engine::MeshShape::Cube({size.x, 0.02f, size.z}), cardboard * 0.9f);
  p::Block(scene, "Front", {0, size.y * 0.5f, size.z * 0.5f}, {size.x, size.y, 0.02f}, cardboard,
           p::Collide::None, &root);
  p::Block(scene, "Back", {0, size.y * 0.5f, -size.z * 0.5f}, {size.x, size.y, 0.02f}, cardboard,
           p::Collide::None, &root);
  p::Block(scene, "Left", {-size.x * 0.5f, size.y * 0.5f, 0}, {0.02f, size.y, size.z}, cardboard,
           p::Collide::None, &root);
  p::Block(scene, "Right", {size.x * 0.5f, size.y * 0.5f, 0}, {0.02f, size.y, size.z}, cardboard,
           p::Collide::None, &root);
  p::Block(scene, "Label", {0, size.y * 0.55f, size.z * 0.5f + 0.012f}, {0.22f, 0.08f, 0.004f},
           GradeColor(Grade(type)), p::Collide::None, &root);
  // Flaps hinge on the long edges; each turns about its own z axis.
  auto flap = [&](const char* name, float side) {
    // The hinge sits on the top edge and carries the panel, so turning it swings the flap about
    // that edge. For side -1 the hinge is at x = -0.23 and the panel's centre is 0.115 inwards; at
    // 0.23 wide, the two panels meet over the middle.
    engine::SceneObject& hinge = p::Node(scene, name, {side * size.x * 0.5f, size.y, 0}, &root);
    p::Block(scene, "Flap", {-side * size.x * 0.25f, 0, 0}, {size.x * 0.5f, 0.015f, size.z},
             cardboard * 1.05f, p::Collide::None, &hinge);
    return &hinge.transform();
  };
  engine::Transform* left = flap("Flap Left", -1);
  engine::Transform* right = flap("Flap Right", 1);

  // The panels are made with Collide::None, so this one shape stands for the whole box. Raised by
  // half the height, 0.12, it spans y = 0 to 0.24.
  auto& shape = root.AddComponent<engine::BoxShape>(glm::vec3(0, size.y * 0.5f, 0), size);
  (void)shape;
  root.AddComponent<engine::Body>();
  root.AddComponent<game::ChangeLayerToExamine>();
  auto& box = root.AddComponent<game::Box>();
  // The pointer stays good because the template lives in a static table that is never resized.
  box.itemPrefab = &ItemTemplate(type);
  box.topLeft = left;
  box.topRight = right;
  const bool packs = game::IsPack(type);
  // Three rows of four must stay equal to kItemsPerBox, as nothing ties these loops to it.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      const float x = (col - 1.5f) * 0.105f;
      const float z = (row - 1.0f) * 0.1f;
      // Half the item's height plus the 0.01 of floor above the origin: 0.065 + 0.01 for a pack,
      // 0.045 + 0.01 for a carton. The item then rests on the floor, so a change of mesh height in
      // BuildItem must be followed here.
      const float y = packs ? 0.075f : 0.055f;
      engine::SceneObject& slot = p::Node(scene, "Slot", {x, y, z}, &root);
      box.itemSlots.emplace_back(slot.transform());
    }
  }
  box.topLeft = left;
}

}  // namespace

// A box costs ten times the pack of its grade, as epic does at 12 and 120 dollars. None falls out
// of the switch to a default Money.
game::Money CostPrice(ItemType type) {
  switch (type) {
    case ItemType::BasicPack:
      return game::Money::WholeDollars(2);
    case ItemType::RarePack:
      return game::Money::WholeDollars(5);
    case ItemType::EpicPack:
      return game::Money::WholeDollars(12);
    case ItemType::LegendaryPack:
      return game::Money::WholeDollars(30);
    case ItemType::BasicBox:
      return game::Money::WholeDollars(20);
    case ItemType::RareBox:
      return game::Money::WholeDollars(50);
    case ItemType::EpicBox:
      return game::Money::WholeDollars(120);
    case ItemType::LegendaryBox:
      return game::Money::WholeDollars(300);
    case ItemType::None:
      break;
  }
  return game::Money();
}

// The type's own value is the index, so entry 0 is left unfilled. A ninth type needs the array
// size and loop bound raised both here and in DeliveryBoxTemplate.
const engine::Template& ItemTemplate(ItemType type) {
  static const std::array<engine::Template, 9> templates = [] {
    std::array<engine::Template, 9> t;
    for (int i = 1; i <= 8; ++i) {
      const auto kind = static_cast<ItemType>(i);
      t[i] = {game::ItemDisplayName(kind), [kind](engine::SceneObject& root) { BuildItem(root, kind); }};
    }
    return t;
  }();
  return templates[static_cast<int>(type)];
}

const engine::Template& DeliveryBoxTemplate(ItemType type) {
  static const std::array<engine::Template, 9> templates = [] {
    std::array<engine::Template, 9> t;
    for (int i = 1; i <= 8; ++i) {
      const auto kind = static_cast<ItemType>(i);
      t[i] = {"Delivery Box", [kind](engine::SceneObject& root) { BuildDeliveryBox(root, kind); }};
    }
    return t;
  }();
  return templates[static_cast<int>(type)];
}

}  // namespace scenes::shop
