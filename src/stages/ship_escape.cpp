/*
 * Moves a ship along one axis at a speed that its position and then a chain of timers choose.
 * Crossing kAttackZ activates EnemyG and starts the chain Timer60s, Timer7s, Timer5s2, whose last
 * call requests a successor and destroys this ship.
 */
#include "stages/ship_escape.h"

#include "missions/game_manager.h"
#include "missions/mission_state.h"
#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "stages/ship_move.h"

namespace sortie {

ship_escape::ship_escape() {
  OnMessage("Timer60s", [this] { Timer60s(); });
  OnMessage("Timer7s", [this] { Timer7s(); });
  OnMessage("Timer5s2", [this] { Timer5s2(); });
}

void ship_escape::Start() {
  // Starting at z = -3500 gives the slow speed, at -1000 the fast one.
  speed = transform()->position().z < kFarZ ? kSlowSpeed : kFastSpeed;
  if (EnemyG) EnemyG->SetActive(false);
  start_attack = false;
}

void ship_escape::Update() {
  if (GameManagerState::inTheVoidmoon && TransportEscapeObj) TransportEscapeObj->SetActive(false);
  // start_attack lets this run once; otherwise each later frame would reset the speed and queue
  // another timer.
  if (!start_attack && transform()->position().z < kAttackZ) {
    speed = kSlowSpeed;
    start_attack = true;
    if (EnemyG) EnemyG->SetActive(true);
    Invoke("Timer60s", kAttackTime);
  }
  MoveAlongAxis(*transform(), speed, dir, forward, time().deltaTime);
}

void ship_escape::Timer60s() {
  if (EnemyG) EnemyG->SetActive(false);
  speed = kAccelerationSpeed;
  Invoke("Timer7s", kAccelerationTime);
}

void ship_escape::Timer7s() {
  speed = kJumpSpeed;
  Invoke("Timer5s2", kJumpTime);
}

void ship_escape::Timer5s2() {
  if (GameManager* director = world()->FindObjectOfType<GameManager>()) {
    platform::log::Write("gamemanger good");
    if (!GameManagerState::inTheVoidmoon) director->Generate_Ship_Escape();
  } else {
    platform::log::Write("gamemanger fail");
  }
  world()->Destroy(gameObject());
}

}  // namespace sortie
