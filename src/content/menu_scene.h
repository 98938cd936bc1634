#pragma once

namespace platform {
class World;
}

namespace content {

/// "mymenu": the main menu object with its authored interface laid out for the world's screen
/// (wide desktop windows and phone-shaped 2:1 screens alike), a camera and a light.
void RegisterMenuScene();

/// Builds the menu's objects into w (the scene recipe; tests call it to lay the menu out directly).
void BuildMenuScene(platform::World& w);

}  // namespace content
