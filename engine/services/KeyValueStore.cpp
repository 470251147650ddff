#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DataFolder.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";  // no declared type: SQLite keeps exactly what was bound

// Resets a statement and its bindings when the read or write is done.
struct StatementUse {
  sqlite3_stmt* stmt;
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

std::string ErrorText(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : ErrorText(db);
  sqlite3_free(message);
  return false;
}

// The first column of the first row of a one-line query such as a pragma.
bool QueryText(sqlite3* db, const char* sql, std::string& result, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    error = ErrorText(db);
    return false;
  }
  int rc = sqlite3_step(stmt);
  bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
  } else if (!ok) {
    error = ErrorText(db);
  }
  sqlite3_finalize(stmt);
  return ok;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Whether the last failure says the file's content is not a usable store.
KeyValueStore::OpenResult Classify(sqlite3* db) {
  switch (sqlite3_errcode(db)) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return KeyValueStore::OpenResult::BadContent;
    default:
      return KeyValueStore::OpenResult::Unavailable;
  }
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

const char* StoreKindName(StoreKind kind) {
  switch (kind) {
    case StoreKind::Int:
      return "int";
    case StoreKind::Float:
      return "float";
    case StoreKind::String:
      return "string";
  }
  return "?";
}

struct KeyValueStore::Statements {
  sqlite3_stmt* write = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* list = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {write, read, remove, removeAll, list}) sqlite3_finalize(s);
  }
};

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  std::string error;
  OpenResult result = OpenFile(file_, error);
  if (result == OpenResult::Ok) return;
  Close();
  // Only a file whose content is bad is moved aside; a locked or unwritable
  // one may be fine and is left alone.
  if (result == OpenResult::BadContent && MoveAside(error)) {
    if (OpenFile(file_, error) == OpenResult::Ok) return;
    Close();
    Log::Error("Cannot open a fresh store at {}: {}", file_.string(), error);
  } else if (result != OpenResult::BadContent) {
    Log::Error("Cannot open the store {}: {}", file_.string(), error);
  }
  if (OpenFile(":memory:", error) != OpenResult::Ok) Log::Error("Cannot open a store in memory: {}", error);
  Log::Warning("Progress is kept in memory only for this run");
}

KeyValueStore::~KeyValueStore() {
  Close();
}

std::filesystem::path KeyValueStore::DefaultFile() {
  return DataFolder::Get() / "prefs.sqlite";
}

KeyValueStore::OpenResult KeyValueStore::OpenFile(const std::filesystem::path& path, std::string& error) {
  Close();
  bool inMemory = path == ":memory:";
  if (!inMemory && path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    error = ErrorText(db_);
    return OpenResult::Unavailable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  if (!inMemory && sqlite3_db_readonly(db_, "main") == 1) {
    error = "the file is read-only";
    return OpenResult::Unavailable;
  }
  // A file of random bytes fails here, on its first read.
  std::string mode, check;
  if (!QueryText(db_, "PRAGMA journal_mode=WAL", mode, error) ||
      !Exec(db_, "PRAGMA synchronous=FULL", error) || !QueryText(db_, "PRAGMA quick_check", check, error))
    return Classify(db_);
  if (check != "ok") {
    error = "damaged: " + check;
    return OpenResult::BadContent;
  }
  if (!Exec(db_, kSchema, error)) return Classify(db_);

  auto statements = std::make_unique<Statements>();
  struct {
    sqlite3_stmt** target;
    const char* sql;
  } const prepared[] = {
      {&statements->write, "INSERT OR REPLACE INTO store(key, kind, value) VALUES(?1, ?2, ?3)"},
      {&statements->read, "SELECT kind, value FROM store WHERE key = ?1"},
      {&statements->remove, "DELETE FROM store WHERE key = ?1"},
      {&statements->removeAll, "DELETE FROM store"},
      {&statements->list, "SELECT key, kind, value FROM store ORDER BY key"},
  };
  for (auto& p : prepared) {
    // A table of the same name with other columns is not our store.
    if (sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.target, nullptr) != SQLITE_OK) {
      error = ErrorText(db_);
      return sqlite3_errcode(db_) == SQLITE_ERROR ? OpenResult::BadContent : Classify(db_);
    }
  }
  statements_ = std::move(statements);
  isPersistent_ = !inMemory;
  return OpenResult::Ok;
}

void KeyValueStore::Close() {
  statements_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool KeyValueStore::MoveAside(const std::string& reason) {
  // The bad file is kept for inspection; its WAL and index go with it so the
  // fresh store does not pick them up.
  std::filesystem::path base = file_;
  base += ".corrupt-" + Timestamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = base.string() + "-" + std::to_string(n);
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    Log::Error("The store {} cannot be read and cannot be moved aside ({}); it is left as it is",
               file_.string(), ec.message());
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path side = file_.string() + suffix;
    if (!std::filesystem::exists(side, ec)) continue;
    std::filesystem::rename(side, aside.string() + suffix, ec);
    if (ec) std::filesystem::remove(side, ec);
  }
  Log::Error("The store {} could not be read ({}); it was kept as {} and a fresh store was started",
             file_.string(), reason, aside.filename().string());
  return true;
}

template <typename Bind>
void KeyValueStore::Write(std::string_view key, StoreKind kind, Bind&& bind) {
  std::lock_guard lock(mutex_);
  if (!statements_) return;
  sqlite3_stmt* stmt = statements_->write;
  StatementUse use{stmt};
  BindKey(stmt, key);
  sqlite3_bind_int(stmt, 2, static_cast<int>(kind));
  bind(stmt);
  // Outside a transaction each statement commits (and syncs the WAL) on its own.
  if (sqlite3_step(stmt) != SQLITE_DONE)
    Log::Error("Cannot write \"{}\" to the store: {}", std::string(key), ErrorText(db_));
}

template <typename Read>
bool KeyValueStore::ReadRow(std::string_view key, StoreKind kind, Read&& read) const {
  std::lock_guard lock(mutex_);
  if (!statements_) return false;
  sqlite3_stmt* stmt = statements_->read;
  StatementUse use{stmt};
  BindKey(stmt, key);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(stmt, 0) != static_cast<int>(kind)) return false;
    read(stmt);
    return true;
  }
  if (rc != SQLITE_DONE)
    Log::Error("Cannot read \"{}\" from the store: {}", std::string(key), ErrorText(db_));
  return false;
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  Write(key, StoreKind::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  // The bit pattern, so that every float (-0, NaN payloads included) comes back as it went in.
  uint32_t bits = std::bit_cast<uint32_t>(value);
  Write(key, StoreKind::Float, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, bits); });
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Write(key, StoreKind::String, [&](sqlite3_stmt* s) {
    sqlite3_bind_text64(s, 3, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  });
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  int32_t result = defaultValue;
  ReadRow(key, StoreKind::Int,
          [&](sqlite3_stmt* s) { result = static_cast<int32_t>(sqlite3_column_int64(s, 1)); });
  return result;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  float result = defaultValue;
  ReadRow(key, StoreKind::Float, [&](sqlite3_stmt* s) {
    result = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(s, 1)));
  });
  return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string result(defaultValue);
  ReadRow(key, StoreKind::String, [&](sqlite3_stmt* s) {
    const unsigned char* text = sqlite3_column_text(s, 1);
    result.assign(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(s, 1));
  });
  return result;
}

std::optional<StoreKind> KeyValueStore::KindOf(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (!statements_) return std::nullopt;
  sqlite3_stmt* stmt = statements_->read;
  StatementUse use{stmt};
  BindKey(stmt, key);
  if (sqlite3_step(stmt) != SQLITE_ROW) return std::nullopt;
  int kind = sqlite3_column_int(stmt, 0);
  if (kind < 0 || kind > static_cast<int>(StoreKind::String)) return std::nullopt;
  return static_cast<StoreKind>(kind);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return KindOf(key).has_value();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!statements_) return;
  StatementUse use{statements_->remove};
  BindKey(statements_->remove, key);
  if (sqlite3_step(statements_->remove) != SQLITE_DONE)
    Log::Error("Cannot delete \"{}\" from the store: {}", std::string(key), ErrorText(db_));
}

void KeyValueStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (!statements_) return;
  StatementUse use{statements_->removeAll};
  if (sqlite3_step(statements_->removeAll) != SQLITE_DONE)
    Log::Error("Cannot clear the store: {}", ErrorText(db_));
}

std::vector<StoreEntry> KeyValueStore::Entries() const {
  std::vector<StoreEntry> entries;
  std::lock_guard lock(mutex_);
  if (!statements_) return entries;
  sqlite3_stmt* stmt = statements_->list;
  StatementUse use{stmt};
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    StoreEntry entry;
    entry.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                     sqlite3_column_bytes(stmt, 0));
    switch (sqlite3_column_int(stmt, 1)) {
      case static_cast<int>(StoreKind::Int):
        entry.value = static_cast<int32_t>(sqlite3_column_int64(stmt, 2));
        break;
      case static_cast<int>(StoreKind::Float):
        entry.value = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(stmt, 2)));
        break;
      case static_cast<int>(StoreKind::String): {
        const unsigned char* text = sqlite3_column_text(stmt, 2);
        entry.value =
            std::string(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(stmt, 2));
        break;
      }
      default:
        continue;  // a kind this build does not know
    }
    entries.push_back(std::move(entry));
  }
  if (rc != SQLITE_DONE) Log::Error("Cannot list the store: {}", ErrorText(db_));
  return entries;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  for (auto& e : Entries()) keys.push_back(std::move(e.key));
  return keys;
}

// ---- The runtime's store ----

namespace {

struct StoreService {
  std::unique_ptr<KeyValueStore> store;
  std::filesystem::path folder;

  KeyValueStore& Current() {
    std::filesystem::path now = DataFolder::Get();
    if (!store || now != folder) {
      store.reset();  // close the old file before a new one opens
      folder = now;
      store = std::make_unique<KeyValueStore>(folder / "prefs.sqlite");
    }
    return *store;
  }
};

}  // namespace

KeyValueStore& Store() {
  if (Runtime::HasCurrent()) return Runtime::Current().Get<StoreService>().Current();
  static StoreService programWide;
  return programWide.Current();
}

}  // namespace engine
