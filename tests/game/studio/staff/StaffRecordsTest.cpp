/*
 * Covers the way from a staff record to the lines of the hire panel, and the reading of the record
 * catalogue from JSON. The panel tests fill the fixture's lists, build a manager from them and ask
 * for draws, then compare the text lines, the current record, the memory of shown records and the
 * count of failed draws. The lists must be filled before the manager is built, since building
 * already draws once. The catalogue tests use no manager and judge by the loaded lists and the
 * error log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/studio/staff/StaffCatalogue.h"
#include "game/studio/staff/StaffManager.h"
#include "scenes/studio/StaffRecords.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// Returns the concrete kind, not the common StaffRecord, so that a caller can still set the field
// that only this kind has, such as scriptsWritten or popularity.
template <typename Kind>
std::shared_ptr<Kind> Record(std::string name, std::string type, int hits, int flops, float cash) {
  auto r = std::make_shared<Kind>();
  r->characterName = std::move(name);
  r->StaffType = std::move(type);
  r->numberOfHits = hits;
  r->numberOfFlops = flops;
  r->cash = cash;
  return r;
}

// A staff manager with its six panel lines, built the way a scene does it.
class StaffPanelTest : public ::testing::Test {
 protected:
  // Takes writers and actors as they stand at the call and leaves the director and production
  // lists unset. On return a first record from the list of the given type has been drawn and
  // shown. The component is added before its lines and lists are set, so the build scope has to
  // stay open until the end to hold that draw back.
  StaffManager& MakeManager(StaffType type = StaffType::Writer) {
    engine::Scene::BuildScope scope(world.scene());
    auto& root = world.scene().CreateObject("Staff Manager");
    auto& panel = world.scene().CreateObject("Panel", &root.transform());
    auto label = [&](const char* name) {
      return engine::Ref<engine::ui::Text>(
          &world.scene().CreateObject(name, &panel.transform()).AddComponent<engine::ui::Text>());
    };
    auto& m = root.AddComponent<StaffManager>();
    m.Panel = &panel;
    m.staffTypeText = label("Type");
    m.staffNameText = label("Name");
    m.staffHitsText = label("Hits");
    m.staffFlopText = label("Flops");
    m.staffCostText = label("Cost");
    m.staffUniqueText = label("Unique");
    m.staffType = type;
    m.writerStaffList = writers;
    m.actorStaffList = actors;
    return m;
  }

  TestWorld world;
  std::vector<StaffRecord> writers, actors;
};

TEST_F(StaffPanelTest, TheRecordLinesShowTheDrawnRecord) {
  struct Case {
    const char* what;
    StaffRecord record;
    StaffType list;
    const char *type, *hits, *flops, *cost, *unique;
  };
  auto writer = Record<WriterInfo>("Odile Marchbank", "Writer", 3, 1, 1800);
  writer->scriptsWritten = "Wrote The Lantern Keeper";
  // The record says Director but is drawn from the actor list, which tells apart a panel that
  // prints the record's text from one that prints the list's kind.
  auto actorAsDirector = Record<ActorInfo>("Ruben Salcedo", "Director", 0, 12, 2475.75f);
  actorAsDirector->popularity = "Popularity: 64%";
  auto cheap = Record<ActorInfo>("Ozzie Fairweather", "Actor", 1, 0, 0.1f);
  const Case cases[] = {
      {"a writer with three hits", writer, StaffType::Writer, "Writer", "Number of Hits: 3",
       "Number of Flops: 1", "Cash: $1800", "Wrote The Lantern Keeper"},
      {"its own type text, not the list's", actorAsDirector, StaffType::Actor, "Director",
       "Number of Hits: 0", "Number of Flops: 12", "Cash: $2475.75", "Popularity: 64%"},
      {"cash in its shortest form", cheap, StaffType::Actor, "Actor", "Number of Hits: 1",
       "Number of Flops: 0", "Cash: $0.1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One record in both lists makes the outcome certain, and only the list argument differs.
    // Building has already shown it, so the explicit draw finds nothing new, counts a failure, and
    // falls back to a plain draw that gives the same record again.
    writers = {c.record};
    actors = {c.record};
    StaffManager& m = MakeManager(c.list);
    m.DisplayRandomStaffInfo(c.list);
    EXPECT_EQ(m.currentScriptableStaff, c.record);
    EXPECT_EQ(m.staffTypeText->text, c.type);
    EXPECT_EQ(m.staffHitsText->text, c.hits);
    EXPECT_EQ(m.staffFlopText->text, c.flops);
    EXPECT_EQ(m.staffCostText->text, c.cost);
    EXPECT_EQ(m.staffUniqueText->text, c.unique);
    // The name line belongs to the candidate, never to the record.
    EXPECT_EQ(m.staffNameText->text, "");
    // Removed and stepped away here, so that the next pass does not build a second manager beside
    // this one.
    world.scene().Destroy(m.object());
    world.Step();
  }
}

TEST_F(StaffPanelTest, AnEmptyListIsAnErrorAndThePanelKeepsItsLines) {
  writers = {Record<WriterInfo>("Bram Okonjo", "Writer", 1, 2, 650)};
  StaffManager& m = MakeManager(StaffType::Writer);
  ASSERT_EQ(m.staffHitsText->text, "Number of Hits: 1");
  m.DisplayRandomStaffInfo(StaffType::Director);
  EXPECT_TRUE(world.log().Contains("No staff found in the array."));
  EXPECT_EQ(m.staffHitsText->text, "Number of Hits: 1");
  EXPECT_EQ(m.currentScriptableStaff, writers[0]);
}

TEST_F(StaffPanelTest, ThreeDrawsGiveThreeRecordsUnlessEveryPickHitAShownOne) {
  for (int i = 0; i < 3; ++i)
    writers.push_back(Record<WriterInfo>("W" + std::to_string(i), "Writer", i, 0, 1));
  // Counts failed draws over 40 seeds with two draws each. With six picks, the second draw fails
  // with chance (1/3)^6, about 0.001, and the third with (2/3)^6, about 0.09, so roughly 4 are
  // expected and the limit of 20 leaves ample room. Seeding each pass keeps the result repeatable.
  int repeats = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    StaffManager& m = MakeManager(StaffType::Writer);  // enabling draws the first
    std::set<const CharacterInfo*> shown{m.currentScriptableStaff.get()};
    for (int draw = 2; draw <= 3; ++draw) {
      // Memory size and retry count are taken before the draw, because the change in retries is
      // what tells a successful draw from a failed one.
      size_t remembered = m.selectedStaffList.size();
      int retries = m.retries;
      m.DisplayRandomStaffInfo(StaffType::Writer);
      bool fresh = shown.insert(m.currentScriptableStaff.get()).second;
      if (m.retries == retries) {
        // A successful draw: a record not shown before, now remembered.
        EXPECT_TRUE(fresh);
        EXPECT_EQ(m.selectedStaffList.size(), remembered + 1);
      } else {
        // Every pick hit a shown record: one more plain draw, not remembered.
        ++repeats;
        EXPECT_EQ(m.retries, retries + 1);
        EXPECT_EQ(m.selectedStaffList.size(), remembered);
      }
    }
    world.scene().Destroy(m.object());
    world.Step();
  }
  // Six picks of two shown records out of three do all hit now and then.
  EXPECT_LT(repeats, 20);
}

TEST_F(StaffPanelTest, TheThirdFailedDrawEmptiesTheMemory) {
  for (int i = 0; i < 3; ++i)
    writers.push_back(Record<WriterInfo>("W" + std::to_string(i), "Writer", i, 0, 1));
  StaffManager& m = MakeManager(StaffType::Writer);
  // With every record marked as shown, each pick is a repeat and each draw fails whatever the
  // seed. The retry count goes 1, 2, and on the third failure back to 0 as the memory is cleared.
  m.selectedStaffList = writers;
  m.retries = 0;
  for (int failed = 1; failed <= 2; ++failed) {
    m.DisplayRandomStaffInfo(StaffType::Writer);
    EXPECT_EQ(m.retries, failed);
    EXPECT_EQ(m.selectedStaffList.size(), 3u);
  }
  m.DisplayRandomStaffInfo(StaffType::Writer);
  EXPECT_EQ(m.retries, 0);
  // The record chosen after emptying is not remembered.
  EXPECT_TRUE(m.selectedStaffList.empty());
  EXPECT_NE(m.currentScriptableStaff, nullptr);
}

TEST_F(StaffPanelTest, EnablingAgainForgetsTheShownRecordsButNotTheRetries) {
  for (int i = 0; i < 2; ++i)
    writers.push_back(Record<WriterInfo>("W" + std::to_string(i), "Writer", i, 0, 1));
  StaffManager& m = MakeManager(StaffType::Writer);
  m.DisplayRandomStaffInfo(StaffType::Writer);
  while (m.selectedStaffList.size() < 2) m.DisplayRandomStaffInfo(StaffType::Writer);
  m.DisplayRandomStaffInfo(StaffType::Writer);  // fails: both shown
  ASSERT_EQ(m.retries, 1);
  // Enabling clears the memory of two and draws at once, so one record is remembered afterwards,
  // not none. The retry count of 1 carries over.
  m.SetEnabled(false);
  m.SetEnabled(true);
  EXPECT_EQ(m.selectedStaffList.size(), 1u);
  EXPECT_EQ(m.retries, 1);
}

TEST(StaffCatalogueTest, TheAuthoredCatalogueLoadsWholeWithEightOfEachKind) {
  TestWorld world;
  // A malformed record would be skipped with an error, so an error count of zero means that none
  // was dropped.
  StaffCatalogue c = scenes::studio::AuthoredStaffCatalogue();
  EXPECT_EQ(world.log().CountAtLevel(engine::LogLevel::Error), 0);
  for (auto* list : {&c.actors, &c.directors, &c.writers, &c.productionTeams}) {
    ASSERT_GE(list->size(), 8u);
    std::set<std::string> names;
    for (const StaffRecord& r : *list) {
      auto* info = dynamic_cast<const IStaffInfo*>(r.get());
      ASSERT_NE(info, nullptr);
      EXPECT_FALSE(info->Uniqueness().empty()) << info->Name();
      EXPECT_FALSE(info->Type().empty()) << info->Name();
      names.insert(info->Name());
    }
    EXPECT_EQ(names.size(), list->size()) << "names repeat within a kind";
  }
  EXPECT_NE(dynamic_cast<const WriterInfo*>(c.List(StaffType::Writer)[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<const ProductionTeamInfo*>(c.List(StaffType::Production)[0].get()), nullptr);
}

TEST(StaffCatalogueTest, AMalformedRecordIsAnErrorNamingItAndTheOthersLoad) {
  struct Case {
    std::string json;
    size_t writers;
    const char* error;  // a part of the one error line, or "" for none
  };
  const std::string good = R"({"characterName": "Ann Lee", "experience": 2, "cash": 10.5, "numberOfHits": 1,
                               "numberOfFlops": 0, "StaffType": "Writer", "scriptsWritten": "Two"})";
  // The other three lists, empty but present. It starts with a comma and has no closing brace,
  // because each case glues it between its writers and a final brace.
  const std::string rest = R"(, "directors": [], "actors": [], "productionTeams": [])";
  // The index in a message is the position in the JSON, not in the loaded list: the bare 7 is
  // writers[0], and the good record behind it still loads. The name is added when the entry has
  // one. A wrong list costs only that list, while broken JSON loads nothing.
  const Case cases[] = {
      {R"({"writers": [)" + good + "]" + rest + "}", 1, ""},
      {R"({"writers": [{"characterName": "Bo Ray", "experience": 2, "cash": 3, "numberOfHits": 1, "numberOfFlops": 0, "StaffType": "Writer"}, )" +
           good + "]" + rest + "}",
       1, "writers[0] (\"Bo Ray\") is skipped: \"scriptsWritten\" must be a text"},
      {R"({"writers": [)" + good +
           R"(, {"characterName": "Cy", "experience": 1, "cash": 3, "numberOfHits": -2, "numberOfFlops": 0, "StaffType": "W", "scriptsWritten": ""}])" +
           rest + "}",
       1, "writers[1] (\"Cy\") is skipped: \"numberOfHits\""},
      {R"({"writers": [7, )" + good + "]" + rest + "}", 1, "writers[0] is skipped: it is not an object"},
      {R"({"writers": [{"characterName": "Di", "experience": "lots", "cash": 1, "numberOfHits": 1, "numberOfFlops": 0, "StaffType": "W", "scriptsWritten": "x"}])" +
           rest + "}",
       0, "writers[0] (\"Di\") is skipped: \"experience\""},
      {R"({"writers": [)" + good + R"(], "directors": {}, "actors": [], "productionTeams": []})", 1,
       "\"directors\" is not a list"},
      {"{\"writers\": [", 0, "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new world for each case starts the log empty, so the count of one error belongs to this
    // case alone.
    TestWorld world;
    StaffCatalogue catalogue = StaffCatalogue::FromJson(c.json);
    EXPECT_EQ(catalogue.writers.size(), c.writers);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(world.log().CountAtLevel(engine::LogLevel::Error), 0);
    } else {
      EXPECT_EQ(world.log().CountAtLevel(engine::LogLevel::Error), 1);
      EXPECT_TRUE(world.log().ContainsSubstring(c.error));
    }
  }
}

}  // namespace
}  // namespace game
