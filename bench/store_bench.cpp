#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecordKeys = 62;

// A fresh folder under TMPDIR (set TMPDIR to measure another disk), removed when done.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "store_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  fs::path File() const { return path_ / "save.db"; }

 private:
  fs::path path_;
};

std::vector<std::string> RecordKeys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kRecordKeys; ++i) keys.push_back("Mission" + std::to_string(i) + "Score");
  return keys;
}

// One SetInt that returns only once the value is synced to disk.
void BM_StoreDurableWrite(benchmark::State& state) {
  platform::log::SetEcho(false);
  ScratchDir dir;
  auto store = platform::Store::Open(dir.File());
  if (!store->IsDurable()) state.SkipWithError("store is not durable here");
  int value = 0;
  for (auto _ : state) {
    if (!store->SetInt("ScoreRebellion3", ++value)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_StoreDurableWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the game does at start-up: open the save with the whole record in it and read every key.
void BM_StoreLoadRecord(benchmark::State& state) {
  platform::log::SetEcho(false);
  ScratchDir dir;
  const std::vector<std::string> keys = RecordKeys();
  {
    auto store = platform::Store::Open(dir.File());
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) * 100);
  }
  for (auto _ : state) {
    auto store = platform::Store::Open(dir.File());
    int sum = 0;
    for (const std::string& key : keys) sum += store->GetInt(key, 0);
    benchmark::DoNotOptimize(sum);
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreLoadRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
