// Frame timings of the desktop host on "demo_bench" (300 ships, 2,000 bolts with trails, ~500 particles).
// Needs a display: run under xvfb-run on a server. Each iteration opens a window and runs 120 frames;
// the counters are per frame: cpu_ms is the renderer's own work (gathering, culling, batching, ribbons,
// text layout), render_ms the whole render call with the GL driver's work on this thread (with Mesa's
// llvmpipe that includes vertex shading), step_ms the world step, frame_ms the whole frame including
// the wait for the software GPU; all_threads_cpu_ms is the processor time of every thread (the
// rasteriser's included) per frame, which load on the machine disturbs less than the wall times.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "content/content.h"
#include "platform/desktop/desktop_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"

namespace {

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

void RunScene(benchmark::State& state, const char* scene) {
  if (!platform::desktop::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  platform::log::SetEcho(false);
  content::RegisterAll();
  platform::desktop::FrameStats stats;
  double allThreadsMs = 0.0;
  for (auto _ : state) {
    platform::World world(1);
    world.LoadSceneNow(scene);
    platform::desktop::WindowOptions o;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    double before = ProcessCpuMs();
    if (!platform::desktop::Measure(world, o, 120, stats)) {
      state.SkipWithError("window did not open");
      return;
    }
    allThreadsMs = (ProcessCpuMs() - before) / 120.0;
    state.SetIterationTime(stats.avgFrameMs / 1000.0);
  }
  state.counters["cpu_ms"] = stats.avgCpuMs;
  state.counters["render_ms"] = stats.avgRenderMs;
  state.counters["step_ms"] = stats.avgStepMs;
  state.counters["frame_ms"] = stats.avgFrameMs;
  state.counters["median_frame_ms"] = stats.medianFrameMs;
  state.counters["median_render_ms"] = stats.medianRenderMs;
  state.counters["all_threads_cpu_ms"] = allThreadsMs;
  state.counters["first_frame_ms"] = stats.startupMs;
  state.counters["draw_calls"] = stats.drawCalls;
}

void BM_DemoBenchFrame(benchmark::State& state) { RunScene(state, "demo_bench"); }
void BM_DemoFrame(benchmark::State& state) { RunScene(state, "demo"); }

}  // namespace

BENCHMARK(BM_DemoBenchFrame)->Args({1280, 720})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoFrame)->Args({1280, 720})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
