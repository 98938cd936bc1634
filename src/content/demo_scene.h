#pragma once

namespace content {

/// "demo": a small space scene for the renderer and the window (ships, bolts, particles, HUD text).
void RegisterDemoScene();

}  // namespace content
