#pragma once

namespace platform {
class GameObject;
}

namespace content {

/// Registers the capital ships, their parts and the scripted space-stage templates.
void RegisterCapitalShips();

/// Gives a craft the robot co-pilot's chatter, heard only while the cockpit camera on
/// cockpitCamera is the one in use. Returns the object that carries it (a child of craft).
platform::GameObject* AddCoPilotChatter(platform::GameObject* craft, platform::GameObject* cockpitCamera);

}  // namespace content
