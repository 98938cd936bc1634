#pragma once

#include <memory>

namespace platform {

class World;

/// The world's rigid-body simulation (Bullet underneath; no Bullet type leaks out of here).
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Advances one fixed step of dt seconds: transforms into bodies, step, poses back.
  void Step(float dt);
  /// Delivers the last step's trigger and collision notifications to components.
  void DispatchContacts();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
