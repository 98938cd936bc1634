/*
 * Runs the registration of all content groups once; the flag is set before the first call, so a
 * repeated or nested call returns at once instead of registering twice.
 */
#include "content/content.h"

#include "content/capital/capital_ships.h"
#include "content/demo_scene.h"
#include "content/flight/flight_scene.h"
#include "content/ground/ground_content.h"
#include "content/hangar_scene.h"
#include "content/menu_scene.h"
#include "content/title_scene.h"

namespace content {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDemoScene();
  ground::RegisterGroundContent();
  RegisterHangarScene();
  RegisterMenuScene();
  flight::RegisterFlightScene();
  RegisterCapitalShips();
  RegisterTitleScene();
}

}  // namespace content
