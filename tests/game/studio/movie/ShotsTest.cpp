// The director's shots in the studio scene, headless: a cut puts the movie
// camera and the recorder's lens on the new set-up in the same frame, the
// keys pick shots only while the record panel is up, the recorder opens on the
// stage's own camera, and the stage's lights are on only for the shoot.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/movie/ShotDirector.h"
#include "game/studio/movie/StageLights.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/game/studio/movie/MovieKit.h"
#include "tests/support/TestWorld.h"

namespace game::testing {
namespace {

struct Studio {
  engine::testing::TestWorld world{[] {
    scenes::RegisterAll();
    engine::testing::TestWorld::Options options;
    options.scene = scenes::kStudioScene;
    return options;
  }()};
  CinemaController* cinema = nullptr;
  ShotDirector* director = nullptr;

  Studio() {
    world.Step(2);
    EXPECT_TRUE(FinishSoundStage(world));
    ObjectiveManager::Instance->currentState = ObjectiveState::MakeMovie;
    world.scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
    world.Step();
    cinema = CinemaController::Instance;
    director = ShotDirector::Instance;
  }
  void Press(engine::Key key) {
    engine::Input::Current().scripted()->PressKey(key);
    world.Step(2);
  }
};

TEST(ShotsTest, ACutMovesTheCameraAndTheLensAtOnceAndTheKeysWorkOnlyAtTheShoot) {
  Studio s;
  ASSERT_NE(s.cinema, nullptr);
  ASSERT_NE(s.director, nullptr);
  ShotDirector& d = *s.director;
  ASSERT_EQ(d.shots.size(), 3u);
  EXPECT_EQ(d.shots[0].name, "Wide");
  EXPECT_EQ(d.shots[1].name, "Medium");
  EXPECT_EQ(d.shots[2].name, "Close");
  engine::Transform& lens = d.lens->transform();

  s.cinema->ShowRecorderPanel(true);
  s.world.Step();
  EXPECT_TRUE(d.shotPanel->activeInHierarchy());
  const glm::vec3 wideAt = lens.position();
  int cuts = 0;
  d.onCut.AddListener([&](int) { ++cuts; });
  const struct {
    engine::Key key;
    int shot;
  } presses[] = {
      {engine::Key::Alpha3, 2}, {engine::Key::Alpha2, 1}, {engine::Key::Alpha2, 1}, {engine::Key::Alpha1, 0}};
  for (const auto& p : presses) {
    s.Press(p.key);
    EXPECT_EQ(d.currentShot, p.shot);
    const Shot& shot = d.shots[static_cast<size_t>(p.shot)];
    // Cut, not moved: the lens stands on the set-up in the frame of the press.
    EXPECT_LT(glm::distance(lens.position(), shot.setup->transform().position()), 1e-4f) << shot.name;
    EXPECT_FLOAT_EQ(d.lens->fieldOfView, shot.fieldOfView);
  }
  EXPECT_EQ(cuts, 3) << "picking the shot in use is no cut";
  EXPECT_LT(glm::distance(lens.position(), wideAt), 1e-4f);

  // A shot's button does what its key does.
  engine::ui::Find<engine::ui::Button>(s.world.scene(), "HUD/Cinema/Shot Panel/Close")->onClick.Invoke();
  EXPECT_EQ(d.currentShot, 2);
  // Leaving the recorder puts the buttons away; opening it again starts wide.
  s.cinema->ShowRecorderPanel(false);
  s.world.Step();
  EXPECT_FALSE(d.shotPanel->activeInHierarchy());
  s.Press(engine::Key::Alpha2);
  EXPECT_EQ(d.currentShot, 2);
  s.cinema->ShowRecorderPanel(true);
  s.world.Step();
  EXPECT_EQ(d.currentShot, 0);
}

TEST(ShotsTest, TheStageLightsTakeTheSunsPlaceOnlyWhileTheMovieCameraIsUsed) {
  Studio s;
  auto* lights = s.world.scene().FindObjectOfType<StageLights>(true);
  ASSERT_NE(lights, nullptr);
  ASSERT_TRUE(lights->sun);
  ASSERT_TRUE(lights->keyLight);
  s.world.Step();
  EXPECT_FALSE(lights->isOn());
  EXPECT_TRUE(lights->sun->enabled());
  EXPECT_FALSE(lights->keyLight->enabled());
  const glm::vec3 facingTheCamera = -s.director->lens->transform().forward();
  const float dark = lights->LightOn(facingTheCamera);

  s.cinema->ShowRecorderPanel(true);
  s.world.Step(2);
  EXPECT_TRUE(lights->isOn());
  EXPECT_FALSE(lights->sun->enabled());
  EXPECT_TRUE(lights->keyLight->enabled());
  EXPECT_GT(lights->LightOn(facingTheCamera), dark + 0.4f);
  EXPECT_GT(lights->LightOn(facingTheCamera), 0.85f);

  // Back on the lot.
  s.cinema->ShowRecorderCamera(false);
  s.world.Step(2);
  EXPECT_FALSE(lights->isOn());
  EXPECT_TRUE(lights->sun->enabled());
}

}  // namespace
}  // namespace game::testing
