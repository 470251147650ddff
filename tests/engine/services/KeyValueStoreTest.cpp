/*
 * Runs the key-value store against real SQLite files in a temporary folder. Most tests write
 * through one KeyValueStore, let it go out of scope, and read through a second one on the same
 * path, so what they compare has come from the file and not from memory. Others damage the file,
 * or block its path, before opening it and then look at the folder and the captured log. The last
 * test reaches the store through Store() inside a TestWorld, where the data folder decides which
 * file is used.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/services/Files.h"
#include "engine/services/KeyValueStore.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Two worlds built from the same folder open the same store, which is how the last test imitates
// two runs of the game.
testing::TestWorld::Options WorldIn(const std::filesystem::path& folder) {
  testing::TestWorld::Options options;
  options.dataDir = folder;
  return options;
}

using testing::MakeTempFolder;
using testing::TestWorld;
namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("pp-store");
    // The path is named but no file is made, so each test decides what the store finds there when
    // it opens.
    file_ = folder_ / "prefs.sqlite";
    Log::AddSink(log_);
  }
  void TearDown() override {
    Log::RemoveSink(log_);
    std::error_code ec;
    // With an error code, a folder that can't be removed doesn't throw out of TearDown.
    fs::remove_all(folder_, ec);
  }
  void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::vector<fs::path> MovedAside() const { return Files::ListFiles(folder_, "prefs.sqlite.corrupt-*"); }

  fs::path folder_, file_;
  std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>();
};

TEST_F(KeyValueStoreTest, ValuesComeBackExactlyAfterReopening) {
  // The length is given because a string built from the literal alone would stop at the zero byte
  // and hold just "a".
  const std::string withNul("a\0b", 3);
  const std::string hostile = "'); DROP TABLE store; --";
  {
    KeyValueStore store(file_);
    ASSERT_TRUE(store.isPersistent());
    for (int32_t v : {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
      store.SetInt("int" + std::to_string(v), v);
    store.SetFloat("tenth", 0.1f);
    store.SetFloat("negZero", -0.0f);
    store.SetFloat("huge", 3.0e38f);
    store.SetFloat("inf", std::numeric_limits<float>::infinity());
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetDouble("cash", 1000000000000.13);
    store.SetString("empty", "");
    store.SetString("unicode", "Karten \xe2\x9c\xa8 \xc3\xa9t\xc3\xa9");
    store.SetString("nul", withNul);
    store.SetString(hostile, hostile);
  }
  KeyValueStore store(file_);
  // The default of 42 is none of the four values, so a key that was lost can't pass as one that
  // was read.
  for (int32_t v : {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
    EXPECT_EQ(store.GetInt("int" + std::to_string(v), 42), v);
  EXPECT_EQ(store.GetFloat("tenth"), 0.1f);
  // -0.0f equals 0.0f in a comparison, so the sign bit is checked. The default is positive, so a
  // missing key fails here too.
  EXPECT_TRUE(std::signbit(store.GetFloat("negZero", 1.0f)));
  EXPECT_EQ(store.GetFloat("huge"), 3.0e38f);
  EXPECT_TRUE(std::isinf(store.GetFloat("inf")));
  // NaN is unequal even to itself, so EXPECT_EQ could not be used.
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  // A double keeps all its bits; a float is kept as its shortest decimal.
  EXPECT_EQ(store.GetDouble("cash"), 1000000000000.13);
  // Widening 0.1f to a double gives about 0.100000001490116, not 0.1. This passes because the
  // float was kept as the decimal 0.1 and that is what gets read as a double.
  EXPECT_EQ(store.GetDouble("tenth"), 0.1);
  EXPECT_TRUE(store.HasKey("empty"));
  // The default differs from the stored value, which separates an empty string that is present
  // from a key that is absent.
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("unicode"), "Karten \xe2\x9c\xa8 \xc3\xa9t\xc3\xa9");
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetString(hostile), hostile);  // bound, never spliced into SQL
  // Four ints and ten other keys make 14, so no write replaced another key or added an extra one.
  EXPECT_EQ(store.Keys().size(), 14u);
}

TEST_F(KeyValueStoreTest, MissingKeysAndOtherKindsReadAsTheDefault) {
  KeyValueStore store(file_);
  store.SetFloat("PlayerCash", 500.0f);
  store.SetInt("Tutorial", 1);
  EXPECT_EQ(store.GetFloat("Absent", 7.5f), 7.5f);
  EXPECT_EQ(store.GetInt("PlayerCash", -3), -3);  // a float is not read as an int
  EXPECT_EQ(store.GetString("Tutorial", "x"), "x");
  EXPECT_EQ(store.KindOf("PlayerCash"), StoreKind::Float);
  // Writing another kind replaces the value and its kind.
  store.SetString("PlayerCash", "rich");
  EXPECT_EQ(store.GetFloat("PlayerCash", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("PlayerCash"), "rich");
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllLastAcrossReopening) {
  {
    KeyValueStore store(file_);
    store.SetInt("b", 2);
    store.SetInt("a", 1);
    store.SetInt("c", 3);
    // The keys went in as b, a, c and come back sorted by name, not in the order they were
    // written.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    store.DeleteKey("b");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
  }
  {
    KeyValueStore store(file_);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
    store.DeleteAll();
  }
  KeyValueStore store(file_);
  EXPECT_TRUE(store.Keys().empty());
}

TEST_F(KeyValueStoreTest, EveryWriteIsVisibleToAnotherConnectionAtOnce) {
  KeyValueStore writer(file_);
  // Both stores stay open on one file, so the reader sees a change only if the writer has already
  // put it in the file and the reader doesn't answer from an older copy.
  KeyValueStore reader(file_);
  writer.SetFloat("PlayerCash", 12.5f);
  EXPECT_EQ(reader.GetFloat("PlayerCash"), 12.5f);
  writer.DeleteKey("PlayerCash");
  EXPECT_FALSE(reader.HasKey("PlayerCash"));
}

TEST_F(KeyValueStoreTest, AFileThatIsNotAStoreIsMovedAsideAndReplaced) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"random bytes", [&](const fs::path& f) { WriteBytes(f, std::string(4096, '\x5a') + "not sqlite"); }},
      {"a text file", [&](const fs::path& f) { WriteBytes(f, "PlayerCash=500\n"); }},
      {"a truncated store",
       [&](const fs::path& f) {
         {
           KeyValueStore store(f);
           // 200 values of 100 bytes are 20,000 bytes of text, far more than the 4,196 bytes left
           // after the cut below, so the file certainly loses data.
           for (int i = 0; i < 200; ++i) store.SetString("k" + std::to_string(i), std::string(100, 'x'));
         }
         // SQLite could restore pages from a leftover write-ahead log, so the log and its index go
         // before the file is cut.
         fs::remove(f.string() + "-wal");
         fs::remove(f.string() + "-shm");
         fs::resize_file(f, 4096 + 100);
       }},
      {"a database of another program",
       [&](const fs::path& f) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
         // This is a valid SQLite file whose table has the store's name but other columns, so
         // checking that the file is a database is not enough to recognise a store.
         sqlite3_exec(db, "CREATE TABLE store(name TEXT, size INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, otherwise files moved aside by earlier cases would
    // add to the count of one expected below.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.spoil(file_);
    const auto before = fs::exists(file_) ? fs::file_size(file_) : 0;
    // Drops whatever was logged while the file was being spoiled, so the count below covers just
    // the two openings that follow.
    log_->Clear();
    {
      KeyValueStore store(file_);
      EXPECT_TRUE(store.isPersistent());
      store.SetFloat("PlayerCash", 500.0f);
    }
    // Opening the replacement again must neither log a second error nor move a second file aside.
    // The counts of one below cover both openings.
    KeyValueStore reopened(file_);
    EXPECT_EQ(reopened.GetFloat("PlayerCash"), 500.0f);
    auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), before);  // kept as it was, for a look later
    EXPECT_EQ(log_->CountAtLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log_->ContainsSubstring("a fresh store was started"));
  }
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeOpenedFallsBackToMemoryWithoutMovingAnything) {
  fs::create_directories(file_);  // a folder where the file should be
  KeyValueStore store(file_);
  EXPECT_FALSE(store.isPersistent());
  EXPECT_GE(log_->CountAtLevel(LogLevel::Error), 1);
  store.SetInt("Tutorial", 1);
  EXPECT_EQ(store.GetInt("Tutorial"), 1);  // the run goes on
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_TRUE(MovedAside().empty());
}

TEST(StoreAccessorTest, TheWorldsStoreLivesInItsDataFolderAndOutlastsTheRun) {
  const fs::path folder = testing::MakeTempFolder("pp-store-runs");
  {
    TestWorld world(WorldIn(folder));
    Store().SetFloat("PlayerCash", 730.0f);
    Store().Flush();
    EXPECT_TRUE(fs::exists(folder / "prefs.sqlite"));
  }
  {
    TestWorld world(WorldIn(folder));
    EXPECT_EQ(Store().GetFloat("PlayerCash"), 730.0f);
  }
  TestWorld fresh;  // another folder, another store
  EXPECT_FALSE(Store().HasKey("PlayerCash"));
  std::error_code ec;
  // This test has no fixture to clean up after it, and the folder was made outside any world, so
  // it is removed here.
  fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace engine
