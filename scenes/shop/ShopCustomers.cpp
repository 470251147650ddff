/*
 * Sets up what the shop's customers need: ground to walk on, a line at the counter, display and
 * play tables, places to wait, and the templates they are spawned from. BuildCustomers runs these
 * steps over fixtures that must already stand in the scene, finds them by name, and passes over
 * those that are absent. Volumes and positions are handed to the game's components, which do the
 * work at run time. The templates only hold build functions; a customer's or companion's body
 * parts, outfits and cards are made when such a function runs on a new root.
 */
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Mannequin.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/customers/CustomerPayment.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/customers/CustomerTriggers.h"
#include "game/shop/customers/NPCWalker.h"
#include "game/shop/customers/StoreNPCCompanion.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/customers/WaitingPlaces.h"
#include "game/shop/floor/RackManager.h"
#include "game/shop/tables/Seat.h"
#include "game/shop/tables/ShopTables.h"
#include "game/shop/tables/Table.h"
#include "game/shop/tables/TableManager.h"
#include "scenes/kit/Characters.h"
#include "scenes/kit/Interactable.h"
#include "scenes/kit/Props.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

namespace p = scenes::props;
namespace kit = scenes::kit;
using engine::SceneObject;

namespace {

// A natural walking pace. The crowd keeps walkers a little apart from those
// standing near their goal, so they count as there within half a metre or
// so; the volumes they walk into put them on their exact places.
constexpr kit::Gait kGait{.speed = 1.4f, .stoppingDistance = 0.6f};

// One row of the outfit table. Colours are plain hex values that p::Hex turns into vectors, and
// extraKind picks the branch in BuildOutfits that makes the worn piece.
struct OutfitStyle {
  const char* name;
  uint32_t shirt, trousers, shoes, skin;
  uint32_t extra;  // colour of what the outfit adds
  int extraKind;   // 0 cap, 1 shoulder bag, 2 scarf, 3 beanie
};

// BuildOutfits steps through this table in a circle, so the order decides which outfits a variant
// gets. The orange style has kind 0 too and therefore wears a cap in its shirt's colour.
constexpr OutfitStyle kOutfits[] = {
    {"Outfit Red Cap", 0xc8463c, 0x2f3b4c, 0x222222, 0xe0b48c, 0xc8463c, 0},
    {"Outfit Green Bag", 0x4f9a5a, 0x5a4a3a, 0x3a2a1a, 0xc69070, 0x8a6a3a, 1},
    {"Outfit Yellow Scarf", 0x3a6fb0, 0x303030, 0x5a3020, 0x8d5a3c, 0xf2c230, 2},
    {"Outfit Purple Beanie", 0xe8e2d6, 0x6a3f8f, 0x1f1f2f, 0xf0c8a8, 0x6a3f8f, 3},
    {"Outfit Orange Hoodie", 0xe8883a, 0x3a4a5a, 0xdedede, 0xb07a58, 0xe8883a, 0},
};

// Gives a character four of the five styles, starting at first and wrapping round. With first = 3
// they are entries 3, 4, 0 and 1, and entry 2 is left out, so variants 0 to 4 each lack a
// different style. first must not be negative, or the index would be too.
std::vector<engine::Ref<SceneObject>> BuildOutfits(engine::Scene& scene, SceneObject& root, int first) {
  std::vector<engine::Ref<SceneObject>> clothes;
  const int count = static_cast<int>(std::size(kOutfits));
  for (int i = 0; i < 4; ++i) {
    const OutfitStyle& s = kOutfits[(first + i) % count];
    SceneObject& outfit = p::Node(scene, s.name, {0, 0, 0}, &root);
    // The outfit's node holds just the colours and a list of worn pieces. The pieces are attached
    // through the character's root and a body slot, so the list is how an outfit knows which of
    // them belong to it.
    auto& o = outfit.AddComponent<game::Outfit>();
    o.look.shirt = p::Hex(s.shirt);
    o.look.trousers = p::Hex(s.trousers);
    o.look.shoes = p::Hex(s.shoes);
    o.look.skin = p::Hex(s.skin);
    const glm::vec4 c = p::Hex(s.extra);
    // build is generic because each lambda passed in has a type of its own. Those lambdas copy the
    // colour, so their templates don't depend on this loop's variables.
    auto wear = [&](kit::Slot slot, const char* name, glm::vec3 at, auto build) {
      o.worn.emplace_back(kit::Wear(root, slot, engine::Template{name, build}, at));
    };
    switch (s.extraKind) {
      case 0:
        wear(kit::Slot::Head, "Cap", {0, 1.74f, 0}, [c](SceneObject& cap) {
          // The peak is at negative z because characters face along -Z; the hands, cards and
          // payment point are placed in front by the same rule.
          p::Block(cap.scene(), "Crown", {0, 0, 0}, {0.24f, 0.07f, 0.26f}, c, p::Collide::None, &cap);
          p::Block(cap.scene(), "Peak", {0, -0.02f, -0.17f}, {0.2f, 0.02f, 0.12f}, c, p::Collide::None, &cap);
        });
        break;
      case 1:
        wear(kit::Slot::Spine, "Bag", {0.27f, 0.95f, 0.05f}, [c](SceneObject& bag) {
          // The strap, tilted by 35 degrees, runs from just above the pouch at the hip up across
          // the chest to the other shoulder. Moving the pouch means moving the strap as well.
          p::Block(bag.scene(), "Pouch", {0, 0, 0}, {0.08f, 0.26f, 0.22f}, c, p::Collide::None, &bag);
          p::Block(bag.scene(), "Strap", {-0.22f, 0.3f, -0.05f}, {0.46f, 0.04f, 0.02f}, c, p::Collide::None,
                   &bag)
              .transform()
              .SetLocalEulerAngles({0, 0, -35});
        });
        break;
      case 2:
        wear(kit::Slot::Spine, "Scarf", {0, 1.47f, 0}, [c](SceneObject& scarf) {
          p::Block(scarf.scene(), "Wrap", {0, 0, 0}, {0.3f, 0.08f, 0.24f}, c, p::Collide::None, &scarf);
          p::Block(scarf.scene(), "Scarf End", {0.08f, -0.14f, -0.13f}, {0.08f, 0.22f, 0.03f}, c,
                   p::Collide::None, &scarf);
        });
        break;
      // Kind 3 and any number without a case of its own end up with a beanie.
      default:
        wear(kit::Slot::Head, "Beanie", {0, 1.76f, 0.01f}, [c](SceneObject& beanie) {
          p::Block(beanie.scene(), "Knit", {0, 0, 0}, {0.23f, 0.1f, 0.24f}, c, p::Collide::None, &beanie);
        });
        break;
    }
    // No outfit is picked or hidden here. The four go back as a list, which the templates put in
    // the clothes field of the controller or companion.
    clothes.emplace_back(outfit);
  }
  return clothes;
}

// A hand of three cards, hidden until someone shows it. The cards are 0.04 apart but 0.063 wide,
// so they overlap, and the outer two lean outward by 15 degrees: card 0 is at x = -0.04 with +15,
// card 2 at 0.04 with -15.
SceneObject& FannedCards(engine::Scene& scene, SceneObject& parent, glm::vec3 at) {
  SceneObject& cards = p::Node(scene, "Cards", at, &parent);
  for (int i = 0; i < 3; ++i) {
    SceneObject& card = p::Block(scene, "Card", {(i - 1) * 0.04f, 0, 0}, {0.063f, 0.088f, 0.004f},
                                 p::Hex(i == 1 ? 0x3a6fd8 : 0xf3efe6), p::Collide::None, &cards);
    card.transform().SetLocalEulerAngles({-20, 0, (1 - i) * 15.0f});
  }
  cards.SetActive(false);
  return cards;
}

// Makes the look, the tag-like name for interaction and the shape of a payment item. The
// game::Payment component is not added here; BuildCheckout wraps the template to add it.
engine::Template PaymentTemplate(bool cash) {
  return {cash ? "Cash Payment" : "Card Payment", [cash](SceneObject& root) {
            engine::Scene& scene = root.scene();
            kit::Interactable(root, cash ? "Cash" : "BankCard");
            if (cash) {
              p::Block(scene, "Bills", {0, 0, 0}, {0.16f, 0.012f, 0.07f}, p::Hex(0x6fbf73), p::Collide::None,
                       &root);
              // Slightly thicker and deeper than the bills, so the band shows on their faces
              // instead of being buried in them.
              p::Block(scene, "Band", {0, 0, 0}, {0.03f, 0.016f, 0.072f}, p::Hex(0xf3efe6), p::Collide::None,
                       &root);
            } else {
              p::Block(scene, "Card", {0, 0, 0}, {0.086f, 0.005f, 0.054f}, p::Hex(0x2a4fa8), p::Collide::None,
                       &root);
              p::Block(scene, "Chip", {-0.022f, 0.003f, 0.0f}, {0.012f, 0.002f, 0.01f}, p::Hex(0xe8c860),
                       p::Collide::None, &root);
            }
            // Larger than what is drawn, 0.08 high against 0.012 for the bills, so that such a
            // thin item is easy to point at.
            root.AddComponent<engine::BoxShape>(glm::vec3(0), glm::vec3(0.2f, 0.08f, 0.12f));
          }};
}

// The variant is only the first outfit passed to BuildOutfits; in all else the customers are
// alike. It is copied into the build function, which may run long after this call returns.
engine::Template CustomerTemplate(int variant) {
  return {"Customer", [variant](SceneObject& root) {
            engine::Scene& scene = root.scene();
            root.tag = "NPC";
            kit::Walker(root, engine::AnimationGraph::Customer(), kGait);
            auto& body = root.AddComponent<engine::Body>();
            body.useGravity = false;
            body.freezeRotation = true;
            body.mass = 70.0f;
            // The agent alone moves a customer: a body the simulation could
            // push (by someone stepping into line, or the player) would carry
            // its agent off the walkable floor and into the fixtures.
            body.SetKinematic(true);
            // Clear of the floor, so the body never rests on it.
            root.AddComponent<engine::CapsuleShape>(glm::vec3(0, 0.95f, 0), 0.28f, 1.7f);
            auto& npc = root.AddComponent<game::StoreNPCController>();
            npc.clothes = BuildOutfits(scene, root, variant);
            npc.handTransform = p::Node(scene, "Hand Point", {0.22f, 1.0f, -0.32f}, &root).transform();
            SceneObject& payPoint = p::Node(scene, "Payment Point", {0.18f, 1.2f, -0.45f}, &root);
            auto& pay = payPoint.AddComponent<game::CustomerPayment>();
            // These are the plain templates. The wrapper from BuildCheckout replaces both fields
            // after this build function has finished.
            pay.cashPrefab = PaymentTemplate(true);
            pay.cardPrefab = PaymentTemplate(false);
            npc.customerPayment = pay;
            npc.cards = FannedCards(scene, root, {0, 1.05f, -0.35f});
          }};
}

// Shares the gait, outfits and cards of a customer, but adds no physics body, capsule, "NPC" tag
// or payment point, so a companion has nothing to pay with.
engine::Template CompanionTemplate(int variant) {
  return {"Companion", [variant](SceneObject& root) {
            engine::Scene& scene = root.scene();
            kit::Walker(root, engine::AnimationGraph::Companion(), kGait);
            auto& companion = root.AddComponent<game::StoreNPCCompanion>();
            companion.clothes = BuildOutfits(scene, root, variant);
            companion.cards = FannedCards(scene, root, {0, 1.05f, -0.35f});
          }};
}

// An obstacle of the navigation's own over a fixture, so that the fixture
// itself is left as it is.
void Obstacle(SceneObject& nav, SceneObject* over, glm::vec3 center, glm::vec3 size) {
  // Lets callers pass the result of scene.Find directly; a fixture that is not there simply leaves
  // no obstacle.
  if (!over) return;
  SceneObject& o = nav.scene().CreateObject("Obstacle " + over->name, &nav.transform());
  // The pose is copied once, and the centre and size are in the fixture's own frame, so a turned
  // rack gets a turned obstacle. Moving the fixture later does not move the obstacle with it.
  o.transform().SetPositionAndRotation(over->transform().position(), over->transform().rotation());
  o.AddComponent<engine::NavObstacle>(center, size);
}

void BuildNavigation(engine::Scene& scene) {
  SceneObject& nav = scene.CreateObject("Navigation");
  // The shop floor and the pavement outside; their tops are at 0.
  nav.AddComponent<engine::NavFloor>(glm::vec3(0, -0.05f, 0), glm::vec3(20, 0.1f, 14));
  // The shop floor ends at z = 7 and this strip covers z = 7 to 12, so the two meet without a gap.
  // A gap would cut the shop off from the street.
  SceneObject& pavement = p::Node(scene, "Pavement Walk", {0, 0, 9.5f}, &nav);
  pavement.AddComponent<engine::NavFloor>(glm::vec3(0, -0.04f, 0), glm::vec3(40, 0.08f, 5));
  // Centres are in world coordinates, since the nodes they go on stand at the origin. The front
  // wall is in two parts, from x = -10 to -1 and from 1 to 10; the 2 units between them are the
  // doorway and must stay open.
  const struct {
    const char* name;
    glm::vec3 center, size;
  } walls[] = {
      {"Back", {0, 1.6f, -7.1f}, {20.4f, 3.2f, 0.2f}},
      {"Left", {-10.1f, 1.6f, 0}, {0.2f, 3.2f, 14.4f}},
      {"Right", {10.1f, 1.6f, 0}, {0.2f, 3.2f, 14.4f}},
      {"Front Left", {-5.5f, 1.6f, 7.1f}, {9, 3.2f, 0.2f}},
      {"Front Right", {5.5f, 1.6f, 7.1f}, {9, 3.2f, 0.2f}},
  };
  for (const auto& w : walls)
    p::Node(scene, std::string("Wall ") + w.name, {0, 0, 0}, &nav)
        .AddComponent<engine::NavObstacle>(w.center, w.size);
  for (const char* rack : {"Rack 1", "Rack 2", "Rack 3"})
    Obstacle(nav, scene.Find(rack), {0, 1.0f, 0}, {2.4f, 2.0f, 0.55f});
  Obstacle(nav, scene.Find("Counter"), {0, 0.5f, 0}, {0.9f, 1.0f, 3.2f});
  Obstacle(nav, scene.Find("Desk"), {0, 0.4f, 0}, {1.8f, 0.8f, 0.9f});
  // Behind the counter and round the laptop desk is the shopkeeper's side,
  // wall to wall: no customer walks or is put there.
  p::Node(scene, "Staff Side", {0, 0, 0}, &nav)
      .AddComponent<engine::NavObstacle>(glm::vec3(8.1f, 1.0f, 0), glm::vec3(3.9f, 2.0f, 14.4f));
  for (const char* table : {"Display Table 1", "Display Table 2"})
    Obstacle(nav, scene.Find(table), {0, 0.4f, 0}, {1.6f, 0.8f, 0.8f});
  // Smaller than the top, so that the chairs stay on walkable ground.
  for (const char* table : {"Play Table 1", "Play Table 2"})
    Obstacle(nav, scene.Find(table), {0, 0.4f, 0}, {0.5f, 0.8f, 0.5f});
}

// Returns null without a counter. Otherwise it puts a manager on the counter if there is none, and
// BuildCheckout later picks up that same one.
game::CounterManager* BuildCounterQueue(engine::Scene& scene) {
  SceneObject* counterObject = scene.Find("Counter");
  if (!counterObject) return nullptr;
  game::CounterManager* counter = counterObject->GetComponent<game::CounterManager>();
  if (!counter) counter = &counterObject->AddComponent<game::CounterManager>();
  // Spots are numbered from 0 without gaps, and the first number not found ends the line. With
  // spots 0, 1 and 3 in the scene, only 0 and 1 would be used.
  for (int i = 0;; ++i) {
    SceneObject* spot = scene.Find("Counter/Queue/Queue Spot " + std::to_string(i));
    if (!spot) break;
    // Appended without a check, so queuePositions must be empty at the start. Only then does a
    // spot's place in the list match the spotIndex given to its trigger below.
    counter->queuePositions.emplace_back(spot->transform());
    // A volume on every spot stops whoever steps on it; it stands on the
    // spot, since customers are put on the volume's own position.
    SceneObject& volume = p::Node(scene, "Queue Volume", {0, 0, 0}, spot);
    volume.AddComponent<engine::BoxShape>(glm::vec3(0, 1.0f, 0), glm::vec3(1.0f, 2.0f, 1.0f)).isTrigger =
        true;
    volume.AddComponent<game::CounterQueueTrigger>().spotIndex = i;
  }
  // Leaves places that are already set. The ones made here also keep BuildCheckout from adding its
  // own two.
  if (counter->itemPlacementPositions.empty())
    for (int i = 0; i < 2; ++i)
      counter->itemPlacementPositions.emplace_back(p::Node(scene, "Item Place " + std::to_string(i + 1),
                                                           {-0.2f, 1.02f, 0.05f + 0.3f * i}, counterObject)
                                                       .transform());
  if (SceneObject* volume = scene.Find("Counter/Counter Volume"))
    volume->AddComponent<game::CashOutOnCounter>().counterManager = *counter;
  if (SceneObject* exit = scene.Find("Exit Point")) counter->leavePosition = exit->transform();
  if (SceneObject* leave = scene.Find("Leave Volume")) leave->AddComponent<game::LeavePosition>();
  return counter;
}

// Gives each display table a spot to stand on and a TableManager. Without a ShopRacks in the scene
// the stations are still built, but they are not listed with the racks.
void BuildDisplayStations(engine::Scene& scene) {
  auto* racks = scene.FindObjectOfType<game::ShopRacks>(true);
  for (const char* name : {"Display Table 1", "Display Table 2"}) {
    SceneObject* table = scene.Find(name);
    if (!table) continue;
    // The stand is on the back side: buyers of the other table walk round
    // the far end of this one, away from its volume.
    SceneObject& volume = p::Volume(scene, "Table Volume", {0, 1.0f, -0.85f}, {0.7f, 2.0f, 0.7f}, table);
    volume.tag = "TableStation";
    auto& manager = volume.AddComponent<game::TableManager>();
    // The same spot as the volume, turned by 180 degrees: characters face -Z, so whoever stands
    // behind the table this way looks at it.
    manager.tablePosition = p::Node(scene, "Table Position", {0, 0, -0.85f}, table, {0, 180, 0}).transform();
    if (racks) racks->tableManagers.emplace_back(manager);
  }
}

// Turns the play tables into places to sit and play. A chair that is not found is skipped, so a
// table can end up with fewer than two seats.
void BuildPlayTables(engine::Scene& scene) {
  for (const char* name : {"Play Table 1", "Play Table 2"}) {
    SceneObject* tableObject = scene.Find(name);
    if (!tableObject) continue;
    auto& table = tableObject->AddComponent<game::Table>();
    SceneObject& cards = p::Node(scene, "Table Cards", {0, 0.785f, 0}, tableObject);
    for (int i = 0; i < 5; ++i) {
      // Five cards from x = -0.2 to 0.2, with colour and depth alternating and the angle growing
      // by 10 degrees a card. Card 3 is blue, at x = 0.1, z = 0.05, turned by 10 degrees.
      SceneObject& card =
          p::Block(scene, "Card", {-0.2f + 0.1f * i, 0, (i % 2) * 0.05f}, {0.063f, 0.004f, 0.088f},
                   p::Hex(i % 2 ? 0x3a6fd8 : 0xd8463a), p::Collide::None, &cards);
      card.transform().SetLocalEulerAngles({0, -20.0f + 10.0f * i, 0});
    }
    cards.SetActive(false);
    table.cards = cards;
    for (const char* seatName : {"Seat A", "Seat B"}) {
      engine::Transform* chair = tableObject->transform().Find(seatName);
      if (!chair) continue;
      auto& seat = chair->object().AddComponent<game::Seat>();
      seat.sittingPosition = p::Node(scene, "Sitting Position", {0, 0, 0.05f}, &chair->object()).transform();
      table.seats.emplace_back(seat);
    }
  }
  // Created last, when the tables and their seats are complete.
  scene.CreateObject("Shop Tables").AddComponent<game::ShopTables>();
}

// Where customers wait while their station or the line is full: along the
// walls and in the corners, off the ways to the racks, the tables, the line
// and the door.
void BuildWaitingPlaces(engine::Scene& scene) {
  SceneObject& root = scene.CreateObject("Waiting Places");
  auto& waiting = root.AddComponent<game::WaitingPlaces>();
  // Floor positions as x and z; the second number becomes z when the nodes are made. Neighbours
  // are at least 0.8 apart, which leaves room between two customers whose capsules are 0.56 wide.
  // Keep that distance when adding places.
  std::vector<glm::vec2> at;
  for (float x : {-9.3f, -8.4f, -7.5f, -6.6f, -5.7f}) at.push_back({x, 6.35f});  // the front, by the windows
  for (float z : {0.2f, 1.1f, 2.0f, 2.9f, -4.1f, -5.0f}) at.push_back({-9.4f, z});  // the left wall
  for (float z : {0.2f, 1.1f, 2.0f}) at.push_back({-8.5f, z});
  for (float x : {-0.4f, 0.5f, 1.4f, 2.3f})  // between Rack 2 and the delivery mat
    for (float z : {-6.4f, -5.5f}) at.push_back({x, z});
  for (float x : {3.4f, 4.3f, 5.2f})  // past the end of the line
    for (float z : {-3.6f, -4.4f}) at.push_back({x, z});
  for (glm::vec2 p :
       {glm::vec2(2.2f, 6.3f), glm::vec2(3.1f, 6.3f), glm::vec2(4.0f, 6.3f), glm::vec2(4.9f, 6.3f),
        glm::vec2(4.0f, 5.4f), glm::vec2(4.9f, 5.4f)})  // right of the door, off the way out
    at.push_back(p);
  // Names count from 1 while the list counts from 0, so "Waiting Place 1" is places[0].
  for (size_t i = 0; i < at.size(); ++i)
    waiting.places.emplace_back(
        p::Node(scene, "Waiting Place " + std::to_string(i + 1), {at[i].x, 0, at[i].y}, &root).transform());
}

}  // namespace

// Hands out the same template the spawner starts with, without the wrapping that BuildCheckout
// gives to the spawner's own list.
engine::Template ShopCustomerTemplate(int variant) {
  return CustomerTemplate(variant);
}
engine::Template ShopCompanionTemplate(int variant) {
  return CompanionTemplate(variant);
}

// Call this before BuildCheckout, which reuses the counter's manager and wraps the customer
// templates it finds in the spawner.
game::CustomerSpawner& BuildCustomers(engine::Scene& scene) {
  BuildNavigation(scene);
  BuildCounterQueue(scene);
  BuildDisplayStations(scene);
  BuildPlayTables(scene);
  BuildWaitingPlaces(scene);
  auto& spawner = scene.CreateObject("Customer Spawner").AddComponent<game::CustomerSpawner>();
  // Customers take variants 0 to 2 and companions 3 and 4, so no two templates start from the same
  // outfit. A variant past 4 would wrap round and repeat one of these sets.
  for (int v = 0; v < 3; ++v) spawner.customerPrefabs.push_back(CustomerTemplate(v));
  for (int v = 3; v < 5; ++v) spawner.companionPrefabs.push_back(CompanionTemplate(v));
  // Both points are optional here; if the scene lacks one, that field of the spawner keeps its
  // default.
  if (SceneObject* spawn = scene.Find("Spawn Point")) spawner.spawnPoint = spawn->transform();
  if (SceneObject* exit = scene.Find("Exit Point")) spawner.exitPoint = exit->transform();
  return spawner;
}

}  // namespace scenes::shop
