// The shoot's shots drawn by the real renderer (Xvfb and software GL in CI):
// with the stage's lights on the set reads in its own colours, and each
// shot frames the cast actor as it should. PP_KEEP_SHOTS=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/GlRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/studio/construction/Building.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/movie/Premiere.h"
#include "game/studio/movie/ShotDirector.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/game/studio/movie/MovieKit.h"

namespace game::testing {
namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The mean colour of a small square of the picture around (x, y).
Rgb Around(const engine::Image& image, int x, int y, int half = 3) {
  Rgb sum;
  int n = 0;
  for (int j = y - half; j <= y + half; ++j)
    for (int i = x - half; i <= x + half; ++i) {
      if (i < 0 || j < 0 || i >= image.width || j >= image.height) continue;
      const uint8_t* p = &image.rgba[(static_cast<size_t>(j) * image.width + i) * 4];
      sum.r += p[0], sum.g += p[1], sum.b += p[2];
      ++n;
    }
  if (n) sum.r /= n, sum.g /= n, sum.b /= n;
  return sum;
}

TEST(ShotsWindowTest, TheLitSetAndTheActorInEachShot) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open({.title = "shots test",
                                                                 .width = 320,
                                                                 .height = 180,
                                                                 .resizable = false,
                                                                 .vsync = false,
                                                                 .allowOffscreen = true},
                                                                &error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  scenes::RegisterAll();
  engine::testing::TestWorld::Options options;
  options.scene = scenes::kStudioScene;
  engine::testing::TestWorld world(options);
  auto renderer = engine::GlRenderer::Create(&error);
  ASSERT_TRUE(renderer) << error;
  auto& rs = world.runtime().Get<engine::RenderSystem>();
  rs.SetRenderer(std::move(renderer));
  world.Step(2);

  // The shoot opens once the sound stage stands, its walls and roof round the set.
  auto* stage = world.scene().Find("Sound Stage")->GetComponent<Building>();
  for (size_t i = 0; i < stage->stageObjects.size(); ++i) stage->stageObjects[i]->SetActive(i == 2);
  world.Step(2);
  // An actor is cast, as the actor hire does, and the shoot opens.
  StaffSpawner& actors = *StaffManager::Instance->actorSpawner;
  actors.SpawnStaffs(1);
  ASSERT_FALSE(actors.spawnedStaff.empty());
  engine::SceneObject& actor = actors.spawnedStaff.front()->object();
  world.Advance(0.5f);
  actor.SetActive(true);
  CinemaActors::Instance->characterCustomizations.clear();
  CinemaActors::Instance->AddActor(actor.GetComponent<CharacterCustomization>());
  ASSERT_TRUE(FinishSoundStage(world));
  ObjectiveManager::Instance->currentState = ObjectiveState::MakeMovie;
  world.scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
  world.Step();
  CinemaController& cinema = *CinemaController::Instance;
  cinema.ShowRecorderPanel(true);
  world.Advance(1.5f);
  ASSERT_NE(ShotDirector::Instance, nullptr);
  ShotDirector& director = *ShotDirector::Instance;
  ASSERT_GE(director.shots.size(), 3u);
  EXPECT_EQ(director.currentShot, 0);
  engine::Camera& lens = *director.lens;
  auto target = std::dynamic_pointer_cast<engine::RenderTarget>(lens.targetTexture);
  ASSERT_TRUE(target);
  // It draws while a take films it.
  lens.object().SetActive(true);

  const char* keep = std::getenv("PP_KEEP_SHOTS");
  const glm::vec3 face = ShotDirector::FacePoint(actor.transform());
  for (int shot = 0; shot < 3; ++shot) {
    SCOPED_TRACE(director.shots[static_cast<size_t>(shot)].name);
    director.SelectShot(shot);
    world.Step(2);
    std::shared_ptr<engine::Image> picture = target->ReadPixels();
    ASSERT_TRUE(picture);
    if (keep)
      engine::SavePng(*picture,
                      std::string(keep) + "/shot-" + director.shots[static_cast<size_t>(shot)].name + ".png");
    const glm::vec3 at = lens.WorldToScreenPoint(face);
    ASSERT_GT(at.z, 0) << "the face is in front of the lens";
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, picture->width);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, picture->height);
    // The face is lit: skin, not the shade under the stage's roof.
    const Rgb skin =
        Around(*picture, static_cast<int>(at.x), static_cast<int>(at.y + (shot == 2 ? 22 : 3)), 1);
    EXPECT_GT(skin.r, 150) << skin.r << " " << skin.g << " " << skin.b;
    if (shot != 2) continue;
    // The close-up shows a face: the mouth reads as its own red, several pixels high.
    engine::Transform* mouth = nullptr;
    for (engine::SceneObject* o : world.scene().AllObjects())
      if (o->name == "Mouth" && o->transform().IsChildOf(actor.transform())) mouth = &o->transform();
    ASSERT_NE(mouth, nullptr);
    const glm::vec3 m = lens.WorldToScreenPoint(mouth->position());
    const Rgb lips = Around(*picture, static_cast<int>(m.x), static_cast<int>(m.y), 2);
    EXPECT_GT(lips.r, 1.6 * lips.g) << lips.r << " " << lips.g << " " << lips.b;
  }
  // The painted sky of the backdrop records near its own 242, 166, 90.
  director.SelectShot(0);
  world.Step(2);
  std::shared_ptr<engine::Image> wide = target->ReadPixels();
  engine::SceneObject* spot = world.scene().Find("Performance Spot");
  ASSERT_NE(spot, nullptr);
  // Between two towers, above the actor's left shoulder.
  const glm::vec3 at = lens.WorldToScreenPoint(spot->transform().TransformPoint({-0.6f, 2.6f, 2.1f}));
  const Rgb colour = Around(*wide, static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_NEAR(colour.r, 242, 40);
  EXPECT_NEAR(colour.g, 166, 35);
  EXPECT_NEAR(colour.b, 90, 30);
  // The feet stand in the picture, above its bottom edge.
  const glm::vec3 feet = lens.WorldToScreenPoint(actor.transform().position());
  EXPECT_LT(feet.y, wide->height - 4);
  rs.SetRenderer(nullptr);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// A directed take to its premiere in a real window: the poster is the
// take's picture of the actor under its title, and the screen shows it.
TEST(ShotsWindowTest, ThePremiereShowsAPosterOfTheTake) {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open({.title = "premiere test",
                                                                 .width = 1280,
                                                                 .height = 720,
                                                                 .resizable = false,
                                                                 .vsync = false,
                                                                 .allowOffscreen = true},
                                                                &error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  scenes::RegisterAll();
  engine::testing::TestWorld::Options options;
  options.scene = scenes::kStudioScene;
  engine::testing::TestWorld world(options);
  auto renderer = engine::GlRenderer::Create(&error);
  ASSERT_TRUE(renderer) << error;
  auto& rs = world.runtime().Get<engine::RenderSystem>();
  rs.SetRenderer(std::move(renderer));
  world.Step(2);
  auto* stage = world.scene().Find("Sound Stage")->GetComponent<Building>();
  for (size_t i = 0; i < stage->stageObjects.size(); ++i) stage->stageObjects[i]->SetActive(i == 2);
  world.Step(2);
  StaffSpawner& actors = *StaffManager::Instance->actorSpawner;
  actors.SpawnStaffs(1);
  engine::SceneObject& actor = actors.spawnedStaff.front()->object();
  world.Advance(0.5f);
  actor.SetActive(true);
  CinemaActors::Instance->characterCustomizations.clear();
  CinemaActors::Instance->AddActor(actor.GetComponent<CharacterCustomization>());
  ASSERT_TRUE(FinishSoundStage(world));
  ObjectiveManager::Instance->currentState = ObjectiveState::MakeMovie;
  world.scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
  world.Step();
  CinemaController& cinema = *CinemaController::Instance;
  cinema.ShowRecorderPanel(true);
  world.Advance(1.5f);
  auto click = [&](const char* path) {
    engine::ui::Find<engine::ui::Button>(world.scene(), path)->onClick.Invoke();
  };
  click("HUD/Cinema/Animation Panel/Greet");
  click("HUD/Cinema/Record Panel/Record");
  world.Advance(2.0f);
  click("HUD/Cinema/Shot Panel/Close");
  auto* premiere = world.scene().FindObjectOfType<Premiere>(true);
  ASSERT_NE(premiere, nullptr);
  ASSERT_TRUE(engine::testing::WaitFor(
      world, [&] { return premiere->isShown() && premiere->isPosterWritten(); }, 60));
  const char* keep = std::getenv("PP_KEEP_SHOTS");
  std::shared_ptr<engine::Image> poster = engine::LoadPng(premiere->posterPath());
  ASSERT_TRUE(poster);
  if (keep) engine::SavePng(*poster, std::string(keep) + "/poster.png");
  // A picture, not one colour: the actor's skin and the backdrop's orange are both in it.
  int skin = 0, orange = 0;
  for (size_t i = 0; i < poster->rgba.size(); i += 4) {
    const int r = poster->rgba[i], g = poster->rgba[i + 1], b = poster->rgba[i + 2];
    skin += r > 150 && g > 90 && b > 60 && r > b + 40 && g < r;
    orange += r > 200 && g > 120 && g < 190 && b < 120;
  }
  EXPECT_GT(skin, 500);
  EXPECT_GT(orange, 500);
  rs.SetRenderer(nullptr);
}

}  // namespace
}  // namespace game::testing
