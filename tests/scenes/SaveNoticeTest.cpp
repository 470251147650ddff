// A player whose data folder cannot be written is told so on screen, once,
// from the first scene of the run and across the load that follows it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/shell/SaveNoticeBoard.h"
#include "scenes/SceneRegistry.h"
#include "scenes/menu/MenuScenes.h"
#include "tests/support/Faults.h"
#include "tests/support/TestWorld.h"

namespace scenes::testing {
namespace {

namespace fs = std::filesystem;
using engine::testing::TestWorld;

std::string NoticeText(TestWorld& world) {
  engine::SceneObject* notice = world.scene().Find("SaveNotice/Panel/Text");
  return notice ? notice->GetComponent<engine::ui::Text>()->text : "(no notice)";
}

TEST(SaveNoticeTest, AWorldWhoseStoreCannotBeSavedTellsThePlayerOnceOnScreen) {
  const fs::path folder = engine::testing::MakeTempFolder("pp-save-notice");
  {
    engine::KeyValueStore store(folder / "prefs.sqlite");
    store.SetFloat("PlayerCash", 257.23f);
  }
  if (!engine::testing::MakeReadOnly(folder)) GTEST_SKIP() << "this process cannot make a read-only folder";
  {
    RegisterAll();
    TestWorld::Options options;
    options.dataDir = folder;
    options.scene = kSplashScene;
    TestWorld world(options);
    EXPECT_EQ(engine::Store().GetFloat("PlayerCash"), 257.23f);
    world.Step();
    const std::string text = NoticeText(world);
    EXPECT_EQ(
        text.rfind("Progress cannot be saved: the folder " + folder.string() + " cannot be written (", 0), 0u)
        << text;
    // The splash hands over to the menu while the notice is up: it stays.
    ASSERT_TRUE(
        world.RunUntil([&] { return world.scene().name() == kMenuScene; }, game::kSaveNoticeSeconds - 1));
    EXPECT_EQ(NoticeText(world), text);
    world.Advance(game::kSaveNoticeSeconds + 0.5f);
    EXPECT_EQ(world.scene().Find("SaveNotice"), nullptr);
    engine::Store().SetFloat("PlayerCash", 1.0f);  // still failing: not said again
    world.Step(2);
    EXPECT_EQ(world.scene().Find("SaveNotice"), nullptr);
  }
  engine::testing::MakeWritable(folder);
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace scenes::testing
