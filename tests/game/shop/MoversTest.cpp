/*
 * Checks that MoveTransform and RotationTransform cover the expected distance and angle over 60
 * steps, with the car standing still until canMove is set.
 */
#include <glm/gtc/quaternion.hpp>

#include "game/shop/floor/Movers.h"
#include "tests/game/shop/ShopFixture.h"

namespace game::testing {

using MoversTest = ShopFixture;

TEST_F(MoversTest, MoversTravelAtTheirSpeed) {
  auto& car = scene().CreateObject("Car");
  auto& move = car.AddComponent<MoveTransform>();
  auto& wheel = scene().CreateObject("Wheel");
  auto& spin = wheel.AddComponent<RotationTransform>();
  world->Step();
  world->Advance(1.0f);
  EXPECT_NEAR(car.transform().position().z, 0.0f, 1e-4f);  // switched off

  move.canMove = true;
  const glm::vec3 start = car.transform().position();
  // The wheel is not switched on here as the car is, so its turn is measured from this point on.
  const glm::quat turned = wheel.transform().rotation();
  world->Step(60);
  EXPECT_NEAR(glm::distance(car.transform().position(), start), 5.0f, 1e-3f);
  EXPECT_NEAR(car.transform().position().z, start.z - 5.0f, 1e-3f);  // forward is -Z
  // Multiplying by the inverse of the earlier rotation leaves only the turn made during the 60
  // steps.
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(turned) * wheel.transform().rotation())), 100.0f, 0.05f);
  (void)spin;
}

}  // namespace game::testing
