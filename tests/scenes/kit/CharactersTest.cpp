/*
 * Checks two ways of fitting out scene objects: a walker with a cap on its head and another in its
 * right hand, and an object made interactable. Both tests build in an empty scene and step one
 * frame before looking at the result. The walker's cap is checked on the standing body first, then
 * again after the head joint has turned.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationGraph.h"
#include "engine/anim/Mannequin.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/render/Outline.h"
#include "scenes/SceneRegistry.h"
#include "scenes/kit/Characters.h"
#include "scenes/kit/Interactable.h"
#include "scenes/kit/Props.h"
#include "tests/support/TestWorld.h"

namespace scenes::kit {
namespace {

using engine::SceneObject;
using engine::testing::TestWorld;

// The block is parented to the cap, which gives the worn item a child whose layer can be checked
// as well as its own.
engine::Template Cap() {
  return {"Cap", [](SceneObject& cap) {
            props::Block(cap.scene(), "Crown", {0, 0, 0}, {0.24f, 0.07f, 0.26f}, props::Hex(0xc8463c),
                         props::Collide::None, &cap);
          }};
}

class CharactersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAll();
    world = std::make_unique<TestWorld>();
    engine::Runtime::RegisterScene("Kit Test", [](engine::Scene&) {});
    world->LoadScene("Kit Test");
  }
  // A walker built the way a template builds one: worn things go on before the rig's own creation.
  SceneObject& Character(glm::vec3 at) {
    engine::Template person{"Person", [](SceneObject& root) {
                              root.SetLayer("NPC");
                              Walker(root, engine::AnimationGraph::Customer());
                              // The offset counts from the character's root: for a person at (2,
                              // 0, -1), (0, 1.74, 0) puts the cap at (2, 1.74, -1).
                              Wear(root, Slot::Head, Cap(), {0, 1.74f, 0});
                              Wear(root, Slot::RightHand, Cap(), {0.3f, 1.0f, 0});
                            }};
    return world->scene().Spawn(person, at);
  }
  std::unique_ptr<TestWorld> world;
};

// A worn item sits where it was put on the standing body, hangs on its
// slot's joint, takes the character's layer, and follows the joint when it turns.
TEST_F(CharactersTest, WornItemsHangOnTheirJointAndFollowIt) {
  SceneObject& person = Character({2, 0, -1});
  world->Step();
  auto* body = person.GetComponent<engine::Mannequin>();
  ASSERT_NE(body, nullptr);
  engine::Transform* head = body->joint(engine::Joint::Head);
  ASSERT_NE(head, nullptr);
  engine::Transform* capOnHead = head->Find("Cap");
  ASSERT_NE(capOnHead, nullptr) << "the cap is not on the head joint";
  SceneObject* cap = &capOnHead->object();
  EXPECT_EQ(cap->layer(), person.layer());
  EXPECT_EQ(cap->transform().Find("Crown")->object().layer(), person.layer());
  EXPECT_NEAR(glm::distance(cap->transform().position(), glm::vec3(2, 1.74f, -1)), 0.0f, 0.05f);
  ASSERT_NE(body->hand(true), nullptr);
  EXPECT_NE(body->hand(true)->Find("Cap"), nullptr);

  // Nodding moves the cap with the head.
  const glm::vec3 before = cap->transform().position();
  // The cap's place in the head's own frame, taken before the turn. It stays constant while the
  // cap is rigidly attached, so the last check can rebuild the expected world position from it.
  const glm::vec3 offset = glm::inverse(head->rotation()) * (before - head->position());
  head->SetLocalRotation(head->localRotation() * glm::angleAxis(glm::radians(40.0f), glm::vec3(1, 0, 0)));
  // A point at distance r from the turning axis moves 2 r sin(20°), about 0.68 r, so this holds
  // once the cap sits roughly 0.03 off the axis.
  EXPECT_GT(glm::distance(cap->transform().position(), before), 0.02f);
  EXPECT_NEAR(glm::distance(cap->transform().position(), head->position() + head->rotation() * offset), 0.0f,
              1e-4f);
}

TEST_F(CharactersTest, AnInteractableIsTaggedOnItsLayerWithItsOutlineOff) {
  SceneObject& o = Interactable(world->scene().CreateObject("Laptop"), "Laptop");
  world->Step();
  EXPECT_EQ(o.tag, "Laptop");
  // Comparing through the name keeps the test independent of the layer's number.
  EXPECT_EQ(o.layer(), engine::Layers::NameToLayer("Interactable"));
  auto* outline = o.GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_FALSE(outline->isOn());
}

}  // namespace
}  // namespace scenes::kit
