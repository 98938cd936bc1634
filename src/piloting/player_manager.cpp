#include "piloting/player_manager.h"
