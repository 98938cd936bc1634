#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// The second station's tunnel: closed until its reactor dies, then the doors open, the exit
/// volume appears and the tunnel collapses after a time that depends on the difficulty.
class VMII_Tunnel : public platform::Component {
 public:
  static constexpr int kCollapseDamage = 10000;

  VMII_Tunnel();

  void Start() override;
  /// The reactor is gone: open the way out and start the collapse clock.
  void All_door_Open();
  /// Shows the seconds left on the target counter (Normal only).
  void print_time();
  /// Time is up: the collapse kills the player and takes the tunnel down.
  void DestroyAll();

  // [SECTION] editor-set
  platform::Ref<platform::GameObject> ExitObj;
  platform::Ref<platform::GameObject> Door1, Door2, Door3, Door4, Door5;
  platform::TemplateRef Effect;
  platform::Ref<platform::GameObject> Tunnel_Main;

  // [SECTION] run time
  int time_left = 80;
};

}  // namespace sortie
