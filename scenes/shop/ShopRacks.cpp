/*
 * Builds the shop's racks from code: each rack gets a frame, one solid block, a volume in front
 * with its RackManager, and four shelves that carry the points where goods stand. Each shelf gets
 * a price tag, and PlacePriceTag links shelf, tag and on-screen label; it is open to other parts
 * of the scene too. Parts are placed in their rack's own space, with +z as the front, so position
 * and yaw alone set up a rack.
 */
#include <string>

#include "engine/physics/BoxShape.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/RackManager.h"
#include "game/shop/floor/Shelf.h"
#include "scenes/kit/Interactable.h"
#include "scenes/kit/Props.h"
#include "scenes/kit/UiKit.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

namespace p = scenes::props;
using engine::SceneObject;

namespace {

constexpr float kRackWidth = 2.4f;
constexpr float kRackDepth = 0.55f;
constexpr int kShelvesPerRack = 4;
// Heights run from the bottom up, 0.45 apart. The look-at box of a shelf ends 0.37 above its
// board, so it stays below the next one.
constexpr float kShelfHeights[kShelvesPerRack] = {0.25f, 0.7f, 1.15f, 1.6f};
constexpr int kPackColumns = 6;
constexpr int kPackRows = 2;
constexpr int kBoxPoints = 4;

game::Shelf& BuildShelf(engine::Scene& scene, SceneObject& rack, int index, const std::string& rackName) {
  const float y = kShelfHeights[index];
  SceneObject& shelfObject =
      p::Block(scene, "Shelf " + std::to_string(index + 1), {0, y, 0}, {kRackWidth - 0.1f, 0.04f, kRackDepth},
               p::Hex(0xf0ece4), p::Collide::None, &rack);
  scenes::kit::Interactable(shelfObject, "Shelf");
  // The shelf is looked at through the space above its board; the tag at
  // the front edge sticks out of it.
  shelfObject.AddComponent<engine::BoxShape>(glm::vec3(0, 0.18f, -0.02f),
                                             glm::vec3(kRackWidth - 0.1f, 0.38f, kRackDepth - 0.06f));
  auto& shelf = shelfObject.AddComponent<game::Shelf>();

  // Packs stand in two rows of six; boxes sit four abreast.
  for (int row = 0; row < kPackRows; ++row)
    for (int col = 0; col < kPackColumns; ++col) {
      // Centres the columns on the shelf: column 0 gives (0 - 2.5) * 0.36 = -0.9 and column 5
      // gives 0.9.
      const float x = (col - (kPackColumns - 1) / 2.0f) * 0.36f;
      // Row 0 is the front one, so itemPositions lists the six front points before the six at the
      // back.
      const float z = row == 0 ? 0.1f : -0.12f;
      SceneObject& point = p::Node(scene, "Pack Point", {x, 0.12f, z}, &shelfObject);
      shelf.itemPositions.emplace_back(point.transform());
    }
  for (int i = 0; i < kBoxPoints; ++i) {
    // Gives x of -0.78, -0.26, 0.26 and 0.78.
    const float x = (i - (kBoxPoints - 1) / 2.0f) * 0.52f;
    SceneObject& point = p::Node(scene, "Box Point", {x, 0.08f, 0}, &shelfObject);
    shelf.itemBoxPositions.emplace_back(point.transform());
  }

  // The tag's centre is 0.29 forward and it is 0.02 deep, so its back face clears the board's edge
  // at 0.275. The rack name keeps labels apart, as in "Rack 1 Shelf 1 Price".
  PlacePriceTag(scene, shelf, shelfObject, {0, 0.0f, kRackDepth / 2 + 0.015f}, {0.22f, 0.08f, 0.02f},
                rackName + " " + shelfObject.name + " Price");
  return shelf;
}

void BuildRack(engine::Scene& scene, const std::string& name, glm::vec3 position, float yaw) {
  SceneObject& rack = p::Node(scene, name, position, nullptr, {0, yaw, 0});
  const glm::vec4 frame = p::Hex(0x2f6f8f);
  for (float x : {-kRackWidth / 2, kRackWidth / 2})
    p::Block(scene, "Post", {x, 1.0f, 0}, {0.06f, 2.0f, kRackDepth}, frame, p::Collide::None, &rack);
  p::Block(scene, "Back Panel", {0, 1.0f, -kRackDepth / 2}, {kRackWidth, 2.0f, 0.03f}, frame * 0.85f,
           p::Collide::None, &rack);
  p::Block(scene, "Sign", {0, 2.15f, 0}, {kRackWidth, 0.28f, 0.06f}, p::Hex(0xfaad29), p::Collide::None, &rack);
  // One solid block keeps the player and customers out of the rack.
  rack.AddComponent<engine::BoxShape>(glm::vec3(0, 1.0f, 0), glm::vec3(kRackWidth, 2.0f, kRackDepth));

  auto& manager = [&]() -> game::RackManager& {
    // The volume reaches from just inside the rack to 1.85 in front of it and 0.4 past each side,
    // so the stand point at 1.0 lies within it.
    SceneObject& volume = p::Volume(scene, "Rack Volume", {0, 1.0f, 0.9f}, {kRackWidth + 0.8f, 2.0f, 1.9f}, &rack);
    volume.tag = "Rack";
    return volume.AddComponent<game::RackManager>();
  }();
  SceneObject& stand = p::Node(scene, "Rack Position", {0, 0, 1.0f}, &rack);  // faces the rack
  manager.rackPosition = stand.transform();
  // Shelves are stored bottom to top, matching kShelfHeights.
  for (int i = 0; i < kShelvesPerRack; ++i) manager.shelves.emplace_back(BuildShelf(scene, rack, i, name));
}

}  // namespace

// Links tag and shelf in both directions. A shelf holds one tag and one label, so a second call
// for the same shelf replaces the references to the first.
game::PriceTag& PlacePriceTag(engine::Scene& scene, game::Shelf& shelf, SceneObject& parent, glm::vec3 at,
                              glm::vec3 size, const std::string& labelName) {
  SceneObject& tagObject = p::Block(scene, "Price Tag", at, size, p::Hex(0xfff3b0), p::Collide::Solid, &parent);
  scenes::kit::Interactable(tagObject, "PriceTag");
  auto& tag = tagObject.AddComponent<game::PriceTag>();
  tag.shelf = shelf;
  shelf.priceTag = tag;

  // The label is drawn over the tag by the UI, readable from a few steps away.
  SceneObject* labels = scene.Find("Price Labels");
  // The first tag creates the shared label canvas; later calls find it by name.
  if (!labels) labels = &scenes::ui::Canvas(scene, "Price Labels", -1);
  auto& text = scenes::ui::Label(*labels, labelName, "Price: $0.00", scenes::ui::Alignment::TopLeft, {0, 0},
                                 {150, 30}, 18, {0.1f, 0.1f, 0.12f, 1});
  // Centres the label on its anchor point instead of hanging it from a corner.
  text.object().GetComponent<engine::ui::Widget>()->pivot = {0.5f, 0.5f};
  auto& anchor = text.object().AddComponent<engine::ui::WorldAnchor>();
  anchor.target = tagObject.transform();
  anchor.offset = {0, 0, 0.02f};
  anchor.maxDistance = 4.5f;
  shelf.priceTagText = text;
  return tag;
}

void BuildRacks(engine::Scene& scene) {
  scene.CreateObject("Shelf Manager").AddComponent<game::ShelfManager>();
  // Racks 1 and 2 stand 4 apart and their volumes are 3.2 wide, which leaves 0.8 between the
  // volumes; moving them closer could put a player in both.
  BuildRack(scene, "Rack 1", {-6.5f, 0, -6.6f}, 0);
  BuildRack(scene, "Rack 2", {-2.5f, 0, -6.6f}, 0);
  // The yaw of 90 turns the rack's front from +z to +x.
  BuildRack(scene, "Rack 3", {-9.6f, 0, -2.0f}, 90);
}

}  // namespace scenes::shop
