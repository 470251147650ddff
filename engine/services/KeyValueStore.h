#pragma once
// The persistent key-value store: 32-bit integers, 32-bit floats and strings
// under string keys, in an SQLite file (<data>/prefs.sqlite).
//
// Every write is committed (and synced) before it returns, so a crash never
// loses a write that was made. Each value remembers its kind: reading a key as
// another kind than it was written gives the default, as does a missing key.
// A file that is not a usable store is moved aside as
// <name>.corrupt-<timestamp> with one error in the log, and a fresh store
// takes its place.
//
//   engine::Store().SetFloat("PlayerCash", 500.0f);
//   float cash = engine::Store().GetFloat("PlayerCash", 0.0f);
// Threads: a KeyValueStore's calls may be made from any thread (one lock
// serialises them). Store() itself is main-thread only: take the reference
// there and hand it to the worker for the length of its job.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreKind { Int = 0, Float = 1, String = 2 };

const char* StoreKindName(StoreKind kind);

struct StoreEntry {
  std::string key;
  std::variant<int32_t, float, std::string> value;
  StoreKind kind() const { return static_cast<StoreKind>(value.index()); }
};

class KeyValueStore {
 public:
  // Opens (or creates) the store file; never fails: when neither the file nor
  // a fresh one can be used, the store lives in memory for this run.
  explicit KeyValueStore(std::filesystem::path file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // <data folder>/prefs.sqlite
  static std::filesystem::path DefaultFile();

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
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

  enum class OpenResult { Ok, BadContent, Unavailable };
  // False when the store fell back to memory (nothing will outlast the run).
  bool isPersistent() const { return isPersistent_; }

 private:
  struct Statements;
  OpenResult OpenFile(const std::filesystem::path& path, std::string& error);
  void Close();
  bool MoveAside(const std::string& reason);
  // `bind` binds the value as parameter 3 of the write statement.
  template <typename Bind>
  void Write(std::string_view key, StoreKind kind, Bind&& bind);
  // Calls `read(statement)` on the row of `key` when it exists with `kind`.
  template <typename Read>
  bool ReadRow(std::string_view key, StoreKind kind, Read&& read) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  bool isPersistent_ = false;
  mutable std::mutex mutex_;
};

// The current runtime's store, opened on first use in the data folder (and
// opened again when the data folder has changed since). Without a running
// world, one store for the whole program.
KeyValueStore& Store();

}  // namespace engine
