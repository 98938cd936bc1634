#include "platform/physics/physics_world.h"

namespace platform {

struct PhysicsWorld::Impl {
  World* world = nullptr;
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) { impl_->world = &world; }
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchContacts() {}

}  // namespace platform
