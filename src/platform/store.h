#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace platform {

/// Durable integer key-value store in one SQLite file: table prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL).
/// Every value also lives in a memory cache, so reads never touch the disk. Opening never fails: a damaged file is
/// moved aside to "<file>.broken-<unix seconds>" and a fresh store made in its place; a place that cannot be
/// written gives a store that keeps values in memory only. Either case logs one line. Not thread-safe.
class Store {
 public:
  /// Opens or creates the store file and its parent folders; see the class comment for damaged or unwritable places.
  static std::unique_ptr<Store> Open(const std::filesystem::path& file);
  /// Store that keeps its values in memory only (tests, runs without a data dir).
  static std::unique_ptr<Store> OpenInMemory();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// Stored value for key, or defaultValue when the key is absent.
  int GetInt(std::string_view key, int defaultValue) const;
  /// Writes the value in its own synchronous transaction; true once on disk (in-memory: always), else kept in memory.
  bool SetInt(std::string_view key, int value);
  /// True when the key has a value.
  bool HasKey(std::string_view key) const;
  /// False when values are only in memory: an in-memory store, a fallback, or while writes to the file fail.
  bool IsDurable() const;
  /// The file this store was opened on; empty for an in-memory store.
  const std::filesystem::path& Path() const;

 private:
  struct Connection;
  enum class Kind { kMemory, kFile };

  Store(Kind kind, std::filesystem::path path);
  bool Flush();

  Kind kind_;
  std::filesystem::path path_;
  std::unique_ptr<Connection> connection_;
  std::map<std::string, int, std::less<>> values_;
  // Keys whose last write did not reach the disk.
  std::set<std::string, std::less<>> unsaved_;
  bool writeFailing_ = false;
};

/// Process-wide store that the game's record uses. Defaults to an in-memory store until SetCurrent is called.
namespace prefs {

/// Makes store the current one (null puts back an in-memory store).
void SetCurrent(std::unique_ptr<Store> store);
/// The current store; valid until the next SetCurrent.
Store& Current();
/// Current().GetInt.
int GetInt(std::string_view key, int defaultValue);
/// Current().SetInt.
bool SetInt(std::string_view key, int value);

}  // namespace prefs
}  // namespace platform
