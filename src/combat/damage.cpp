#include "combat/damage.h"

#include "platform/scene/world.h"

namespace sortie {

void Damage::Active() { world()->Destroy(gameObject()); }

}  // namespace sortie
