// Bad files, full disks and folders that cannot be written, as a table of
// cases: the fault, what the game reads, what it says, and what is on disk.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "engine/services/Files.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/Faults.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::TestWorld;

// The first column of the first row, as the sqlite3 shell would print it.
std::string Sql(const fs::path& file, const std::string& query, bool immutable = false) {
  sqlite3* db = nullptr;
  // With immutable=1 SQLite takes the file as unchangeable and skips locking and change detection.
  // The read-only folder case asks for it, as nothing can be written beside the file there.
  std::string uri = "file:" + file.string() + (immutable ? "?immutable=1" : "");
  // Stays as it is when the file cannot be opened, the query does not compile or there is no row,
  // so a missing table reads "(none)" and not "0" or "NULL".
  std::string result = "(none)";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // The text belongs to the statement, so it is copied into result before the statement is
      // finalized.
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      result = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(stmt);
  }
  // Needed after a failed open too, since SQLite usually hands out a handle even then.
  sqlite3_close(db);
  return result;
}

// Runs several statements separated by semicolons and creates the file if it is missing. The
// ASSERT leaves only this function, so the calling test goes on after a failed open.
void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // SQLite allocated the message, so SQLite has to free it; null is allowed.
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string Bits(float v) {
  return std::to_string(std::bit_cast<uint32_t>(v));
}

// The two faults start at different times: the folder becomes read-only before the store is
// opened, while the disk fills up only after the store has been opened and read.
enum class Fault { None, ReadOnlyFolder, FullDisk };

struct StoreCase {
  // Printed with a failure, but also searched for "primary key" to choose the expected cash, so
  // rewording it can change what a case checks.
  const char* what;
  std::function<void(const fs::path& file)> make;  // the file as it is before the game opens it
  Fault fault;
  std::string logged;                                 // a line the opening or the first write logs
  std::function<void(const fs::path& folder)> after;  // what is on disk once the fault is gone
};

// Listens to the log for the length of one test. The sink is removed afterwards, so that later
// tests do not write into it.
class StoreFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::AddSink(log_); }
  void TearDown() override { Log::RemoveSink(log_); }
  std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
};

// Takes each case through the same steps: make the file, apply the fault, read, write, look at the
// disk, lift the fault, write again, and open the store a second time. Whatever the case, the file
// must end up with a cash of 300.0 and a Tutorial of 1.
TEST_F(StoreFaultsTest, EachFaultKeepsTheTrueValuesAndSaysWhy) {
  // Lets the store itself write the file, in its current format, and closes it on return; most
  // other cases write an older or odd table by SQL.
  auto normal = [](const fs::path& file) {
    KeyValueStore store(file);
    store.SetFloat("PlayerCash", 257.23f);
  };
  const StoreCase cases[] = {
      {"a store of the old format, floats as bit patterns",
       [](const fs::path& file) {
         // No user_version is set, so it stays at SQLite's default of 0, which is the number the
         // backup's name ends in. The cash is stored as an integer holding the float's bits.
         Exec(file,
              "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
              "INSERT INTO store VALUES('PlayerCash', 1, " +
                  Bits(257.23f) + "), ('Name', 2, 'Shop');");
       },
       Fault::None, "was brought to the new format; the old file is kept as prefs.sqlite.v0-backup",
       [](const fs::path& folder) {
         EXPECT_EQ(Sql(folder / "prefs.sqlite", "PRAGMA user_version"),
                   std::to_string(KeyValueStore::kVersion));
         // Only floats were stored as bits; the conversion must leave a string a string.
         EXPECT_EQ(Sql(folder / "prefs.sqlite", "SELECT typeof(value) FROM store WHERE key='Name'"), "text");
         // The backup is the old file, bit patterns and all.
         EXPECT_EQ(Sql(folder / "prefs.sqlite.v0-backup", "SELECT value FROM store WHERE key='PlayerCash'"),
                   Bits(257.23f));
         EXPECT_EQ(Sql(folder / "prefs.sqlite.v0-backup", "PRAGMA user_version"), "0");
       }},
      {"a store of the first REAL format, without the tables beside the keys",
       [](const fs::path& file) {
         Exec(file,
              "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
              "INSERT INTO store VALUES('PlayerCash', 1, 257.23); PRAGMA user_version = 1;");
       },
       Fault::None, "can now keep the game's world; the old file is kept as prefs.sqlite.v1-backup",
       [](const fs::path& folder) {
         EXPECT_EQ(Sql(folder / "prefs.sqlite", "PRAGMA user_version"),
                   std::to_string(KeyValueStore::kVersion));
         // Also proves that the table exists: without it the query would fail and give "(none)".
         EXPECT_EQ(Sql(folder / "prefs.sqlite", "SELECT count(*) FROM aside"), "0");
         EXPECT_EQ(Sql(folder / "prefs.sqlite.v1-backup", "PRAGMA user_version"), "1");
         EXPECT_EQ(Sql(folder / "prefs.sqlite.v1-backup", "SELECT value FROM store WHERE key='PlayerCash'"),
                   "257.23");
       }},
      {"a store of format 2, without the cash ledger",
       [](const fs::path& file) {
         // The opening ledger entry is checked against this row: 257.23 must become 25723 cents,
         // both as the change and as the balance after it. Sql reads the first row only, so that
         // check does not cover the later write of 300.
         Exec(file,
              "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
              "INSERT INTO store VALUES('PlayerCash', 1, 257.23); PRAGMA user_version = 2;");
       },
       Fault::None, "now keeps the cash ledger; the old file is kept as prefs.sqlite.v2-backup",
       [](const fs::path& folder) {
         EXPECT_EQ(Sql(folder / "prefs.sqlite", "PRAGMA user_version"),
                   std::to_string(KeyValueStore::kVersion));
         // The cash it held opens the ledger, so that the cash is the sum of its changes.
         EXPECT_EQ(
             Sql(folder / "prefs.sqlite",
                 "SELECT sequence || ' ' || reason || ' ' || cents || ' ' || balance_cents FROM cash_ledger"),
             "1 carried over 25723 25723");
         EXPECT_EQ(Sql(folder / "prefs.sqlite.v2-backup", "PRAGMA user_version"), "2");
         // Counts in sqlite_master, so that a missing table gives "0" and not a failed query.
         EXPECT_EQ(Sql(folder / "prefs.sqlite.v2-backup",
                       "SELECT count(*) FROM sqlite_master WHERE name='cash_ledger'"),
                   "0");
       }},
      {"values another tool wrote as REAL, INTEGER and TEXT",
       [normal](const fs::path& file) {
         normal(file);
         // Values whose storage class does not fit their kind: a whole number as text, a float as
         // an integer and a whole number as a real. The store has to convert them on reading.
         Exec(file,
              "UPDATE store SET value = 257.23 WHERE key = 'PlayerCash';"
              "INSERT INTO store VALUES('Tutorial', 0, '1'), ('Ratio', 1, 2), ('Level', 0, 3.0)");
       },
       Fault::None, "",
       [](const fs::path& folder) {
         KeyValueStore store(folder / "prefs.sqlite");
         EXPECT_EQ(store.GetFloat("Ratio"), 2.0f);
         EXPECT_EQ(store.GetInt("Level"), 3);
       }},
      {"a table made by hand without its primary key",
       [](const fs::path& file) {
         // The version number is one the store can bring up to date, so the missing key alone is
         // what makes it set the file aside.
         Exec(file,
              "CREATE TABLE store (key TEXT, kind INTEGER, value); PRAGMA user_version = 1;"
              "INSERT INTO store VALUES('PlayerCash', 1, 257.23)");
       },
       Fault::None, "lacks the primary key on \"key\"), so it was kept as prefs.sqlite.corrupt-",
       [](const fs::path& folder) {
         EXPECT_EQ(Files::ListFiles(folder, "prefs.sqlite.corrupt-*").size(), 1u);
         // SQLite backs a TEXT primary key with an automatic index, so a count of 1 shows that the
         // new table has its key.
         EXPECT_EQ(Sql(folder / "prefs.sqlite", "SELECT count(*) FROM pragma_index_list('store')"), "1");
       }},
      {"a folder that cannot be written", normal, Fault::ReadOnlyFolder,
       "can be read but not written: the folder ", nullptr},
      {"a full disk", normal, Fault::FullDisk, "Progress cannot be saved to ", nullptr},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one log, and a line from an earlier case must not satisfy this one.
    log_->Clear();
    const fs::path folder = testing::MakeTempFolder("pp-store-fault");
    const fs::path file = folder / "prefs.sqlite";
    // Has to run before the fault is applied, or the file could not be made.
    c.make(file);
    // The table-made-by-hand case reads nothing: its store starts afresh.
    const bool fresh = std::string(c.what).find("primary key") != std::string::npos;
    if (c.fault == Fault::ReadOnlyFolder && !testing::MakeReadOnly(folder)) {
      std::cout << "skipped: this process cannot make a read-only folder\n";
      // Leaves out this case alone; GTEST_SKIP would end the test and drop the full disk case with
      // it.
      continue;
    }
    {
      KeyValueStore store(file);
      // The default of -1 tells a missing key from a stored value: only the store that starts
      // afresh may return it.
      EXPECT_EQ(store.GetFloat("PlayerCash", -1.0f), fresh ? -1.0f : 257.23f);
      // An optional, so that the limit can be lifted below while the store is still open.
      std::optional<FileSizeLimit> full;
      if (c.fault == Fault::FullDisk) full.emplace(0);
      store.SetFloat("PlayerCash", 300.0f);
      EXPECT_EQ(store.GetFloat("PlayerCash"), 300.0f);  // the run goes on with what it wrote
      if (c.fault != Fault::None) {
        EXPECT_FALSE(store.isPersistent());
        EXPECT_NE(store.saveProblem(), "");
        // A full disk is a failed write, not a read-only store, and the two must be told apart.
        EXPECT_EQ(store.isReadOnly(), c.fault == Fault::ReadOnlyFolder);
        // Never replaced, never reset: the file still holds the old cash.
        EXPECT_EQ(
            Sql(file, "SELECT value FROM store WHERE key='PlayerCash'", c.fault == Fault::ReadOnlyFolder),
            "257.23");
        // The fault ends while the same store is open, so the next write shows that it recovers
        // without being opened again.
        full.reset();
        if (c.fault == Fault::ReadOnlyFolder) testing::MakeWritable(folder);
      }
      // The next write saves what waited too.
      store.SetInt("Tutorial", 1);
      EXPECT_TRUE(store.isPersistent());
      EXPECT_EQ(store.saveProblem(), "");
    }
    if (!c.logged.empty()) {
      EXPECT_TRUE(log_->ContainsSubstring(c.logged)) << c.logged;
    }
    // Each log message must stay on one line, even when it quotes an error.
    for (auto& line : log_->Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    // What the sqlite3 shell shows is the number the game shows.
    EXPECT_EQ(Sql(file, "SELECT value FROM store WHERE key='PlayerCash'"), "300.0");
    // A stored string could print as 300.0 too, so the storage class is checked as well.
    EXPECT_EQ(Sql(file, "SELECT typeof(value) FROM store WHERE key='PlayerCash'"), "real");
    EXPECT_EQ(Sql(file, "SELECT value FROM store WHERE key='Tutorial'"), "1");
    if (c.after) c.after(folder);
    // Opened again, nothing is migrated or moved a second time.
    log_->Clear();
    KeyValueStore again(file);
    EXPECT_EQ(again.GetFloat("PlayerCash"), 300.0f);
    EXPECT_EQ(log_->Lines().size(), 0u);
    // With an error code a failed clean-up does not throw and so cannot fail the test.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
}

// A disk too full for a new store is no damaged file: nothing is moved aside
// as corrupt, the player is told the disk is full, and once there is room
// the store is made and keeps what was written meanwhile.
TEST_F(StoreFaultsTest, ABrandNewStoreOnAFullDiskSaysItIsFullAndIsMadeOnceThereIsRoom) {
  const fs::path folder = testing::MakeTempFolder("pp-store-full");
  const fs::path file = folder / "prefs.sqlite";
  // A real disk with room for little more than the file's first page.
  if (!testing::MountSmallDisk(folder, 8192)) GTEST_SKIP() << "this process cannot mount a small disk";
  {
    KeyValueStore store(file);
    store.SetFloat("PlayerCash", 500.0f);
    EXPECT_EQ(store.GetFloat("PlayerCash"), 500.0f);
    EXPECT_FALSE(store.isPersistent());
    // The exact text, since this is the reason given to the player.
    EXPECT_EQ(store.saveProblem(), "the disk is full");
    EXPECT_TRUE(Files::ListFiles(folder, "prefs.sqlite.corrupt-*").empty());
    EXPECT_FALSE(log_->ContainsSubstring("corrupt")) << "no damaged file";
    EXPECT_TRUE(log_->ContainsSubstring("the disk is full"));
    // Takes the small disk away with whatever is on it. The same path now leads to the folder
    // beneath, so the store has to be made there from nothing and still hold the cash set earlier.
    testing::Unmount(folder);  // room again
    store.SetInt("Tutorial", 1);
    EXPECT_TRUE(store.isPersistent());
  }
  EXPECT_TRUE(Files::ListFiles(folder, "prefs.sqlite.corrupt-*").empty());
  KeyValueStore again(file);
  // One value was written while the disk was full and one after, and both must be in the file.
  EXPECT_EQ(again.GetFloat("PlayerCash"), 500.0f);
  EXPECT_EQ(again.GetInt("Tutorial"), 1);
  std::error_code ec;
  fs::remove_all(folder, ec);
}

TEST(StoreNoticeTest, AWorldWhoseStoreCannotBeSavedSaysSoOnce) {
  const fs::path folder = testing::MakeTempFolder("pp-store-notice");
  {
    // In a scope of its own, so the store is closed before the folder becomes read-only.
    KeyValueStore store(folder / "prefs.sqlite");
    store.SetFloat("PlayerCash", 257.23f);
  }
  if (!testing::MakeReadOnly(folder)) GTEST_SKIP() << "this process cannot make a read-only folder";
  {
    TestWorld::Options options;
    options.dataDir = folder;
    TestWorld world(options);
    std::vector<std::string> heard;
    // Registered when the world already exists, so the notice must not be spent during its
    // construction, where no listener could hear it.
    SavingFailures().ListenForever([&](const SavingFailed& e) { heard.push_back(e.why); });
    EXPECT_EQ(Store().GetFloat("PlayerCash"), 257.23f);
    world.Step();
    ASSERT_EQ(heard.size(), 1u);
    // Finding the text at position 0 means the message starts with it; the reason inside the
    // parentheses is left open.
    EXPECT_EQ(heard[0].rfind("the folder " + folder.string() + " cannot be written (", 0), 0u) << heard[0];
    Store().SetFloat("PlayerCash", 1.0f);  // still failing: not said again
    world.Step(2);
    EXPECT_EQ(heard.size(), 1u);
  }
  // Files cannot be removed from a read-only folder, so this comes before the clean-up.
  testing::MakeWritable(folder);
  std::error_code ec;
  fs::remove_all(folder, ec);
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  // A last piece without a line break is returned as a line too, so a half-written event would
  // show up in the count or fail to parse.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsFaultTest, AShortWriteLeavesOnlyWholeLinesAndTheEventIsWrittenLater) {
  TestWorld world;
  auto& analytics = world.runtime().Get<AnalyticsFacility>();
  analytics.LogEvent("First");
  world.Step();
  // The file with the first event complete; after the short write it must be back at exactly this
  // size.
  const auto size = static_cast<long long>(fs::file_size(analytics.file()));
  {
    FileSizeLimit full(size + 20);  // room for a piece of the next line only
    analytics.LogEvent("ItemPurchased", "Item_NO", 3);
    world.Step();
    // Had the piece of up to 20 bytes stayed, the later retry would be glued to it and the second
    // line would not be valid JSON.
    EXPECT_EQ(static_cast<long long>(fs::file_size(analytics.file())), size);
    EXPECT_EQ(analytics.queuedCount(), 1u);
    EXPECT_TRUE(world.log().ContainsSubstring("Cannot write analytics events to"));
  }
  // The limit ended with its scope, so this step writes the event that was still queued.
  world.Step();
  const auto lines = Lines(analytics.file());
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "ItemPurchased");
}

TEST(LogFaultTest, ALogFileThatCannotBeOpenedSaysWhyOnStandardError) {
  TestWorld world;
  std::ofstream(world.dataDir() / "logs") << "a file where the folder should be";
  ::testing::internal::CaptureStderr();
  const bool opened = Log::SetFile((world.dataDir() / "logs" / "game.log").string());
  Log::Warning("Shelf 3 is full");
  // Ends the capture before any check runs, so a failed check prints its message normally and not
  // into err.
  const std::string err = ::testing::internal::GetCapturedStderr();
  Log::SetStderrLevel(LogLevel::Warning);
  EXPECT_FALSE(opened);
  // Only the opening parenthesis is checked, as the system's reason after it may be worded
  // differently.
  EXPECT_NE(err.find("Cannot open the log file " + (world.dataDir() / "logs" / "game.log").string() + " ("),
            std::string::npos)
      << err;
  // A warning logged after the failed open must still be heard, although there is no file to take
  // it.
  EXPECT_NE(err.find("[warning] Shelf 3 is full"), std::string::npos) << err;
}

}  // namespace
}  // namespace engine
