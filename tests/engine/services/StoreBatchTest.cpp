/*
 * Checks when writes reach the SQLite file and which of them arrive together. While writes are
 * deferred, keys and appended rows wait in memory, and SubmitBatch hands them over along with
 * tables to replace and rows to append. WaitForWrites has to come before a look at the file,
 * because a batch may still be on its way. The tests compare two views: the store's own getters,
 * which include what is waiting, and Sql, which sees just what has been committed to the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/services/KeyValueStore.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What another program (the sqlite3 shell, a second run) finds in the file.
std::string Sql(const fs::path& file, const std::string& query) {
  // Opens its own read-only connection, so it can't see values waiting in the store's memory. It
  // returns the first column of each row joined by "|". A failed open or a bad query gives an
  // empty string, the same as no rows, so an expected value should be non-empty.
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (!out.empty()) out += "|";
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // SQLite returns a null pointer for a NULL column, and appending that to a string would be
        // undefined.
        out += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
    }
    // Finalizing a null statement does nothing, so this also holds when the prepare failed.
    sqlite3_finalize(stmt);
  }
  // SQLite usually hands out a handle even when opening fails, so the close stands outside the
  // check.
  sqlite3_close(db);
  return out;
}

StoreTable Shelves(std::vector<StoreRow> rows) {
  return {"shelves", {"shelf", "kind", "count"}, std::move(rows)};
}

class StoreBatchTest : public ::testing::Test {
 protected:
  void SetUp() override { file_ = testing::MakeTempFolder("pp-batch") / "prefs.sqlite"; }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(file_.parent_path(), ec);
  }
  fs::path file_;
};

TEST_F(StoreBatchTest, DeferredKeysWaitInMemoryAndReachTheFileWithTheirBatch) {
  KeyValueStore store(file_);
  store.SetFloat("PlayerCash", 500.0f);
  store.DeferWrites(true);
  store.SetFloat("PlayerCash", 404.0f);  // an order paid
  // The game reads its own write at once; the file has not seen it.
  EXPECT_EQ(store.GetFloat("PlayerCash"), 404.0f);
  EXPECT_EQ(Sql(file_, "SELECT value FROM store WHERE key='PlayerCash'"), "500.0");

  // The first list holds tables to replace and the second rows to append. PlayerCash is in
  // neither, yet it goes to the file with this batch because it was waiting.
  store.SubmitBatch({{Shelves({{std::string("Rack 1/Shelf 1"), int64_t{1}, int64_t{12}}})}, {}});
  store.WaitForWrites();
  EXPECT_EQ(Sql(file_, "SELECT value FROM store WHERE key='PlayerCash'"), "404.0");
  EXPECT_EQ(Sql(file_, "SELECT shelf || ':' || kind || ':' || count FROM shelves"), "Rack 1/Shelf 1:1:12");
  EXPECT_EQ(store.batchesWritten(), 1);

  // A batch replaces its tables whole, appends add rows, NULL and reals keep their type.
  store.SubmitBatch(
      {{Shelves({{std::string("A"), std::monostate{}, 2.5}, {std::string("B"), int64_t{2}, int64_t{3}}})},
       {{"ledger", {"reason", "cents"}, {{std::string("sale"), int64_t{240}}}}}});
  store.SubmitBatch({{}, {{"ledger", {"reason", "cents"}, {{std::string("order"), int64_t{-9600}}}}}});
  store.WaitForWrites();
  // Joining with NULL in SQL makes the whole result NULL, so the kind is shown through typeof. The
  // row of the first batch is gone, since the table was replaced.
  EXPECT_EQ(Sql(file_, "SELECT shelf || ':' || typeof(kind) || ':' || count FROM shelves ORDER BY rowid"),
            "A:null:2.5|B:integer:3");
  EXPECT_EQ(Sql(file_, "SELECT reason || cents FROM ledger ORDER BY rowid"), "sale240|order-9600");

  std::vector<StoreRow> rows;
  std::string error;
  // The columns are asked for in another order than the table has them, so index 0 of each row is
  // count and index 1 is shelf.
  ASSERT_TRUE(store.ReadTable("shelves", {"count", "shelf"}, rows, error)) << error;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(std::get<double>(rows[0][0]), 2.5);
  EXPECT_EQ(std::get<std::string>(rows[1][1]), "B");
  // A table not written yet reads as empty; a column it lacks is a reason.
  EXPECT_TRUE(store.ReadTable("boxes", {"kind"}, rows, error));
  // The vector still held the two rows of the previous read, so this also shows that ReadTable
  // empties it first.
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(store.ReadTable("shelves", {"colour"}, rows, error));
  EXPECT_NE(error.find("colour"), std::string::npos);
  EXPECT_FALSE(store.ReadTable("shelves; DROP TABLE store", {"kind"}, rows, error));
}

TEST_F(StoreBatchTest, AKeyWrittenAgainWhileABatchIsWrittenKeepsItsNewerValue) {
  KeyValueStore store(file_);
  store.DeferWrites(true);
  for (int i = 1; i <= 200; ++i) {
    store.SetInt("Served", i);
    store.SubmitBatch({{Shelves({{std::string("S"), int64_t{i}, int64_t{i}}})}, {}});
  }
  // No batch follows this write, so finishing the earlier ones must neither drop 1000 from memory
  // nor put 200 back in its place.
  store.SetInt("Served", 1000);  // after the last batch was taken
  store.WaitForWrites();
  EXPECT_EQ(store.GetInt("Served"), 1000);
  // Each batch replaces the table whole, so one row with the last count remains, not 200 rows.
  EXPECT_EQ(Sql(file_, "SELECT count FROM shelves"), "200");
  // Stopping the deferral writes what still waits.
  store.DeferWrites(false);
  EXPECT_EQ(Sql(file_, "SELECT value FROM store WHERE key='Served'"), "1000");
}

TEST_F(StoreBatchTest, ATableOfAnOlderShapeIsKeptUnderAnotherNameNotDropped) {
  {
    KeyValueStore store(file_);
    // Nothing waits for this batch. Closing the store at the end of the block has to finish it, or
    // there would be no older table to keep.
    store.SubmitBatch({{{"shelves", {"shelf", "kind"}, {{std::string("old"), int64_t{1}}}}}, {}});
  }
  KeyValueStore store(file_);
  // The table in the file has two columns and this one has three. The mismatch makes the store
  // rename the old table before it creates the new one.
  store.SubmitBatch({{Shelves({{std::string("new"), int64_t{2}, int64_t{3}}})}, {}});
  store.WaitForWrites();
  EXPECT_EQ(Sql(file_, "SELECT shelf FROM shelves"), "new");
  EXPECT_EQ(Sql(file_, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'shelves_before_%'"), "1");
  // A name that is not one never reaches SQL.
  store.SubmitBatch({{{"x\"; DROP TABLE store; --", {"a"}, {{int64_t{1}}}}}, {}});
  // Written after the refused table to show that the store still works and its own table is still
  // there.
  store.SetInt("Kept", 1);
  store.WaitForWrites();
  EXPECT_EQ(Sql(file_, "SELECT value FROM store WHERE key='Kept'"), "1");
  EXPECT_TRUE(store.saveProblem().empty());
}

TEST_F(StoreBatchTest, AKeyAndItsRowsReachTheFileTogetherDeferredOrNot) {
  auto change = [](int64_t sequence, int64_t cents) {
    return StoreTable{"cash_ledger",
                      {"sequence", "at", "reason", "cents", "balance_cents"},
                      {{sequence, std::string("now"), std::string("sale"), cents, cents}}};
  };
  KeyValueStore store(file_);
  // Not deferred: at once, in one transaction.
  store.SetDoubleWithRows("PlayerCash", 2.40, change(1, 240));
  EXPECT_EQ(Sql(file_, "SELECT value FROM store WHERE key='PlayerCash'"), "2.4");
  EXPECT_EQ(Sql(file_, "SELECT sequence || ':' || cents FROM cash_ledger"), "1:240");

  // Deferred: neither reaches the file before the batch, and both with it.
  store.DeferWrites(true);
  // The counter rises when a write is accepted and not when it reaches the file: the two deferred
  // calls below add 2 while the file stays as it was.
  const uint64_t writes = store.writeCount();
  store.SetDoubleWithRows("PlayerCash", 4.80, change(2, 240));
  store.AppendRows(change(3, 0));
  EXPECT_EQ(store.writeCount(), writes + 2);
  // One row is in the file and two are waiting, which makes 3.
  EXPECT_EQ(store.CountRows("cash_ledger"), 3) << "the rows waiting count";
  EXPECT_EQ(Sql(file_, "SELECT value FROM store WHERE key='PlayerCash'"), "2.4");
  EXPECT_EQ(Sql(file_, "SELECT count(*) FROM cash_ledger"), "1");
  // The batch names just the shelves, but the waiting cash and its two ledger rows must travel
  // with it.
  store.SubmitBatch({{Shelves({{std::string("Rack 1/Shelf 1"), int64_t{1}, int64_t{11}}})}, {}});
  store.WaitForWrites();
  EXPECT_EQ(Sql(file_, "SELECT value FROM store WHERE key='PlayerCash'"), "4.8");
  // Each sequence appears once, so row 1, already in the file, was not written again with the
  // waiting rows.
  EXPECT_EQ(Sql(file_, "SELECT group_concat(sequence) FROM cash_ledger"), "1,2,3");
  EXPECT_EQ(store.CountRows("cash_ledger"), 3);
  EXPECT_EQ(store.CountRows("no_such_table"), 0);

  // Clearing the keys takes the cash's changes with the cash.
  store.DeferWrites(false);
  store.DeleteAll();
  // A "0" rather than an empty string means the table still exists and was emptied, not dropped.
  EXPECT_EQ(Sql(file_, "SELECT count(*) FROM cash_ledger"), "0");
  EXPECT_EQ(store.CountRows("cash_ledger"), 0);
}

}  // namespace
}  // namespace engine
