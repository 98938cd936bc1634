#include "platform/physics/physics_world.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

// Placeholder until the Bullet backend lands: keeps the API linkable, simulates nothing.
namespace platform {

struct PhysicsWorld::Impl {
  World* world = nullptr;
};

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()) { impl_->world = &world; }
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchContacts() {}
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3, float) { return {}; }
bool PhysicsWorld::Raycast(Vec3, Vec3, float, RaycastHit*) { return false; }
void PhysicsWorld::IgnoreCollision(Collider*, Collider*, bool) {}
void PhysicsWorld::AddBody(Rigidbody*) {}
void PhysicsWorld::RemoveBody(Rigidbody*) {}
void PhysicsWorld::AddCollider(Collider*) {}
void PhysicsWorld::RemoveCollider(Collider*) {}
void PhysicsWorld::RefreshBody(Rigidbody*) {}
void PhysicsWorld::RefreshCollider(Collider*) {}

}  // namespace platform
