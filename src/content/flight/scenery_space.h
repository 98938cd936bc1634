#pragma once

namespace content::flight {

/// Registers the black holes "blackhole1".."blackhole3" and the magma planet "PlaneMagama".
void RegisterDeepSpaceScenery();

}  // namespace content::flight
