#pragma once
// The persistent key-value store: 32-bit integers, floats and strings under
// string keys, in an SQLite file (<data>/prefs.sqlite). A float is kept as a
// double: SetFloat stores the float's shortest decimal form, SetDouble all 64
// bits (an amount of money exact to the cent), and either Get reads both.
//
// Every write is committed (and synced) before it returns, so a crash never
// loses a write that was made. Each value remembers its kind: reading a key as
// another kind than it was written gives the default, as does a missing key.
// Values are kept as SQLite's own INTEGER, REAL and TEXT, so that other tools
// read them; a store of the older format (floats as bit patterns) is brought
// up to date once, with a copy of the old file kept as <name>.v0-backup.
//
// A file that is not a usable store (not SQLite, damaged, or a table without
// the key as its primary key) is moved aside as <name>.corrupt-<timestamp>
// with one error in the log, and a fresh store takes its place. A file that
// can be read but not written (read-only file or folder, full disk) is never
// replaced: its values are read, writes are kept in memory and tried again at
// every later write, and saveProblem() says why they did not reach the file.
//
//   engine::Store().SetFloat("PlayerCash", 500.0f);
//   float cash = engine::Store().GetFloat("PlayerCash", 0.0f);
//
// Beside the keys, a mode keeps its world in tables of its own (plain rows of
// integers, reals and texts). A save is a batch: the tables it replaces
// whole, the rows it appends and every key written since the last batch, all
// committed in one transaction by the store's writer thread, so that a cash
// change and what it paid for reach the file together or not at all. While
// writes are deferred (DeferWrites), a key written is read back at once from
// memory and waits for the next batch. Rows may be appended the same way
// (AppendRows, SetDoubleWithRows: a key and its rows together), as the cash
// ledger is.
//
// Threads: a KeyValueStore's calls may be made from any thread (one lock
// serialises them). Store() itself is main-thread only: take the reference
// there and hand it to the worker for the length of its job.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Signal.h"

namespace engine {

enum class StoreKind { Int = 0, Float = 1, String = 2 };

const char* StoreKindName(StoreKind kind);

using StoreValue = std::variant<int32_t, double, std::string>;

// One cell of a kept table: NULL, an integer, a real or a text.
using StoreCell = std::variant<std::monostate, int64_t, double, std::string>;
using StoreRow = std::vector<StoreCell>;

// A table beside the keys. Names are letters, digits and '_' (not starting
// with a digit); a table is created on its first write.
struct StoreTable {
  std::string name;
  std::vector<std::string> columns;
  std::vector<StoreRow> rows;
  bool operator==(const StoreTable&) const = default;
};

// What one save writes in one transaction, with the deferred key writes.
struct StoreBatch {
  std::vector<StoreTable> replace;  // emptied, then filled with these rows
  std::vector<StoreTable> append;   // rows added to what is there
};

struct StoreEntry {
  std::string key;
  StoreValue value;
  StoreKind kind() const { return static_cast<StoreKind>(value.index()); }
};

class KeyValueStore {
 public:
  // Opens (or creates) the store file; never fails: when the file cannot be
  // written, what it holds is read and writes wait in memory.
  explicit KeyValueStore(std::filesystem::path file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // <data folder>/prefs.sqlite
  static std::filesystem::path DefaultFile();

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetDouble(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  double GetDouble(std::string_view key, double defaultValue = 0.0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  bool HasKey(std::string_view key) const;
  std::optional<StoreKind> KindOf(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // All keys, sorted.
  std::vector<std::string> Keys() const;
  // All entries with their values, sorted by key.
  std::vector<StoreEntry> Entries() const;
  // Every write is already committed; kept because callers flush after writing.
  void Flush() {}

  const std::filesystem::path& file() const { return file_; }

  // While on, key writes stay in memory (read back at once) until the next
  // SubmitBatch commits them with its tables. Turning it off writes what waits.
  void DeferWrites(bool defer);
  bool isDeferringWrites() const;
  // Counts the key writes made so far (a write deferred or not).
  uint64_t writeCount() const;
  // Main thread: hands the batch and every deferred key write to the writer
  // thread and returns at once. A batch that cannot be written (a read-only
  // file, a full disk) is kept and written with the next one.
  void SubmitBatch(StoreBatch batch);
  // Rows added to a table with the next batch (at once, in one transaction
  // with the keys that wait, while writes are not deferred); counted as a
  // write. Rows waiting are not read back by ReadTable.
  void AppendRows(StoreTable rows);
  // A key and the rows that go with it, written together or not at all.
  void SetDoubleWithRows(std::string_view key, double value, StoreTable rows);
  // How many rows a table has, those waiting to be written included.
  int64_t CountRows(std::string_view table);
  // Blocks until every submitted batch is in the file (or failed).
  void WaitForWrites();
  // Reads a table's columns in row order. True with no rows when the table is
  // not there; false with the reason when it is there but cannot be read.
  bool ReadTable(std::string_view table, const std::vector<std::string>& columns, std::vector<StoreRow>& rows,
                 std::string& error);
  // Batches written to the file so far.
  int batchesWritten() const;

  // The format version kept in the file's user_version: 1 added REAL floats,
  // 2 the tables beside the keys, 3 the cash ledger.
  static constexpr int kVersion = 3;
  // The cash ledger: one row a change of the cash key, in whole cents. A store
  // brought to format 3 opens it with the cash it held ("carried over").
  static constexpr const char* kLedgerTable = "cash_ledger";
  static constexpr const char* kCashKey = "PlayerCash";

  // True while every write made has reached the file.
  bool isPersistent() const;
  // The file is there and was read, but cannot be written.
  bool isReadOnly() const;
  // Why writes do not reach the file, as part of a sentence ("the folder /x
  // cannot be written (read-only file system)"); empty while they do.
  std::string saveProblem() const;
  // Counts the times saving started to fail, so a notice can be given once each time.
  int saveProblemCount() const;

  enum class OpenResult { Ok, BadContent, Unavailable };
  struct Connection;

 private:
  OpenResult OpenForWriting(std::string& error);
  bool MoveAside(const std::string& reason);
  // Writes what waits in memory; false (kept waiting) when it cannot.
  bool SaveLocked();
  void Put(std::string_view key, std::optional<StoreValue> value);
  void WriterLoop();
  struct Writer;
  void SaveFailed(std::string reason);
  std::optional<StoreValue> ReadLocked(std::string_view key) const;

  std::filesystem::path file_;
  std::unique_ptr<Connection> db_;
  bool writable_ = false;
  // Writes not yet in the file: a value, or nullopt for a removed key, with
  // the number of the write, so a batch committed later than a newer write of
  // the key leaves the newer one waiting.
  struct Pending {
    std::optional<StoreValue> value;
    uint64_t seq = 0;
  };
  std::map<std::string, Pending, std::less<>> pending_;
  std::vector<StoreTable> pendingRows_;  // appended with the next batch
  uint64_t writeSeq_ = 0;
  bool defer_ = false;
  std::unique_ptr<Writer> writer_;
  bool pendingClear_ = false;  // every key in the file is to be removed
  std::string problem_;
  int problemCount_ = 0;
  mutable std::mutex mutex_;
};

// The current runtime's store, opened on first use in the data folder (and
// opened again when the data folder has changed since). Without a running
// world, one store for the whole program.
KeyValueStore& Store();

// Raised once each time the current runtime's store starts to fail to save
// (late in the frame it was seen), with saveProblem() as `why`: the game
// tells the player.
struct SavingFailed {
  std::string why;
};
Signal<const SavingFailed&>& SavingFailures();

}  // namespace engine
