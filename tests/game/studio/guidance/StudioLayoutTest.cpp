// The studio's HUD and panels laid out at the window sizes a player may have,
// 4:3, 16:9 and wider, as each screen of the tutorial shows them together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scenes/SceneRegistry.h"
#include "tests/support/LayoutCheck.h"

namespace scenes::testing {
namespace {

using engine::testing::TestWorld;

TEST(StudioLayoutTest, NothingOverlapsFrom960x720Up) {
  RegisterAll();
  TestWorld::Options options;
  options.scene = "Movie Set";
  TestWorld world(options);
  world.Step(2);
  engine::testing::LayoutCheck layout(world);
  // The actor screen shows one gender's buttons at a time.
  layout.Object("HUD/Actor Customization/Female Buttons").SetActive(false);

  const std::vector<std::string> guide = {"HUD/Objective", "HUD/Tutorial Card", "HUD/Pause", "Ads/Banner",
                                          "HUD/Cash"};
  auto with = [&](std::vector<std::string> more, bool guided = true) {
    if (guided) more.insert(more.end(), guide.begin(), guide.end());
    return more;
  };
  // As the states of play show them together: laborers and staff are hired
  // while buildings go up; the shoot's screens are seen through the movie
  // camera, which puts the building's popup away.
  const std::vector<std::vector<std::string>> screens = {
      with({"HUD/Hire Panel/Labor Hire Panel", "HUD/Fold Hire Panel", "HUD/Progress Popup"}),
      with({"HUD/Hire Panel/Staff Hire Panel", "HUD/Fold Hire Panel", "HUD/Progress Popup"}),
      with({"HUD/Cinema/Open Recorder"}),
      with({"HUD/Cinema/Record Panel", "HUD/Cinema/Animation Panel", "HUD/Cinema/Shot Panel"}),
      with({"HUD/Actor Customization", "HUD/Cinema/Record Panel", "HUD/Cinema/Shot Panel"}),
      with({"HUD/Cinema/Video List/Window"}),
      {"HUD/Cinema/Premiere/Window", "HUD/Pause"},
      {"HUD/Cinema/Video Player/Screen", "HUD/Cinema/Video Player/Controls", "HUD/Pause"},
      {"HUD/Tutorial Complete/Window", "HUD/Pause"},
      // A saved movie brings "My movies" to the lot's HUD.
      with({"HUD/My Movies", "HUD/Hire Panel/Labor Hire Panel", "HUD/Fold Hire Panel", "HUD/Progress Popup"}),
      with({"HUD/My Movies", "HUD/Hire Panel/Staff Hire Panel", "HUD/Fold Hire Panel", "HUD/Progress Popup"}),
      with({"HUD/My Movies", "HUD/Cinema/Open Recorder"}),
      {"HUD/PauseMenu/Window", "HUD/Pause"},
      {"HUD/SettingsPanel/Window"},
  };
  for (const std::string& p : layout.CheckScreens(screens)) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace scenes::testing
