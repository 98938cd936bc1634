#pragma once

namespace content::capital {

// One registration per family of capital-ship templates.
void RegisterRavagers();
void RegisterSuperRavager();
void RegisterCannons();
void RegisterMotherships();
void RegisterRepublicShips();
void RegisterStageCraft();
void RegisterTrench();
void RegisterAces();

}  // namespace content::capital
