#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/scene/world.h"

namespace testing_support {

/// A fresh headless world per test: fixed 1/60 s frames, seed 1, log captured and kept off stderr.
class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : world(std::make_unique<platform::World>(1)), host(std::make_unique<platform::HeadlessHost>(*world)) {
    platform::log::SetEcho(false);
    platform::World::SetCurrent(world.get());
  }
  ~WorldTest() override {
    host.reset();
    world.reset();
    platform::log::SetEcho(true);
  }
  void Frames(int n) { host->RunFrames(n); }
  platform::GameObject* Make(const std::string& name) { return world->CreateGameObject(name); }

  platform::log::Capture logs;
  std::unique_ptr<platform::World> world;
  std::unique_ptr<platform::HeadlessHost> host;
};

}  // namespace testing_support
