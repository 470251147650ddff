/*
 * Builds the fixed surroundings of the shop: floor, walls, roof, lamps, fan, pavement, a street
 * with a looping car, and the sun. BuildRoom makes the "Room" node first because everything but
 * the sun hangs on it. The floor and pavement tops both lie at y 0, so the door gap has no step.
 * Parts that block or carry the player are solid or have a BoxShape, while decoration uses
 * Collide::None. Coordinates are worked out from one another by hand, so moving a wall means
 * moving its windows and lot bounds too.
 */
#include "engine/camera/Camera.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/shop/floor/Movers.h"
#include "scenes/kit/Props.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

namespace p = scenes::props;
using engine::SceneObject;

namespace {

// The roof, lamps, lintel and fan are placed relative to this height. The windows, stripe and back
// door have fixed heights and do not follow it.
constexpr float kWallHeight = 3.2f;

// Changes only the object's own renderer, not its children's, and does nothing if it has none. The
// walls and roof go through here so that they do not shade the room from the sun.
void NoShadow(SceneObject& o) {
  if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->castShadows = false;
}

SceneObject& Wall(engine::Scene& scene, const char* name, glm::vec3 center, glm::vec3 size,
                  SceneObject& parent) {
  SceneObject& w = p::Block(scene, name, center, size, p::Hex(0xe9e2d4), p::Collide::Solid, &parent);
  NoShadow(w);
  return w;
}

void BuildStreetCar(engine::Scene& scene, SceneObject& parent) {
  // The -90 degree turn lays the car's 4.2 m length along the street, which runs in x.
  SceneObject& car = p::Node(scene, "Car", {-30, 0, 13}, &parent, {0, -90, 0});
  p::Rounded(scene, "Body", {0, 0.55f, 0}, {1.8f, 0.7f, 4.2f}, p::Hex(0xd9463b), 0.15f, p::Collide::None,
             &car);
  p::Rounded(scene, "Cabin", {0, 1.1f, 0.3f}, {1.6f, 0.55f, 2.2f}, p::Hex(0x9fc7e8), 0.15f, p::Collide::None,
             &car);
  auto& tyres = car.AddComponent<game::TyreRotate>();
  tyres.axis = game::RotationAxis::X;
  tyres.rotationSpeed = 360;
  for (float x : {-0.9f, 0.9f})
    for (float z : {-1.3f, 1.3f}) {
      // The hub keeps the car's axes so that it can spin about X. The wheel below it holds the
      // fixed 90 degree tilt that lays the cylinder on its side; with both on one object the spin
      // would have to preserve the tilt.
      SceneObject& hub = p::Node(scene, "Tyre", {x, 0.35f, z}, &car);
      SceneObject& wheel = p::Cylinder(scene, "Wheel", {0, 0, 0}, 0.35f, 0.25f, p::Hex(0x22252b), &hub);
      wheel.transform().SetLocalEulerAngles({0, 0, 90});
      tyres.tyres.emplace_back(hub);
    }
  auto& move = car.AddComponent<game::MoveTransform>();
  move.movementDirection = game::MovementDirection::Forward;
  move.moveSpeed = 6;
  move.canMove = true;
  // Drives past again and again.
  auto& loop = car.AddComponent<game::ReturnAfterDistance>();
  // From x -30, a pass of 60 ends at x 30, inside the street's -40 to 40.
  loop.distance = 60;
}

}  // namespace

void BuildRoom(engine::Scene& scene) {
  SceneObject& room = scene.CreateObject("Room");

  // A 0.1 m slab centred at y -0.05 has its top at y 0, the level the other heights start from.
  SceneObject& floor =
      p::Block(scene, "Floor", {0, -0.05f, 0}, {20, 0.1f, 14}, p::Hex(0xb98d5e), p::Collide::Solid, &room);
  floor.tag = "Floor";
  // Tiles: a lighter checker on the wood.
  for (int x = -9; x <= 9; x += 2)
    for (int z = -6; z <= 6; z += 2)
      if (((x + z) / 2) % 2 == 0)
        NoShadow(p::Block(scene, "Tile", {x, 0.002f, z}, {1.96f, 0.004f, 1.96f}, p::Hex(0xc79c6b),
                          p::Collide::None, &room));

  const float h = kWallHeight;
  // Walls are centred 0.1 m outside the floor, so their inner faces meet its edge: -7.1 + 0.1 =
  // -7. The extra 0.4 m of length closes the corners.
  Wall(scene, "Wall Back", {0, h / 2, -7.1f}, {20.4f, h, 0.2f}, room);
  Wall(scene, "Wall Left", {-10.1f, h / 2, 0}, {0.2f, h, 14.4f}, room);
  Wall(scene, "Wall Right", {10.1f, h / 2, 0}, {0.2f, h, 14.4f}, room);
  // The front has the door gap (x -1..1) and two shop windows.
  Wall(scene, "Wall Front Left", {-5.5f, h / 2, 7.1f}, {9, h, 0.2f}, room);
  Wall(scene, "Wall Front Right", {5.5f, h / 2, 7.1f}, {9, h, 0.2f}, room);
  // Spans y 2.4 to 3.2, which leaves a door opening 2 m wide and 2.4 m high.
  Wall(scene, "Lintel", {0, h - 0.4f, 7.1f}, {2, 0.8f, 0.2f}, room);
  // The panes lie on the outer wall face at z 7.2; the wall behind them stays whole and does the
  // colliding.
  for (float x : {-5.5f, 5.5f})
    NoShadow(p::Block(scene, "Window", {x, 1.6f, 7.21f}, {5, 1.6f, 0.02f}, p::Hex(0x9fd0f0, 0.9f),
                      p::Collide::None, &room));
  // The back door (deliveries come in here).
  NoShadow(p::Block(scene, "Back Door", {5, 1.05f, -6.99f}, {1.2f, 2.1f, 0.04f}, p::Hex(0x7b5536),
                    p::Collide::None, &room));
  // The underside rests on the wall tops at y 3.2, and the size reaches the walls' outer faces.
  SceneObject& roof = p::Block(scene, "Roof", {0, h + 0.05f, 0}, {20.4f, 0.1f, 14.4f}, p::Hex(0xdcd6cb),
                               p::Collide::None, &room);
  NoShadow(roof);
  // The sun never reaches the ceiling; it reads as lit by the shop's lamps.
  roof.GetComponent<engine::MeshRenderer>()->material.unlit = true;
  for (float x : {-6.0f, 0.0f, 6.0f})
    for (float z : {-3.5f, 3.5f}) {
      // These panels only look lit: they are unlit material and carry no Light component.
      SceneObject& lamp = p::Block(scene, "Lamp", {x, h - 0.03f, z}, {1.4f, 0.05f, 0.3f}, p::Hex(0xfffbe8),
                                   p::Collide::None, &room);
      NoShadow(lamp);
      lamp.GetComponent<engine::MeshRenderer>()->material.unlit = true;
    }
  // A skirting stripe in the shop's colour.
  for (float z : {-6.99f})
    NoShadow(p::Block(scene, "Stripe", {0, 2.6f, z}, {20, 0.25f, 0.02f}, p::Hex(0x2f6f8f), p::Collide::None,
                      &room));

  // Outside: pavement and street.
  p::Block(scene, "Pavement", {0, -0.04f, 9.5f}, {40, 0.08f, 5}, p::Hex(0xa9a9a4), p::Collide::Solid, &room);
  // The street's top is at y -0.02, just under the pavement's, so the strip from z 11 to 12 where
  // they overlap stays hidden.
  p::Block(scene, "Street", {0, -0.06f, 14}, {80, 0.08f, 6}, p::Hex(0x3d3f45), p::Collide::None, &room);
  for (int x = -36; x <= 36; x += 6)
    NoShadow(p::Block(scene, "Lane", {x, -0.015f, 14}, {3, 0.01f, 0.2f}, p::Hex(0xf2f2f2), p::Collide::None,
                      &room));
  BuildStreetCar(scene, room);
  // The lot ends at the kerb and at the pavement's ends: the street is to look
  // at, and past the pavement there is nothing to stand on.
  NoShadow(p::Block(scene, "Kerb", {0, 0.06f, 11.95f}, {40, 0.12f, 0.1f}, p::Hex(0xc9c9c2), p::Collide::None,
                    &room));
  // Invisible colliders, since the nodes get no mesh. The frontage pieces run from x 20.05 to
  // 10.15 on each side, slightly into the side walls, so no gap is left beside the shop.
  const struct {
    const char* name;
    glm::vec3 center, size;
  } bounds[] = {
      {"Kerb Line", {0, 1.5f, 12.05f}, {40.4f, 3, 0.1f}},
      {"Pavement End Left", {-20.05f, 1.5f, 9.5f}, {0.1f, 3, 5.2f}},
      {"Pavement End Right", {20.05f, 1.5f, 9.5f}, {0.1f, 3, 5.2f}},
      {"Frontage Left", {-15.1f, 1.5f, 6.95f}, {9.9f, 3, 0.1f}},
      {"Frontage Right", {15.1f, 1.5f, 6.95f}, {9.9f, 3, 0.1f}},
  };
  for (const auto& b : bounds)
    p::Node(scene, std::string("Lot Bound ") + b.name, b.center, &room)
        .AddComponent<engine::BoxShape>(glm::vec3(0), b.size);

  // Ceiling fan.
  SceneObject& fan = p::Node(scene, "Ceiling Fan", {0, h - 0.35f, 0}, &room);
  p::Cylinder(scene, "Hub", {0, 0, 0}, 0.12f, 0.15f, p::Hex(0x6d6d6d), &fan);
  for (int i = 0; i < 4; ++i) {
    // Turning the arm carries its blade round the hub, so each blade has the same local offset. It
    // reaches from 0.1 to 1.0 m, starting inside the 0.12 m hub.
    SceneObject& arm = p::Node(scene, "Arm", {0, 0, 0}, &fan, {0, 90.0f * i, 0});
    NoShadow(p::Block(scene, "Blade", {0, 0, -0.55f}, {0.18f, 0.02f, 0.9f}, p::Hex(0x8a6a4a),
                      p::Collide::None, &arm));
  }
  auto& spin = fan.AddComponent<game::RotationTransform>();
  spin.axis = game::RotationAxis::Y;
  spin.rotationSpeed = 140;

  // Light: a warm sun through the windows plus the renderer's ambient.
  SceneObject& sun = p::Node(scene, "Sun", {0, 10, 0}, nullptr, {-55, 25, 0});
  // The sun takes no parent, so it is not part of the Room node. Only its intensity is set here;
  // other light settings keep their defaults.
  auto& light = sun.AddComponent<engine::Light>();
  light.intensity = 0.9f;
}

}  // namespace scenes::shop
