#pragma once

namespace content {

/// "selectlv": the plain title screen — backdrop, calm music, one gate button that starts it over.
void RegisterTitleScene();

}  // namespace content
