/*
 * Sends each line to stderr, to an optional file and to every live Capture. All of them hang off
 * one state object guarded by a mutex, and the captures form a linked list with the newest at its
 * head.
 */
#include "platform/log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>

namespace platform::log {

namespace {
struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool echo = true;
  Capture* capture = nullptr;
  std::set<std::string, std::less<>> once;
};
// Built on first use, so logging works even from the constructors of other static objects.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Write(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    // Flushing each line keeps it in the file even if the process crashes right after.
    s.file.flush();
  }
  // Walks from the newest capture outward, so nested captures each get their own copy.
  for (Capture* c = s.capture; c; c = c->previous_) c->lines_.emplace_back(line);
}

void WriteOnce(std::string_view key, std::string_view line) {
  {
    // The inner scope releases the lock before Write takes it again; std::mutex is not recursive,
    // so holding it across the call would deadlock.
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.once.emplace(key).second) return;
  }
  Write(line);
}

bool OpenFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // A stream that is already open refuses a second open, so the old file is closed first. If the
  // new one fails, no file is being written.
  if (s.file.is_open()) s.file.close();
  s.file.open(file, std::ios::app);
  return s.file.is_open();
}

void CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.close();
}

void SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

Capture::Capture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  previous_ = s.capture;
  s.capture = this;
}

Capture::~Capture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Captures nest like a stack; unlink wherever this one sits.
  for (Capture** p = &s.capture; *p; p = &(*p)->previous_) {
    // p addresses the link itself, either the list's head or a newer capture's previous_, so one
    // assignment unlinks in both cases.
    if (*p == this) { *p = previous_; break; }
  }
}

bool Capture::Has(std::string_view text) const { return Count(text) > 0; }

int Capture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_) n += (l == text);
  return n;
}

bool Capture::HasFragment(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace platform::log
