#pragma once

namespace content {

/// "demo": a small space scene for the renderer and the window (ships, bolts, particles, HUD text),
/// and "demo_bench": 300 ships, 2,000 bolts with trails and about 500 particles, for frame timings.
void RegisterDemoScene();

}  // namespace content
