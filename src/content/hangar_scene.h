#pragma once

namespace platform {
class World;
}

namespace content {

/// "setupnew": the hangar with its settings and upgrade pages, laid out for the world's screen
/// (wide desktop windows and phone-shaped 2:1 screens alike), and a camera.
void RegisterHangarScene();

/// Builds the hangar's objects into w (the scene recipe; tests call it to lay the hangar out directly).
void BuildHangarScene(platform::World& w);

}  // namespace content
