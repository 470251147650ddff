/*
 * Checks how a line of NPCs is numbered as it shrinks, and when a walking NPC reports its arrival.
 * Both tests build their objects in an empty TestWorld.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/studio/construction/NPCController.h"
#include "game/studio/construction/QueueManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

TEST(QueueManagerTest, DequeueRenumbersTheLineAndRemembersThePlaceLeft) {
  engine::testing::TestWorld world;
  auto& queue = world.scene().CreateObject("Queue").AddComponent<QueueManager>();
  std::vector<NPCController*> npcs;
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& o = world.scene().CreateObject("NPC " + std::to_string(i));
    // Distinct x values let a returned position tell which NPC holds a place.
    o.transform().SetPosition({static_cast<float>(i), 0, 0});
    npcs.push_back(&o.AddComponent<NPCController>());
    queue.Enqueue(*npcs.back());
    EXPECT_EQ(npcs.back()->currentQueueIndex, i);
  }
  queue.Dequeue();
  EXPECT_EQ(npcs[0]->currentQueueIndex, -1);
  EXPECT_EQ(npcs[0]->previousQueueIndex, 0);
  EXPECT_EQ(npcs[1]->currentQueueIndex, 0);
  EXPECT_EQ(npcs[2]->currentQueueIndex, 1);
  // NPC 2 now holds place 1, so its x of 2 comes back; place 2 no longer exists and gives the zero
  // vector.
  EXPECT_EQ(queue.GetQueuePosition(1), glm::vec3(2, 0, 0));
  EXPECT_EQ(queue.GetQueuePosition(2), glm::vec3(0));
  queue.ClearQueue();
  queue.Dequeue();  // an empty line is left alone
  EXPECT_EQ(npcs[1]->currentQueueIndex, 0);
}

TEST(NPCControllerTest, AWalkEndingWithinArrivalReachRunsItsActionInsideTheCall) {
  engine::testing::TestWorld world;
  engine::SceneObject& o = world.scene().CreateObject("Walker");
  auto& npc = o.AddComponent<NPCController>();
  engine::SceneObject& spot = world.scene().CreateObject("Spot");
  // Close enough to count as reached at once, so the callback runs before StartMoving returns.
  spot.transform().SetPosition({0.15f, 0, 0});
  world.Step();
  bool arrived = false;
  npc.StartMoving(spot.transform(), [&] { arrived = true; });
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(npc.IsMoving());
  // Arrival is reported early, yet the NPC still covers the remaining 0.15.
  world.Advance(0.35f);
  EXPECT_NEAR(o.transform().position().x, 0.15f, 1e-4f);
}

}  // namespace
}  // namespace game
