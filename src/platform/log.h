#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The engine log: every line goes to stderr and, once a file is opened, to that file.
/// Lines are the game's own plain texts; nothing is prefixed to them on stderr.
namespace log {

/// Writes one line (no trailing newline needed).
void Write(std::string_view line);
/// Writes a line once per process for a given key; later calls with the same key are dropped.
void WriteOnce(std::string_view key, std::string_view line);
/// Also append lines to this file (created if missing). Returns false if it cannot be opened.
bool OpenFile(const std::filesystem::path& file);
void CloseFile();
/// Turns the stderr copy on or off (tests and benchmarks keep it quiet).
void SetEcho(bool echo);

/// Collects every line written while it lives (nestable). Used by tests.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& Lines() const { return lines_; }
  /// True when some captured line equals text exactly.
  bool Has(std::string_view text) const;
  /// Number of captured lines equal to text.
  int Count(std::string_view text) const;
  /// True when some captured line contains the fragment.
  bool HasFragment(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Write(std::string_view line);
  std::vector<std::string> lines_;
  Capture* previous_ = nullptr;
};

}  // namespace log
}  // namespace platform
