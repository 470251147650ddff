/*
 * Keeps typed key/value pairs and small named tables in one SQLite file, and goes on working from
 * memory when that file cannot be written. A write lands first in pending_ or pendingRows_ under
 * mutex_; SaveLocked then commits it at once, or, while writes are deferred, SubmitBatch hands it
 * to a writer thread with its own connection. Reads look at the waiting keys before the file, so
 * callers see their own writes before they reach the disk. Opening checks the file, upgrades an
 * older format after a backup, and moves a file with bad content aside. Store() at the end picks
 * the instance that belongs to the current runtime.
 */
#include "engine/services/KeyValueStore.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/DataFolder.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE store ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";  // no declared type: SQLite keeps the INTEGER, REAL or TEXT that was bound

// Since version 2: rows of the kept tables that could not be read, kept for
// inspection rather than dropped.
constexpr const char* kAsideSchema =
    "CREATE TABLE IF NOT EXISTS aside ("
    " at TEXT NOT NULL,"
    " source TEXT NOT NULL,"
    " row TEXT NOT NULL,"
    " reason TEXT NOT NULL)";

// Since version 3: every change of the cash, so that the cash can be proved
// to be the sum of its changes.
constexpr const char* kLedgerSchema =
    "CREATE TABLE IF NOT EXISTS cash_ledger ("
    " sequence INTEGER NOT NULL,"
    " at TEXT NOT NULL,"
    " reason TEXT NOT NULL,"
    " cents INTEGER NOT NULL,"
    " balance_cents INTEGER NOT NULL)";

// An older store's cash opens the ledger, as the nearest cent (held within
// the game's limit of 10^13 dollars), so that it too is a sum of changes.
constexpr const char* kCarryCash =
    "INSERT INTO cash_ledger (sequence, at, reason, cents, balance_cents)"
    " SELECT 1, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), 'carried over', c, c FROM"
    " (SELECT CAST(min(max(round(value * 100), -1e15), 1e15) AS INTEGER) AS c FROM store"
    "  WHERE key = 'PlayerCash' AND kind = 1 AND typeof(value) IN ('real', 'integer'))"
    " WHERE c != 0 AND NOT EXISTS (SELECT 1 FROM cash_ledger)";

// Resets a statement and its bindings when the read or write is done.
struct StatementUse {
  // Borrowed, not owned: Connection finalizes its statements itself.
  sqlite3_stmt* stmt;
  // A SELECT that is not reset keeps its read transaction open, and bindings outlive a reset, so
  // both calls are needed. A function that returns a value built from the row may do so directly:
  // the result is made before this destructor runs.
  ~StatementUse() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// sqlite3_open_v2 leaves a null handle when it cannot allocate one, hence the answer for null.
std::string ErrorText(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

// Runs SQL that yields no rows of interest. `error` is written on failure alone, so a chain of
// calls joined by && ends with the text of the one that failed.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : ErrorText(db);
  // The message belongs to the caller of sqlite3_exec; freeing null is allowed.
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
  // A query without rows is a success too, and leaves `result` as the caller had it.
  bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
  } else if (!ok) {
    // Taken before the statement is finalized, while the connection still holds this failure.
    error = ErrorText(db);
  }
  sqlite3_finalize(stmt);
  return ok;
}

// Local time in a fixed width: eight digits, a hyphen, six digits. It has no colons or spaces, so
// it can be part of a file name.
std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A write that failed says nothing about what the file holds: the store is
// unavailable, and a full disk is named as such.
KeyValueStore::OpenResult WriteFailed(sqlite3* db, const std::filesystem::path& path, std::string& error) {
  // Extended result codes are switched on, so the low byte is masked out to get the primary code:
  // SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
  const int code = sqlite3_errcode(db) & 0xff, system = sqlite3_system_errno(db);
  // SQLite does not always keep the system's reason; a disk without room says it too.
  struct statvfs disk {};
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // Free space is blocks times block size; with blocks of 4096 bytes, fewer than 16 free ones
  // count as no room. It is asked only after an I/O error, so that a nearly full disk is not
  // blamed for other failures.
  const bool noRoom = code == SQLITE_IOERR && ::statvfs(folder.c_str(), &disk) == 0 &&
                      static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < 64 * 1024;
  // In the other cases `error` keeps the text the caller already had from SQLite.
  if (code == SQLITE_FULL || system == ENOSPC || system == EDQUOT || system == EFBIG || noRoom)
    error = "the disk is full";
  return KeyValueStore::OpenResult::Unavailable;
}

// Whether the last failure was the file system's, not the file's content.
bool IsInputOutputFailure(sqlite3* db) {
  // ReadShape reports Damaged also when its queries fail, so Open asks here whether the disk or a
  // lock was the cause before it condemns the file.
  switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
      return true;
    default:
      return false;
  }
}

// Whether the last failure says the file's content is not a usable store.
KeyValueStore::OpenResult Classify(sqlite3* db) {
  // Only these two codes lead to BadContent, and only BadContent lets OpenForWriting move the file
  // aside. A code that is not listed therefore leaves the player's file in place.
  switch (sqlite3_errcode(db) & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return KeyValueStore::OpenResult::BadContent;
    default:
      return KeyValueStore::OpenResult::Unavailable;
  }
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  // The key is parameter 1 in each statement this is used with. The length is passed because a
  // string_view need not end in a zero, and SQLITE_TRANSIENT makes SQLite copy the bytes, so the
  // view may end before the step.
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// A float as the double of its shortest decimal form, so that the file reads
// 257.23 where the game shows 257.23, and it comes back as the same float.
double StoredDouble(float value) {
  // Infinity and NaN have no decimal digits to shorten, so they pass through unchanged.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  double result = static_cast<double>(value);
  // Widening 257.23f directly gives about 257.230011. Its shortest text is "257.23", and that
  // parsed as a double is 257.23; GetFloat's cast then rounds it back to the float it came from.
  if (ec == std::errc()) std::from_chars(text, end, result);
  return result;
}

void BindValue(sqlite3_stmt* stmt, int index, const StoreValue& value) {
  // The alternatives of StoreValue stand in the order of StoreKind, which is why callers bind
  // value.index() as the row's kind.
  if (auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int64(stmt, index, *i);
  } else if (auto* f = std::get_if<double>(&value)) {
    // SQLite keeps NaN as NULL, which reads back as NaN for a float.
    sqlite3_bind_double(stmt, index, *f);
  } else {
    const std::string& text = std::get<std::string>(value);
    // The size is given, so the text does not end at its first zero byte.
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  // sqlite3_column_text comes before sqlite3_column_bytes, because the first may convert the value
  // to text and the second then counts the bytes of that text. NULL becomes an empty string with a
  // length of zero.
  return std::string(text ? reinterpret_cast<const char*>(text) : "",
                     static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// The value in `column` read as `kind`, whatever type another tool stored it as.
std::optional<StoreValue> ReadValue(sqlite3_stmt* stmt, int kindColumn, int column, bool legacy) {
  // Asked before any text conversion, after which SQLite no longer defines the column's type.
  const int type = sqlite3_column_type(stmt, column);
  int kind = sqlite3_column_int(stmt, kindColumn);
  // A kind outside 0 to 2 is replaced by the one that fits the stored type, so such a row can
  // still be read.
  if (kind < 0 || kind > static_cast<int>(StoreKind::String))  // a row written by hand
    kind = type == SQLITE_INTEGER ? 0 : type == SQLITE_FLOAT ? 1 : 2;
  switch (static_cast<StoreKind>(kind)) {
    case StoreKind::Int: {
      double v = 0;
      if (type == SQLITE_INTEGER) {
        // Held within 32 bits rather than wrapped: 3000000000 reads as 2147483647.
        int64_t i = sqlite3_column_int64(stmt, column);
        return static_cast<int32_t>(
            std::clamp<int64_t>(i, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
      }
      // Text is parsed from its start, so "12 coins" reads as 12. Text without a leading number,
      // NULL and blobs yield no value, and the getters then return their default.
      if (type == SQLITE_FLOAT)
        v = sqlite3_column_double(stmt, column);
      else if (type != SQLITE_TEXT || !(std::istringstream(ColumnText(stmt, column)) >> v))
        return std::nullopt;
      // Rounding and clamping give NaN no integer value, and casting it would be undefined.
      if (!std::isfinite(v)) return std::nullopt;
      // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The clamp comes before
      // the cast, since casting a double out of range is undefined.
      return static_cast<int32_t>(std::clamp<double>(std::round(v), std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
    }
    case StoreKind::Float:
      // In the oldest format an integer here is a float's bit pattern: 1065353216 stands for 1.0,
      // not for a billion. Outside legacy reading the same integer is simply a number.
      if (legacy && type == SQLITE_INTEGER)
        return StoredDouble(std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(stmt, column))));
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_column_double(stmt, column);
      // The counterpart of BindValue, where a NaN was stored as NULL.
      if (type == SQLITE_NULL) return std::numeric_limits<double>::quiet_NaN();
      {
        double v = 0;
        if (!(std::istringstream(ColumnText(stmt, column)) >> v)) return std::nullopt;
        return v;
      }
    case StoreKind::String:
      return ColumnText(stmt, column);
  }
  return std::nullopt;
}

// The folder or file that refuses writes, in words for a sentence.
std::string WhyNotWritable(const std::filesystem::path& file, const std::string& fallback) {
  // SQLite's own text is often vague, so the system's reason is quoted, with its first letter
  // lowered to sit inside a sentence: "Permission denied" becomes "permission denied".
  auto reason = [](int error) {
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
  };
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec))
    return fmt::format("{} is a folder, not a store", file.string());
  // The folder first: the store needs it for its journal even when the file could be written.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (std::filesystem::exists(folder, ec) && ::access(folder.c_str(), W_OK) != 0)
    return fmt::format("the folder {} cannot be written ({})", folder.string(), reason(errno));
  if (std::filesystem::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)
    return fmt::format("{} cannot be written ({})", file.string(), reason(errno));
  // Both places look writable, so the cause lies elsewhere, such as a lock or a full disk, and the
  // caller's text stands.
  return fallback;
}

// One line of SQLite's report on a damaged file ("*** in database main ***\nPage 3: ...").
std::string OneLine(std::string text) {
  // 24 is the length of that heading. The line break after it turns into a space below and is then
  // trimmed, so the example comes out as "Page 3: ...".
  if (text.rfind("*** in database main ***", 0) == 0) text.erase(0, 24);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// A file name inside an SQLite URI.
std::string UriPath(const std::filesystem::path& path) {
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    // In a URI "?" starts the parameters, "#" the fragment and "%" an escape: "a#1.sqlite" becomes
    // "file:a%231.sqlite". The loop takes unsigned bytes, so those of UTF-8 letters are not
    // mistaken for control characters.
    if (c == '?' || c == '#' || c == '%' || c < 0x20)
      uri += fmt::format("%{:02X}", c);
    else
      uri += static_cast<char>(c);
  }
  return uri;
}

// Missing means a sound file without the table, Legacy a table with version 0, Older a version
// from 1 up to just below kVersion. Damaged covers a table that cannot be used as well as a query
// that failed.
enum class Shape { Missing, Current, Older, Legacy, Damaged };

// What the file's table looks like, and so how to use it; `version` is the
// file's format.
Shape ReadShape(sqlite3* db, std::string& what, int& version) {
  std::string text;
  if (!QueryText(db, "PRAGMA user_version", text, what)) return Shape::Damaged;
  // SQLite reports 0 for a file whose user_version was never set.
  version = std::atoi(text.c_str());
  sqlite3_stmt* stmt = nullptr;
  // For a table that does not exist this yields no rows rather than an error, which is how Missing
  // is told from Damaged.
  if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('store')", -1, &stmt, nullptr) !=
      SQLITE_OK) {
    what = ErrorText(db);
    return Shape::Damaged;
  }
  bool any = false, keyIsPrimary = false, hasKind = false, hasValue = false;
  int primaryColumns = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    any = true;
    std::string name = ColumnText(stmt, 0);
    // pk is 0 for a column outside the primary key and otherwise its position in it, from 1. A key
    // made of two columns gives 1 and 2, so the count below has to be exactly 1.
    int pk = sqlite3_column_int(stmt, 1);
    primaryColumns += pk > 0;
    if (name == "key") keyIsPrimary = pk == 1;
    hasKind = hasKind || name == "kind";
    hasValue = hasValue || name == "value";
  }
  sqlite3_finalize(stmt);
  if (!any) return Shape::Missing;
  if (!hasKind || !hasValue) {
    what = "its table \"store\" lacks the columns kind and value";
    return Shape::Damaged;
  }
  // Without the key as primary key a write adds a second row and the old one is read.
  if (!keyIsPrimary || primaryColumns != 1) {
    what = "its table \"store\" lacks the primary key on \"key\"";
    return Shape::Damaged;
  }
  // Missing was returned above, so a brand new file, whose version is also 0, does not end up here
  // as Legacy.
  if (version <= 0) return Shape::Legacy;
  // A version above kVersion also counts as Current and is used as it stands.
  return version < KeyValueStore::kVersion ? Shape::Older : Shape::Current;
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

// One SQLite handle together with the statements compiled on it. Open builds it and hands it over
// when it is ready; afterwards the store uses it under mutex_.
struct KeyValueStore::Connection {
  sqlite3* db = nullptr;
  bool legacy = false;  // floats as bit patterns, read from a file that cannot be brought up to date
  // False only for a file opened for reading that has no store table; Prepare then compiles
  // nothing, and reads have to check this before they touch a statement.
  bool hasTable = true;
  sqlite3_stmt* write = nullptr;
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* list = nullptr;
  ~Connection() {
    // Statements go before the handle they belong to. Finalizing null does nothing, so a
    // connection that failed halfway through Prepare is cleaned up the same way.
    for (sqlite3_stmt* s : {write, read, remove, removeAll, list}) sqlite3_finalize(s);
    if (db) sqlite3_close_v2(db);
  }

  // Run after the table exists in its final form, since compiling against a missing table fails.
  // Statements compiled before a failure stay in the members for the destructor.
  bool Prepare(std::string& error) {
    if (!hasTable) return true;
    struct {
      sqlite3_stmt** target;
      const char* sql;
    } const prepared[] = {
        {&write, "INSERT OR REPLACE INTO store(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&read, "SELECT kind, value FROM store WHERE key = ?1"},
        {&remove, "DELETE FROM store WHERE key = ?1"},
        {&removeAll, "DELETE FROM store"},
        {&list, "SELECT key, kind, value FROM store ORDER BY key"},
    };
    for (auto& p : prepared) {
      // The persistent flag tells SQLite that these statements are kept for long and reused.
      if (sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.target, nullptr) != SQLITE_OK) {
        error = ErrorText(db);
        return false;
      }
    }
    return true;
  }

  // A copy of the file as it was, made once before a format change.
  bool Backup(const std::filesystem::path& backup, std::string& error) {
    std::error_code ec;
    // A copy left by an earlier, failed upgrade is kept, as the file has not changed its format
    // since.
    if (std::filesystem::exists(backup, ec)) return true;
    sqlite3_stmt* copy = nullptr;
    // VACUUM INTO writes what the connection sees, including changes still in the WAL, which a
    // plain copy of the file would lack. SQLite refuses it inside a transaction, so Upgrade calls
    // this before BEGIN.
    bool copied = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &copy, nullptr) == SQLITE_OK &&
                  sqlite3_bind_text(copy, 1, backup.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                  sqlite3_step(copy) == SQLITE_DONE;
    if (!copied) error = fmt::format("a backup {} could not be made: {}", backup.string(), ErrorText(db));
    sqlite3_finalize(copy);
    return copied;
  }

  // Brings a file of an older format up to date, in one transaction, after a
  // copy of the file as it was (<name>.v<from>-backup): 0 kept floats as bit
  // patterns, 1 had no tables beside the keys, 2 no cash ledger.
  bool Upgrade(const std::filesystem::path& file, int from, std::string& error) {
    // For a store named prefs.sqlite of version 1 this is prefs.sqlite.v1-backup.
    const std::filesystem::path backup = file.string() + fmt::format(".v{}-backup", from);
    if (!Backup(backup, error)) return false;
    // IMMEDIATE takes the write lock now, so another writer is met here and not halfway through
    // the changes.
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;
    bool ok = true;
    if (from == 0) {
      sqlite3_stmt* rows = nullptr;
      sqlite3_stmt* update = nullptr;
      ok = sqlite3_prepare_v2(db, "SELECT key, value FROM store WHERE kind = 1 AND typeof(value) = 'integer'",
                              -1, &rows, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "UPDATE store SET value = ?2 WHERE key = ?1", -1, &update, nullptr) ==
               SQLITE_OK;
      int rc = SQLITE_DONE;
      while (ok && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
        std::string key = ColumnText(rows, 0);
        // The integer holds the float's 32 bits; it is narrowed and reinterpreted, then stored as
        // the short decimal that newer stores use.
        float value = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(rows, 1)));
        BindKey(update, key);
        BindValue(update, 2, StoredDouble(value));
        ok = sqlite3_step(update) == SQLITE_DONE;
        // A statement has to be reset before it can be bound again for the next row.
        sqlite3_reset(update);
      }
      // The loop also ends when reading a row fails; only SQLITE_DONE proves that the rows were
      // all seen.
      ok = ok && rc == SQLITE_DONE;
      if (!ok) error = ErrorText(db);
      sqlite3_finalize(rows);
      sqlite3_finalize(update);
    }
    // The floats are converted first because kCarryCash also accepts integers and would take a
    // leftover bit pattern for dollars. The version number is set in the same transaction, so a
    // file is either wholly upgraded or still of its old version.
    ok = ok && Exec(db, kAsideSchema, error) && Exec(db, kLedgerSchema, error) &&
         Exec(db, kCarryCash, error) &&
         Exec(db, fmt::format("PRAGMA user_version = {}", kVersion).c_str(), error) &&
         Exec(db, "COMMIT", error);
    if (!ok) {
      // A separate string, so that the rollback does not overwrite the reason the caller is to
      // see.
      std::string ignored;
      Exec(db, "ROLLBACK", ignored);
      return false;
    }
    const char* what = from == 0   ? "was brought to the new format"
                       : from == 1 ? "can now keep the game's world"
                                   : "now keeps the cash ledger";
    Log::Info(fmt::format("The store {} {}; the old file is kept as {}", file.string(), what,
                          backup.filename().string()));
    return true;
  }
};

// What SubmitBatch and the writer thread share. The mutex guards the queue, the two flags and the
// count. It is not held together with the store's mutex_: each side releases one before it takes
// the other, which rules out a deadlock between them.
struct KeyValueStore::Writer {
  struct Job {
    StoreBatch batch;
    // Copies of the waiting keys with their sequence numbers, by which the thread later sees
    // whether a key was written again meanwhile.
    std::vector<std::pair<std::string, Pending>> keys;
  };
  std::mutex mutex;
  // `wake` tells the thread of new work or of the stop; `idle` tells WaitForWrites that a round is
  // over.
  std::condition_variable wake, idle;
  std::vector<Job> queue;
  // True from taking the queue until the result is recorded. An empty queue alone does not mean
  // that the writes are done.
  bool busy = false;
  bool stop = false;
  // Counts committed transactions, not submitted batches: three jobs taken together add 1.
  int written = 0;
  std::optional<StoreBatch> retry;  // writer thread only: a batch that failed, written with the next
  sqlite3* db = nullptr;            // writer thread only
  std::thread thread;
  // The store's destructor joins the thread first, so nothing uses this handle any more.
  ~Writer() {
    if (db) sqlite3_close_v2(db);
  }
};

namespace {

// Table and column names cannot be bound as parameters and are pasted into SQL, so only letters,
// digits and underscores pass, without a digit in front. "cash_ledger" passes; "2nd", "a b" and an
// empty name do not.
bool ValidName(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// A cell that holds none of the three types is stored as NULL, which ReadCell turns back into an
// empty cell.
void BindCell(sqlite3_stmt* stmt, int index, const StoreCell& cell) {
  if (auto* i = std::get_if<int64_t>(&cell))
    sqlite3_bind_int64(stmt, index, *i);
  else if (auto* d = std::get_if<double>(&cell))
    sqlite3_bind_double(stmt, index, *d);
  else if (auto* t = std::get_if<std::string>(&cell))
    sqlite3_bind_text64(stmt, index, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  else
    sqlite3_bind_null(stmt, index);
}

StoreCell ReadCell(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return static_cast<int64_t>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, column);
    case SQLITE_NULL:
      return std::monostate{};
    // A blob, which BindCell does not write, is read as text too.
    default:
      return ColumnText(stmt, column);
  }
}

// Column names in the order of the table. An empty result stands for a table that does not exist,
// and callers use it as that test.
std::vector<std::string> TableColumns(sqlite3* db, const std::string& table) {
  std::vector<std::string> columns;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1)", -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) columns.push_back(ColumnText(stmt, 0));
  }
  sqlite3_finalize(stmt);
  return columns;
}

// The table with exactly these columns; one of another shape (an older
// version's) is kept under another name rather than dropped.
bool EnsureTable(sqlite3* db, const StoreTable& table, std::string& error) {
  if (!ValidName(table.name) || table.columns.empty() ||
      !std::all_of(table.columns.begin(), table.columns.end(),
                   [](const std::string& c) { return ValidName(c); })) {
    error = fmt::format("\"{}\" is not a table a store can keep", table.name);
    return false;
  }
  // Both names and order have to match. Callers run this inside their transaction, and SQLite
  // rolls back table changes as well, so a failed save undoes the rename and the creation.
  std::vector<std::string> have = TableColumns(db, table.name);
  if (have == table.columns) return true;
  if (!have.empty()) {
    std::string stamp = Timestamp();
    // The hyphen is not allowed in a plain name, so the renamed table can still be read through
    // ReadTable.
    std::replace(stamp.begin(), stamp.end(), '-', '_');
    std::string old = table.name + "_before_" + stamp;
    // A second rename within the same second would clash; it gets _2, then _3.
    for (int n = 2; !TableColumns(db, old).empty(); ++n)
      old = table.name + "_before_" + stamp + "_" + std::to_string(n);
    if (!Exec(db, fmt::format("ALTER TABLE \"{}\" RENAME TO \"{}\"", table.name, old).c_str(), error))
      return false;
  }
  std::string columns;
  // The columns get no declared type, so each cell keeps the type it was bound with.
  for (const std::string& c : table.columns) columns += (columns.empty() ? "\"" : ", \"") + c + "\"";
  return Exec(db, fmt::format("CREATE TABLE \"{}\" ({})", table.name, columns).c_str(), error);
}

// A name that is not one is the caller's mistake: said, and never retried.
bool Keepable(const StoreTable& t) {
  // Checked before a table is queued: inside a batch it would make the whole transaction fail,
  // keys included, and would fail again at each retry.
  bool ok =
      ValidName(t.name) && !t.columns.empty() &&
      std::all_of(t.columns.begin(), t.columns.end(), [](const std::string& c) { return ValidName(c); });
  if (!ok)
    Log::Error(
        fmt::format("The table \"{}\" cannot be kept: its name or a column's is not a plain name", t.name));
  return ok;
}

bool InsertRows(sqlite3* db, const StoreTable& table, std::string& error) {
  std::string names, marks;
  // Two columns a and b give the names "a", "b" in quotes and the marks ?, ?.
  for (size_t i = 0; i < table.columns.size(); ++i) {
    names += (i ? ", \"" : "\"") + table.columns[i] + "\"";
    marks += i ? ", ?" : "?";
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         fmt::format("INSERT INTO \"{}\" ({}) VALUES ({})", table.name, names, marks).c_str(),
                         -1, &stmt, nullptr) != SQLITE_OK) {
    error = ErrorText(db);
    return false;
  }
  bool ok = true;
  for (const StoreRow& row : table.rows) {
    // Parameters count from 1, hence i + 1. A row shorter than the column list is filled up with
    // NULL, and cells beyond the list are not stored.
    for (size_t i = 0; i < table.columns.size(); ++i)
      BindCell(stmt, static_cast<int>(i + 1), i < row.size() ? row[i] : StoreCell{});
    ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    if (!ok) break;
  }
  if (!ok) error = ErrorText(db);
  sqlite3_finalize(stmt);
  return ok;
}

}  // namespace

namespace {

enum class Mode { Write, Read };

// Opens `path` for writing (creating it) or only for reading.
KeyValueStore::OpenResult Open(const std::filesystem::path& path, Mode mode,
                               std::unique_ptr<KeyValueStore::Connection>& out, std::string& error) {
  using Result = KeyValueStore::OpenResult;
  auto c = std::make_unique<KeyValueStore::Connection>();
  std::error_code ec;
  // An error here is not looked at, because opening the file below then fails and reports it.
  if (mode == Mode::Write && path.has_parent_path())
    std::filesystem::create_directories(path.parent_path(), ec);
  // A store being made that cannot be written leaves no half-written file
  // behind, which a later start would take for a damaged one.
  const bool made = mode == Mode::Write &&
                    (!std::filesystem::exists(path, ec) || (std::filesystem::is_regular_file(path, ec) &&
                                                            std::filesystem::file_size(path, ec) == 0));
  // WriteFailed reads the error from the connection, so it runs before the connection is dropped;
  // the connection is closed before its files are removed. A file that already had content is not
  // removed.
  auto writeFailed = [&] {
    const Result result = WriteFailed(c->db, path, error);
    if (made) {
      c.reset();
      for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path.string() + suffix, ec);
    }
    return result;
  };
  // NOMUTEX leaves the locking to the store, which uses this connection under its own mutex. The
  // URI flag is needed for the names UriPath builds.
  const int flags =
      (mode == Mode::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
  std::string check;
  auto opened = [&](const std::string& name) {
    // Each try starts with a new Connection. SQLite usually supplies a handle even when opening
    // fails; it carries the error that Classify reads, and still has to be closed.
    c = std::make_unique<KeyValueStore::Connection>();
    if (sqlite3_open_v2(name.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
      error = ErrorText(c->db);
      return false;
    }
    sqlite3_extended_result_codes(c->db, 1);
    // Another connection's lock is waited for up to five seconds before a call fails as busy. The
    // writer thread's connection to the same file makes such waits possible.
    sqlite3_busy_timeout(c->db, 5000);
    // A file of random bytes fails here, on its first read.
    return QueryText(c->db, "PRAGMA quick_check", check, error);
  };
  if (!opened(UriPath(path))) {
    // Writing gets no second try, and bad content would be no better on one; only a read that
    // failed for another reason goes on.
    if (mode == Mode::Write || Classify(c->db) == Result::BadContent) return Classify(c->db);
    // A folder that cannot be written has no room for the WAL's index: read the file as it stands.
    if (!opened(UriPath(path) + "?immutable=1")) return Classify(c->db);
  }
  if (check != "ok") {
    error = "damaged: " + OneLine(check);
    return Result::BadContent;
  }
  if (mode == Mode::Write) {
    // Asked to open for writing, SQLite may still open a protected file for reading only and
    // report success.
    if (sqlite3_db_readonly(c->db, "main") == 1) {
      error = "the file is read-only";
      return Result::Unavailable;
    }
    std::string journal;
    // With WAL the store can read while the writer thread's connection writes. FULL syncs the log
    // at each commit, so a save that was reported done is on the disk.
    if (!QueryText(c->db, "PRAGMA journal_mode=WAL", journal, error) ||
        !Exec(c->db, "PRAGMA synchronous=FULL", error))
      return writeFailed();
  }
  int version = 0;
  switch (ReadShape(c->db, error, version)) {
    case Shape::Damaged:
      // A read the disk refused says nothing of the content either.
      if (IsInputOutputFailure(c->db)) return mode == Mode::Write ? writeFailed() : Result::Unavailable;
      return Result::BadContent;
    case Shape::Missing:
      // Reading must not change the file, so no table is made and the connection is marked as
      // empty.
      if (mode == Mode::Read) {
        c->hasTable = false;
        break;
      }
      // The tables and the version are made in one transaction; an interruption leaves no table
      // that would later pass for a Legacy store.
      if (!Exec(c->db, "BEGIN IMMEDIATE", error) || !Exec(c->db, kSchema, error) ||
          !Exec(c->db, kAsideSchema, error) || !Exec(c->db, kLedgerSchema, error) ||
          !Exec(c->db, fmt::format("PRAGMA user_version = {}", KeyValueStore::kVersion).c_str(), error) ||
          !Exec(c->db, "COMMIT", error))
        return writeFailed();
      break;
    case Shape::Legacy:
      // A file that may only be read cannot be converted, so its floats are decoded at each read
      // instead.
      if (mode == Mode::Read)
        c->legacy = true;
      else if (!c->Upgrade(path, 0, error))
        return Result::Unavailable;
      break;
    case Shape::Older:
      // Versions 1 and 2 differ from the current one only in the tables beside the keys, so they
      // can be read unchanged. A failed upgrade counts as Unavailable, not as bad content, and the
      // old file stays where it is.
      if (mode == Mode::Write && !c->Upgrade(path, version, error)) return Result::Unavailable;
      break;
    case Shape::Current:
      break;
  }
  if (!c->Prepare(error)) return Classify(c->db);
  // `out` is set on success alone; after a failure the caller still has the connection it had.
  out = std::move(c);
  return Result::Ok;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  std::string error;
  OpenResult result = OpenForWriting(error);
  if (result == OpenResult::Ok) return;
  // Never replaced nor reset: what can be read is shown, and writes wait.
  problem_ = WhyNotWritable(file_, error);
  // Starting at 1 lets StoreService, which compares with 0, raise this first failure as well.
  problemCount_ = 1;
  std::error_code ec;
  std::string readError;
  // The read-only connection serves reads while writable_ stays false, which makes SaveLocked try
  // to open for writing at each save.
  if (std::filesystem::is_regular_file(file_, ec) &&
      Open(file_, Mode::Read, db_, readError) == OpenResult::Ok) {
    Log::Warning(fmt::format(
        "The store {} can be read but not written: {}; progress is kept in memory until it can be saved",
        file_.string(), problem_));
    return;
  }
  // For bad content MoveAside has already logged what became of the file.
  if (result != OpenResult::BadContent)
    Log::Error(fmt::format("Cannot open the store {}: {}", file_.string(), problem_));
  Log::Warning("Progress is kept in memory until it can be saved");
}

KeyValueStore::~KeyValueStore() {
  if (writer_) {
    {
      std::lock_guard lock(writer_->mutex);
      // Set under the lock, so the thread cannot check the flag, miss the change and then sleep.
      // It writes what is still queued before it ends.
      writer_->stop = true;
    }
    writer_->wake.notify_all();
    if (writer_->thread.joinable()) writer_->thread.join();
  }
  // Deferred writes no batch took are still written.
  std::lock_guard lock(mutex_);
  defer_ = false;
  SaveLocked();
}

std::filesystem::path KeyValueStore::DefaultFile() {
  return DataFolder::Get() / "prefs.sqlite";
}

KeyValueStore::OpenResult KeyValueStore::OpenForWriting(std::string& error) {
  // A local connection, so that a failed attempt leaves a read-only db_ in use.
  std::unique_ptr<Connection> c;
  OpenResult result = Open(file_, Mode::Write, c, error);
  // Only a file whose content is bad is moved aside; a locked or unwritable
  // one may be fine and is left alone.
  if (result == OpenResult::BadContent) {
    c.reset();
    if (MoveAside(error)) {
      result = Open(file_, Mode::Write, c, error);
      if (result != OpenResult::Ok)
        Log::Error(fmt::format("Cannot open a fresh store at {}: {}", file_.string(), error));
    }
  }
  if (result != OpenResult::Ok) return result;
  db_ = std::move(c);
  writable_ = true;
  return result;
}

bool KeyValueStore::MoveAside(const std::string& reason) {
  // The bad file is kept for inspection; its WAL and index go with it so the
  // fresh store does not pick them up.
  std::filesystem::path base = file_;
  // For prefs.sqlite the name is prefs.sqlite.corrupt- and the time; if that is taken, -2, -3 and
  // so on are added.
  base += ".corrupt-" + Timestamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = base.string() + "-" + std::to_string(n);
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    Log::Error(
        fmt::format("The store {} is not usable ({}) and cannot be moved aside ({}), so it is left as it is",
                    file_.string(), reason, ec.message()));
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path side = file_.string() + suffix;
    if (!std::filesystem::exists(side, ec)) continue;
    // The suffix goes behind the new name, so the pair still belongs together for SQLite. A side
    // file that cannot be renamed is deleted, since the fresh store must not find it.
    std::filesystem::rename(side, aside.string() + suffix, ec);
    if (ec) std::filesystem::remove(side, ec);
  }
  Log::Error(
      fmt::format("The store {} could not be read ({}), so it was kept as {} and a fresh store was started",
                  file_.string(), reason, aside.filename().string()));
  return true;
}

void KeyValueStore::SaveFailed(std::string reason) {
  // An empty problem_ means that saving works. Only the step from working to failing is counted
  // and logged; later failures merely update the reason, so a full disk does not fill the log.
  if (problem_.empty()) {
    ++problemCount_;
    Log::Error(fmt::format(
        "Progress cannot be saved to {}: {}; it is kept in memory and tried again at the next save",
        file_.string(), reason));
  }
  problem_ = std::move(reason);
}

// Needs mutex_ held. Writes the clear, the keys and the rows in one transaction, and forgets them
// only after the commit; after a failure they wait for the next call.
bool KeyValueStore::SaveLocked() {
  if (pending_.empty() && !pendingClear_ && pendingRows_.empty()) return true;
  // This is how a store that could not be opened recovers: each save tries again.
  if (!writable_) {
    std::string error;
    if (OpenForWriting(error) != OpenResult::Ok) {
      SaveFailed(WhyNotWritable(file_, error));
      return false;
    }
  }
  sqlite3* db = db_->db;
  std::string error;
  bool ok = Exec(db, "BEGIN IMMEDIATE", error);
  // The clear goes first, so that keys set and ledger rows added after DeleteAll are not wiped by
  // it.
  if (ok && pendingClear_) {
    StatementUse use{db_->removeAll};
    ok = sqlite3_step(db_->removeAll) == SQLITE_DONE;
    // The cash is gone with the keys: so are its changes.
    ok = ok && Exec(db, kLedgerSchema, error) && Exec(db, "DELETE FROM cash_ledger", error);
  }
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const std::optional<StoreValue>& value = it->second.value;
    // An entry without a value is a deletion that waits.
    sqlite3_stmt* stmt = value ? db_->write : db_->remove;
    // Lives for one turn of the loop, so the statement is reset before the next key is bound to
    // it.
    StatementUse use{stmt};
    BindKey(stmt, it->first);
    if (value) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
      BindValue(stmt, 3, *value);
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
  }
  // A failed step sets no text of its own; it is fetched now, before the rollback replaces
  // SQLite's last error.
  if (!ok && error.empty()) error = ErrorText(db);
  for (const StoreTable& table : pendingRows_)
    ok = ok && EnsureTable(db, table, error) && InsertRows(db, table, error);
  if (ok) ok = Exec(db, "COMMIT", error);
  if (!ok) {
    std::string ignored;
    Exec(db, "ROLLBACK", ignored);
    SaveFailed(WhyNotWritable(file_, error));
    return false;
  }
  pending_.clear();
  pendingRows_.clear();
  pendingClear_ = false;
  if (!problem_.empty()) Log::Info(fmt::format("Progress is saved to {} again", file_.string()));
  problem_.clear();
  return true;
}

std::optional<StoreValue> KeyValueStore::ReadLocked(std::string_view key) const {
  // A waiting deletion answers "no value" here, which hides the row still in the file.
  if (auto it = pending_.find(key); it != pending_.end()) return it->second.value;
  // After DeleteAll the rows in the file count as gone, even when the clear could not be saved
  // yet.
  if (pendingClear_ || !db_ || !db_->hasTable) return std::nullopt;
  sqlite3_stmt* stmt = db_->read;
  StatementUse use{stmt};
  BindKey(stmt, key);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return ReadValue(stmt, 0, 1, db_->legacy);
  if (rc != SQLITE_DONE)
    Log::Error(fmt::format("Cannot read \"{}\" from the store: {}", std::string(key), ErrorText(db_->db)));
  return std::nullopt;
}

void KeyValueStore::Put(std::string_view key, std::optional<StoreValue> value) {
  std::unique_lock lock(mutex_);
  if (!defer_) {
    // A batch still being written holds older values: it goes first.
    lock.unlock();
    // Waited for without mutex_, because the writer thread needs it to record its result; holding
    // it here would block both for good.
    WaitForWrites();
    lock.lock();
  }
  // The new number marks this value as later than any copy in a batch, so finishing that batch
  // does not remove it.
  pending_[std::string(key)] = Pending{std::move(value), ++writeSeq_};
  if (!defer_) SaveLocked();
}

void KeyValueStore::AppendRows(StoreTable rows) {
  if (!Keepable(rows)) return;
  std::unique_lock lock(mutex_);
  if (!defer_) {
    lock.unlock();
    WaitForWrites();
    lock.lock();
  }
  pendingRows_.push_back(std::move(rows));
  ++writeSeq_;
  if (!defer_) SaveLocked();
}

// The value and its rows are queued under one hold of the lock, so they reach the same
// transaction. A balance and the ledger rows that explain it are thus saved together.
void KeyValueStore::SetDoubleWithRows(std::string_view key, double value, StoreTable rows) {
  // Rows that cannot be kept do not stop the value from being saved.
  if (!Keepable(rows)) return SetDouble(key, value);
  std::unique_lock lock(mutex_);
  if (!defer_) {
    lock.unlock();
    WaitForWrites();
    lock.lock();
  }
  pending_[std::string(key)] = Pending{StoreValue(value), ++writeSeq_};
  pendingRows_.push_back(std::move(rows));
  if (!defer_) SaveLocked();
}

int64_t KeyValueStore::CountRows(std::string_view table) {
  WaitForWrites();
  std::lock_guard lock(mutex_);
  int64_t count = 0;
  // Rows waiting in memory are added to those in the file: 2 waiting and 40 stored give 42.
  for (const StoreTable& waiting : pendingRows_)
    if (waiting.name == table) count += static_cast<int64_t>(waiting.rows.size());
  const std::string name(table);
  // A waiting clear empties the ledger but no other table, so only the ledger's rows in the file
  // are left out.
  if (pendingClear_ && name == kLedgerTable) return count;
  if (!db_ || !db_->db || !ValidName(name) || TableColumns(db_->db, name).empty()) return count;
  std::string text, error;
  if (QueryText(db_->db, fmt::format("SELECT count(*) FROM \"{}\"", name).c_str(), text, error))
    count += std::atoll(text.c_str());
  return count;
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
  Put(key, StoreValue(value));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  Put(key, StoreValue(StoredDouble(value)));
}

void KeyValueStore::SetDouble(std::string_view key, double value) {
  Put(key, StoreValue(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  Put(key, StoreValue(std::string(value)));
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  auto v = ReadLocked(key);
  // There is no conversion between kinds: a key stored as a float or a string gives the default
  // here, as a missing key does.
  return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto v = ReadLocked(key);
  // Narrowing the stored short decimal gives back the float that SetFloat was given.
  return v && std::holds_alternative<double>(*v) ? static_cast<float>(std::get<double>(*v)) : defaultValue;
}

double KeyValueStore::GetDouble(std::string_view key, double defaultValue) const {
  std::lock_guard lock(mutex_);
  auto v = ReadLocked(key);
  return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  auto v = ReadLocked(key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(defaultValue);
}

std::optional<StoreKind> KeyValueStore::KindOf(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto v = ReadLocked(key);
  if (!v) return std::nullopt;
  // Relies on the alternatives of StoreValue having the order of StoreKind.
  return static_cast<StoreKind>(v->index());
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return KindOf(key).has_value();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  Put(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
  // A batch still on its way would otherwise write its keys after the clear.
  WaitForWrites();
  std::lock_guard lock(mutex_);
  pending_.clear();
  // Set even if the save below fails, so reads treat the keys as deleted and the next save tries
  // the clear again.
  pendingClear_ = true;
  SaveLocked();
}

std::vector<StoreEntry> KeyValueStore::Entries() const {
  std::lock_guard lock(mutex_);
  // Starts from the file and lays the waiting writes and deletions over it, as ReadLocked does for
  // one key. The map also keeps the result sorted by key.
  std::map<std::string, StoreValue, std::less<>> all;
  if (db_ && db_->hasTable && !pendingClear_) {
    sqlite3_stmt* stmt = db_->list;
    StatementUse use{stmt};
    int rc;
    // The columns are key, kind and value, hence 1 and 2. A row whose value cannot be read is left
    // out.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
      if (auto value = ReadValue(stmt, 1, 2, db_->legacy)) all[ColumnText(stmt, 0)] = std::move(*value);
    if (rc != SQLITE_DONE) Log::Error(fmt::format("Cannot list the store: {}", ErrorText(db_->db)));
  }
  for (auto& [key, waiting] : pending_) {
    if (waiting.value)
      all[key] = *waiting.value;
    else
      all.erase(key);
  }
  std::vector<StoreEntry> entries;
  for (auto& [key, value] : all) entries.push_back({key, value});
  return entries;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  for (auto& e : Entries()) keys.push_back(std::move(e.key));
  return keys;
}

bool KeyValueStore::isPersistent() const {
  std::lock_guard lock(mutex_);
  // Keys handed to a batch still count as waiting, since they leave pending_ only once that batch
  // is committed.
  return writable_ && pending_.empty() && pendingRows_.empty() && !pendingClear_;
}

bool KeyValueStore::isReadOnly() const {
  std::lock_guard lock(mutex_);
  return !writable_ && db_ != nullptr;
}

std::string KeyValueStore::saveProblem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

int KeyValueStore::saveProblemCount() const {
  std::lock_guard lock(mutex_);
  return problemCount_;
}

void KeyValueStore::DeferWrites(bool defer) {
  // A queued batch holds older values than the save below, so it has to finish first.
  if (!defer) WaitForWrites();
  std::lock_guard lock(mutex_);
  defer_ = defer;
  if (!defer_) SaveLocked();
}

bool KeyValueStore::isDeferringWrites() const {
  std::lock_guard lock(mutex_);
  return defer_;
}

uint64_t KeyValueStore::writeCount() const {
  std::lock_guard lock(mutex_);
  // Grows with each queued write or set of rows, whether or not it has reached the disk, so a
  // caller can tell whether something changed since it last looked.
  return writeSeq_;
}

void KeyValueStore::SubmitBatch(StoreBatch batch) {
  for (std::vector<StoreTable>* tables : {&batch.replace, &batch.append})
    std::erase_if(*tables, [](const StoreTable& t) { return !Keepable(t); });
  Writer::Job job;
  job.batch = std::move(batch);
  {
    std::lock_guard lock(mutex_);
    // Copied, not moved: the keys stay readable in pending_ until WriterLoop has committed them.
    for (auto& [key, waiting] : pending_) job.keys.emplace_back(key, waiting);
    // Rows are not read back from memory: they leave with the batch (and wait
    // with it for the next one if it cannot be written).
    for (StoreTable& rows : pendingRows_) job.batch.append.push_back(std::move(rows));
    pendingRows_.clear();
    // The thread starts with the first batch. writer_ is assigned before the thread begins,
    // because WriterLoop reads it right away.
    if (!writer_) {
      writer_ = std::make_unique<Writer>();
      writer_->thread = std::thread([this] { WriterLoop(); });
    }
  }
  {
    std::lock_guard lock(writer_->mutex);
    writer_->queue.push_back(std::move(job));
  }
  writer_->wake.notify_one();
}

void KeyValueStore::WaitForWrites() {
  Writer* w = nullptr;
  {
    std::lock_guard lock(mutex_);
    // Once made, the Writer stays until the store is destroyed, so the pointer remains valid after
    // the lock is released.
    w = writer_.get();
  }
  if (!w) return;
  std::unique_lock lock(w->mutex);
  // Ends after a failed batch as well; saveProblem tells whether the data was written. Must not be
  // called with mutex_ held, since the thread takes it to finish.
  w->idle.wait(lock, [w] { return !w->busy && w->queue.empty(); });
}

int KeyValueStore::batchesWritten() const {
  Writer* w = nullptr;
  {
    std::lock_guard lock(mutex_);
    w = writer_.get();
  }
  if (!w) return 0;
  std::lock_guard lock(w->mutex);
  return w->written;
}

void KeyValueStore::WriterLoop() {
  Writer& w = *writer_;
  std::unique_lock lock(w.mutex);
  for (;;) {
    w.wake.wait(lock, [&] { return w.stop || !w.queue.empty(); });
    if (w.queue.empty()) return;  // stopping, and nothing is left to write
    // Takes the whole queue at once, so a slow disk leads to fewer, larger transactions and not to
    // a growing backlog.
    std::vector<Writer::Job> jobs = std::move(w.queue);
    w.queue.clear();
    // Set before the lock is released, so WaitForWrites does not see an empty queue and take the
    // work for done.
    w.busy = true;
    lock.unlock();

    // One transaction for all that waits: the newest copy of a table and of
    // a key wins, appended rows add up.
    Writer::Job job;
    // The failed batch goes in first: newer copies of its tables replace the old ones, and its
    // appended rows stay ahead of later ones.
    if (w.retry) job.batch = std::move(*w.retry);
    w.retry.reset();
    std::map<std::string, Pending> keys;
    for (Writer::Job& next : jobs) {
      for (StoreTable& table : next.batch.replace) {
        auto same = std::find_if(job.batch.replace.begin(), job.batch.replace.end(),
                                 [&](const StoreTable& t) { return t.name == table.name; });
        if (same != job.batch.replace.end())
          *same = std::move(table);
        else
          job.batch.replace.push_back(std::move(table));
      }
      for (StoreTable& table : next.batch.append) job.batch.append.push_back(std::move(table));
      // Jobs come in the order they were submitted, so the last one wins: a key queued as 1, 2 and
      // 3 is written once, as 3.
      for (auto& [key, waiting] : next.keys) keys[key] = std::move(waiting);
    }

    std::string error;
    bool ok = true;
    if (!w.db) {
      // Opened without the flag to create: a missing file is an error here, and making one is left
      // to Open, which also sets up its tables. A connection of its own lets the thread write
      // without holding mutex_.
      ok = sqlite3_open_v2(UriPath(file_).c_str(), &w.db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                           nullptr) == SQLITE_OK &&
           sqlite3_db_readonly(w.db, "main") == 0;
      if (ok) {
        sqlite3_extended_result_codes(w.db, 1);
        sqlite3_busy_timeout(w.db, 5000);
        ok = Exec(w.db, "PRAGMA synchronous=FULL", error);
      } else {
        error = w.db && sqlite3_db_readonly(w.db, "main") == 1 ? "the file is read-only" : ErrorText(w.db);
      }
      if (!ok) {
        // Dropped completely, so the next batch begins with a new attempt to open.
        sqlite3_close_v2(w.db);
        w.db = nullptr;
      }
    }
    if (ok) ok = Exec(w.db, "BEGIN IMMEDIATE", error);
    for (const StoreTable& table : job.batch.replace) {
      // The old rows are deleted and the new ones inserted in one transaction, so a reader sees
      // the former table or the new one, not an empty one between.
      ok = ok && EnsureTable(w.db, table, error) &&
           Exec(w.db, fmt::format("DELETE FROM \"{}\"", table.name).c_str(), error) &&
           InsertRows(w.db, table, error);
    }
    for (const StoreTable& table : job.batch.append)
      ok = ok && EnsureTable(w.db, table, error) && InsertRows(w.db, table, error);
    if (ok && !keys.empty()) {
      sqlite3_stmt* put = nullptr;
      sqlite3_stmt* remove = nullptr;
      // Statements belong to the connection that compiled them, so those of db_ cannot be used
      // here.
      ok = sqlite3_prepare_v2(w.db, "INSERT OR REPLACE INTO store(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                              &put, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(w.db, "DELETE FROM store WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
      for (auto it = keys.begin(); ok && it != keys.end(); ++it) {
        sqlite3_stmt* stmt = it->second.value ? put : remove;
        BindKey(stmt, it->first);
        if (it->second.value) {
          sqlite3_bind_int(stmt, 2, static_cast<int>(it->second.value->index()));
          BindValue(stmt, 3, *it->second.value);
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
      }
      if (!ok) error = ErrorText(w.db);
      sqlite3_finalize(put);
      sqlite3_finalize(remove);
    }
    if (ok) ok = Exec(w.db, "COMMIT", error);
    if (!ok && w.db) {
      std::string ignored;
      Exec(w.db, "ROLLBACK", ignored);
    }
    {
      std::lock_guard storeLock(mutex_);
      if (ok) {
        // A key written again since this batch was taken waits for the next one.
        for (auto& [key, waiting] : keys)
          if (auto it = pending_.find(key); it != pending_.end() && it->second.seq == waiting.seq)
            pending_.erase(it);
        if (!problem_.empty()) Log::Info(fmt::format("Progress is saved to {} again", file_.string()));
        problem_.clear();
      } else {
        SaveFailed(WhyNotWritable(file_, error));
      }
    }
    lock.lock();
    if (ok)
      ++w.written;
    else
      w.retry = std::move(job.batch);
    // Cleared after pending_ and problem_ are up to date, so whoever waited sees the outcome.
    w.busy = false;
    w.idle.notify_all();
  }
}

bool KeyValueStore::ReadTable(std::string_view table, const std::vector<std::string>& columns,
                              std::vector<StoreRow>& rows, std::string& error) {
  WaitForWrites();
  rows.clear();
  std::lock_guard lock(mutex_);
  // No file, or no such table further down, is a success with no rows; `error` is for a bad name,
  // a column the table lacks or a failed read.
  if (!db_ || !db_->db) return true;
  const std::string name(table);
  if (!ValidName(name)) {
    error = fmt::format("\"{}\" is not a table a store can keep", name);
    return false;
  }
  std::vector<std::string> have = TableColumns(db_->db, name);
  if (have.empty()) return true;
  std::string list;
  for (const std::string& c : columns) {
    // Checked against the real columns because SQLite can take an unknown name in double quotes
    // for a text, and would then return the name itself in each row.
    if (!ValidName(c) || std::find(have.begin(), have.end(), c) == have.end()) {
      error = fmt::format("the table {} has no column {}", name, c);
      return false;
    }
    list += (list.empty() ? "\"" : ", \"") + c + "\"";
  }
  sqlite3_stmt* stmt = nullptr;
  // rowid gives the order in which rows were inserted, which a ledger or list relies on.
  if (sqlite3_prepare_v2(db_->db, fmt::format("SELECT {} FROM \"{}\" ORDER BY rowid", list, name).c_str(), -1,
                         &stmt, nullptr) != SQLITE_OK) {
    error = ErrorText(db_->db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    StoreRow row;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) row.push_back(ReadCell(stmt, i));
    rows.push_back(std::move(row));
  }
  bool ok = rc == SQLITE_DONE;
  if (!ok) error = ErrorText(db_->db);
  sqlite3_finalize(stmt);
  return ok;
}

// ---- The runtime's store ----

namespace {

// Owns the store for the current data folder and reports its failures. One made with a Runtime
// watches through a stage hook; the default one has no hook and raises nothing.
struct StoreService {
  std::unique_ptr<KeyValueStore> store;
  std::filesystem::path folder;
  Runtime* runtime = nullptr;
  int hookId = 0;
  int failuresRaised = 0;
  Signal<const SavingFailed&> failures;

  StoreService() = default;
  // A world's store says once each time saving starts to fail.
  explicit StoreService(Runtime& r) : runtime(&r) {
    hookId = r.AddStageHook(Stage::LateUpdate, [this] { Watch(); });
  }
  ~StoreService() {
    // The hook captured this object, so it has to go before the object does. Copying is ruled out
    // below for the same reason.
    if (runtime) runtime->RemoveStageHook(hookId);
  }
  StoreService(const StoreService&) = delete;
  StoreService& operator=(const StoreService&) = delete;

  void Watch() {
    if (!store) return;
    // Compares counts, not texts, so one lasting failure is raised once. If saving recovered
    // before this check, the reason is empty and nothing is raised, though the count is noted.
    if (int count = store->saveProblemCount(); count > failuresRaised) {
      failuresRaised = count;
      if (std::string why = store->saveProblem(); !why.empty()) failures.Raise({why});
    }
  }

  KeyValueStore& Current() {
    std::filesystem::path now = DataFolder::Get();
    // Asked on each access, so a change of the data folder takes effect at the next call.
    // References from earlier calls then no longer point to a store.
    if (!store || now != folder) {
      store.reset();  // close the old file before a new one opens
      folder = now;
      store = std::make_unique<KeyValueStore>(folder / "prefs.sqlite");
      // A new store counts its problems from the start again.
      failuresRaised = 0;
    }
    return *store;
  }
};

}  // namespace

KeyValueStore& Store() {
  // Each runtime has its own service and thus its own store; code that runs without one shares a
  // single store, made at its first use.
  if (Runtime::HasCurrent()) return Runtime::Current().Get<StoreService>().Current();
  static StoreService programWide;
  return programWide.Current();
}

Signal<const SavingFailed&>& SavingFailures() {
  if (Runtime::HasCurrent()) return Runtime::Current().Get<StoreService>().failures;
  // Without a world nothing watches the store: nothing is raised.
  static Signal<const SavingFailed&> none;
  return none;
}

}  // namespace engine
