// Cost of making content: what a scene load pays the first time it asks for a look.

#include <benchmark/benchmark.h>

#include "content/kit/canvas.h"
#include "content/kit/mesh_builder.h"
#include "content/kit/palette.h"
#include "content/kit/sounds.h"
#include "content/kit/sprites_draw.h"

using namespace content::kit;

namespace {

// A fighter-sized assembly: hull, nose, canopy, mirrored wings with cannons and engines.
void BuildFighter(MeshBuilder& b) {
  const ColorFamily& f = Family(Side::Rebellion);
  b.Box({0, 0, 0}, {0.8f, 0.6f, 3.0f}, f.hull);
  b.TaperedBox({0, -0.05f, 2.0f}, {0.8f, 0.5f, 1.2f}, {0.2f, 0.15f}, {0, -0.1f}, f.hullLight);
  b.UvSphere({0, 0.35f, 0.6f}, 0.3f, 8, 4, f.canopy);
  // The pieces inside are placed in the wing's own frame, so the wedge goes at the origin and the
  // long cylinder's x of -1.1 is half the wedge's 2.2 width. The result of At is kept in a named
  // local, although nothing reads it, so that it lives until the lambda ends.
  b.Mirrored([&] {
    auto w = b.At({-1.4f, 0, -0.4f}, Quat::Euler(0, 0, 12));
    b.Wedge({}, {2.2f, 0.12f, 1.0f}, f.hull, 0.4f);
    b.Cylinder({-1.1f, 0, 0.6f}, 0.07f, 1.8f, 6, f.hullDark);
    b.Cylinder({0.7f, 0.2f, -0.4f}, 0.22f, 1.2f, 8, f.hullDark);
  });
}

void BM_MeshFighter(benchmark::State& state) {
  size_t tris = 0;
  for (auto _ : state) {
    // A new builder for every pass keeps each mesh to one fighter; a shared one would carry
    // geometry over from pass to pass.
    MeshBuilder b;
    BuildFighter(b);
    auto m = b.Build("fighter");
    // Three indices make one triangle. Each pass overwrites the count with the same value, and the
    // counter reports the last.
    tris = m->indices.size() / 3;
    benchmark::DoNotOptimize(m);
  }
  state.counters["triangles"] = static_cast<double>(tris);
}
BENCHMARK(BM_MeshFighter);

void BM_MeshAsteroid(benchmark::State& state) {
  uint32_t seed = 1;
  for (auto _ : state) {
    MeshBuilder b;
    // The seed moves on each pass, so the time averages over many rocks instead of one shape. It
    // restarts at 1 on every call, which keeps the sequence repeatable.
    b.Asteroid({}, 10, static_cast<int>(state.range(0)), 0.3f, seed++, Color::Hex(0x8a7f70));
    benchmark::DoNotOptimize(b.Build("rock"));
  }
}
BENCHMARK(BM_MeshAsteroid)->Arg(1)->Arg(2)->Arg(3);

void BM_PaintTargetIcon(benchmark::State& state) {
  for (auto _ : state) {
    Canvas c(128, 128);
    draw::PaintTargetIcon(TargetIcon::Walker, c);
    benchmark::DoNotOptimize(c.ToTexture("icon"));
  }
}
BENCHMARK(BM_PaintTargetIcon)->Unit(benchmark::kMillisecond);

void BM_PaintMenuBackground(benchmark::State& state) {
  for (auto _ : state) {
    Canvas c(1024, 576);
    draw::PaintMenuBackground(c);
    benchmark::DoNotOptimize(c.ToTexture("menu"));
  }
}
BENCHMARK(BM_PaintMenuBackground)->Unit(benchmark::kMillisecond);

void BM_PaintBriefing(benchmark::State& state) {
  uint32_t variant = 0;
  for (auto _ : state) {
    Canvas c(320, 200);
    // The scene stays fixed while the variant changes each pass, so the figure covers a spread of
    // pictures.
    draw::PaintBriefing(BriefingScene::Planet, variant++, c);
    benchmark::DoNotOptimize(c.ToTexture("briefing"));
  }
}
BENCHMARK(BM_PaintBriefing)->Unit(benchmark::kMillisecond);

void BM_SynthesizeSound(benchmark::State& state) {
  // Benchmark arguments are plain integers, so the sound id travels as a number and is cast back
  // here; the label then shows its name in the results.
  auto id = static_cast<SoundId>(state.range(0));
  state.SetLabel(std::string(SoundName(id)));
  for (auto _ : state) benchmark::DoNotOptimize(SynthesizeSound(id));
}
BENCHMARK(BM_SynthesizeSound)
    ->Arg(static_cast<int>(SoundId::LaserNew))
    ->Arg(static_cast<int>(SoundId::ExplosionLarge))
    ->Arg(static_cast<int>(SoundId::AmbientLoop))
    ->Unit(benchmark::kMillisecond);

}  // namespace
