#pragma once
// The pieces of the shop scene, built in order by BuildShop.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace game {
class PlayerInteraction;
class ShopHud;
class CustomerSpawner;
class PriceTag;
class Shelf;
class ShopModelHost;
}  // namespace game

namespace scenes::shop {

// Floor, walls, roof, lights, the street and its movers.
void BuildRoom(engine::Scene& scene);
// Three racks of four shelves with price tags and rack volumes.
void BuildRacks(engine::Scene& scene);
// A price tag on `parent` for the shelf, with its label drawn over it.
game::PriceTag& PlacePriceTag(engine::Scene& scene, game::Shelf& shelf, engine::SceneObject& parent,
                              glm::vec3 at, glm::vec3 size, const std::string& labelName);
// Counter, laptop desk, delivery point, tables, door, spawn and exit points.
void BuildFixtures(engine::Scene& scene);
// The first-person player with camera, hand and card holder.
game::PlayerInteraction& BuildPlayer(engine::Scene& scene);
// HUD, price panel and pause menu; wires the player in.
game::ShopHud& BuildHud(engine::Scene& scene, game::PlayerInteraction& player);
// The card catalogue, the pack-opening screen, the collection screen and the
// display-table slots; after the HUD.
void BuildCards(engine::Scene& scene);
// Walkable floor, the counter's queue, table stations and seats, and the
// customer spawner with its customer and companion templates.
game::CustomerSpawner& BuildCustomers(engine::Scene& scene);
engine::Template ShopCustomerTemplate(int variant);
engine::Template ShopCompanionTemplate(int variant);
// The laptop's order menu and delivery countdown; the shop door's sign.
void BuildOrdering(engine::Scene& scene);
// The objective line, the tutorial with its arrows and completion panel, and
// the opening cutscene of a first visit.
void BuildGuidance(engine::Scene& scene);
// The checkout at the counter: its seat and view, bag, till screen, cash
// register, and the keypad and register panels on the HUD; after the customers.
void BuildCheckout(engine::Scene& scene);
// Presentation listens to the model's events; after every part it hears.
void WireShop(game::ShopModelHost& host, game::ShopHud& hud);
// The floor's events to the sounds, the guidance, the ads and the analytics
// (the HUD listens itself); once the parts exist.
void WireFloor(game::ShopModelHost& host, game::ShopHud& hud, game::PlayerInteraction& player);
// What keeps the shop between runs; after everything it brings back.
void BuildKeeper(engine::Scene& scene);

}  // namespace scenes::shop
