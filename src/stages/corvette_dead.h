#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"

namespace platform {
class GameObject;
}

namespace sortie {

/// A wreck that blows up a few seconds into the mission.
class CorvetteDead : public platform::Component {
 public:
  CorvetteDead();

  void Start() override;
  void KillSelfAfter();

  platform::Ref<platform::GameObject> CorvetteObj;
  platform::TemplateRef Effect;
  float Killtime = 3.0f;
};

}  // namespace sortie
