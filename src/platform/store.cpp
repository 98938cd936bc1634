/*
 * Keeps integer values in a map that mirrors one SQLite table, so reads come from memory and a
 * changed value goes to the map first, then to disk. Store::Open runs Connection::Open, whose
 * Outcome picks the path: keep the connection, move a damaged file aside and try once more, or
 * return a store without a connection. A file store with a null connection_ is a memory-only
 * fallback. SetInt queues the key in unsaved_ and Flush writes the whole queue in one transaction,
 * so keys left by a failed write go out with the next one. The prefs functions forward to one
 * process-wide store.
 */
#include "platform/store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Long enough to ride out a player's sqlite3 shell holding a lock, short enough not to hang a frame for long.
constexpr int kBusyTimeoutMs = 1000;
// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
// Bounds the names tried for one clock second: the plain name, then "-2" up to "-100".
constexpr int kMaxAsideAttempts = 100;

// kReady does not promise that the file can be written; a read-only file gives it too, so callers
// also look at readOnly.
enum class Outcome { kReady, kDamaged, kUnwritable };

// Reads the handle's latest error, so call it before another SQLite call replaces that. The handle
// is null when sqlite3_open_v2 could not allocate one.
std::string ErrorText(sqlite3* db) {
  if (!db) return "out of memory";
  std::string text = sqlite3_errmsg(db);
  const int err = sqlite3_system_errno(db);
  if (err != 0) text += std::string(": ") + std::strerror(err);
  return text;
}

// Damage means the bytes cannot be read as our store; anything else (locks, full disk, permissions on the
// folder) leaves the file alone, because moving a healthy file aside would hide the player's progress.
Outcome Classify(int extendedCode) {
  // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff
  // is 10, SQLITE_IOERR.
  switch (extendedCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
      return Outcome::kDamaged;
    case SQLITE_IOERR:
      // A failed or short read means the content is out of reach; other I/O errors, such as a
      // failed write or sync, say nothing about the bytes.
      return (extendedCode == SQLITE_IOERR_READ || extendedCode == SQLITE_IOERR_SHORT_READ) ? Outcome::kDamaged
                                                                                           : Outcome::kUnwritable;
    default:
      return Outcome::kUnwritable;
  }
}

// The column holds 64 bits, so a stored 3000000000 becomes 2147483647 instead of wrapping to a
// negative number.
int ClampToInt(sqlite3_int64 v) {
  return static_cast<int>(
      std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The text is fetched before its length, because fetching may convert the value and change its
// size. The copy is needed since SQLite's pointer dies with the next step or finalize. NULL gives
// an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Sizes are compared first, so the comparison stays inside both views, which need not end in a
// null byte. Only ASCII letters are matched without case.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// A name is free only if its companion names are free too, since MoveAside renames onto all of
// them and a POSIX rename replaces its target. symlink_status makes a dangling link count as
// taken.
bool Taken(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(file, ec))) return true;
  for (const char* suffix : kCompanionSuffixes)
    if (fs::exists(fs::symlink_status(file.string() + suffix, ec))) return true;
  return false;
}

// Renames file (and SQLite's companion files) to a free "<file>.broken-<unix seconds>[-n]" name.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  // The clock is read once, so retries differ only in the suffix: "a.db" at second 1000 tries
  // "a.db.broken-1000", then "a.db.broken-1000-2".
  const std::string base = file.string() + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int n = 1; n <= kMaxAsideAttempts; ++n) {
    const fs::path aside = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (Taken(aside)) continue;
    std::error_code ec;
    // The main file goes first: if this rename fails, the companions are still beside it and
    // nothing has changed.
    fs::rename(file, aside, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
      const fs::path from = file.string() + suffix;
      if (!fs::exists(fs::symlink_status(from, ec))) continue;
      // A stale journal left beside the fresh file would be replayed into it.
      fs::rename(from, aside.string() + suffix, ec);
      // A companion that cannot be moved is deleted, and the move still counts as done.
      if (ec) fs::remove(from, ec);
    }
    return aside;
  }
  error = "no free name to move it to";
  return std::nullopt;
}

}  // namespace

// [SECTION] Connection

struct Store::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  // When set, Open returns before preparing the four statements, so Write must not be called on
  // this connection.
  bool readOnly = false;
  // Set only when the table was added to a file that already held other schema objects; a
  // brand-new file leaves it false.
  bool addedTable = false;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // Statements are finalized before the handle is closed. Both calls accept null, so a connection
  // that failed halfway through Open is cleaned up the same way.
  ~Connection() {
    for (sqlite3_stmt* s : {upsert, begin, commit, rollback}) sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }

  Outcome Fail(std::string& reason) {
    reason = ErrorText(db);
    return Classify(sqlite3_extended_errcode(db));
  }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // Checks, prepares and loads the file. On kDamaged or kUnwritable, reason says why.
  Outcome Open(const fs::path& file, std::map<std::string, int, std::less<>>& values, std::string& reason) {
    std::error_code ec;
    // This follows links, so a link to a regular file is accepted and a dangling one counts as
    // missing.
    const fs::file_status status = fs::status(file, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
      reason = fs::is_directory(status) ? "a folder is in its place" : "it is not a regular file";
      return Outcome::kDamaged;
    }
    // SQLite reads the content lazily: a file that is no database usually passes here and is
    // caught by QuickCheck. Even a failed open can leave a handle, which the destructor closes.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      reason = ErrorText(db);
      // An existing file we cannot open is unreadable; a missing one means the folder refuses new files.
      return existed ? Outcome::kDamaged : Outcome::kUnwritable;
    }
    sqlite3_extended_result_codes(db, 1);
    // Set before QuickCheck, the first step that reads the file and can meet another process's
    // lock.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // SQLite falls back to read-only access when a file is write-protected, even though read-write
    // was requested, so the real mode has to be asked for.
    readOnly = sqlite3_db_readonly(db, "main") == 1;

    if (Outcome o = QuickCheck(reason); o != Outcome::kReady) return o;
    bool hasTable = false;
    if (Outcome o = CheckSchema(hasTable, reason); o != Outcome::kReady) return o;
    // Only now that the file is known to be ours may it be changed, even in its header.
    if (!readOnly) {
      // WAL with synchronous=FULL syncs the log on every commit: durable, and one fsync per write.
      if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL")) return Fail(reason);
    }
    if (!hasTable && !readOnly) {
      // Counted before CREATE TABLE, or the new table would count itself. A new file gives 0 and
      // addedTable stays false; a file with one other table gives 1 and sets it.
      int objects = 0;
      sqlite3_stmt* count = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &count, nullptr) != SQLITE_OK)
        return Fail(reason);
      if (sqlite3_step(count) == SQLITE_ROW) objects = sqlite3_column_int(count, 0);
      sqlite3_finalize(count);
      if (!Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")) return Fail(reason);
      addedTable = objects > 0;
      hasTable = true;
    }
    // Still false here only for a read-only file without the table, which opens as ready with no
    // values.
    if (hasTable) {
      if (Outcome o = Load(values, reason); o != Outcome::kReady) return o;
    }
    if (readOnly) return Outcome::kReady;
    // Prepared once and reused by each Write. BEGIN IMMEDIATE takes the write lock at the start,
    // so a competing writer shows up there and not halfway through the upserts.
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "ROLLBACK", -1, &rollback, nullptr) != SQLITE_OK)
      return Fail(reason);
    return Outcome::kReady;
  }

  // A healthy file yields the single row "ok"; otherwise the rows describe problems, and the first
  // is enough for the reason.
  Outcome QuickCheck(std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) return Fail(reason);
    const int rc = sqlite3_step(stmt);
    // Copied before finalize, which frees the row's memory.
    const std::string first = rc == SQLITE_ROW ? ColumnText(stmt, 0) : std::string();
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return Fail(reason);
    if (first != "ok") {
      reason = "integrity check: " + first;
      return Outcome::kDamaged;
    }
    return Outcome::kReady;
  }

  // A prefs table must be exactly (key TEXT PRIMARY KEY, value INTEGER); anything else is not ours.
  Outcome CheckSchema(bool& hasTable, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    // SQLite ignores case in table names, so an existing "Prefs" must be found here or CREATE
    // TABLE would clash with it. The type is read because a view or an index can hold the name as
    // well.
    if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", -1, &stmt,
                           nullptr) != SQLITE_OK)
      return Fail(reason);
    int rc = sqlite3_step(stmt);
    const std::string type = rc == SQLITE_ROW ? ColumnText(stmt, 0) : std::string();
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(reason);
    hasTable = rc == SQLITE_ROW;
    if (!hasTable) return Outcome::kReady;
    if (type != "table") {
      reason = "its prefs is a " + type + ", not a table";
      return Outcome::kDamaged;
    }
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK) return Fail(reason);
    int columns = 0;
    bool keyOk = false;
    bool valueOk = false;
    // Columns 1, 2 and 5 are the name, the declared type and the 1-based place in the primary key,
    // 0 meaning none. PRIMARY KEY(key, value) gives value a 2, so it is rejected. Column 3, the
    // NOT NULL flag, is not read, so a table without that constraint passes.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      ++columns;
      const std::string name = ColumnText(stmt, 1);
      const std::string declared = ColumnText(stmt, 2);
      const int pk = sqlite3_column_int(stmt, 5);
      if (SameName(name, "key")) keyOk = SameName(declared, "TEXT") && pk == 1;
      if (SameName(name, "value")) valueOk = SameName(declared, "INTEGER") && pk == 0;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(reason);
    if (columns != 2 || !keyOk || !valueOk) {
      reason = "its prefs table has an unexpected shape";
      return Outcome::kDamaged;
    }
    return Outcome::kReady;
  }

  // A failure partway leaves the rows read so far in values; Store::Open clears the map whenever
  // the outcome is not kReady.
  Outcome Load(std::map<std::string, int, std::less<>>& values, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) return Fail(reason);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      // A hand-edited file may hold NULL keys or text/real values; SQLite's own conversions read them.
      if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) continue;
      // With those conversions 'abc' reads as 0 and 3.7 as 3. If two rows yield the same key text,
      // the later one wins.
      values.insert_or_assign(ColumnText(stmt, 0), ClampToInt(sqlite3_column_int64(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Fail(reason);
    return Outcome::kReady;
  }

  // Resets straight after the step so the statement can run again, and returns the step's own
  // code.
  static int Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
  }

  // Writes the given keys in one transaction; on failure nothing is written and error says why.
  bool Write(const std::map<std::string, int, std::less<>>& values, const std::set<std::string, std::less<>>& keys,
             std::string& error) {
    // Writes into a removed or replaced file would succeed and vanish; SQLite only notices that in rollback mode.
    int moved = 0;
    // If the file control is not supported, the check is skipped and the write goes ahead.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
      error = "it was removed or replaced";
      return false;
    }
    // If this fails, the loop and the commit are skipped and the error text is picked up further
    // down.
    bool ok = Run(begin) == SQLITE_DONE;
    for (auto k = keys.begin(); ok && k != keys.end(); ++k) {
      const auto v = values.find(*k);
      // SetInt stores the value before it queues the key, so this is only a guard.
      if (v == values.end()) continue;
      // SQLITE_STATIC means SQLite keeps the pointer without copying. The key lives in the set,
      // which does not change before the bindings are cleared below.
      sqlite3_bind_text(upsert, 1, k->data(), static_cast<int>(k->size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, v->second);
      ok = sqlite3_step(upsert) == SQLITE_DONE;
      if (!ok) error = ErrorText(db);
      sqlite3_reset(upsert);
      sqlite3_clear_bindings(upsert);
    }
    if (ok) ok = Run(commit) == SQLITE_DONE;
    if (ok) return true;
    if (error.empty()) error = ErrorText(db);
    // Autocommit is back on if BEGIN failed or SQLite already rolled back by itself, and ROLLBACK
    // would then be an error. The error text is saved first because this call would replace it.
    if (!sqlite3_get_autocommit(db)) Run(rollback);
    return false;
  }
};

// [SECTION] Store

Store::Store(Kind kind, fs::path path) : kind_(kind), path_(std::move(path)) {}

// Defined here because destroying connection_ needs the full Connection type, which the header
// only declares.
Store::~Store() = default;

std::unique_ptr<Store> Store::OpenInMemory() { return std::unique_ptr<Store>(new Store(Kind::kMemory, {})); }

std::unique_ptr<Store> Store::Open(const fs::path& file) {
  // Fallback stores keep kind kFile, so SetInt returns false for them and not the true of an
  // in-memory store.
  std::unique_ptr<Store> store(new Store(Kind::kFile, file));
  const std::string name = file.string();
  // SQLite would take an empty name as a request for a temporary database, so it must not get that
  // far.
  if (file.empty()) {
    log::Write("No save file given; progress will not be saved.");
    return store;
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      log::Write("Save folder " + file.parent_path().string() + " cannot be created (" + ec.message() +
                 "); progress will not be saved.");
      return store;
    }
  }

  auto connection = std::make_unique<Connection>();
  std::string reason;
  Outcome outcome = connection->Open(file, store->values_, reason);
  if (outcome == Outcome::kDamaged) {
    // Closed before the move, so that no open handle blocks the rename or follows the old file to
    // its new name.
    connection.reset();
    store->values_.clear();
    std::string moveError;
    const std::optional<fs::path> aside = MoveAside(file, moveError);
    if (!aside) {
      log::Write("Save file " + name + " is damaged (" + reason + ") and cannot be moved aside (" + moveError +
                 "); progress will not be saved.");
      return store;
    }
    // Kept apart because the second Open reuses reason. That attempt is the last one; a second
    // failure ends in a memory-only store.
    const std::string damage = reason;
    connection = std::make_unique<Connection>();
    outcome = connection->Open(file, store->values_, reason);
    if (outcome != Outcome::kReady || connection->readOnly) {
      store->values_.clear();
      log::Write("Save file " + name + " was damaged (" + damage + "); moved it to " + aside->string() +
                 ", but cannot start a new one (" + reason + "); progress will not be saved.");
      return store;
    }
    log::Write("Save file " + name + " was damaged (" + damage + "); moved it to " + aside->string() +
               " and started from defaults.");
  } else if (outcome == Outcome::kUnwritable) {
    store->values_.clear();
    log::Write("Save file " + name + " cannot be used (" + reason + "); progress will not be saved.");
    return store;
  } else if (connection->readOnly) {
    // The connection is dropped on return while values_ stays filled, so reads work and Write
    // never meets the unprepared statements.
    log::Write("Save file " + name + " is read-only; its values are loaded, but progress will not be saved.");
    return store;
  } else if (connection->addedTable) {
    log::Write("Save file " + name + " had no prefs table; added an empty one.");
  }
  // Reached only with a ready, writable connection, so a non-null connection_ means its statements
  // are prepared.
  store->connection_ = std::move(connection);
  return store;
}

// The map's transparent comparator lets find take the string_view without building a std::string.
int Store::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Store::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  // Worked out before the map is updated, or each value would look unchanged. A missing key counts
  // as changed. While writes are failing, even an unchanged value goes on to Flush, which gives
  // the queued keys another try.
  const bool unchanged = it != values_.end() && it->second == value;
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), value);
  if (kind_ == Kind::kMemory) return true;
  // Fallback stores said at open that nothing is saved; no need to repeat it per write.
  if (!connection_) return false;
  // Rewriting a value that is already on disk would only cost an fsync.
  if (unchanged && !writeFailing_) return true;
  if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
  return Flush();
}

// Needs a non-null connection_, which SetInt checks. It logs only when the state flips: ten failed
// writes in a row give one line, and the next success gives one more. The queue is cleared only
// after a commit.
bool Store::Flush() {
  std::string error;
  if (connection_->Write(values_, unsaved_, error)) {
    unsaved_.clear();
    if (writeFailing_) {
      writeFailing_ = false;
      log::Write("Save file " + path_.string() + " can be written again; progress is saved.");
    }
    return true;
  }
  if (!writeFailing_) {
    writeFailing_ = true;
    log::Write("Save file " + path_.string() + " could not be written (" + error +
               "); progress is kept in memory but not saved.");
  }
  return false;
}

bool Store::IsDurable() const { return kind_ == Kind::kFile && connection_ && !writeFailing_; }

const fs::path& Store::Path() const { return path_; }

// [SECTION] prefs

namespace prefs {
namespace {
// A function-local static is built on first use, so calls made during static initialization
// elsewhere still find it ready.
std::unique_ptr<Store>& Slot() {
  static std::unique_ptr<Store> current;
  return current;
}
}  // namespace

// The assignment destroys the previous store and closes its connection; its values are not carried
// over.
void SetCurrent(std::unique_ptr<Store> store) { Slot() = store ? std::move(store) : Store::OpenInMemory(); }

// The store made here stays in the slot, so values set before SetCurrent can be read back until it
// is replaced.
Store& Current() {
  std::unique_ptr<Store>& current = Slot();
  if (!current) current = Store::OpenInMemory();
  return *current;
}

int GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }

bool SetInt(std::string_view key, int value) { return Current().SetInt(key, value); }

}  // namespace prefs
}  // namespace platform
