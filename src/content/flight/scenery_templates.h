#pragma once

namespace content::flight {

/// Registers the open-space scenery the missions place: the plain planets, the suns and the
/// asteroid field.
void RegisterSceneryTemplates();

}  // namespace content::flight
