/*
 * Runs a small random world twice and compares state hashes: the same seed and frame count must
 * agree, and changing either must not. Movement, spawning and lifetimes all draw from the world's
 * own generator, so an extra draw or a changed update order can alter the hash.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "platform/headless/world_hash.h"
#include "platform/log.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Wanders under the world's generator and spawns and retires children on timed calls.
class Wanderer : public Component {
 public:
  Wanderer() {
    OnMessage("Spawn", [this] {
      GameObject* c = world()->CreateGameObject("spark", transform());
      c->transform()->SetLocalPosition(random().InsideUnitSphere() * 3.0f);
      world()->Destroy(c, random().Range(0.1f, 0.8f));
    });
  }
  // The name must match the handler registered in the constructor. Children live 0.1 to 0.8
  // seconds and a new one comes every 0.15, so lifetimes overlap.
  void Start() override { InvokeRepeating("Spawn", 0.1f, 0.15f); }
  void FixedUpdate() override {
    transform()->Translate(random().OnUnitSphere() * 0.5f, Space::World);
    transform()->Rotate({random().Range(-5.0f, 5.0f), random().Range(-5.0f, 5.0f), 0});
  }
};

uint64_t RunWorld(uint64_t seed, int frames) {
  log::SetEcho(false);
  World world(seed);
  HeadlessHost host(world);
  for (int i = 0; i < 20; ++i) {
    std::string name = "w";
    name += std::to_string(i);  // operator+ on a literal trips a false -Wrestrict in GCC 12
    world.CreateGameObject(name)->AddComponent<Wanderer>();
  }
  host.RunFrames(frames);
  // Hashed while the world is still alive, before host and world are destroyed on return.
  return HashWorldState(world);
}

TEST(Determinism, SeededRunsHashTheSame) {
  uint64_t a = RunWorld(1234, 300);
  EXPECT_EQ(a, RunWorld(1234, 300));
  EXPECT_NE(a, RunWorld(1235, 300));
  EXPECT_NE(a, RunWorld(1234, 301));
}

}  // namespace
