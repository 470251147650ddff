#include "engine/anim/Mannequin.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

struct MannequinTest : ::testing::Test {
  TestWorld world;
  SceneObject* character = nullptr;
  AnimationController* anim = nullptr;
  Mannequin* body = nullptr;

  void SetUp() override {
    Scene::BuildScope scope(world.scene());
    character = &world.scene().CreateObject("Actor");
    character->transform().SetPosition({3, 0, -2});
    character->transform().SetEulerAngles({0, 90, 0});  // facing -X: positions below are in its own space
    anim = &character->AddComponent<AnimationController>(AnimationGraph::Actor());
    anim->transitionDuration = 0;
    body = &character->AddComponent<Mannequin>();
  }

  // A point of the rig in the character's own space (x right, y up, -z ahead).
  glm::vec3 Local(Transform* t) const { return character->transform().InverseTransformPoint(t->position()); }
  glm::vec3 Joint(engine::Joint j) const { return Local(body->joint(j)); }
  glm::vec3 Hand(bool right) const { return Local(body->hand(right)); }
  glm::vec3 Knee(bool right) const { return Joint(right ? Joint::RightLowerLeg : Joint::LeftLowerLeg); }
  glm::vec3 Foot(bool right) const {
    return Local(character->transform().Find(right ? "Hips/RightUpperLeg/RightLowerLeg/RightFoot"
                                                   : "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"));
  }
};

TEST_F(MannequinTest, RigHasHeadTorsoArmsAndLegsThatAreDrawn) {
  ASSERT_TRUE(body->isBuilt());
  for (const char* path : {"Hips/Spine/Torso", "Hips/Spine/Head/HeadShape", "Hips/Spine/LeftUpperArm/LeftUpperArmShape",
                           "Hips/Spine/RightUpperArm/RightLowerArm/RightLowerArmShape",
                           "Hips/LeftUpperLeg/LeftUpperLegShape", "Hips/RightUpperLeg/RightLowerLeg/RightLowerLegShape",
                           "Hips/Spine/RightUpperArm/RightLowerArm/RightHand"}) {
    EXPECT_NE(character->transform().Find(path), nullptr) << path;
  }
  auto limbs = character->GetComponentsInChildren<MannequinLimb>();
  EXPECT_EQ(limbs.size(), 14u);  // 11 joints' limbs, a neck and two feet
  for (MannequinLimb* l : limbs) EXPECT_NE(l->GetComponent<MeshRenderer>(), nullptr) << l->object().name;

  // Standing: head on top at about 1.78, feet on the floor, hands by the hips.
  world.Step();
  glm::vec3 head = Local(character->transform().Find("Hips/Spine/Head/HeadShape"));
  EXPECT_NEAR(head.y + 0.12f, 1.78f, 0.03f);
  EXPECT_NEAR(Foot(false).y, 0.03f, 0.03f);
  EXPECT_LT(Hand(true).y, 1.0f);
  EXPECT_GT(Hand(true).x, 0.2f);
  EXPECT_LT(Hand(false).x, -0.2f);

  // A look change recolours the drawn limbs.
  body->look.shirt = {1, 0, 0, 1};
  body->ApplyLook();
  auto* torso = character->transform().Find("Hips/Spine/Torso")->object().GetComponent<MeshRenderer>();
  EXPECT_EQ(torso->material.color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(torso->GetComponent<MannequinLimb>()->colour, glm::vec4(1, 0, 0, 1));
}

TEST_F(MannequinTest, EachStateHasItsOwnShape) {
  struct Case {
    const char* trigger;
    float seconds;  // into the state
    std::function<void(MannequinTest&)> check;
  };
  const Case cases[] = {
      {"Walk", 0.25f,
       [](MannequinTest& t) {  // left leg forward, right arm forward
         EXPECT_LT(t.Foot(false).z, t.Foot(true).z - 0.3f);
         EXPECT_LT(t.Hand(true).z, t.Hand(false).z - 0.1f);
       }},
      {"Pick", 1.0f,
       [](MannequinTest& t) {  // bent over, reaching ahead
         EXPECT_LT(t.Hand(true).z, -0.45f);
         EXPECT_LT(t.Joint(Joint::Head).z, -0.15f);
       }},
      {"Give", 1.0f,
       [](MannequinTest& t) {  // right hand held out at chest height
         EXPECT_LT(t.Hand(true).z, -0.45f);
         EXPECT_GT(t.Hand(true).y, 1.1f);
         EXPECT_GT(t.Hand(false).z, -0.15f);
       }},
      {"Sit", 1.0f,
       [](MannequinTest& t) {  // hips at seat height, thighs level, feet on the floor
         EXPECT_NEAR(t.Joint(Joint::Hips).y, 0.50f, 0.02f);
         EXPECT_LT(t.Knee(false).z, -0.4f);
         EXPECT_NEAR(t.Knee(false).y, t.Joint(Joint::LeftUpperLeg).y, 0.02f);
         EXPECT_NEAR(t.Foot(true).y, 0.05f, 0.05f);
       }},
      {"Play", 1.0f,
       [](MannequinTest& t) {  // seated, both hands up in front
         EXPECT_LT(t.Joint(Joint::Hips).y, 0.55f);
         EXPECT_LT(t.Hand(false).z, -0.3f);
         EXPECT_LT(t.Hand(true).z, -0.3f);
         EXPECT_GT(t.Hand(true).y, 0.7f);
       }},
      {"Hammer", 0.15f,
       [](MannequinTest& t) {  // top of the swing: hammer hand above the head
         EXPECT_GT(t.Hand(true).y, 1.8f);
       }},
      {"Hammer", 0.45f,
       [](MannequinTest& t) {  // the blow: hand down in front
         EXPECT_LT(t.Hand(true).y, 1.4f);
         EXPECT_LT(t.Hand(true).z, -0.3f);
       }},
      {"Build", 1.0f,
       [](MannequinTest& t) {  // crouched, hands low in front
         EXPECT_LT(t.Joint(Joint::Hips).y, 0.75f);
         EXPECT_LT(t.Hand(false).z, -0.3f);
         EXPECT_LT(t.Hand(false).y, 1.1f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trigger) + " at " + std::to_string(c.seconds));
    anim->Play("Idle");
    anim->SetTrigger(c.trigger);
    world.Step();  // enters the state at time 0
    world.Step(static_cast<int>(c.seconds / TestWorld::kFrameTime + 0.5f));
    ASSERT_EQ(anim->currentState(), c.trigger);
    c.check(*this);
  }
}

TEST_F(MannequinTest, StandsIdleWithoutAControllerAndSurvivesALostLimb) {
  anim->SetTrigger("Sit");
  world.Advance(1.0f);
  EXPECT_LT(Joint(Joint::Hips).y, 0.6f);
  anim->SetEnabled(false);  // no controller: back on its feet
  world.Step();
  EXPECT_NEAR(Joint(Joint::Hips).y, Mannequin::kHipsHeight, 0.03f);

  world.scene().Destroy(body->joint(Joint::LeftUpperArm)->object());
  world.Step(2);
  EXPECT_EQ(body->joint(Joint::LeftUpperArm), nullptr);
  EXPECT_EQ(body->hand(false), nullptr);
  anim->SetEnabled(true);
  world.Step(2);  // posing carries on without it

  world.scene().Destroy(*character);
  world.Step(2);
  EXPECT_EQ(world.runtime().Get<AnimationSystem>().mannequinCount(), 0);
}

}  // namespace
}  // namespace engine
