/*
 * Checks that a key-to-integer store backed by a SQLite file keeps its values through reopening, a
 * killed writer, damaged files and failing writes. The fixture gives each test a temporary folder;
 * a test prepares the file there through the store, raw SQL or plain byte edits, opens a Store on
 * it, and compares three views: what the store returns, what a separate SQLite connection reads,
 * and which lines a log Capture collected. The damage cases share one parameterized test that
 * expects one of three outcomes for each kind of damage. Stores are closed before a reopen is
 * checked, so the second one has to start from what is on disk.
 */
#include "platform/store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;
using platform::Store;
using namespace std::string_view_literals;

namespace {

// [SECTION] Helpers

bool RunningAsRoot() { return geteuid() == 0; }

// A file that cannot be opened gives an empty string, the same as an empty file, so callers have
// to know which one they are looking at.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The parent folder must exist already: the stream does not create it,
// and a failure is not reported here.
void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on a raw SQLite connection, the way a player with the sqlite3 shell would.
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied because the next line frees SQLite's buffer. The connection is also closed before the
  // assertion, as a failing ASSERT returns from the function at once and would skip any cleanup
  // after it.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// First column of the first row, as text.
std::string RawQuery(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // Stays the result when the open or the prepare fails or no row comes back, so a comparison
  // fails with a readable value. Callers that pass it to std::stoi get an exception instead.
  std::string result = "<error>";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // Has to come before the close: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(stmt);
  }
  // Called even if the open failed, since SQLite usually hands out a handle then too; closing a
  // null one does nothing.
  sqlite3_close(db);
  return result;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// Key number i holds i * 1000, so "key2" is 2000. The store is closed on return, which leaves the
// file free for a caller to cut, scramble or chmod.
void FillStore(const fs::path& file, int keys) {
  auto store = Store::Open(file);
  for (int i = 0; i < keys; ++i) ASSERT_TRUE(store->SetInt("key" + std::to_string(i), i * 1000));
}

// Everything in dir whose name starts with "<file name>.broken-", companions of SQLite excluded.
std::vector<fs::path> AsideFiles(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".broken-";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    // SQLite names its companion files by adding a suffix to the database name, so one moved
    // database could otherwise be counted several times.
    if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm") &&
        !name.ends_with("-journal"))
      found.push_back(entry.path());
  }
  return found;
}

// Gives each test an empty temporary folder and a store path one level below it. The "data" folder
// is not made here: either Store::Open creates it or the test does so before writing a file of its
// own.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::log::SetEcho(false);
    std::string pattern = (fs::temp_directory_path() / "store_test_XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string and root can
    // only be taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    file = root / "data" / "save.db";
  }
  void TearDown() override {
    std::error_code ec;
    // Tests chmod things; give everything back so it can be removed.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // Repeated by name because the walk ends early on an error. Without write and search
    // permission on this folder, remove_all could not delete what is in it.
    fs::permissions(root / "data", fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
    platform::log::SetEcho(true);
  }

  fs::path root;
  // Sits in a subfolder so that tests can make the parent missing, read-only or a plain file
  // without touching root.
  fs::path file;
};

// [SECTION] Round trip

TEST_F(StoreTest, ValuesRoundTripAndSurviveReopen) {
  // Keys are data: quotes, SQL, wildcards, an empty key, a NUL byte and UTF-8 must all stay distinct.
  const std::vector<std::pair<std::string, int>> entries = {
      {"ScoreRebellion1", 1250},
      {"min", INT_MIN},
      {"max", INT_MAX},
      {"zero", 0},
      {"it's", -1},
      {"\"quoted\"", 2},
      {"'); DROP TABLE prefs; --", 3},
      {"%_*?[]", 4},
      {"", 5},
      {std::string("nul\0byte", 8), 6},
      {"nul", 7},
      {"Pilot\xC3\xA9", 8},
  };
  {
    // This block ends the first store before the file is opened again below.
    platform::log::Capture capture;
    auto store = Store::Open(file);
    EXPECT_TRUE(store->IsDurable());
    EXPECT_EQ(store->Path(), file);
    EXPECT_EQ(store->GetInt("ScoreRebellion1", -42), -42);
    EXPECT_FALSE(store->HasKey("ScoreRebellion1"));
    // Each key first gets a neighbouring value, 1250 ^ 1 = 1251 for example, so the second loop
    // has to overwrite an existing row. The row count further down then shows that overwriting
    // added no second row.
    for (const auto& [key, value] : entries) ASSERT_TRUE(store->SetInt(key, value ^ 1)) << key;
    for (const auto& [key, value] : entries) ASSERT_TRUE(store->SetInt(key, value)) << key;
    // Reads start only after all writes are done. If "nul\0byte" were cut at its NUL byte, it
    // would share a row with "nul" and read 7 instead of 6.
    for (const auto& [key, value] : entries) EXPECT_EQ(store->GetInt(key, 99), value) << key;
    EXPECT_TRUE(capture.Lines().empty());
  }
  platform::log::Capture capture;
  auto reopened = Store::Open(file);
  for (const auto& [key, value] : entries) {
    EXPECT_TRUE(reopened->HasKey(key)) << key;
    EXPECT_EQ(reopened->GetInt(key, 99), value) << key;
  }
  EXPECT_EQ(reopened->GetInt("absent", 99), 99);
  EXPECT_TRUE(capture.Lines().empty());
  // One row per key, readable by anyone with sqlite3.
  EXPECT_EQ(RawQuery(file, "SELECT count(*) FROM prefs"), std::to_string(entries.size()));
  EXPECT_EQ(RawQuery(file, "SELECT value FROM prefs WHERE key = 'it''s'"), "-1");
  EXPECT_EQ(RawQuery(file, "PRAGMA integrity_check"), "ok");
}

TEST_F(StoreTest, NonIntegerValuesReadAsIntegerConversions) {
  fs::create_directories(file.parent_path());
  RawExec(file,
          "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
          "INSERT INTO prefs VALUES ('text', 'abc'), ('numeric text', '42'), ('real', 3.9), ('negative real', -3.9),"
          " ('huge real', 1e20), ('tiny real', -1e20), ('wide', 5000000000), ('blob', x'3132'), (NULL, 5);");
  platform::log::Capture capture;
  auto store = Store::Open(file);
  EXPECT_EQ(store->GetInt("text", 99), 0);
  EXPECT_EQ(store->GetInt("numeric text", 99), 42);
  EXPECT_EQ(store->GetInt("real", 99), 3);
  EXPECT_EQ(store->GetInt("negative real", 99), -3);
  EXPECT_EQ(store->GetInt("huge real", 99), INT_MAX);
  EXPECT_EQ(store->GetInt("tiny real", 99), INT_MIN);
  EXPECT_EQ(store->GetInt("wide", 99), INT_MAX);
  EXPECT_EQ(store->GetInt("blob", 99), 12);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(store->SetInt("text", 17));
  store.reset();
  EXPECT_EQ(Store::Open(file)->GetInt("text", 99), 17);
}

// A store asked for in memory accepts writes and returns true although it is not durable. That
// differs from a file store that fell back to memory, whose SetInt returns false.
TEST_F(StoreTest, InMemoryStoreKeepsValuesWithoutAFile) {
  auto store = Store::OpenInMemory();
  EXPECT_FALSE(store->IsDurable());
  EXPECT_TRUE(store->Path().empty());
  EXPECT_EQ(store->GetInt("k", 3), 3);
  EXPECT_TRUE(store->SetInt("k", INT_MIN));
  EXPECT_EQ(store->GetInt("k", 3), INT_MIN);
  EXPECT_TRUE(store->HasKey("k"));
}

// Setting null puts a non-durable store in place, and the values do not travel between stores:
// "Lives" is 3 in the first, 5 in the file, and 0 again after the last switch. That last switch
// also keeps later tests from using a store in the removed folder.
TEST_F(StoreTest, PrefsFacadeFollowsTheCurrentStore) {
  platform::prefs::SetCurrent(nullptr);
  EXPECT_FALSE(platform::prefs::Current().IsDurable());
  EXPECT_TRUE(platform::prefs::SetInt("Lives", 3));
  EXPECT_EQ(platform::prefs::GetInt("Lives", 0), 3);

  platform::prefs::SetCurrent(Store::Open(file));
  EXPECT_EQ(platform::prefs::GetInt("Lives", 0), 0);
  EXPECT_TRUE(platform::prefs::SetInt("Lives", 5));
  EXPECT_EQ(platform::prefs::Current().Path(), file);

  platform::prefs::SetCurrent(nullptr);
  EXPECT_EQ(platform::prefs::GetInt("Lives", 0), 0);
  EXPECT_EQ(Store::Open(file)->GetInt("Lives", 0), 5);
}

// [SECTION] Crash durability

// Child: writes "count" and "k<i>" in a loop and reports i on the pipe only after SetInt returned true.
[[noreturn]] void CrashChild(const fs::path& file, int first, int fd) {
  auto store = Store::Open(file);
  for (int i = first;; ++i) {
    std::string key = "k";
    key += std::to_string(i);
    // The key goes in before "count", so "count" never runs ahead of the keys. _exit leaves the
    // forked copy without running the parent's exit handlers or test teardown, and the codes 2 and
    // 3 tell a failed store write from a failed pipe write.
    if (!store->SetInt(key, i) || !store->SetInt("count", i)) _exit(2);
    if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
  }
}

// Makes sure a failed assertion never leaves the writer running.
struct ChildGuard {
  pid_t pid = -1;
  // A pid of -1 means there is nothing to do. Waiting after the kill reaps the child, so no zombie
  // is left behind.
  ~ChildGuard() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
};

TEST_F(StoreTest, ConfirmedWritesSurviveSigkill) {
  fs::create_directories(file.parent_path());
  // Carries on from round to round, so each round also checks again the keys confirmed in the
  // earlier ones.
  int next = 0;
  // Kill points vary so the kill lands at different moments of a transaction.
  for (const int writesBeforeKill : {7, 31, 64, 113}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      CrashChild(file, next, fds[1]);
    }
    ChildGuard guard{child};
    // The parent must give up its copy of the write end, or read would never report the end of the
    // pipe after the child dies.
    close(fds[1]);
    std::vector<int> confirmed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool killed = false;
    for (;;) {
      // The kill is sent once, after enough reports or at the deadline. The loop then goes on
      // reading, because reports still in the pipe are confirmed writes as well.
      if (!killed && (static_cast<int>(confirmed.size()) >= writesBeforeKill ||
                      std::chrono::steady_clock::now() > deadline)) {
        kill(child, SIGKILL);
        killed = true;
      }
      pollfd ready{fds[0], POLLIN, 0};
      // The 100 ms timeout brings the loop back to the deadline check even when the child reports
      // nothing.
      if (poll(&ready, 1, 100) == 0) continue;
      int i = 0;
      const ssize_t n = read(fds[0], &i, sizeof i);
      if (n <= 0) break;  // the child is gone and everything it reported has been read
      ASSERT_EQ(n, static_cast<ssize_t>(sizeof i));
      confirmed.push_back(i);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child has been reaped, so its pid may be given to another process; this stops the guard
    // from killing that one if a later assertion fails.
    guard.pid = -1;
    // A child that left by itself, with code 2 or 3, fails here: only death by the signal counts
    // as a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited early, status " << status;
    ASSERT_GE(static_cast<int>(confirmed.size()), writesBeforeKill);

    EXPECT_EQ(RawQuery(file, "PRAGMA integrity_check"), "ok");
    platform::log::Capture capture;
    auto store = Store::Open(file);
    EXPECT_TRUE(capture.Lines().empty());
    for (int i = 0; i <= confirmed.back(); ++i) ASSERT_EQ(store->GetInt("k" + std::to_string(i), -1), i) << i;
    // The write after the last report may or may not have landed, but never half of it.
    EXPECT_GE(store->GetInt("count", -1), confirmed.back());
    // With 31 as the last report, "count" may be 31 or 32: the child can be killed after storing
    // 32 but before reporting it.
    EXPECT_LE(store->GetInt("count", -1), confirmed.back() + 1);
    next = confirmed.back() + 1;
  }
}

// [SECTION] Damaged or unusable files

enum class Expect { kMovedAside, kKeptFile, kMemoryOnly };

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  // kMovedAside: the old file is renamed and a new store takes its place. kKeptFile: the database
  // stays and gains a prefs table. kMemoryOnly: values last only as long as the store, and writes
  // return false.
  Expect expect;
  // Set for cases that depend on file modes. Root bypasses those, so the test is skipped for it.
  bool needsPermissionChecks = false;
};

void MakeGarbage(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::string bytes(64 * 1024, '\0');
  uint32_t x = 12345;
  // A fixed seed makes the same bytes on each run. The unsigned product wraps, and the top byte is
  // used because the low bits of such a generator repeat after short periods.
  for (char& c : bytes) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
  WriteBytes(file, bytes);
}

// The SQLite header at the start survives, so the file still looks like a database while the
// second half of its pages is gone.
void MakeTruncated(const fs::path& file) {
  FillStore(file, 62);
  fs::resize_file(file, fs::file_size(file) / 2);
}

// Header, schema and table intact, the key index scrambled: reading every row still works, so only a structural
// check at open notices before the first write trips over it.
void MakeScrambledIndex(const fs::path& file) {
  FillStore(file, 62);
  // The index is the one SQLite creates by itself for the text primary key. Page numbers start at
  // 1: with a page size of 4096, page 3 covers bytes 8192 to 12287, hence the page - 1 below.
  const int page =
      std::stoi(RawQuery(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_prefs_1'"));
  const int pageSize = std::stoi(RawQuery(file, "PRAGMA page_size"));
  std::string bytes = ReadBytes(file);
  ASSERT_GE(bytes.size(), static_cast<size_t>(page) * pageSize);
  for (size_t i = static_cast<size_t>(page - 1) * pageSize; i < static_cast<size_t>(page) * pageSize; ++i)
    bytes[i] = static_cast<char>(i * 31 + 7);
  WriteBytes(file, bytes);
}

// The file inside lets the test see that the folder was moved with its content.
void MakeDirectory(const fs::path& file) {
  fs::create_directories(file.parent_path());
  fs::create_directories(file);
  WriteBytes(file / "inside.txt", "keep me");
}

// Renaming needs rights on the folder and not on the file, so a file that cannot be opened can
// still be moved aside.
void MakeUnreadable(const fs::path& file) {
  FillStore(file, 3);
  fs::permissions(file, fs::perms::none);
}

// A healthy database that merely lacks the prefs table. Its own rows must outlive the store's use
// of the file, which the end of the damage test checks.
void MakeForeignSchema(const fs::path& file) {
  fs::create_directories(file.parent_path());
  RawExec(file, "CREATE TABLE pilots(name TEXT, rank INTEGER); INSERT INTO pilots VALUES ('Wedge', 3);");
}

// The table name matches but the key column is an integer primary key, which cannot hold text
// keys.
void MakeWrongPrefs(const fs::path& file) {
  fs::create_directories(file.parent_path());
  RawExec(file, "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES (1, 'score');");
}

// Selecting key and value works here, yet SQLite refuses inserts into a view that has no trigger
// for them, so reading alone would not reveal the problem.
void MakePrefsView(const fs::path& file) {
  fs::create_directories(file.parent_path());
  RawExec(file, "CREATE TABLE t(key TEXT, value INTEGER); CREATE VIEW prefs AS SELECT key, value FROM t;");
}

// With a plain file where the folder belongs, neither a database nor a renamed copy can be
// created.
void MakeFolderAFile(const fs::path& file) {
  fs::create_directories(file.parent_path().parent_path());
  WriteBytes(file.parent_path(), "not a folder");
}

// The folder can be entered and listed, but no file can be created in it, and none is there yet.
void MakeReadOnlyFolder(const fs::path& file) {
  fs::create_directories(file.parent_path());
  fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
}

// GoogleTest finds this by argument type and uses it to show the parameter; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class StoreDamageTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(StoreDamageTest, OpensWithDefaultsAndOneLogLine) {
  const DamageCase& c = GetParam();
  if (c.needsPermissionChecks && RunningAsRoot()) GTEST_SKIP() << "running as root: file permissions do not apply";
  c.make(file);
  const bool wasRegularFile = fs::is_regular_file(file);
  // Taken before the open, which may move the file. It stays empty for permission cases, where the
  // bytes cannot be read, and the comparison below is then skipped.
  const std::string original = wasRegularFile && !c.needsPermissionChecks ? ReadBytes(file) : std::string();

  std::unique_ptr<Store> store;
  {
    platform::log::Capture capture;
    store = Store::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("score", 7), 7);
    EXPECT_FALSE(store->HasKey("score"));
    const bool writable = c.expect != Expect::kMemoryOnly;
    EXPECT_EQ(store->SetInt("score", 9), writable);
    // A second write, so that the single log line expected below also proves that repeated
    // failures are not logged again.
    EXPECT_EQ(store->SetInt("score", 10), writable);
    EXPECT_EQ(store->GetInt("score", 7), 10);
    EXPECT_EQ(store->IsDurable(), writable);

    ASSERT_EQ(capture.Lines().size(), 1u) << Joined(capture.Lines());
    const std::string& line = capture.Lines()[0];
    // The line names the file, or the folder when that is what cannot be made.
    const fs::path shown = fs::is_directory(file.parent_path()) ? file : file.parent_path();
    EXPECT_NE(line.find(shown.string()), std::string::npos) << line;
    switch (c.expect) {
      case Expect::kMovedAside: {
        const std::vector<fs::path> aside = AsideFiles(file);
        ASSERT_EQ(aside.size(), 1u) << line;
        EXPECT_NE(line.find("moved it to " + aside[0].string()), std::string::npos) << line;
        if (!original.empty()) {
          // Compared as a bool, so a mismatch does not print both files in full.
          EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the moved file differs from the original";
        }
        // Among the cases that are moved aside, only the directory gets here.
        if (!wasRegularFile && !c.needsPermissionChecks) {
          EXPECT_EQ(ReadBytes(aside[0] / "inside.txt"), "keep me");
        }
        break;
      }
      case Expect::kKeptFile:
        EXPECT_NE(line.find("prefs table"), std::string::npos) << line;
        EXPECT_TRUE(AsideFiles(file).empty());
        break;
      case Expect::kMemoryOnly:
        EXPECT_NE(line.find("will not be saved"), std::string::npos) << line;
        break;
    }
  }
  store.reset();

  platform::log::Capture capture;
  auto reopened = Store::Open(file);
  // The 10 was never saved, so the default returns, and the trouble is logged anew for this open.
  // In the other cases the first open has settled the matter and the second is silent.
  if (c.expect == Expect::kMemoryOnly) {
    EXPECT_EQ(reopened->GetInt("score", 7), 7);
    EXPECT_EQ(capture.Lines().size(), 1u);
  } else {
    EXPECT_EQ(reopened->GetInt("score", 7), 10);
    EXPECT_TRUE(capture.Lines().empty()) << Joined(capture.Lines());
    EXPECT_EQ(RawQuery(file, "PRAGMA integrity_check"), "ok");
  }
  if (c.expect == Expect::kKeptFile) {
    EXPECT_EQ(RawQuery(file, "SELECT name FROM pilots"), "Wedge");
  }
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, StoreDamageTest,
    ::testing::Values(DamageCase{"GarbageBytes", MakeGarbage, Expect::kMovedAside},
                      DamageCase{"TruncatedStore", MakeTruncated, Expect::kMovedAside},
                      DamageCase{"ScrambledIndex", MakeScrambledIndex, Expect::kMovedAside},
                      DamageCase{"DirectoryInPlace", MakeDirectory, Expect::kMovedAside},
                      DamageCase{"Unreadable", MakeUnreadable, Expect::kMovedAside, true},
                      DamageCase{"ForeignSchema", MakeForeignSchema, Expect::kKeptFile},
                      DamageCase{"WrongPrefsShape", MakeWrongPrefs, Expect::kMovedAside},
                      DamageCase{"PrefsIsAView", MakePrefsView, Expect::kMovedAside},
                      DamageCase{"FolderIsAFile", MakeFolderAFile, Expect::kMemoryOnly},
                      DamageCase{"ReadOnlyFolder", MakeReadOnlyFolder, Expect::kMemoryOnly, true}),
    [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST_F(StoreTest, EachDamagedFileGetsItsOwnAsideName) {
  for (int round = 0; round < 3; ++round) {
    MakeGarbage(file);
    platform::log::Capture capture;
    // The temporary store closes at the end of this statement, before the file is removed for the
    // next round.
    ASSERT_TRUE(Store::Open(file)->SetInt("round", round));
    EXPECT_EQ(capture.Lines().size(), 1u);
    fs::remove(file);
  }
  EXPECT_EQ(AsideFiles(file).size(), 3u);
}

// A readable file is loaded and left in place. The write returns false but still changes the value
// in memory, so the running program sees 5.
TEST_F(StoreTest, ReadOnlyFileIsLoadedButNotWritten) {
  if (RunningAsRoot()) GTEST_SKIP() << "running as root: file permissions do not apply";
  FillStore(file, 3);
  fs::permissions(file, fs::perms::owner_read);
  platform::log::Capture capture;
  auto store = Store::Open(file);
  EXPECT_EQ(store->GetInt("key2", -1), 2000);
  EXPECT_FALSE(store->IsDurable());
  EXPECT_FALSE(store->SetInt("key2", 5));
  EXPECT_EQ(store->GetInt("key2", -1), 5);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_NE(capture.Lines()[0].find("will not be saved"), std::string::npos);
  EXPECT_TRUE(AsideFiles(file).empty());
}

// [SECTION] Write failures at run time

// Every write to a regular file fails with EFBIG while it lives: a full disk as far as SQLite can tell.
class NoRoomForWrites {
 public:
  NoRoomForWrites() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The default action of SIGXFSZ ends the process; once it is ignored, write returns EFBIG
    // instead. For that reason it is set before the limit drops and restored only after the limit
    // is back up.
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    // Only the soft limit changes: a process may raise that again up to the hard limit without
    // special rights.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoRoomForWrites() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_);
  }
  // A copy would restore the limit and the handler a second time, possibly while the original
  // still needs them changed.
  NoRoomForWrites(const NoRoomForWrites&) = delete;
  NoRoomForWrites& operator=(const NoRoomForWrites&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST_F(StoreTest, FullDiskLogsOnceKeepsValuesAndCatchesUpLater) {
  auto store = Store::Open(file);
  ASSERT_TRUE(store->SetInt("saved", 1));
  {
    platform::log::Capture capture;
    bool wrote[3];
    {
      // No gtest output in here: it could be a regular file too.
      NoRoomForWrites full;
      wrote[0] = store->SetInt("missed", 2);
      wrote[1] = store->SetInt("saved", 3);
      wrote[2] = store->SetInt("missed", 4);
    }
    // Checked only after the limit is lifted, from results saved inside the block.
    EXPECT_FALSE(wrote[0] || wrote[1] || wrote[2]);
    EXPECT_FALSE(store->IsDurable());
    EXPECT_EQ(store->GetInt("missed", 0), 4);
    EXPECT_EQ(store->GetInt("saved", 0), 3);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("could not be written"), std::string::npos) << capture.Lines()[0];
    EXPECT_NE(capture.Lines()[0].find(file.string()), std::string::npos) << capture.Lines()[0];

    // The next write that gets through carries the missed ones with it.
    capture.Clear();
    EXPECT_TRUE(store->SetInt("later", 5));
    EXPECT_TRUE(store->IsDurable());
    // The single line here comes from the recovery, since Clear dropped the one about the failure.
    EXPECT_EQ(capture.Lines().size(), 1u);
  }
  store.reset();
  auto reopened = Store::Open(file);
  EXPECT_EQ(reopened->GetInt("saved", 0), 3);
  EXPECT_EQ(reopened->GetInt("missed", 0), 4);
  EXPECT_EQ(reopened->GetInt("later", 0), 5);
}

// The folder disappears under an open store. Writes 10 to 14 all return false, the last one stays
// readable in memory, and the five failures share one log line.
TEST_F(StoreTest, RemovedFileMakesWritesFailOnceLogged) {
  auto store = Store::Open(file);
  ASSERT_TRUE(store->SetInt("a", 1));
  fs::remove_all(file.parent_path());
  platform::log::Capture capture;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(store->SetInt("a", 10 + i));
  EXPECT_EQ(store->GetInt("a", 0), 14);
  EXPECT_FALSE(store->IsDurable());
  EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
