#include "combat/damage_manager.h"

namespace sortie {

void DamageManager::ApplyDamage(int damage, platform::GameObject*) { HP -= damage; }

}  // namespace sortie
