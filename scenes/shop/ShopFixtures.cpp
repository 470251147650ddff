/*
 * Furnishes the shop scene: counter with queue, desk, delivery corner, tables, door and street
 * markers, and the racks object. BuildFixtures runs one builder per area, and most parts hang
 * under a parent node, so their positions are offsets from it. Node names matter as much as the
 * shapes, because the tutorial arrows look up paths such as "Desk/Laptop" and "Display Table
 * 1/Slot 1". Those objects therefore have to exist before the guidance is built.
 */
#include <string>

#include "engine/physics/BoxShape.h"
#include "engine/services/KeyValueStore.h"
#include "game/shop/ShopWorld.h"
#include "game/shop/floor/RackManager.h"
#include "scenes/kit/Interactable.h"
#include "scenes/kit/Props.h"
#include "scenes/shop/ShopParts.h"
#include "scenes/shop/StockTemplates.h"

namespace scenes::shop {

namespace p = scenes::props;
using engine::SceneObject;

namespace {

using scenes::kit::Interactable;

// The backrest sits at local +Z, so at yaw 0 the sitter faces -Z. Yaw turns the whole chair, since
// every part is a child of the node.
void Chair(engine::Scene& scene, const std::string& name, glm::vec3 at, float yaw, SceneObject* parent) {
  SceneObject& chair = p::Node(scene, name, at, parent, {0, yaw, 0});
  p::Block(scene, "Seat", {0, 0.45f, 0}, {0.45f, 0.06f, 0.45f}, p::Hex(0x6b4a2f), p::Collide::None, &chair);
  p::Block(scene, "Backrest", {0, 0.75f, 0.2f}, {0.45f, 0.55f, 0.05f}, p::Hex(0x6b4a2f), p::Collide::None,
           &chair);
  // Legs are 0.42 high and centred at 0.21, so they run from the floor to the seat's underside at
  // 0.45 - 0.03 = 0.42.
  for (float x : {-0.19f, 0.19f})
    for (float z : {-0.19f, 0.19f})
      p::Block(scene, "Leg", {x, 0.21f, z}, {0.04f, 0.42f, 0.04f}, p::Hex(0x3b2a1c), p::Collide::None,
               &chair);
}

// Size.y is the height of the top's centre, not of its upper face, which lies 0.03 higher. The
// table is returned so that callers can hang chairs, slots or a laptop on it.
SceneObject& Table(engine::Scene& scene, const std::string& name, glm::vec3 at, glm::vec3 size,
                   uint32_t top) {
  SceneObject& table = p::Node(scene, name, at);
  p::Block(scene, "Top", {0, size.y, 0}, {size.x, 0.06f, size.z}, p::Hex(top), p::Collide::None, &table);
  // Leg centres stand 0.08 in from the edges: a 1.8 wide desk gets them at x = -0.82 and 0.82.
  for (float x : {-size.x / 2 + 0.08f, size.x / 2 - 0.08f})
    for (float z : {-size.z / 2 + 0.08f, size.z / 2 - 0.08f})
      p::Block(scene, "Leg", {x, size.y / 2, z}, {0.06f, size.y, 0.06f}, p::Hex(0x3b2a1c), p::Collide::None,
               &table);
  // The parts carry no collision of their own; this single box fills the table from the floor up,
  // including the space between the legs.
  table.AddComponent<engine::BoxShape>(glm::vec3(0, size.y / 2, 0), glm::vec3(size.x, size.y, size.z));
  return table;
}

void BuildCounter(engine::Scene& scene) {
  // Customers come up on the shop side (x < 6); the player sits behind it.
  SceneObject& counter = p::Node(scene, "Counter", {6.6f, 0, 3.0f});
  // The top spans 0.9 to 1.0 in height, which is why the till node stands at y = 1.0.
  Interactable(p::Block(scene, "Counter Top", {0, 0.95f, 0}, {0.9f, 0.1f, 3.2f}, p::Hex(0x2f6f8f),
                        p::Collide::Solid, &counter),
               "Counter");
  p::Block(scene, "Counter Body", {0, 0.45f, 0}, {0.8f, 0.9f, 3.1f}, p::Hex(0xe7dfcf), p::Collide::Solid,
           &counter);
  SceneObject& till = p::Node(scene, "Till", {0.15f, 1.0f, -0.9f}, &counter, {0, -90, 0});
  p::Block(scene, "Till Base", {0, 0.06f, 0}, {0.4f, 0.12f, 0.35f}, p::Hex(0x30343c), p::Collide::None,
           &till);
  p::Block(scene, "Till Screen", {0, 0.3f, -0.05f}, {0.36f, 0.24f, 0.03f}, p::Hex(0x1d8f6a), p::Collide::None,
           &till);
  p::Block(scene, "Bag", {0.1f, 1.15f, 0.9f}, {0.3f, 0.3f, 0.18f}, p::Hex(0xf6f0e0), p::Collide::None,
           &counter);
  p::Node(scene, "Counter Items Point", {-0.2f, 1.02f, 0.2f}, &counter);
  p::Node(scene, "Bag Point", {0.1f, 1.2f, 0.9f}, &counter);
  Chair(scene, "Counter Seat", {1.2f, 0, 0}, 90, &counter);
  // Yaw 90 turns the view towards -X, across the counter to the customers, and pitch -25 tips it
  // down onto the counter top.
  p::Node(scene, "Counter View", {1.2f, 1.45f, 0}, &counter, {-25, 90, 0});
  // Queue: spot 0 faces the counter; the line runs away from it, into the
  // shop. It stands far enough from the counter's side that a customer
  // moving up can pass the ones waiting.
  constexpr float kLineX = -1.45f;
  SceneObject& queue = p::Node(scene, "Queue", {0, 0, 0}, &counter);
  // Spots are 1 apart along -Z: spot 0 lands at world z = 3.0 - 0.2 = 2.8 and spot 5 at -2.2, all
  // at x = 5.15. Yaw -90 faces them towards +X, the counter.
  for (int i = 0; i < 6; ++i)
    p::Node(scene, "Queue Spot " + std::to_string(i), {kLineX, 0, -0.2f - 1.0f * i}, &queue, {0, -90, 0});
  // Centred on spot 0 and 0.8 deep, so it ends before spot 1, which is a full 1.0 further back.
  // Moving spot 0 means moving this too.
  p::Volume(scene, "Counter Volume", {kLineX, 1.0f, -0.2f}, {0.8f, 2, 0.8f}, &counter).tag = "CounterQueue";
}

void BuildDesk(engine::Scene& scene) {
  SceneObject& desk = Table(scene, "Desk", {8.3f, 0, -5.8f}, {1.8f, 0.75f, 0.9f}, 0x8a6a4a);
  SceneObject& laptop = p::Node(scene, "Laptop", {0, 0.79f, 0}, &desk, {0, 0, 0});
  Interactable(laptop, "Laptop");
  p::Draw(laptop, engine::MeshShape::RoundedBox({0.5f, 0.03f, 0.35f}, 0.01f, 2), p::Hex(0x3a3f4a));
  // Taller and wider than the thin base, so a look passing slightly above or beside it still meets
  // the laptop.
  laptop.AddComponent<engine::BoxShape>(glm::vec3(0, 0.15f, 0), glm::vec3(0.55f, 0.35f, 0.4f));
  SceneObject& lid = p::Node(scene, "Lid", {0, 0.015f, -0.17f}, &laptop, {75, 0, 0});
  p::Block(scene, "Lid Shell", {0, 0, 0.17f}, {0.5f, 0.02f, 0.35f}, p::Hex(0x3a3f4a), p::Collide::None, &lid);
  p::Block(scene, "Screen", {0, -0.012f, 0.17f}, {0.45f, 0.004f, 0.3f}, p::Hex(0x4fb3ff), p::Collide::None,
           &lid);
  Chair(scene, "Desk Chair", {0, 0, 0.8f}, 0, &desk);
}

void BuildDelivery(engine::Scene& scene) {
  SceneObject& point = p::Node(scene, "Delivery Point", {5, 0, -5.6f});
  p::Block(scene, "Mat", {0, 0.005f, 0}, {3.2f, 0.01f, 1.2f}, p::Hex(0x59606b), p::Collide::None, &point);
  // A new shop opens with two boxes of stock waiting; a kept one has its own.
  if (game::HasKeptShop(engine::Store())) return;
  // Scene positions, not offsets from the delivery point. Anything added below the early return
  // above is skipped for a kept shop.
  scene.Spawn(DeliveryBoxTemplate(game::ItemType::BasicPack), {4.3f, 0.02f, -5.6f});
  scene.Spawn(DeliveryBoxTemplate(game::ItemType::RarePack), {5.1f, 0.02f, -5.6f});
}

void BuildTables(engine::Scene& scene) {
  // Display tables: four slots each, for single cards.
  for (int t = 0; t < 2; ++t) {
    SceneObject& table = Table(scene, "Display Table " + std::to_string(t + 1), {1.5f, 0, -2.6f + 3.2f * t},
                               {1.6f, 0.8f, 0.8f}, 0x2f6f8f);
    for (int s = 0; s < 4; ++s) {
      // Slot centres fall at -0.57, -0.19, 0.19 and 0.57, symmetric about the table's middle. At y
      // = 0.84 the 0.02 thick plate rests on the top's upper face, 0.8 + 0.03.
      SceneObject& slot = p::Block(scene, "Slot " + std::to_string(s + 1), {-0.57f + 0.38f * s, 0.84f, 0},
                                   {0.3f, 0.02f, 0.4f}, p::Hex(0xf3efe6), p::Collide::None, &table);
      // At 0.32 wide with a spacing of 0.38, neighbouring boxes leave a gap, so a look meets one
      // slot at a time.
      slot.AddComponent<engine::BoxShape>(glm::vec3(0, 0.05f, 0), glm::vec3(0.32f, 0.12f, 0.42f));
      Interactable(slot, "TableSlot");
    }
  }
  // Card-play tables with two seats facing each other.
  for (int t = 0; t < 2; ++t) {
    const glm::vec3 at{-7.6f + 3.0f * t, 0, 4.2f};
    SceneObject& table =
        Table(scene, "Play Table " + std::to_string(t + 1), at, {1.0f, 0.75f, 1.0f}, 0x3f8f5a);
    // Yaw 180 puts this backrest at z = -1.0, away from the table; Seat B mirrors it at z = 1.0.
    Chair(scene, "Seat A", {0, 0, -0.8f}, 180, &table);
    Chair(scene, "Seat B", {0, 0, 0.8f}, 0, &table);
  }
}

void BuildDoorAndStreet(engine::Scene& scene) {
  SceneObject& door = p::Node(scene, "Door", {0, 0, 7.1f});
  SceneObject& plate = Interactable(p::Block(scene, "Sign Plate", {0, 2.35f, 0.14f}, {0.9f, 0.35f, 0.04f},
                                             p::Hex(0xd9463b), p::Collide::Solid, &door),
                                    "Door");
  (void)plate;
  p::Block(scene, "Door Frame", {0, 2.1f, 0}, {2.0f, 0.08f, 0.24f}, p::Hex(0x3b2a1c), p::Collide::None,
           &door);
  p::Node(scene, "Spawn Point", {-4, 0, 10});
  p::Node(scene, "Exit Point", {4, 0, 10});
  // Centred over the exit point and reaching from the ground to a height of 2.
  p::Volume(scene, "Leave Volume", {4, 1, 10}, {2, 2, 2}).tag = "Leave";
}

}  // namespace

// No builder here looks up what another one made, so their order among themselves is free.
void BuildFixtures(engine::Scene& scene) {
  BuildCounter(scene);
  BuildDesk(scene);
  BuildDelivery(scene);
  BuildTables(scene);
  BuildDoorAndStreet(scene);
  scene.CreateObject("Shop Racks").AddComponent<game::ShopRacks>();
}

}  // namespace scenes::shop
