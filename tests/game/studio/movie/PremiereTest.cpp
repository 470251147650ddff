// The premiere: the box office and the title as tables, the facts kept in
// the store, and a directed take in the studio scene from its save to the
// premiere screen, the cash, the poster file and the list's row, also after
// a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/render/ImageFile.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "game/shell/PlayerPrefManager.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/movie/BoxOffice.h"
#include "game/studio/movie/MovieArchive.h"
#include "game/studio/movie/Premiere.h"
#include "game/studio/movie/TakeSampler.h"
#include "game/studio/movie/VideoListItem.h"
#include "game/studio/movie/VideoListManager.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/game/studio/movie/MovieKit.h"
#include "tests/support/Cash.h"

namespace game::testing {
namespace {

// Fills the crew record in its field order: role, name, hits, flops, then the free text the title
// is taken from. With hits and flops left at zero, a writer adds no track record.
CrewMember Writer(const char* name, const char* scripts, int hits = 0, int flops = 0) {
  return {StaffType::Writer, name, hits, flops, scripts};
}

TEST(BoxOfficeTest, TheOpeningWeekendGrowsWithTheScoreAndTheCrewsRecord) {
  // The rows fit a base of $250 plus $4,000 a star, scaled by the record: 2.5 stars give 10,250,
  // and 3 hits with 1 flop make it 1.08 times that, 11,070. Twelve hits reach 1.4 times. Ten flops
  // and thirty flops both give 0.6 times, so the penalty has a floor. Scores of -1 and 9 earn the
  // same as 0 and 5.
  const struct {
    float score;
    int hits, flops;
    int64_t dollars;
  } cases[] = {
      {0.0f, 0, 0, 250},     {0.0f, 0, 10, 150},   {5.0f, 0, 0, 20'250}, {5.0f, 12, 0, 28'350},
      {5.0f, 0, 30, 12'150}, {2.5f, 3, 1, 11'070}, {-1.0f, 0, 0, 250},   {9.0f, 0, 0, 20'250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.score << " stars, " << c.hits << " hits, " << c.flops << " flops");
    EXPECT_EQ(OpeningWeekend(c.score, {{StaffType::Director, "D", c.hits, c.flops, ""}}), c.dollars);
  }
  // Starting from zero makes the first pass demand a positive amount even for no stars. Half steps
  // are exact in a float, so the loop does reach 5.0 and checks the upper bound there.
  int64_t last = 0;
  for (float score = 0; score <= 5.0f; score += 0.5f) {
    const int64_t now = OpeningWeekend(score, {});
    EXPECT_GT(now, last);
    EXPECT_GE(now, kLowestOpeningWeekend);
    EXPECT_LE(now, kHighestOpeningWeekend);
    last = now;
  }
}

TEST(BoxOfficeTest, TheTitleComesFromTheWritersRecord) {
  // The title is the first run of capitalised words in the script text, small words inside it
  // included, without a leading "Wrote". The movie's number picks the ending, such as 2 for "Part
  // Two". A text without a title falls back to the writer's last name, and a crew without a writer
  // gets a fixed title with no ending.
  const struct {
    std::vector<CrewMember> crew;
    int number;
    const char* title;
  } cases[] = {
      {{Writer("Odile Marchbank", "Wrote The Lantern Keeper and its two sequels")},
       1,
       "The Lantern Keeper Rising"},
      {{Writer("Bram Okonjo", "Six scripts, one of them shot: Dust on the Ferry")},
       2,
       "Dust on the Ferry Part Two"},
      {{Writer("Tobiah Penrose", "Comedy specialist: Three Goats in a Taxi, Upside Uncle")},
       6,
       "Three Goats in a Taxi Returns"},
      {{Writer("Dev Raghunath", "One spec script: The Elevator Between Floors")},
       3,
       "The Elevator Between Floors Forever"},
      {{Writer("Yara Kessington", "no titles in here at all")}, 4, "Kessington's Story Again"},
      {{{StaffType::Actor, "An Actor", 1, 0, "Loved By Millions"}}, 1, "An Untitled Picture"},
      {{}, 1, "An Untitled Picture"},
  };
  for (const auto& c : cases) EXPECT_EQ(MovieTitle(c.crew, c.number), c.title);
}

TEST(BoxOfficeTest, StarsAndDollarsAsThePlayerReadsThem) {
  // The argument counts the filled stars, and hollow ones pad the text to five.
  EXPECT_EQ(StarsText(0), "\u2606\u2606\u2606\u2606\u2606");
  EXPECT_EQ(StarsText(3), "\u2605\u2605\u2605\u2606\u2606");
  EXPECT_EQ(DollarsText(150), "$150");
  EXPECT_EQ(DollarsText(28'350), "$28,350");
  EXPECT_EQ(DollarsText(1'234'567), "$1,234,567");
}

TEST(MovieArchiveTest, FactsAreKeptByFileNameAndBadStoredTextLosesNothing) {
  engine::testing::TestWorld world;
  EXPECT_FALSE(MovieArchive::Find("Movie_1.mp4"));
  const MovieFacts facts{
      "Dust on the Ferry Rising", {{"Vera Lumen", "The Daily Frame", 4, "Every frame knew."}}, 3.67f, 12'345};
  MovieArchive::Save("Movie_1.mp4", facts);
  const auto back = MovieArchive::Find("Movie_1.mp4");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->title, facts.title);
  // The score may pass through text in the store, so it is compared within float rounding; the
  // whole dollars must match exactly.
  EXPECT_FLOAT_EQ(back->score, 3.67f);
  EXPECT_EQ(back->earnings, 12'345);
  ASSERT_EQ(back->reviews.size(), 1u);
  EXPECT_EQ(back->reviews[0].line, "Every frame knew.");
  EXPECT_FALSE(MovieArchive::Find("Movie_2.mp4"));

  // Wrong kinds of values read as no facts, without a crash.
  engine::Store().SetString(MovieArchive::kKey, R"({"Movie_1.mp4": {"title": 7, "score": "high"}})");
  EXPECT_FALSE(MovieArchive::Find("Movie_1.mp4"));
  // Text that is not JSON is kept aside before the next movie's facts replace it.
  engine::Store().SetString(MovieArchive::kKey, "{not json");
  EXPECT_FALSE(MovieArchive::Find("Movie_1.mp4"));
  // Saving over unreadable text has two results to check: the old text sits under a second key,
  // and the main key answers lookups again.
  MovieArchive::Save("Movie_2.mp4", facts);
  EXPECT_EQ(engine::Store().GetString("MovieFacts.unread"), "{not json");
  EXPECT_TRUE(MovieArchive::Find("Movie_2.mp4"));
}

// A whole studio visit owned by one object. Destroying it ends the world, so a second one built on
// the same data folder stands for a restart.
struct Studio {
  engine::testing::TestWorld world;
  CinemaController* cinema = nullptr;

  explicit Studio(engine::testing::TestWorld::Options options = Defaults()) : world(std::move(options)) {
    world.Step(2);
    // A constructor cannot use the fatal ASSERT macros, so a failed setup is recorded here and the
    // test carries on.
    EXPECT_TRUE(FinishSoundStage(world));
    // The shoot's screens wake when the production team is hired.
    world.scene().FindIncludingInactive("HUD/Cinema")->SetActive(true);
    world.Step();
    cinema = CinemaController::Instance;
  }
  static engine::testing::TestWorld::Options Defaults() {
    // Scenes are registered before the options name one. As the constructor's default argument
    // this runs before the world member is built.
    scenes::RegisterAll();
    engine::testing::TestWorld::Options options;
    options.scene = scenes::kStudioScene;
    return options;
  }
  // Puts one actor in the shoot and sets the objective directly, skipping the hiring steps that
  // would lead there. The cast list is emptied first so that no earlier entry stays in it.
  void OpenTheShoot() {
    StaffSpawner& actors = *StaffManager::Instance->actorSpawner;
    actors.SpawnStaffs(1);
    engine::SceneObject& actor = actors.spawnedStaff.front()->object();
    world.Advance(0.5f);
    actor.SetActive(true);
    CinemaActors::Instance->characterCustomizations.clear();
    CinemaActors::Instance->AddActor(actor.GetComponent<CharacterCustomization>());
    ObjectiveManager::Instance->currentState = ObjectiveState::MakeMovie;
    cinema->ShowRecorderPanel(true);
    world.Advance(1.0f);
  }
  // Fires the button's handler directly, without a pointer, so layout and overlap play no part.
  // The path must name a button in the scene, since the result is used unchecked.
  void Click(const std::string& path) {
    engine::ui::Find<engine::ui::Button>(world.scene(), path)->onClick.Invoke();
  }
  // Matches the name the row displays, which has no extension: "Movie_1" for Movie_1.mp4. Returns
  // null when no row matches, so callers assert before using it.
  VideoListItem* Row(const std::string& name) {
    for (auto* item : world.scene().FindObjectsOfType<VideoListItem>())
      if (item->videoNameText && item->videoNameText->text == name) return item;
    return nullptr;
  }
};

TEST(PremiereTest, ASavedTakeHasItsPremiereItsEarningsInTheCashItsPosterAndItsRow) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path data = fs::temp_directory_path() / ("pp-premiere-" + std::to_string(::getpid()));
  fs::remove_all(data);
  auto options = Studio::Defaults();
  options.dataDir = data;
  int64_t earnings = 0;
  {
    // This studio lives only inside the block, so its world is gone before the second one opens
    // the same folder. The earnings are declared outside to be compared after that.
    Studio s(options);
    testsupport::SetCash(500.0f);
    s.OpenTheShoot();
    auto* premiere = s.world.scene().FindObjectOfType<Premiere>(true);
    ASSERT_NE(premiere, nullptr);
    s.Click("HUD/Cinema/Animation Panel/Greet");
    s.Click("HUD/Cinema/Record Panel/Record");
    s.world.Advance(2.0f);
    s.Click("HUD/Cinema/Shot Panel/Close");
    ASSERT_TRUE(engine::testing::WaitFor(
        s.world, [&] { return premiere->isShown(); }, 60));
    EXPECT_FALSE(premiere->title().empty());
    ASSERT_EQ(premiere->reviews().size(), 3u);
    EXPECT_GT(premiere->score(), 0.0f);
    earnings = premiere->earnings();
    // The expected amount uses an empty crew, so nobody's hits or flops count in this take. A
    // setup that brought in a crew with a record would have to pass it here too.
    EXPECT_EQ(earnings, OpeningWeekend(premiere->score(), {}));
    // Credited once, to the cash the shop spends too.
    EXPECT_EQ(PlayerPrefManager::GetCash(), Money::WholeDollars(500 + earnings));
    // Another second of frames gives a repeated payment the chance to show up.
    s.world.Advance(1.0f);
    EXPECT_EQ(PlayerPrefManager::GetCash(), Money::WholeDollars(500 + earnings));
    // The cash line has no thousands separator while the box office line has one: earnings of
    // 12,345 would read "$12845" here and "$12,345" there.
    EXPECT_EQ(engine::ui::Find<engine::ui::Text>(s.world.scene(), "HUD/Cash/Amount")->text,
              "$" + std::to_string(500 + earnings));
    EXPECT_EQ(
        engine::ui::Find<engine::ui::Text>(s.world.scene(), "HUD/Cinema/Premiere/Window/Box Office")->text,
        "Opening weekend: " + DollarsText(earnings));
    // The poster beside the movie, a picture of the movie's size.
    EXPECT_EQ(premiere->posterPath(), (Recordings() / "Movie_1.png").string());
    // The poster can be finished after the premiere appears, so the file is opened only once it is
    // reported written.
    ASSERT_TRUE(engine::testing::WaitFor(
        s.world, [&] { return premiere->isPosterWritten(); }, 30));
    auto poster = engine::LoadPng(premiere->posterPath());
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->width, 640);
    EXPECT_EQ(poster->height, 360);
    EXPECT_FALSE(fs::exists(premiere->posterPath() + ".part"));
    // The list behind the premiere already shows the movie's stars and earnings.
    VideoListItem* row = s.Row("Movie_1");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->facts());
    EXPECT_EQ(row->facts()->earnings, earnings);
    // The row's text holds more than the amount, so it is searched rather than compared whole.
    EXPECT_NE(row->factsText->text.find(DollarsText(earnings)), std::string::npos);
    s.Click("HUD/Cinema/Premiere/Window/Continue");
    EXPECT_FALSE(premiere->isShown());
    EXPECT_TRUE(s.world.scene().FindIncludingInactive("HUD/Cinema/Video List")->activeInHierarchy());
  }
  // After a restart the row still knows; a movie copied in by hand is listed without facts.
  fs::copy_file(data / "Recordings" / "Movie_1.mp4", data / "Recordings" / "Movie_7.mp4");
  // Built after the copy is in place, so the folder already holds both movies when the list is
  // read.
  Studio again(options);
  again.cinema->ShowVideoListPanel(true);
  again.world.Step();
  VideoListItem* row = again.Row("Movie_1");
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->facts());
  EXPECT_EQ(row->facts()->earnings, earnings);
  VideoListItem* copied = again.Row("Movie_7");
  ASSERT_NE(copied, nullptr);
  // Facts are looked up by file name, so identical contents under a new name bring none along.
  EXPECT_FALSE(copied->facts());
  EXPECT_EQ(copied->factsText->text, "");
  std::error_code ec;
  // The error code overload does not throw, so a folder that cannot be removed while this world is
  // still alive does not fail the test.
  fs::remove_all(data, ec);
}

}  // namespace
}  // namespace game::testing
