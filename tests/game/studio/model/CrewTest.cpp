/*
 * Drives the crew model alone, with no scene, through hires, takes, saved movies and new cycles.
 * Listeners collect the events it raises, and the tests compare those with the step, the hires and
 * the cast it reports. Within a cycle, hires come first, then a take is started and filmed, then
 * the movie is saved, and StartNextCycle returns the step to hiring a writer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/studio/model/Crew.h"

namespace game {
namespace {

using S = CrewStep;
using K = StaffType;

// Fills in only what the tests look at. The name matters just where the cast is checked, so the
// other tests take the default.
CrewHire Hire(K kind, const char* name = "Pat Doe") {
  return {kind, name, "", false, {}};
}

// The step moves on only from the step a hire completes, whatever order the
// hires come in.
TEST(CrewTest, HiresMoveTheStepOnOnlyInTheirOrder) {
  struct Case {
    const char* what;
    std::vector<K> hires;
    S step;
  };
  const Case cases[] = {
      {"nobody yet", {}, S::HireWriter},
      {"a writer", {K::Writer}, S::HireDirector},
      {"a second writer", {K::Writer, K::Writer}, S::HireDirector},
      {"a director before any writer", {K::Director}, S::HireWriter},
      {"a director, then a writer", {K::Director, K::Writer}, S::HireDirector},
      {"in order", {K::Writer, K::Director, K::Actor, K::Production}, S::MakeMovie},
      {"the actor skipped", {K::Writer, K::Director, K::Production}, S::HireActor},
      {"laborers are not crew", {K::None, K::Writer}, S::HireDirector},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Crew crew;
    std::vector<StaffHired> heard;
    // Attached before the first hire, so that every hire's event is counted.
    crew.staffHired.ListenForever([&](const StaffHired& e) { heard.push_back(e); });
    // A hire out of turn is still recorded and announced; it only fails to move the step. Writer,
    // Director, Production gives three events, and the last one still carries HireActor.
    for (K kind : c.hires) crew.Hire(Hire(kind));
    EXPECT_EQ(crew.step(), c.step);
    int crewHires = 0;
    // Laborers, of kind None, are neither kept nor announced: None followed by Writer counts as
    // one hire and one event.
    for (K kind : c.hires) crewHires += kind != K::None;
    EXPECT_EQ(static_cast<int>(crew.hires().size()), crewHires);
    ASSERT_EQ(static_cast<int>(heard.size()), crewHires);
    // Calling back() on an empty vector is undefined, and the first case hires nobody.
    if (!heard.empty()) {
      EXPECT_EQ(heard.back().step, c.step);
    }
  }
}

TEST(CrewTest, TheActorHiredLastIsTheCastAndStaysSoIntoTheNextCycle) {
  Crew crew;
  std::vector<std::string> cast;
  crew.actorCast.ListenForever([&](const ActorCast& e) { cast.push_back(e.name); });
  crew.Hire(Hire(K::Writer, "Sam Smith"));
  // Hiring a writer leaves the cast unset; only actors change it.
  EXPECT_EQ(crew.cast(), "");
  crew.Hire(Hire(K::Actor, "Kate Brown"));
  crew.Hire(Hire(K::Actor, "Alex Jones"));
  EXPECT_EQ(crew.cast(), "Alex Jones");
  EXPECT_EQ(cast, (std::vector<std::string>{"Kate Brown", "Alex Jones"}));
  crew.StartNextCycle();
  // The new cycle clears the hires but not the cast, so the cast can't be worked out from the list
  // of hires alone.
  EXPECT_EQ(crew.cast(), "Alex Jones");
  EXPECT_TRUE(crew.hires().empty());
}

// A take moves the step to watching only once the crew is complete; a saved
// movie sends the cycle's staff away, and watching it starts the next cycle.
TEST(CrewTest, TakesSavesAndTheNextCycle) {
  struct Case {
    const char* what;
    std::vector<K> hires;
    S afterTake;
  };
  const Case cases[] = {
      {"a full crew", {K::Writer, K::Director, K::Actor, K::Production}, S::WatchMovie},
      {"no production team", {K::Writer, K::Director, K::Actor}, S::HireProduction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Crew crew;
    std::vector<TakeFilmed> filmed;
    std::vector<MovieSaved> saved;
    std::vector<int> cycles;
    crew.takeFilmed.ListenForever([&](const TakeFilmed& e) { filmed.push_back(e); });
    crew.movieSaved.ListenForever([&](const MovieSaved& e) { saved.push_back(e); });
    crew.cycleStarted.ListenForever([&](const CycleStarted& e) { cycles.push_back(e.cycle); });
    for (K kind : c.hires) crew.Hire(Hire(kind));
    // The number returned here identifies the take and is passed on to both TakeFilmed and
    // SaveMovie.
    const int take = crew.StartTake();
    EXPECT_EQ(take, 1);
    crew.TakeFilmed(take);
    EXPECT_EQ(crew.step(), c.afterTake);
    ASSERT_EQ(filmed.size(), 1u);
    // The event tells whether this take moved the step. A full crew goes from MakeMovie to
    // WatchMovie, while without a production team the step stays at HireProduction and moved is
    // false.
    EXPECT_EQ(filmed[0].moved, c.afterTake == S::WatchMovie);
    crew.SaveMovie({"/r/Movie_1.mp4", 5.0f, take});
    EXPECT_TRUE(crew.hires().empty()) << "the staff left with the movie";
    // Saving empties the staff but leaves the step alone; only StartNextCycle, further down, sends
    // it back to HireWriter.
    EXPECT_EQ(crew.step(), c.afterTake);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].path, "/r/Movie_1.mp4");
    EXPECT_FLOAT_EQ(saved[0].seconds, 5.0f);
    EXPECT_EQ(crew.movies(), (std::vector<SavedMovie>{{"/r/Movie_1.mp4", 5.0f}}));
    EXPECT_EQ(crew.StartTake(), 2) << "takes count on";
    crew.StartNextCycle();
    EXPECT_EQ(crew.step(), S::HireWriter);
    EXPECT_EQ(cycles, std::vector<int>{1});
  }
}

TEST(CrewTest, ARestoredCrewIsTheRecordedOneAndRaisesNothing) {
  Crew crew;
  // The three hires differ in every field except where the flag repeats, so a value lost or mixed
  // up between them on restoring would show in the comparison.
  crew.Hire({K::Writer, "Sam Smith", "Ann Script", false, {1, 0, 2, 0}});
  crew.Hire({K::Director, "Lucy Doe", "Ed Frame", true, {0, 1, 0, 1}});
  crew.Hire({K::Actor, "John Garcia", "Ray Star", false, {2, 2, 0, 0}});
  const CrewRecord record = crew.Record();
  EXPECT_EQ(record.step, S::HireProduction);

  Crew back;
  int heard = 0;
  // Listening starts before Restore, so any event raised while the record is read back would be
  // counted.
  back.staffHired.ListenForever([&](const StaffHired&) { ++heard; });
  back.actorCast.ListenForever([&](const ActorCast&) { ++heard; });
  back.Restore(record);
  EXPECT_EQ(back.Record(), record);
  EXPECT_EQ(back.cast(), "John Garcia");
  EXPECT_EQ(heard, 0);
  // A production hire moves the step only from HireProduction. A crew whose step had not been
  // restored would still stand at HireWriter after it.
  back.Hire(Hire(K::Production));
  EXPECT_EQ(back.step(), S::MakeMovie) << "goes on from where it was";
}

}  // namespace
}  // namespace game
