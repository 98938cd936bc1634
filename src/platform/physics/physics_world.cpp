#include "platform/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unordered_map>

#include "platform/log.h"
#include "platform/math/float4.h"
#include "platform/plain_heap.h"
#include "platform/physics/backend.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

// How the pieces map onto Bullet:
//  - a Rigidbody is one btRigidBody whose origin is its object's origin; its solid colliders
//    (own object and descendants without a nearer body) form its shape, a compound when needed;
//    its triggers ride along as objects of their own, placed every step;
//  - a body with triggers only carries them itself, without contact response; one with sphere
//    triggers only (a bolt) is a light body: integrated here and kept out of Bullet entirely;
//  - a collider without a body is its own static object; once a script moves it, it is
//    treated as kinematic (it follows its transform and meets other static colliders' triggers);
//  - broadphase groups decide which kinds may meet at all (see MaskFor), so static scenery
//    never pairs with static scenery;
//  - contacts come from Bullet's manifolds after the step, except pairs of a trigger with a
//    side made of spheres and pairs of fast movers, which swept tests here decide; the pair
//    sets of two steps give enter, stay and exit. Nothing reaches game code until
//    DispatchContacts.

namespace platform {

namespace {

// [SECTION] constants and conversions

constexpr int kGroupDynamic = 1;
constexpr int kGroupKinematic = 2;
constexpr int kGroupStatic = 4;
constexpr int kGroupTrigger = 8;
constexpr int kGroupStaticTrigger = 16;
constexpr int kGroupAll = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupTrigger | kGroupStaticTrigger;
constexpr int kGroupSolid = kGroupDynamic | kGroupKinematic | kGroupStatic;
constexpr int kGroupAnyTrigger = kGroupTrigger | kGroupStaticTrigger;
// Flags carried beside the group in the broadphase handle, so hot loops need not chase pointers.
constexpr int kFlagCheck = 1 << 6;    // the pair filter must look closer (ignored pairs, a body's own parts)
constexpr int kFlagSpheres = 1 << 7;  // only spheres: its pairs with triggers are decided by swept tests
constexpr int kFlagSweep = 1 << 8;    // continuous detection
// Solid contacts count while the surfaces are within this distance (Bullet keeps resting
// contacts a hair apart); trigger contacts need a real overlap.
constexpr float kContactOffset = 0.01f;
constexpr float kMinSize = 1e-3f;
constexpr float kMaxRayLength = 1e7f;
// Light bodies whose box is longer than this along x are paired through Bullet's broadphase.
constexpr float kWideLight = 64.0f;

// Which groups a group may pair with. Kept symmetric: Bullet needs both sides to agree.
int MaskFor(int group) {
  switch (group) {
    case kGroupDynamic:
    case kGroupTrigger:
      return kGroupAll;
    case kGroupKinematic:
      return kGroupDynamic | kGroupTrigger | kGroupStaticTrigger;
    case kGroupStatic:
      return kGroupDynamic | kGroupTrigger;
    case kGroupStaticTrigger:
      return kGroupDynamic | kGroupKinematic | kGroupTrigger;
  }
  return 0;
}

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
// The same pose, its basis worked out here with the very operations of Bullet's setRotation,
// and each row put together in a register and stored whole. Built through Bullet's setters, the
// temporary was written a float at a time and then copied a row at a time, and each of those
// reads waited for the stores under it to land.
[[gnu::always_inline]] inline btTransform PoseInline(Vec3 p, Quat q) {
  const btScalar d = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  const btScalar s = btScalar(2.0) / d;
  const btScalar xs = q.x * s, ys = q.y * s, zs = q.z * s;
  const btScalar wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
  const btScalar xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
  const btScalar yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
  btTransform t;
  btMatrix3x3& m = t.getBasis();
#if defined(__SSE2__)
  _mm_storeu_ps(m[0].m_floats, _mm_setr_ps(btScalar(1.0) - (yy + zz), xy - wz, xz + wy, 0.0f));
  _mm_storeu_ps(m[1].m_floats, _mm_setr_ps(xy + wz, btScalar(1.0) - (xx + zz), yz - wx, 0.0f));
  _mm_storeu_ps(m[2].m_floats, _mm_setr_ps(xz - wy, yz + wx, btScalar(1.0) - (xx + yy), 0.0f));
  _mm_storeu_ps(t.getOrigin().m_floats, _mm_setr_ps(p.x, p.y, p.z, 0.0f));
#else
  m.setValue(btScalar(1.0) - (yy + zz), xy - wz, xz + wy, xy + wz, btScalar(1.0) - (xx + zz), yz - wx, xz - wy,
             yz + wx, btScalar(1.0) - (xx + yy));
  t.getOrigin().setValue(p.x, p.y, p.z);
#endif
  return t;
}

// Trigger pairs with a side made of spheres are decided here, exactly and along the whole step,
// rather than by Bullet's narrowphase.
bool SweptPair(int groupA, int groupB) {
  int g = groupA | groupB;
  return (g & kGroupAnyTrigger) && (g & kFlagSpheres);
}

PhysicsProxy* ProxyOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

PhysicsProxy* ProxyOf(const btBroadphaseProxy* p) {
  return p ? ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

Collider::Shape* MemberAt(const PhysicsProxy* p, int index) {
  if (!p || p->members.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(p->members.size())) return p->members[0];
  return p->members[static_cast<size_t>(index)];
}

bool BySerial(const Collider::Shape* x, const Collider::Shape* y) { return x->serial < y->serial; }

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

// From the scene's per-type tables: every bolt's collider comes here.
bool KindOf(const Collider& c, ShapeGeometry::Kind* kind) {
  if (IsA<SphereCollider>(&c)) *kind = ShapeGeometry::Kind::Sphere;
  else if (IsA<BoxCollider>(&c)) *kind = ShapeGeometry::Kind::Box;
  else if (IsA<CapsuleCollider>(&c)) *kind = ShapeGeometry::Kind::Capsule;
  else return false;
  return true;
}

ShapeSettings ReadSettings(const Collider& c, const Transform* t, ShapeGeometry::Kind kind) {
  ShapeSettings s;
  s.center = c.center;
  s.trigger = c.isTrigger;
  s.scale = t->lossyScale();
  switch (kind) {
    case ShapeGeometry::Kind::Sphere:
      s.radius = static_cast<const SphereCollider&>(c).radius;
      break;
    case ShapeGeometry::Kind::Box:
      s.size = static_cast<const BoxCollider&>(c).size;
      break;
    case ShapeGeometry::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      s.radius = cap.radius;
      s.height = cap.height;
      s.direction = cap.direction;
      break;
    }
  }
  return s;
}

// Whether ReadSettings would now differ from what the shape was built from, without building
// the record: the step asks it of every collider.
bool SettingsChanged(const Collider& c, const Transform* t, ShapeGeometry::Kind kind, const ShapeSettings& b) {
  if (!(c.center == b.center) || c.isTrigger != b.trigger || !(t->lossyScale() == b.scale)) return true;
  switch (kind) {
    case ShapeGeometry::Kind::Sphere:
      return !(static_cast<const SphereCollider&>(c).radius == b.radius);
    case ShapeGeometry::Kind::Box:
      return !(static_cast<const BoxCollider&>(c).size == b.size);
    case ShapeGeometry::Kind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return !(cap.radius == b.radius) || !(cap.height == b.height) || cap.direction != b.direction;
    }
  }
  return true;
}

// Stable sort by key, a byte at a time, skipping bytes every key shares (pair keys are mostly
// small serials). A step's few thousand contacts sort several times faster than by comparison.
void RadixSort(std::vector<std::pair<uint64_t, uint32_t>>* items, std::vector<std::pair<uint64_t, uint32_t>>* scratch) {
  if (items->size() < 2) return;
  scratch->resize(items->size());
  // Every byte's counts in one read of the keys rather than one read per byte; a step's
  // contacts fit 32-bit counts, which halves the table cleared on every call.
  uint32_t counts[8][256] = {};
  for (const auto& item : *items)
    for (int b = 0; b < 8; ++b) ++counts[b][(item.first >> (8 * b)) & 255];
  const uint64_t first = (*items)[0].first;
  for (int shift = 0; shift < 64; shift += 8) {
    uint32_t* count = counts[shift / 8];
    if (count[(first >> shift) & 255] == items->size()) continue;
    uint32_t at = 0;
    for (int v = 0; v < 256; ++v) {
      const uint32_t n = count[v];
      count[v] = at;
      at += n;
    }
    for (const auto& item : *items) (*scratch)[count[(item.first >> shift) & 255]++] = item;
    items->swap(*scratch);
  }
}

// A box's start along x, where the box is found (see LightPairs), and the start scaled into
// 16 bits over the bolts' spread, which the sort's two passes go by.
struct XKey {
  uint32_t q;
  uint32_t index;
  float x;
};

// Sorts by x, not stable: two counting passes on the 16-bit scaled keys, then insertion by x
// itself for the few that share one. Scaled over the spread, the keys' high bytes differ (a
// float's own high byte is its exponent, the same for most bolts, which would chain every write
// of a pass to the one before). Bolts pass each other along x every step, so insertion alone,
// each move a mispredicted branch, would cost more.
void SortAlongX(std::vector<XKey>* items, std::vector<XKey>* scratch) {
  const size_t n = items->size();
  if (n < 2) return;
  scratch->resize(n);
  uint32_t counts[2][256];
  std::memset(counts, 0, sizeof(counts));
  for (const XKey& k : *items) {
    ++counts[0][k.q & 255];
    ++counts[1][(k.q >> 8) & 255];
  }
  for (int d = 0; d < 2; ++d) {
    const int shift = 8 * d;
    uint32_t* count = counts[d];
    if (count[((*items)[0].q >> shift) & 255] == n) continue;
    uint32_t at = 0;
    for (uint32_t v = 0; v < 256; ++v) {
      const uint32_t c = count[v];
      count[v] = at;
      at += c;
    }
    for (const XKey& k : *items) (*scratch)[count[(k.q >> shift) & 255]++] = k;
    items->swap(*scratch);
  }
  XKey* v = items->data();
  for (size_t i = 1; i < n; ++i) {
    if (!(v[i].x < v[i - 1].x)) continue;
    const XKey moving = v[i];
    size_t j = i;
    for (; j > 0 && moving.x < v[j - 1].x; --j) v[j] = v[j - 1];
    v[j] = moving;
  }
}

// Equal to the bit, where == would take -0 for 0; two 8-byte words, so it stays inline.
bool SameBits(const Quat& a, const Quat& b) {
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, &a.x, 8);
  std::memcpy(&a1, &a.z, 8);
  std::memcpy(&b0, &b.x, 8);
  std::memcpy(&b1, &b.z, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(const Vec3& a, const Vec3& b) {
  return ((std::bit_cast<uint32_t>(a.x) ^ std::bit_cast<uint32_t>(b.x)) |
          (std::bit_cast<uint32_t>(a.y) ^ std::bit_cast<uint32_t>(b.y)) |
          (std::bit_cast<uint32_t>(a.z) ^ std::bit_cast<uint32_t>(b.z))) == 0;
}

// Bullet damping d scales velocity by (1 - d)^dt; pick d so a step scales it by 1 / (1 + drag dt).
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  return Clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

std::unique_ptr<btCollisionShape> BuildShape(const ShapeGeometry& g) {
  switch (g.kind) {
    case ShapeGeometry::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(g.radius, kMinSize));
    case ShapeGeometry::Kind::Box: {
      Vec3 h = g.halfExtents;
      return std::make_unique<btBoxShape>(
          btVector3(std::max(h.x, kMinSize), std::max(h.y, kMinSize), std::max(h.z, kMinSize)));
    }
    case ShapeGeometry::Kind::Capsule: {
      float r = std::max(g.radius, kMinSize);
      float h = 2.0f * g.halfSegment;
      if (h < kMinSize) return std::make_unique<btSphereShape>(r);
      if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return std::make_unique<btSphereShape>(kMinSize);
}

// Pose of t relative to its ancestor `root`, from local values only, so it stays bit-identical
// while the root moves. Scaled by the root's own scale.
void RelativePose(const Transform* t, const Transform* root, Vec3* position, Quat* rotation) {
  Vec3 p{};
  Quat q{};
  for (; t && t != root; t = t->parent()) {
    p = t->localPosition() + t->localRotation() * Vec3::Scale(t->localScale(), p);
    q = t->localRotation() * q;
  }
  *position = Vec3::Scale(root->lossyScale(), p);
  *rotation = q;
}

// Bullet's world, with the manifolds it made ahead of contact for continuous bodies in view.
class SimWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  // Bullet integrates every body once more here just to see whether it moves far enough for
  // continuous detection; without a body that asked for it there is nothing to predict.
  void createPredictiveContacts(btScalar timeStep) override {
    if (AnyContinuous()) btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    else releasePredictiveContacts();
  }

 public:
  // With no contact, no joint and no force, the solver's pass over every body changes nothing:
  // craft in open space, which set their own velocities, are the common case.
  void solveConstraints(btContactSolverInfo& info) override {
    if (solveSkipped_) return;  // decided with the islands, which nothing here changes
    presolve_.resize(static_cast<size_t>(m_nonStaticRigidBodies.size()));
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) presolve_[i] = MotionOf(*m_nonStaticRigidBodies[i]);
    // Joints are sorted onto their islands first: Bullet's own pass does that.
    if (m_constraints.size() != 0) {
      if (beforeSolve) beforeSolve();
      btDiscreteDynamicsWorld::solveConstraints(info);
      return;
    }
    islands_.Setup(&info, m_constraintSolver, getDebugDrawer(), getDispatcher());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands_);
    islands_.Flush();
    m_constraintSolver->allSolved(info, getDebugDrawer());
    if (afterSolve) afterSolve();
  }
  /// Brings every body's inertia tensor up to date, before a solve of Bullet's own.
  std::function<void()> beforeSolve;
  /// Runs after our island solve, which brought up to date only the tensors it read.
  std::function<void()> afterSolve;

 protected:
  // The union-find, island tags and companion ids it leaves are read only by the solve of this
  // step (the next step starts them afresh), and it changes no activation state: a step with
  // nothing to solve needs none of it.
  void calculateSimulationIslands() override {
    solveSkipped_ = NothingToSolve();
    if (!solveSkipped_) btDiscreteDynamicsWorld::calculateSimulationIslands();
  }

  // Bullet's own pass predicts every body again and moves it there. Done here for each body as
  // it is, so one contact in the world leaves every other craft on the quick way.
  void integrateTransforms(btScalar timeStep) override {
    if (m_applySpeculativeContactRestitution || AnyContinuous()) {
      if (m_applySpeculativeContactRestitution && beforeSolve) beforeSolve();  // it applies impulses
      for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setUserIndex2(0);
      btDiscreteDynamicsWorld::integrateTransforms(timeStep);
      return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->setHitFraction(1.0f);
      body->setUserIndex2(0);
      if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
      // A body whose velocities and pose the solver left bit for bit as they were (nothing solved,
      // or nothing touching it) still has them as predicted: the interpolation transform already
      // holds the pose worked out here.
      btTransform to = body->getInterpolationWorldTransform();
      if (!solveSkipped_ && (body->getAngularVelocity().isZero() || !(MotionOf(*body) == presolve_[i])))
        Predict(body, timeStep, &to);
      // What proceedToTransform does, less the inertia tensor: one that only travelled keeps its
      // own, and one that turned is marked for the owner to work out when something needs it (a
      // craft's flight model sets a new rotation before the next step anyway).
      const bool turned = !(to.getBasis() == body->getWorldTransform().getBasis());
      body->setInterpolationWorldTransform(to);
      body->setInterpolationLinearVelocity(body->getLinearVelocity());
      body->setInterpolationAngularVelocity(body->getAngularVelocity());
      body->setWorldTransform(to);
      body->setUserIndex2(turned ? kTurned : kUnturned);
    }
  }

  // Bullet's setMin and setMax, every lane as theirs (std::min(a, b) is b < a ? b : a, their
  // test), but without their four branches, which a turning craft mispredicts.
  static void MinInto(btVector3& a, const btVector3& b) {
    btScalar* x = a;
    const btScalar* y = b;
    for (int i = 0; i < 4; ++i) x[i] = std::min(x[i], y[i]);
  }
  static void MaxInto(btVector3& a, const btVector3& b) {
    btScalar* x = a;
    const btScalar* y = b;
    for (int i = 0; i < 4; ++i) x[i] = std::max(x[i], y[i]);
  }

  // Bullet's own pass, with a box's bounds worked out here: the same operations as the box's
  // virtual getAabb, inlined, for every craft twice a step. Other shapes, and a box whose bounds
  // grew absurd, go through Bullet's per-object update, which reports and parks them.
  void updateAabbs() override {
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const bool swept = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
      const btCollisionShape* shape = o->getCollisionShape();
      if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        updateSingleAabb(o);
        continue;
      }
      const auto& box = static_cast<const btBoxShape&>(*shape);
      btVector3 lo, hi;
      BoxBounds(box, o->getWorldTransform(), &lo, &hi);
      lo -= margin;
      hi += margin;
      if (swept && o->getInternalType() == btCollisionObject::CO_RIGID_BODY && !o->isStaticOrKinematicObject()) {
        btVector3 lo2, hi2;
        BoxBounds(box, o->getInterpolationWorldTransform(), &lo2, &hi2);
        lo2 -= margin;
        hi2 += margin;
        MinInto(lo, lo2);
        MaxInto(hi, hi2);
      }
      if (o->isStaticObject() || (hi - lo).length2() < btScalar(1e12))
        m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), lo, hi, m_dispatcher1);
      else
        updateSingleAabb(o);
    }
  }

 public:
  /// A box's bounds at a pose, as its getAabb gives them.
  static void BoxBounds(const btBoxShape& box, const btTransform& t, btVector3* lo, btVector3* hi) {
    btTransformAabb(box.getHalfExtentsWithoutMargin(), box.btBoxShape::getMargin(), t, *lo, *hi);
  }

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      Damp(body, timeStep);
      Predict(body, timeStep, &body->getInterpolationWorldTransform());
    }
  }

  // Bullet's damping, (1 - d)^dt on each velocity, with the last powers kept: most bodies
  // share their damping. Our bodies never ask for Bullet's additional damping.
  void Damp(btRigidBody* body, btScalar timeStep) {
    const btScalar linear = body->getLinearDamping(), angular = body->getAngularDamping();
    if (linear != dampedLinear_ || angular != dampedAngular_ || timeStep != dampedStep_) {
      dampedLinear_ = linear;
      dampedAngular_ = angular;
      dampedStep_ = timeStep;
      linearFactor_ = btPow(btScalar(1) - linear, timeStep);
      angularFactor_ = btPow(btScalar(1) - angular, timeStep);
    }
    body->setLinearVelocity(body->getLinearVelocity() * linearFactor_);
    body->setAngularVelocity(body->getAngularVelocity() * angularFactor_);
  }
  btScalar dampedLinear_ = -1, dampedAngular_ = -1, dampedStep_ = -1, linearFactor_ = 1, angularFactor_ = 1;

  // A body that does not spin only travels. Its rotation stays exactly as it was set rather
  // than going through a quaternion and back, which would move it by a rounding step.
  static void Predict(btRigidBody* body, btScalar timeStep, btTransform* out) {
    if (body->getAngularVelocity().isZero()) {
      const btTransform& now = body->getWorldTransform();
      out->setBasis(now.getBasis());
      out->setOrigin(now.getOrigin() + body->getLinearVelocity() * timeStep);
    } else {
      body->predictIntegratedTransform(timeStep, *out);
    }
  }

 public:
  /// Marks (in a body's second user index) one the last step moved without turning it, and one
  /// it turned whose inertia tensor was left to the owner.
  static constexpr int kUnturned = 1, kTurned = 2;

 private:
  bool solveSkipped_ = false;
  // Bullet's batching of islands for the solver, less the bodies of islands with nothing to
  // solve: no manifold and no force, torque or gyroscopic term on any body. The solver would
  // only copy their velocities in and out (turning a -0 into a 0), and in a battle of a hundred
  // craft one touching pair made it do so for all of them. Manifolds are batched exactly as
  // Bullet batches them, so each solve sees the same contacts in the same order.
  struct IslandBatches final : btSimulationIslandManager::IslandCallback {
    void Setup(const btContactSolverInfo* solverInfo, btConstraintSolver* solver, btIDebugDraw* drawer,
               btDispatcher* dispatcher) {
      info = solverInfo;
      this->solver = solver;
      this->drawer = drawer;
      this->dispatcher = dispatcher;
      bodies.resize(0);
      manifolds.resize(0);
    }
    void processIsland(btCollisionObject** islandBodies, int numBodies, btPersistentManifold** islandManifolds,
                       int numManifolds, int islandId) override {
      if (islandId < 0) {  // islands not split: everything at once
        Freshen(islandBodies, numBodies, islandManifolds, numManifolds);
        solver->solveGroup(islandBodies, numBodies, islandManifolds, numManifolds, nullptr, 0, *info, drawer,
                           dispatcher);
        return;
      }
      const bool solve = numManifolds > 0 || AnyMoved(islandBodies, numBodies);
      if (solve) Freshen(islandBodies, numBodies, islandManifolds, numManifolds);
      if (info->m_minimumSolverBatchSize <= 1) {
        if (solve)
          solver->solveGroup(islandBodies, numBodies, islandManifolds, numManifolds, nullptr, 0, *info, drawer,
                             dispatcher);
        return;
      }
      if (solve)
        for (int i = 0; i < numBodies; ++i) bodies.push_back(islandBodies[i]);
      for (int i = 0; i < numManifolds; ++i) manifolds.push_back(islandManifolds[i]);
      if (manifolds.size() > info->m_minimumSolverBatchSize) Flush();
    }
    void Flush() {
      if (bodies.size() != 0 || manifolds.size() != 0)
        solver->solveGroup(bodies.size() ? &bodies[0] : nullptr, bodies.size(), manifolds.size() ? &manifolds[0] : nullptr,
                           manifolds.size(), nullptr, 0, *info, drawer, dispatcher);
      bodies.resize(0);
      manifolds.resize(0);
    }
    // The solver reads the inertia tensor of every body it is given and of both bodies of each
    // contact (a kinematic one's too: its zero tensor's signs follow the rotation). A moved
    // body's tensor is worked out only here or when a force needs it: the tensor is a function
    // of the rotation alone, so a late one has the same bits.
    static void Freshen(btCollisionObject** islandBodies, int numBodies, btPersistentManifold** islandManifolds,
                        int numManifolds) {
      for (int i = 0; i < numBodies; ++i) Freshen(islandBodies[i]);
      for (int i = 0; i < numManifolds; ++i) {
        Freshen(islandManifolds[i]->getBody0());
        Freshen(islandManifolds[i]->getBody1());
      }
    }
    static void Freshen(const btCollisionObject* o) {
      btRigidBody* rb = const_cast<btRigidBody*>(btRigidBody::upcast(o));
      const PhysicsProxy* p = rb ? ProxyOf(rb) : nullptr;
      Rigidbody::Body* b = p ? p->body : nullptr;
      if (!b || !b->inertiaStale || b->rb.get() != rb) return;
      b->inertiaStale = false;  // left in the owner's list until the solve ends
      rb->updateInertiaTensor();
    }
    // A force, torque or gyroscopic term the solver would fold into a body's velocities.
    static bool AnyMoved(btCollisionObject** islandBodies, int numBodies) {
      for (int i = 0; i < numBodies; ++i) {
        const btRigidBody* b = btRigidBody::upcast(islandBodies[i]);
        if (b && (!b->getTotalForce().isZero() || !b->getTotalTorque().isZero() || (b->getFlags() & kGyroscopic)))
          return true;
      }
      return false;
    }
    const btContactSolverInfo* info = nullptr;
    btConstraintSolver* solver = nullptr;
    btIDebugDraw* drawer = nullptr;
    btDispatcher* dispatcher = nullptr;
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;
  } islands_;
  static constexpr int kGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                     BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  // What the solver may change of a body, as raw floats so equal means the same bits.
  struct Motion {
    float values[18];
    bool operator==(const Motion& o) const { return std::memcmp(values, o.values, sizeof values) == 0; }
  };
  static Motion MotionOf(const btRigidBody& b) {
    const btVector3& v = b.getLinearVelocity();
    const btVector3& w = b.getAngularVelocity();
    const btTransform& t = b.getWorldTransform();
    const btMatrix3x3& m = t.getBasis();
    const btVector3& o = t.getOrigin();
    return {{v.x(), v.y(), v.z(), w.x(), w.y(), w.z(), m[0].x(), m[0].y(), m[0].z(), m[1].x(), m[1].y(), m[1].z(),
             m[2].x(), m[2].y(), m[2].z(), o.x(), o.y(), o.z()}};
  }
  std::vector<Motion> presolve_;  // by index in m_nonStaticRigidBodies, when the solver ran
  bool AnyContinuous() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f) return true;
    return false;
  }

  bool NothingToSolve() const {
    if (m_constraints.size() != 0) return false;
    for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i)
      if (m_dispatcher1->getManifoldByIndexInternal(i)->getNumContacts() != 0) return false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      const btRigidBody* b = m_nonStaticRigidBodies[i];
      if (!b->getTotalForce().isZero() || !b->getTotalTorque().isZero() || (b->getFlags() & kGyroscopic)) return false;
    }
    return true;
  }

 public:
  void PredictiveManifolds(std::vector<const btPersistentManifold*>* out) const {
    out->clear();
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) out->push_back(m_predictiveManifolds[i]);
    std::sort(out->begin(), out->end());
  }
};

// Pairs decided by swept tests after the step need no narrowphase.
class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const btBroadphaseProxy* ha = a->getBroadphaseHandle();
    const btBroadphaseProxy* hb = b->getBroadphaseHandle();
    if (ha && hb && SweptPair(ha->m_collisionFilterGroup, hb->m_collisionFilterGroup)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Pairs of one body, and ignored pairs, never reach the narrowphase.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    if (!(p0->m_collisionFilterGroup & kFlagCheck) || !(p1->m_collisionFilterGroup & kFlagCheck)) return true;
    const PhysicsProxy* a = ProxyOf(p0);
    const PhysicsProxy* b = ProxyOf(p1);
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;
    return !Ignored(a, b);
  }

  static size_t IgnoreCount(const PhysicsProxy* p) {
    size_t n = 0;
    for (const Collider::Shape* m : p->members) n += m->ignores.size();
    return n;
  }

  static bool Ignored(const PhysicsProxy* a, const PhysicsProxy* b) {
    for (const Collider::Shape* m : a->members)
      if (m->ignoreOne && m->ignoreOne->proxy == b) return true;
    for (const Collider::Shape* n : b->members)
      if (n->ignoreOne && n->ignoreOne->proxy == a) return true;
    size_t na = IgnoreCount(a);
    if (na == 0) return false;
    size_t nb = IgnoreCount(b);
    if (nb == 0) return false;
    if (nb < na) std::swap(a, b);
    for (const Collider::Shape* m : a->members)
      for (const Collider::Shape* partner : m->ignores)
        if (partner->proxy == b) return true;
    return false;
  }
};

// One touching pair of colliders in one step; a is the one with the lower serial. The shapes
// stay valid while neither serial is among the removed ones.
struct Contact {
  uint64_t key = 0;
  uint32_t serialA = 0, serialB = 0;
  Collider::Shape* a = nullptr;
  Collider::Shape* b = nullptr;
  bool trigger = false;
  float distance = 0.0f;
  Vec3 point{};
  Vec3 normal{};  // from b toward a
};

enum class EventType { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay };

struct ContactEvent {
  EventType type = EventType::TriggerEnter;
  uint32_t serialA = 0, serialB = 0;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  Vec3 point{};
  Vec3 normal{};            // from b toward a
  Vec3 relativeVelocity{};  // a's minus b's, going into the step
};

}  // namespace

// [SECTION] backend state

Collider::Shape::~Shape() = default;
Rigidbody::Body::~Body() = default;

// Bodies and shapes are cache-line aligned, which the general heap serves slowly; a battle
// makes and frees ten of each per step. Freed blocks are reused last-in first-out, so a new
// bolt's state lands in memory that is still hot. Sanitizer builds use the plain heap.
template <class T>
class BlockPool {
 public:
  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;
  ~BlockPool() {
    for (void* slab : slabs_) ::operator delete(slab, std::align_val_t{alignof(T)});
  }
  T* New() {
#ifdef PLATFORM_PLAIN_HEAP
    return new T;
#else
    if (free_.empty()) Grow();
    void* p = free_.back();
    free_.pop_back();
    return new (p) T;
#endif
  }
  void Delete(T* p) {
#ifdef PLATFORM_PLAIN_HEAP
    delete p;
#else
    if (!p) return;
    p->~T();
    free_.push_back(p);
#endif
  }

 private:
  void Grow() {
    constexpr size_t kPerSlab = 64;
    void* slab = ::operator new(sizeof(T) * kPerSlab, std::align_val_t{alignof(T)});
    slabs_.push_back(slab);
    // Handed out from the slab's start first.
    for (size_t i = kPerSlab; i-- > 0;) free_.push_back(static_cast<char*>(slab) + i * sizeof(T));
  }
  std::vector<void*> slabs_, free_;
};

struct PhysicsWorld::Impl {
  Impl() : dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    wideQuery.found = &found;
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.beforeSolve = [this] { FreshenInertia(); };
    dynamics.afterSolve = [this] {
      std::erase_if(staleInertia, [](const Rigidbody::Body* b) { return !b->inertiaStale; });
    };
    // Craft move every step: look for new pairs once per step rather than per moved box, and
    // give boxes room along their motion so most steps need no tree update.
    broadphase.m_deferedcollide = true;
    broadphase.m_prediction = 1.0f;
    dynamics.setGravity(ToBt(appliedGravity));
  }
  ~Impl();

  // First, so they outlive every body and shape the destructor frees into them.
  BlockPool<Rigidbody::Body> bodyPool;
  BlockPool<Collider::Shape> shapePool;
  // Storage of the collider lists of freed bodies and shapes, which the next ones take: a bolt
  // has three of them (its body's colliders and members, its shape's ignores) and lives two
  // seconds. Room for a battle's volley: a hundred craft that fire together free together.
  static constexpr size_t kSpareLists = 4096;
  std::vector<std::vector<Collider::Shape*>> spareLists;
  void TakeSpare(std::vector<Collider::Shape*>& list) {
    if (list.capacity() || spareLists.empty()) return;
    list.swap(spareLists.back());
    spareLists.pop_back();
  }
  void GiveSpare(std::vector<Collider::Shape*>& list) {
    if (!list.capacity() || spareLists.size() >= kSpareLists) return;
    list.clear();
    spareLists.emplace_back().swap(list);
  }
  btEmptyShape emptyShape;  // every body's shape while it has none of its own (never changed)
  std::vector<Collider::Shape*> rebuildSolids, rebuildTriggers;  // RebuildBody's scratch
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  SimWorld dynamics;
  PairFilter filter;

  std::vector<Rigidbody::Body*> bodies;
  std::vector<Collider::Shape*> shapes;
  // Beside the lists, so the step's passes skip what another pass handles without a cache miss:
  // light bodies are synced and moved in one pass of their own, with the colliders on their object.
  static constexpr uint8_t kNotLight = 0, kLightListed = 1, kLightBare = 2;  // bare: no colliders
  std::vector<uint8_t> bodyLight;    // by body index
  size_t bareLights = 0;             // how many of them are kLightBare
  void SetBodyLight(size_t index, uint8_t kind) {
    if (bodyLight[index] == kLightBare) --bareLights;
    if (kind == kLightBare) ++bareLights;
    bodyLight[index] = kind;
  }
  std::vector<uint8_t> shapeFused;   // by shape index
  std::vector<Rigidbody::Body*> rebuilt;  // by the last FlushDirty
  std::vector<Collider::Shape*> changing;
  std::vector<Rigidbody::Body*> dirtyBodies;
  // Teleported bodies whose broadphase boxes wait: the step refreshes every moving object's box
  // anyway, so only a query before it pays for them.
  std::vector<Rigidbody::Body*> staleAabbs;
  // Moved bodies whose inertia tensor waits for the solver (or a force) to need it; it may also
  // hold bodies no longer stale.
  std::vector<Rigidbody::Body*> staleInertia;
  // Light bodies with colliders, each at its lightSlot; holes are closed at the next step.
  std::vector<Rigidbody::Body*> lights;
  size_t firstLightHole = SIZE_MAX;  // every slot before it holds a body
  // Their boxes, around the path of the last step, at the same places.
  struct SweptBounds {
    Vec3 lo, hi;
  };
  std::vector<SweptBounds> lightBounds;
  // A bolt's sphere and the settings it was built from, beside its box: a shape is rebuilt only
  // after its body leaves this list, so the copy holds while listed, and the step's check reads
  // the collider without the shape.
  struct BuiltSphere {
    // Null unless the body is a bolt (`single`) whose settings are all numbers.
    const SphereCollider* sphere = nullptr;
    // The body's own parts, beside its sphere, so the step reads them without the body's line
    // first.
    Transform* transform = nullptr;
    Rigidbody* owner = nullptr;
    Vec3 center{}, scale{};
    float radius = 0.0f;
    bool trigger = false;
  };
  std::vector<BuiltSphere> lightSpheres;
  std::vector<uint32_t> otherLights;  // this step's light bodies that move the general way
  std::vector<Rigidbody::Body*> changedLights;
  uint32_t nextSerial = 1;
  Vec3 appliedGravity{0, -9.81f, 0};

  std::vector<Contact> previous, current, raw;
  std::vector<uint64_t> manifoldKeys;
  std::vector<std::pair<uint64_t, uint32_t>> byKey, sortScratch;
  uint64_t stepCount = 0;
  std::vector<ContactEvent> events;
  std::vector<uint32_t> removedSerials;  // colliders gone since the last step: no exits for them
  std::vector<uint64_t> droppedKeys;     // pairs ignored since the last step: no exits either
  std::vector<const btPersistentManifold*> predictive;
  // One of Bullet's objects that meets triggers, in the sweep: its box and broadphase handle.
  struct SolidBox {
    Vec3 lo, hi;
    const btBroadphaseProxy* handle;
  };
  std::vector<SolidBox> solids;  // this step's
  static constexpr uint32_t kSolidKey = 1u << 31;  // a sort key's index into solids, not lights
  // The same boxes sorted along x, one array per bound so four are tested at once; past the
  // end, boxes that start at infinity stop every scan.
  struct SortedBoxes {
    static constexpr size_t kPad = 4;
    std::vector<float> loX, hiX, loY, hiY, loZ, hiZ;
    std::vector<Rigidbody::Body*> body;  // null for one of Bullet's objects
    std::vector<const btBroadphaseProxy*> solid;
    size_t size = 0;
    void Resize(size_t n) {
      size = n;
      for (std::vector<float>* v : {&loX, &hiX, &loY, &hiY, &loZ, &hiZ}) v->resize(n + kPad);
      for (size_t k = n; k < n + kPad; ++k) {
        loX[k] = std::numeric_limits<float>::infinity();
        hiX[k] = loY[k] = hiY[k] = loZ[k] = hiZ[k] = 0.0f;
      }
      body.resize(n);
      solid.resize(n);
    }
    void Set(size_t k, const Vec3& lo, const Vec3& hi, Rigidbody::Body* light, const btBroadphaseProxy* handle) {
      loX[k] = lo.x, hiX[k] = hi.x, loY[k] = lo.y, hiY[k] = hi.y, loZ[k] = lo.z, hiZ[k] = hi.z;
      body[k] = light;
      solid[k] = handle;
    }
  } sorted;
  // Bullet's objects alone, for light bodies that do not meet each other: by width up to each
  // bound, sorted along x.
  static constexpr size_t kTiers = 3;
  static constexpr float kTierWidth[kTiers - 1] = {64.0f, 1024.0f};
  SortedBoxes solidTiers[kTiers];
  std::vector<XKey> solidTierKeys[kTiers];
  float tierWidest[kTiers] = {};
  std::vector<size_t> activeTiers;  // those holding any box this step
  // Where to start a search along a sorted list of box starts: a search's dependent loads would
  // stall each light body's step, so each cell of x holds how many boxes start in cells before
  // it. The cell of a value only grows with it, so every box before a cell's count starts below
  // any value in that cell, whatever the rounding.
  struct StartTable {
    std::vector<uint32_t> first;
    float base = 0.0f, scale = 0.0f;
    uint32_t last = 0;  // the last cell, and as a float: converting a size_t to one takes branches
    float lastAsFloat = 0.0f;
    void Build(const float* starts, size_t n) {
      const size_t cells = std::clamp<size_t>(std::bit_ceil(4 * n), 16, 4096);
      last = static_cast<uint32_t>(cells - 1);
      lastAsFloat = static_cast<float>(last);
      base = starts[0];
      const float span = starts[n - 1] - base;
      scale = span > 0.0f ? static_cast<float>(cells) / span : 0.0f;
      first.resize(cells);
      size_t j = 0;
      for (size_t c = 0; c < cells; ++c) {
        while (j < n && CellOf(starts[j]) < c) ++j;
        first[c] = static_cast<uint32_t>(j);
      }
    }
    /// Cells over [lo, hi] without the counts: a counting sort fills `first` (one more cell at
    /// the end).
    void Span(float lo, float hi, size_t cells) {
      last = static_cast<uint32_t>(cells - 1);
      lastAsFloat = static_cast<float>(last);
      base = lo;
      scale = hi > lo ? static_cast<float>(cells) / (hi - lo) : 0.0f;
      first.resize(cells + 1);
    }
    size_t CellOf(float x) const {
      // Clamped without a branch: max(0, t) gives 0 for a t that is not a number, as t > 0 would.
      const float t = std::min(std::max(0.0f, (x - base) * scale), lastAsFloat);
      return static_cast<uint32_t>(t);
    }
    /// A place at or before the first start not below x: every box before it starts below x.
    size_t AtOrBefore(float x) const { return first[CellOf(x)]; }
  };
  StartTable tierStarts[kTiers];
  StartTable bucketStarts;  // the light bodies' buckets, when Bullet's objects search them
  std::vector<uint32_t> lightCells;  // each light slot's bucket, one past it (0: none)
  std::vector<uint32_t> wideSlots;
  std::vector<XKey> byX, byXScratch;
  std::vector<PhysicsProxy*> found;
  struct Gather final : btBroadphaseAabbCallback {
    std::vector<PhysicsProxy*>* found = nullptr;
    bool process(const btBroadphaseProxy* p) override {
      if (p->m_collisionFilterMask & kGroupTrigger)
        if (PhysicsProxy* x = ProxyOf(p)) found->push_back(x);
      return true;
    }
  } wideQuery;

  // [SECTION] Bullet objects
  void AddObject(PhysicsProxy& p, int group, int activation, int mask = -1) {
    p.group = group;
    if (mask < 0) mask = MaskFor(group);
    // Flags go in with the proxy: Bullet pairs it up at once.
    p.flags = FlagsFor(p);
    if (auto* rb = btRigidBody::upcast(p.object)) dynamics.addRigidBody(rb, group | p.flags, mask);
    else dynamics.addCollisionObject(p.object, group | p.flags, mask);
    p.object->forceActivationState(activation);
    p.inWorld = true;
  }
  static int FlagsFor(const PhysicsProxy& p) {
    int flags = 0;
    bool spheres = !p.members.empty();
    for (const Collider::Shape* m : p.members) {
      spheres = spheres && m->kind == ShapeGeometry::Kind::Sphere;
      if (!m->ignores.empty() || m->ignoreOne || m->ignoredBy) flags |= kFlagCheck;
    }
    if (p.body && p.body->mixed) flags |= kFlagCheck;
    if (spheres) flags |= kFlagSpheres;
    if (p.sweep) flags |= kFlagSweep;
    return flags;
  }
  void UpdateFlags(PhysicsProxy& p) {
    p.flags = FlagsFor(p);
    if (p.inWorld) p.object->getBroadphaseHandle()->m_collisionFilterGroup = p.group | p.flags;
  }
  void RemoveObject(PhysicsProxy& p) {
    if (!p.inWorld) return;
    if (auto* rb = btRigidBody::upcast(p.object)) dynamics.removeRigidBody(rb);
    else dynamics.removeCollisionObject(p.object);
    p.inWorld = false;
  }

  // [SECTION] ownership
  // The registered body of an object: at most one of its Rigidbodies has one, since AddBody
  // refuses a second, and the object keeps which (AddBody sets it, RemoveBody clears it).
  static Rigidbody::Body* BodyOf(const GameObject* o) {
    const Rigidbody* r = o->registeredBody_;
    return r ? r->body() : nullptr;
  }

  static Rigidbody::Body* FindBody(const Collider* c) {
    for (const Transform* t = c->transform(); t; t = t->parent())
      if (Rigidbody::Body* b = BodyOf(t->gameObject())) return b;
    return nullptr;
  }

  void InsertMember(Rigidbody::Body* b, Collider::Shape* s) {
    TakeSpare(b->colliders);
    auto at = std::lower_bound(b->colliders.begin(), b->colliders.end(), s, BySerial);
    b->colliders.insert(at, s);
    s->body = b;
    MarkBodyDirty(b);
  }

  void Detach(Collider::Shape* s) {
    shapeFused[s->index] = 0;
    if (Rigidbody::Body* b = s->body) {
      MarkBodyDirty(b);
      std::erase(b->colliders, s);
      s->body = nullptr;
    }
    RemoveObject(s->ownProxy);
    s->proxy = nullptr;
    s->childIndex = -1;
  }

  void Reattach(Collider::Shape* s, Rigidbody::Body* target) {
    Detach(s);
    if (target) InsertMember(target, s);
    else AttachStatic(s);
  }

  void AttachStatic(Collider::Shape* s) {
    Collider* c = s->owner;
    const Transform* t = c->transform();
    s->lastPosition = t->position();
    s->lastRotation = t->rotation();
    ShapeGeometry g = MakeShapeGeometry(*c, s->lastPosition, s->lastRotation, s->built.scale);
    s->local = g;
    s->local.position = {};
    s->local.rotation = {};
    s->shape = BuildShape(g);
    if (!s->ownObject) s->ownObject = std::make_unique<btCollisionObject>();
    btCollisionObject* o = s->ownObject.get();
    o->setCollisionShape(s->shape.get());
    o->setWorldTransform(Pose(g.position, g.rotation));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    o->setUserPointer(&s->ownProxy);
    int flags = s->moved ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s->built.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    PhysicsProxy& p = s->ownProxy;
    p.object = o;
    p.body = nullptr;
    TakeSpare(p.members);
    p.members.assign(1, s);
    p.trigger = s->built.trigger;
    p.sweep = false;
    p.stepStart = p.stepEnd = p.sweepEnd = g.position;
    int group = s->built.trigger ? (s->moved ? kGroupTrigger : kGroupStaticTrigger)
                                 : (s->moved ? kGroupKinematic : kGroupStatic);
    AddObject(p, group, s->moved ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s->proxy = &p;
    s->childIndex = -1;
  }

  // A body whose shape must be rebuilt leaves the simulation until then, so nothing in
  // Bullet points at shapes about to change.
  void MarkBodyDirty(Rigidbody::Body* b) {
    if (b->dirty) return;
    b->dirty = true;
    dirtyBodies.push_back(b);
    TakeOutOfWorld(b);
  }

  void TakeOutOfWorld(Rigidbody::Body* b) {
    b->single = nullptr;
    RemoveObject(b->proxy);
    if (b->rb) b->rb->setCollisionShape(&emptyShape);
    UnlistLight(b);
    b->compound.reset();
    for (Collider::Shape* s : b->colliders) RemoveObject(s->ownProxy);
  }

  void UnlistLight(Rigidbody::Body* b) {
    if (!b->listedLight) return;
    b->listedLight = false;
    lights[b->lightSlot] = nullptr;  // closed at the next step
    firstLightHole = std::min<size_t>(firstLightHole, b->lightSlot);
  }

  void MarkAabbStale(Rigidbody::Body* b) {
    if (b->aabbStale) return;
    b->aabbStale = true;
    staleAabbs.push_back(b);
  }

  // Brings the broadphase boxes of teleported bodies up to date, for queries between steps.
  void FlushAabbs() {
    for (Rigidbody::Body* b : staleAabbs) {
      b->aabbStale = false;
      if (b->proxy.inWorld) dynamics.updateSingleAabb(b->rb.get());
      for (Collider::Shape* s : b->colliders)
        if (s->proxy == &s->ownProxy && s->ownProxy.inWorld) dynamics.updateSingleAabb(s->ownObject.get());
    }
    staleAabbs.clear();
  }

  // The step's own box update covers them: every body and riding trigger in Bullet stays active.
  void ForgetStaleAabbs() {
    for (Rigidbody::Body* b : staleAabbs) b->aabbStale = false;
    staleAabbs.clear();
  }

  void FlushDirty() {
    rebuilt.clear();
    if (dirtyBodies.empty()) return;
    rebuilt.swap(dirtyBodies);
    for (Rigidbody::Body* b : rebuilt) RebuildBody(b);
  }

  void RebuildBody(Rigidbody::Body* b) {
    b->dirty = false;
    const Transform* bt = b->object->transform();
    std::vector<Collider::Shape*>& solids = rebuildSolids;
    std::vector<Collider::Shape*>& triggers = rebuildTriggers;
    solids.clear();
    triggers.clear();
    for (Collider::Shape* s : b->colliders) {
      RelativePose(s->transform, bt, &s->relPosition, &s->relRotation);
      s->local = MakeShapeGeometry(*s->owner, s->relPosition, s->relRotation, s->built.scale);
      (s->built.trigger ? triggers : solids).push_back(s);
    }
    PhysicsProxy& p = b->proxy;
    const std::vector<Collider::Shape*>& members = solids.empty() ? triggers : solids;
    if (!members.empty()) TakeSpare(p.members);
    p.members = members;
    p.trigger = solids.empty() && !triggers.empty();
    bool wasLight = b->light;
    bool light = solids.empty() && std::all_of(triggers.begin(), triggers.end(), [](const Collider::Shape* s) {
                   return s->kind == ShapeGeometry::Kind::Sphere;
                 });
    // Velocities move to where the body will keep them.
    if (light && !wasLight && b->rb) {
      b->LightVelocity() = FromBt(b->rb->getLinearVelocity());
      b->LightAngularVelocity() = FromBt(b->rb->getAngularVelocity());
    } else if (!light && wasLight && b->rb) {
      b->rb->setLinearVelocity(ToBt(b->LightVelocity()));
      b->rb->setAngularVelocity(ToBt(b->LightAngularVelocity()));
    }
    if (!light) MakeBulletBody(b);
    b->SetLight(light);
    p.light = b->light;
    b->mixed = !solids.empty() && !triggers.empty();
    SetBodyLight(b->index, !b->light ? kNotLight : p.members.empty() ? kLightBare : kLightListed);
    for (Collider::Shape* s : b->colliders) shapeFused[s->index] = b->light && s->transform == b->transform;
    if (b->light && b->colliders.size() == 1 && shapeFused[b->colliders[0]->index] &&
        b->colliders[0]->local.position == Vec3{}) {
      b->single = b->colliders[0];
      b->singleRadius = b->single->local.radius;
    }
    if (b->rb) {
      AttachShapes(b);
    } else {
      for (Collider::Shape* s : b->colliders) s->shape.reset();
    }
    for (Collider::Shape* s : p.members) s->proxy = &p;
    ApplyBodySettings(b);
    if (b->light) {
      // Moved and tested here; Bullet never sees it.
      p.object = nullptr;
      p.group = kGroupTrigger;
      if (p.members.empty()) return;
      const Transform* t = b->object->transform();
      b->lastPosition = t->position();
      b->lastRotation = t->rotation();
      UpdateFlags(p);
      b->listedLight = true;
      b->lightSlot = static_cast<uint32_t>(lights.size());
      lights.push_back(b);
      BuiltSphere& sphere = lightSpheres.emplace_back();
      sphere.transform = b->transform;
      sphere.owner = b->owner;
      const auto isNan = [](const Vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); };
      // A setting that is not a number never equals itself: such a sphere takes the general way.
      if (const Collider::Shape* s = b->single;
          s && !isNan(s->built.center) && !isNan(s->built.scale) && !std::isnan(s->built.radius)) {
        // Light bodies hold only spheres.
        sphere.sphere = static_cast<const SphereCollider*>(s->owner);
        sphere.center = s->built.center;
        sphere.scale = s->built.scale;
        sphere.radius = s->built.radius;
        sphere.trigger = s->built.trigger;
      }
      SweptBounds& box = lightBounds.emplace_back();
      SweptBox(*b, b->lastPosition, b->lastRotation, b->lastPosition, b->lastRotation, &box.lo, &box.hi);
      return;
    }
    btRigidBody* rb = b->rb.get();
    p.object = rb;
    if (wasLight) {
      // Bullet's copy of the pose went stale while the body was moved here.
      b->lastPosition = bt->position();
      b->lastRotation = bt->rotation();
      rb->setCenterOfMassTransform(Pose(b->lastPosition, b->lastRotation));
      b->poseKept = false;
    }
    int group = p.trigger ? kGroupTrigger : (b->kinematic ? kGroupKinematic : kGroupDynamic);
    // A body without colliders still moves but meets nothing.
    AddObject(p, group, DISABLE_DEACTIVATION, p.members.empty() ? 0 : -1);
    ApplyGravityFlag(b);
    if (!solids.empty())
      for (Collider::Shape* s : triggers) AttachRidingTrigger(b, s);
  }

  // Bullet's body, made when a body first needs it: at its first rebuild unless it is light (a
  // bolt), whose mass Bullet holds only once a force asks for it. It starts at the body's pose,
  // with the velocities the Rigidbody held meanwhile.
  void MakeBulletBody(Rigidbody::Body* b) {
    if (b->rb) return;
    Rigidbody* r = b->owner;
    btRigidBody::btRigidBodyConstructionInfo info(r->mass_, nullptr, &emptyShape);
    b->rb = std::make_unique<btRigidBody>(info);
    btRigidBody* rb = b->rb.get();
    rb->setUserPointer(&b->proxy);
    rb->setCenterOfMassTransform(Pose(b->lastPosition, b->lastRotation));
    rb->setLinearVelocity(ToBt(r->velocity_));
    rb->setAngularVelocity(ToBt(r->angularVelocity_));
    rb->setSleepingThresholds(0.0f, 0.0f);
    // Arcade craft: no gyroscopic precession, which costs a solve per body and step.
    rb->setFlags(rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }

  // Bullet shapes for the body's colliders, and the proxy's members as Bullet's body's shape.
  void AttachShapes(Rigidbody::Body* b) {
    PhysicsProxy& p = b->proxy;
    for (Collider::Shape* s : b->colliders) s->shape = BuildShape(s->local);
    btCollisionShape* shape = &emptyShape;
    if (p.members.size() == 1 && p.members[0]->local.position == Vec3{} && p.members[0]->local.rotation == Quat{}) {
      shape = p.members[0]->shape.get();
      p.members[0]->childIndex = -1;
    } else if (!p.members.empty()) {
      b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p.members.size()));
      for (size_t i = 0; i < p.members.size(); ++i) {
        Collider::Shape* s = p.members[i];
        b->compound->addChildShape(Pose(s->local.position, s->local.rotation), s->shape.get());
        s->childIndex = static_cast<int>(i);
      }
      shape = b->compound.get();
    }
    b->rb->setCollisionShape(shape);
  }

  // A light body's mass and inertia, for a force: Bullet's body holds them.
  btRigidBody* LightBulletBody(Rigidbody::Body* b) {
    if (!b->rb) {
      MakeBulletBody(b);
      b->SetLight(true);
      AttachShapes(b);
      ApplyBodySettings(b);
    }
    return b->rb.get();
  }

  void AttachRidingTrigger(Rigidbody::Body* b, Collider::Shape* s) {
    if (!s->ownObject) s->ownObject = std::make_unique<btCollisionObject>();
    btCollisionObject* o = s->ownObject.get();
    o->setCollisionShape(s->shape.get());
    o->setUserPointer(&s->ownProxy);
    o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    PhysicsProxy& p = s->ownProxy;
    p.object = o;
    p.body = b;
    TakeSpare(p.members);
    p.members.assign(1, s);
    p.trigger = true;
    p.sweep = false;
    s->proxy = &p;
    s->childIndex = -1;
    PlaceRidingTrigger(b, s);
    p.stepStart = p.stepEnd = p.sweepEnd = FromBt(o->getWorldTransform().getOrigin());
    AddObject(p, kGroupTrigger, DISABLE_DEACTIVATION);
  }

  void PlaceRidingTrigger(const Rigidbody::Body* b, Collider::Shape* s) {
    const btTransform& bodyPose = b->rb->getWorldTransform();
    s->ownObject->setWorldTransform(bodyPose * Pose(s->local.position, s->local.rotation));
  }

  void PlaceRidingTriggers(Rigidbody::Body* b, bool afterStep, bool updateBoxes = true) {
    if (!b->mixed) return;  // only a body with solids and triggers has riding ones
    for (Collider::Shape* s : b->colliders) {
      if (s->proxy != &s->ownProxy || !s->ownProxy.inWorld) continue;
      PlaceRidingTrigger(b, s);
      Vec3 origin = FromBt(s->ownObject->getWorldTransform().getOrigin());
      if (afterStep) {
        s->ownProxy.stepEnd = s->ownProxy.sweepEnd = origin;
        if (updateBoxes) dynamics.updateSingleAabb(s->ownObject.get());
      } else {
        s->ownProxy.stepStart = origin;
      }
    }
  }

  void ApplyBodySettings(Rigidbody::Body* b) {
    Rigidbody* r = b->owner;
    btRigidBody* rb = b->rb.get();
    b->kinematic = r->kinematic_;
    if (!rb) {
      b->builtFreeze = r->freezeRotation;
      ApplyContinuous(b);
      return;
    }
    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b->proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb->setCollisionFlags(flags);
    if (b->kinematic) {
      rb->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      btCollisionShape* shape = rb->getCollisionShape();
      if (shape && shape != &emptyShape) shape->calculateLocalInertia(r->mass_, inertia);
      // No shape to take it from: a half-unit ball's.
      if (inertia.isZero()) inertia.setValue(0.1f * r->mass_, 0.1f * r->mass_, 0.1f * r->mass_);
      rb->setMassProps(r->mass_, inertia);
    }
    rb->updateInertiaTensor();
    b->builtFreeze = r->freezeRotation;
    rb->setAngularFactor(b->builtFreeze ? 0.0f : 1.0f);
    ApplyContinuous(b);
  }

  void ApplyContinuous(Rigidbody::Body* b) {
    Rigidbody* r = b->owner;
    btRigidBody* rb = b->rb.get();
    b->builtCcd = r->continuousDetection;
    PhysicsProxy& p = b->proxy;
    // Light bodies are always swept; others when asked to, and only while simulated.
    p.sweep = !p.members.empty() && (b->light || (b->builtCcd && !b->kinematic));
    if (!rb) return;
    // Bullet clamps only convex solid bodies; the swept tests cover the rest for reporting.
    btCollisionShape* shape = rb->getCollisionShape();
    if (p.sweep && !b->light && !p.trigger && shape && shape->isConvex() && p.members.size() == 1) {
      float inner = std::max(p.members[0]->local.InnerRadius(), kMinSize);
      rb->setCcdMotionThreshold(inner * 0.5f);
      rb->setCcdSweptSphereRadius(inner * 0.9f);
    } else {
      rb->setCcdMotionThreshold(0.0f);
      rb->setCcdSweptSphereRadius(0.0f);
    }
  }

  // setCenterOfMassTransform less the inertia tensor, which only the solver and torques read
  // (from the rotation alone): a craft's flight model turns it every step, and most steps have
  // nothing to solve.
  [[gnu::always_inline]] void MoveBulletPose(Rigidbody::Body* b, const btTransform& pose) {
    btRigidBody* rb = b->rb.get();
    rb->setInterpolationWorldTransform(pose);
    rb->setInterpolationLinearVelocity(rb->getLinearVelocity());
    rb->setInterpolationAngularVelocity(rb->getAngularVelocity());
    rb->setWorldTransform(pose);
    MarkInertiaStale(b);
  }

  void MarkInertiaStale(Rigidbody::Body* b) {
    if (b->inertiaStale) return;
    b->inertiaStale = true;
    staleInertia.push_back(b);
  }

  void FreshenInertia() {
    for (Rigidbody::Body* b : staleInertia)
      if (b->inertiaStale) {
        b->inertiaStale = false;
        b->rb->updateInertiaTensor();
      }
    staleInertia.clear();
  }

  void ApplyGravityFlag(Rigidbody::Body* b) {
    btRigidBody* rb = b->rb.get();
    if (!rb) return;  // set when Bullet's body is made
    if (b->owner->gravity_) {
      rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(dynamics.getGravity());
    } else {
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
  }

  // [SECTION] registration
  void AddBody(Rigidbody* r) {
    if (r->body_) return;
    GameObject* o = r->gameObject();
    if (BodyOf(o)) {
      log::WriteOnce("rigidbody-twice:" + o->name(),
                     "A second Rigidbody on '" + o->name() + "' is ignored; use one per object");
      return;
    }
    Rigidbody::Body* b = bodyPool.New();
    b->impl = this;
    b->owner = r;
    b->object = o;
    b->transform = o->transform();
    b->index = bodies.size();
    bodies.push_back(b);
    bodyLight.push_back(0);
    r->body_ = b;
    o->registeredBody_ = r;
    const Transform* t = o->transform();
    b->lastPosition = t->position();
    b->lastRotation = t->rotation();
    b->SetLight(false);  // the Rigidbody holds the velocities until Bullet's body is made
    b->proxy.body = b;
    b->proxy.stepStart = b->proxy.stepEnd = b->proxy.sweepEnd = b->lastPosition;
    // Colliders below with no nearer body are this body's now.
    o->ForEachComponentInChildren<Collider>(false, [&](Collider* c) {
      if (Collider::Shape* s = c->shape_; s && s->body != b && FindBody(c) == b) Reattach(s, b);
    });
    MarkBodyDirty(b);
  }

  void RemoveBody(Rigidbody* r) {
    Rigidbody::Body* b = r->body_;
    if (!b) return;
    r->velocity_ = BodyVelocity(*b);
    r->angularVelocity_ = BodyAngularVelocity(*b);
    // Out as for a rebuild, which it never gets.
    if (b->dirty) std::erase(dirtyBodies, b);
    else TakeOutOfWorld(b);
    if (b->aabbStale) std::erase(staleAabbs, b);
    if (b->rb) std::erase(staleInertia, b);  // only Bullet's bodies are ever listed (a bolt has none)
    UnlistLight(b);
    r->body_ = nullptr;  // so FindBody below looks past it
    b->object->registeredBody_ = nullptr;
    auto members = std::move(b->colliders);
    b->colliders.clear();
    for (Collider::Shape* s : members) {
      s->body = nullptr;
      s->proxy = nullptr;
      // Going with its object (destroyed or switched off): it unregisters next, no need to rehome it.
      if (!s->owner->isActiveAndEnabled()) continue;
      if (Rigidbody::Body* next = FindBody(s->owner)) InsertMember(next, s);
      else AttachStatic(s);
    }
    bodies[b->index] = bodies.back();
    SetBodyLight(b->index, bodyLight.back());
    bodies[b->index]->index = b->index;
    bodies.pop_back();
    SetBodyLight(bodies.size(), kNotLight);  // the last slot, about to go
    bodyLight.pop_back();
    r->light_ = false;
    GiveSpare(members);
    GiveSpare(b->proxy.members);
    bodyPool.Delete(b);
  }

  void AddCollider(Collider* c) {
    if (c->shape_) return;
    ShapeGeometry::Kind kind;
    if (!KindOf(*c, &kind)) {
      log::WriteOnce("collider-kind", "A bare Collider has no shape and is ignored; use SphereCollider, BoxCollider or "
                                      "CapsuleCollider");
      return;
    }
    Collider::Shape* s = shapePool.New();
    s->owner = c;
    s->transform = c->transform();
    s->kind = kind;
    s->serial = nextSerial++;
    s->index = shapes.size();
    shapes.push_back(s);
    shapeFused.push_back(0);
    c->shape_ = s;
    s->built = ReadSettings(*c, s->transform, s->kind);
    if (Rigidbody::Body* b = FindBody(c)) InsertMember(b, s);
    else AttachStatic(s);
  }

  void RemoveCollider(Collider* c) {
    Collider::Shape* s = c->shape_;
    if (!s) return;
    Detach(s);
    if (Collider::Shape* partner = s->ignoreOne; partner && DropOne(s) && partner->proxy) UpdateFlags(*partner->proxy);
    if (s->ignoredBy) ForgetIgnoredBy(s);
    for (Collider::Shape* partner : s->ignores) {
      std::erase(partner->ignores, s);
      if (partner->proxy) UpdateFlags(*partner->proxy);
    }
    removedSerials.push_back(s->serial);
    shapes[s->index] = shapes.back();
    shapeFused[s->index] = shapeFused.back();
    shapes[s->index]->index = s->index;
    shapes.pop_back();
    shapeFused.pop_back();
    c->shape_ = nullptr;
    GiveSpare(s->ignores);
    GiveSpare(s->ownProxy.members);
    shapePool.Delete(s);
  }

  /// holder ignores target through its own field; false when target's flags need no update.
  bool HoldOne(Collider::Shape* holder, Collider::Shape* target) {
    holder->ignoreOne = target;
    return target->ignoredBy++ == 0;
  }
  /// Clears holder's field; true when its target is ignored by no other field now.
  bool DropOne(Collider::Shape* holder) {
    Collider::Shape* target = holder->ignoreOne;
    holder->ignoreOne = nullptr;
    return --target->ignoredBy == 0;
  }
  // The shapes holding s in their field are known only by pointer: a craft that goes before the
  // shots it fired looks them up among all shapes (rare, unlike a shot's end).
  void ForgetIgnoredBy(Collider::Shape* s) {
    for (size_t i = 0; i < shapes.size() && s->ignoredBy; ++i) {
      Collider::Shape* other = shapes[i];
      if (other->ignoreOne != s) continue;
      DropOne(other);
      if (other->proxy) UpdateFlags(*other->proxy);
    }
  }

  void RefreshCollider(Collider* c) {
    if (Collider::Shape* s = c->shape_) ApplySettings(s, ReadSettings(*c, s->transform, s->kind));
  }

  void ApplySettings(Collider::Shape* s, const ShapeSettings& now) {
    if (now == s->built) return;
    bool triggerChanged = now.trigger != s->built.trigger;
    s->built = now;
    if (triggerChanged) {
      // A collider that changes kind starts its pairs afresh.
      removedSerials.push_back(s->serial);
      s->serial = nextSerial++;
      if (Rigidbody::Body* b = s->body) {
        std::erase(b->colliders, s);
        InsertMember(b, s);
      }
    }
    if (s->body) {
      MarkBodyDirty(s->body);
    } else {
      RemoveObject(s->ownProxy);
      AttachStatic(s);
    }
  }

  void RefreshBody(Rigidbody* r) {
    Rigidbody::Body* b = r->body_;
    if (!b) return;
    if (b->kinematic != r->kinematic_) {
      MarkBodyDirty(b);
      return;
    }
    if (!b->dirty) ApplyBodySettings(b);
    ApplyGravityFlag(b);
  }

  // [SECTION] step
  // The first index from i on whose flag is zero, else the flags' count: the step's passes over
  // craft and other solids skip a battle's bolts eight flags at a time.
  static size_t NextUnflagged(const std::vector<uint8_t>& flags, size_t i) {
    const size_t n = flags.size();
    const uint8_t* f = flags.data();
    if (i < n && f[i] == 0) return i;  // craft listed one after another: the very next
    if constexpr (std::endian::native == std::endian::little) {
      for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, f + i, sizeof word);
        // The lowest set bit marks the first zero byte exactly (later ones may be false marks).
        const uint64_t zero = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
        if (zero != 0) return i + static_cast<size_t>(std::countr_zero(zero)) / 8;
      }
    }
    for (; i < n; ++i)
      if (f[i] == 0) return i;
    return n;
  }

  void SyncColliders() {
    // Skipped: shapes fused with their light body.
    for (size_t i = NextUnflagged(shapeFused, 0); i < shapes.size(); i = NextUnflagged(shapeFused, i + 1)) {
      Collider::Shape* s = shapes[i];
      Collider* c = s->owner;
      const Transform* t = s->transform;
      if (!s->body && !s->proxy) {
        Reattach(s, FindBody(c));
        continue;
      }
      bool onOwnObject = s->body && s->body->object == c->gameObject();
      if (!onOwnObject && (s->body || t->parent())) {
        Rigidbody::Body* expected = FindBody(c);
        if (expected != s->body) {
          Reattach(s, expected);
          continue;
        }
      }
      if (SettingsChanged(*c, s->transform, s->kind, s->built)) {
        ApplySettings(s, ReadSettings(*c, s->transform, s->kind));
        continue;
      }
      if (s->body) {
        if (onOwnObject || s->body->dirty) continue;
        Vec3 rp;
        Quat rq;
        RelativePose(t, s->body->object->transform(), &rp, &rq);
        if (rp == s->relPosition && rq == s->relRotation) continue;
        s->relPosition = rp;
        s->relRotation = rq;
        s->local = MakeShapeGeometry(*c, rp, rq, s->built.scale);
        if (s->proxy == &s->ownProxy) continue;  // a riding trigger is placed every step
        if (s->body->compound && s->childIndex >= 0)
          s->body->compound->updateChildTransform(s->childIndex, Pose(s->local.position, s->local.rotation));
        else
          MarkBodyDirty(s->body);
      } else {
        SyncStatic(s);
      }
    }
  }

  void SyncStatic(Collider::Shape* s) {
    const Transform* t = s->transform;
    Vec3 p = t->position();
    Quat q = t->rotation();
    if (p == s->lastPosition && q == s->lastRotation) return;
    if (!s->moved) {
      s->moved = true;
      RemoveObject(s->ownProxy);
      AttachStatic(s);
      return;
    }
    s->lastPosition = p;
    s->lastRotation = q;
    ShapeGeometry g = MakeShapeGeometry(*s->owner, p, q, s->built.scale);
    btCollisionObject* o = s->ownObject.get();
    o->setWorldTransform(Pose(g.position, g.rotation));
    s->ownProxy.stepStart = s->ownProxy.stepEnd = s->ownProxy.sweepEnd = g.position;
    dynamics.updateSingleAabb(o);
  }

  // Light bodies: their own colliders' settings, then the move, while each body is in cache.
  // One that must be rebuilt first moves after the rebuild, in PushBodies.
  void SyncPushLights(float dt) {
    // Close the holes; each body's box moves with it, and its place is written below.
    // From the first hole on: copying an entry onto itself would load back what was just
    // stored, in pieces that do not line up, and stall.
    size_t kept = std::min(firstLightHole, lights.size());
    firstLightHole = SIZE_MAX;
    for (size_t i = kept; i < lights.size(); ++i) {
      if (!lights[i]) continue;
      lights[kept] = lights[i];
      lightBounds[kept] = lightBounds[i];
      lightSpheres[kept] = lightSpheres[i];
      ++kept;
    }
    lights.resize(kept);
    lightBounds.resize(kept);
    lightSpheres.resize(kept);
    const size_t n = kept;
    changedLights.clear();
    // Bolts that are roots, keep their settings and rotation and only fly, move in a pass that
    // makes no call (so nothing it holds goes through the stack); the rest follow, each on its
    // own, so the order between the two passes does not matter.
    otherLights.resize(n);
    size_t others = 0;
    const auto fly = [&](size_t i) __attribute__((always_inline)) {
      Rigidbody::Body* b = lights[i];
      b->lightSlot = static_cast<uint32_t>(i);
      if (!FlyRootBolt(b, lightSpheres[i], dt, &lightBounds[i])) otherLights[others++] = static_cast<uint32_t>(i);
    };
    // No prefetching: the processor's own keeps up with this walk (asking ahead timed the same).
    for (size_t i = 0; i < n; ++i) fly(i);
    for (size_t k = 0; k < others; ++k) {
      const uint32_t i = otherLights[k];
      Rigidbody::Body* b = lights[i];
      if (LightSettingsChanged(*b, lightSpheres[i])) {
        changedLights.push_back(b);
        continue;
      }
      Rigidbody* r = b->owner;
      if (FliesOnly(*b, *r)) {
        // Most light bodies are bolts: their move here, the rest through the general way.
        Transform* t = b->transform;
        if (r->forwardDriven_) r->velocity_ = DriveVelocity(*b, *r, *t);
        PushBolt(b, r, t, dt, &lightBounds[i]);
      } else {
        PushLight(b, dt);
      }
    }
    // In body order, as before any light body moved: a collider that changes kind takes a new
    // serial, and serials order the contacts.
    std::sort(changedLights.begin(), changedLights.end(),
              [](const Rigidbody::Body* x, const Rigidbody::Body* y) { return x->index < y->index; });
    for (Rigidbody::Body* b : changedLights) ApplyLightSettings(b);
    // Light bodies without colliders move too, though nothing can meet them.
    if (bareLights > 0)  // most scenes have none
      for (size_t i = 0; i < bodies.size(); ++i)
        if (bodyLight[i] == kLightBare && !bodies[i]->dirty) PushLight(bodies[i], dt);
  }

  // The bolt's step of PushBolt for a root that keeps its settings and its rotation, with the
  // same operations; false, having changed nothing, for any other.
  [[gnu::always_inline]] static bool FlyRootBolt(Rigidbody::Body* b, const BuiltSphere& built, float dt,
                                                 SweptBounds* box) {
    Transform* t = built.transform;
    Rigidbody* r = built.owner;
    const SphereCollider* c = built.sphere;
    if (!c || t->parent() || !FliesOnly(*b, *r)) return false;
    // Bit for bit, which for numbers means equal; a -0 for a 0 merely goes the general way.
    if (!SameBits(c->center, built.center) || c->isTrigger != built.trigger || !SameBits(c->radius, built.radius) ||
        !SameBits(t->localScale(), built.scale))
      return false;
    // Turned by a script (or merely a -0 for a 0): set again the general way.
    const Quat rotation = t->localRotation();
    if (!SameBits(rotation, b->lastRotation)) return false;
    if (r->forwardDriven_)
      r->velocity_ = r->driveHeld_ ? b->preVelocity : rotation * Vec3::Forward() * r->forwardSpeed_;
    const Vec3 end = FlyBolt(b, r, t->localPosition(), dt, box);
    t->SetLocalPosition(end);
    b->lastPosition = end;
    r->driveHeld_ = r->forwardDriven_;
    return true;
  }

  bool LightSettingsChanged(const Rigidbody::Body& b, const BuiltSphere& built) const {
    if (const SphereCollider* c = built.sphere) {
      return !(c->center == built.center) || c->isTrigger != built.trigger || !(c->radius == built.radius) ||
             !(b.transform->lossyScale() == built.scale);
    }
    for (const Collider::Shape* s : b.colliders)
      if (shapeFused[s->index] && SettingsChanged(*s->owner, s->transform, s->kind, s->built)) return true;
    return false;
  }

  void ApplyLightSettings(Rigidbody::Body* b) {
    // A change of kind re-sorts the body's colliders: work on a copy.
    changing = b->colliders;
    for (Collider::Shape* s : changing)
      if (shapeFused[s->index] && SettingsChanged(*s->owner, s->transform, s->kind, s->built))
        ApplySettings(s, ReadSettings(*s->owner, s->transform, s->kind));
  }

  void PushBodies(float dt) {
    for (Rigidbody::Body* b : rebuilt)
      if (b->light) PushLight(b, dt);
    // Skipped: light bodies, moved in SyncPushLights or just above.
    for (size_t i = NextUnflagged(bodyLight, 0); i < bodies.size(); i = NextUnflagged(bodyLight, i + 1)) {
      Rigidbody::Body* b = bodies[i];
      Rigidbody* r = b->owner;
      btRigidBody* rb = b->rb.get();
      const Transform* t = b->transform;  // the cached one: the object's line is not read
      Vec3 p = t->position();
      Quat q = t->rotation();
      if (p != b->lastPosition || q != b->lastRotation) {
        // A script moved it: kinematic bodies travel there (Bullet infers their velocity),
        // dynamic ones jump there keeping their velocity.
        if (b->kinematic) rb->setWorldTransform(Pose(p, q));
        else MoveBulletPose(b, Pose(p, q));
        b->poseKept = false;
        b->lastPosition = p;
        b->lastRotation = q;
      }
      if (r->drag != b->builtDrag || r->angularDrag != b->builtAngularDrag || dt != b->builtDt) {
        b->builtDrag = r->drag;
        b->builtAngularDrag = r->angularDrag;
        b->builtDt = dt;
        rb->setDamping(DampingFor(r->drag, dt), DampingFor(r->angularDrag, dt));
      }
      if (r->freezeRotation != b->builtFreeze) {
        b->builtFreeze = r->freezeRotation;
        rb->setAngularFactor(b->builtFreeze ? 0.0f : 1.0f);
      }
      if (r->continuousDetection != b->builtCcd) {
        ApplyContinuous(b);
        UpdateFlags(b->proxy);
      }
      if (r->forwardDriven_ && !b->kinematic) rb->setLinearVelocity(ToBt(t->forward() * r->forwardSpeed_));
      if (b->pending) ApplyForces(b, dt);
      if (b->builtFreeze) rb->setAngularVelocity(btVector3(0, 0, 0));
      b->preVelocity = FromBt(rb->getLinearVelocity());
      b->proxy.stepStart = FromBt(rb->getWorldTransform().getOrigin());
      PlaceRidingTriggers(b, false);
    }
  }

  // Integrates a light body as Bullet would (forces and gravity, then damping, then motion).
  void PushLight(Rigidbody::Body* b, float dt) {
    Rigidbody* r = b->owner;
    Transform* t = b->transform;
    if (r->forwardDriven_ && !b->kinematic) r->velocity_ = DriveVelocity(*b, *r, *t);
    if (FliesOnly(*b, *r)) {
      PushBolt(b, r, t, dt, &lightBounds[b->lightSlot]);
      return;
    }
    r->driveHeld_ = false;
    Vec3 start = t->position();
    Quat startRotation = t->rotation();
    Vec3 end = start;
    Quat endRotation = startRotation;
    Vec3 v{};
    if (b->kinematic) {
      start = b->lastPosition;
      startRotation = b->lastRotation;
      v = (end - start) / dt;
      b->pending = false;
    } else {
      if (b->pending) ApplyForces(b, dt);
      v = r->velocity_;
      Vec3 w = r->freezeRotation ? Vec3{} : r->angularVelocity_;
      if (r->gravity_) v += appliedGravity * dt;
      // A bolt has no drag and no spin: skip the divisions and the root, which would give the
      // same numbers.
      if (r->drag > 0.0f) v *= 1.0f / (1.0f + r->drag * dt);
      const bool spinning = !(w == Vec3{});
      if (spinning && r->angularDrag > 0.0f) w *= 1.0f / (1.0f + r->angularDrag * dt);
      end = start + v * dt;
      float spin = spinning ? w.Magnitude() * dt : 0.0f;
      if (spin > 0.0f) endRotation = (Quat::AngleAxis(spin * kRad2Deg, w) * startRotation).Normalized();
      r->angularVelocity_ = w;
    }
    r->velocity_ = v;
    b->preVelocity = v;
    PhysicsProxy& px = b->proxy;
    px.stepStart = start;
    px.stepEnd = px.sweepEnd = end;
    if (b->listedLight) {
      SweptBounds& box = lightBounds[b->lightSlot];
      SweptBox(*b, start, startRotation, end, endRotation, &box.lo, &box.hi);
    }
    // Nothing outside the physics reads a light body until the step ends, so it moves now,
    // while its transform is at hand, rather than in a second pass after Bullet's step.
    if (!b->kinematic) {
      t->SetPosition(end);
      if (endRotation != b->lastRotation) t->SetRotation(endRotation);
    }
    b->lastPosition = t->position();
    b->lastRotation = t->rotation();
  }

  // The forward drive's velocity: the last step's while the body keeps the very rotation that
  // step ended with (the memo is forgotten wherever the pose is set from outside), else forward
  // times the speed.
  static Vec3 DriveVelocity(const Rigidbody::Body& b, const Rigidbody& r, const Transform& t) {
    return r.driveHeld_ && SameBits(t.rotation(), b.lastRotation) ? b.preVelocity : t.forward() * r.forwardSpeed_;
  }

  // One sphere, and nothing but its velocity moves it: no force, gravity, drag or spin.
  static bool FliesOnly(const Rigidbody::Body& b, const Rigidbody& r) {
    return b.single && !b.kinematic && !b.pending && !r.gravity_ && !(r.drag > 0.0f) &&
           (r.freezeRotation || r.angularVelocity_ == Vec3{});
  }

  // A bolt that only flies: the general way's numbers, without its branches.
  [[gnu::always_inline]] static void PushBolt(Rigidbody::Body* b, Rigidbody* r, Transform* t, float dt,
                                              SweptBounds* box) {
    const Quat rotation = t->rotation();
    const Vec3 end = FlyBolt(b, r, t->position(), dt, box);
    t->SetPosition(end);
    if (rotation != b->lastRotation) t->SetRotation(rotation);
    b->lastPosition = t->position();
    b->lastRotation = t->rotation();
    r->driveHeld_ = r->forwardDriven_ && SameBits(b->lastRotation, rotation);
  }

  // What both ways of moving a bolt share: from its start along its velocity for the step, with
  // the swept box; returns where it ends.
  [[gnu::always_inline]] static Vec3 FlyBolt(Rigidbody::Body* b, Rigidbody* r, Vec3 start, float dt,
                                             SweptBounds* box) {
    if (r->freezeRotation) r->angularVelocity_ = Vec3{};  // as the general way leaves a frozen body
    const Vec3 v = r->velocity_;
    const Vec3 end = start + v * dt;
    b->preVelocity = v;
    PhysicsProxy& px = b->proxy;
    px.stepStart = start;
    px.stepEnd = px.sweepEnd = end;
    SphereSweptBox(start, end, b->singleRadius, &box->lo, &box->hi);
    return end;
  }

  // A bolt's: one sphere on the body's origin. Same operations as the general loop below,
  // unrolled into locals so they stay in registers.
  [[gnu::always_inline]] static void SphereSweptBox(const Vec3& a, const Vec3& b, float rad, Vec3* lo, Vec3* hi) {
    *lo = Vec3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - Vec3{rad, rad, rad};
    *hi = Vec3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + Vec3{rad, rad, rad};
  }

  // Box around a light body's spheres at two poses.
  static void SweptBox(const Rigidbody::Body& body, const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb,
                       Vec3* lo, Vec3* hi) {
    const PhysicsProxy& px = body.proxy;
    if (body.single) {
      SphereSweptBox(a, b, body.singleRadius, lo, hi);
      return;
    }
    *lo = {1e30f, 1e30f, 1e30f};
    *hi = {-1e30f, -1e30f, -1e30f};
    for (const Collider::Shape* s : px.members) {
      float rad = s->local.radius;
      bool centred = s->local.position == Vec3{};
      for (Vec3 c : {centred ? a : a + qa * s->local.position, centred ? b : b + qb * s->local.position}) {
        *lo = {std::min(lo->x, c.x - rad), std::min(lo->y, c.y - rad), std::min(lo->z, c.z - rad)};
        *hi = {std::max(hi->x, c.x + rad), std::max(hi->y, c.y + rad), std::max(hi->z, c.z + rad)};
      }
    }
  }

  void ApplyForces(Rigidbody::Body* b, float dt) {
    b->pending = false;
    if (!b->kinematic) {
      btRigidBody* rb = b->rb ? b->rb.get() : LightBulletBody(b);
      float invMass = rb->getInvMass();
      Vec3 dv = b->force * (invMass * dt) + b->impulse * invMass + b->acceleration * dt + b->velocityChange;
      SetBodyVelocity(*b, BodyVelocity(*b) + dv);
      if (!b->builtFreeze) {
        if (b->inertiaStale) {
          b->inertiaStale = false;  // left in the list, which skips it
          rb->updateInertiaTensor();
        }
        btVector3 dw = rb->getInvInertiaTensorWorld() * ToBt(b->torque * dt + b->torqueImpulse) +
                       ToBt(b->angularAcceleration * dt + b->angularVelocityChange);
        SetBodyAngularVelocity(*b, BodyAngularVelocity(*b) + FromBt(dw));
      }
    }
    b->force = b->impulse = b->acceleration = b->velocityChange = Vec3{};
    b->torque = b->torqueImpulse = b->angularAcceleration = b->angularVelocityChange = Vec3{};
  }

  void PullBodies(float dt) {
    // Skipped: light bodies, moved in PushLight.
    for (size_t i = NextUnflagged(bodyLight, 0); i < bodies.size(); i = NextUnflagged(bodyLight, i + 1)) {
      Rigidbody::Body* b = bodies[i];
      const btTransform& w = b->rb->getWorldTransform();
      Vec3 p = FromBt(w.getOrigin());
      b->poseKept = false;
      if (!b->kinematic && b->proxy.inWorld) {
        Transform* t = b->transform;
        // A body that did not spin kept the very rotation it was given.
        const int mark = b->rb->getUserIndex2();
        const bool turned = mark != SimWorld::kUnturned;
        if (mark == SimWorld::kTurned) MarkInertiaStale(b);
        const Quat q = turned ? FromBt(w.getRotation()) : b->lastRotation;
        t->SetPosition(p);
        if (turned) t->SetRotation(q);
        b->lastPosition = t->position();
        b->lastRotation = t->rotation();
        b->keptPosition = p;
        b->keptRotation = q;
        b->poseKept = true;
      }
      b->proxy.stepEnd = p;
      // Solid movers are swept along where they were heading, so a hit that stopped them still counts.
      b->proxy.sweepEnd = b->proxy.trigger ? p : b->proxy.stepStart + b->preVelocity * dt;
      PlaceRidingTriggers(b, true);
    }
  }

  void Step(float dt) {
    events.clear();
    if (dt <= 0.0f) return;
    if (appliedGravity != owner->gravity) {
      appliedGravity = owner->gravity;
      dynamics.setGravity(ToBt(appliedGravity));
    }
    SyncColliders();
    SyncPushLights(dt);
    FlushDirty();
    PushBodies(dt);
    ForgetStaleAabbs();
    dynamics.stepSimulation(dt, 0, dt);
    PullBodies(dt);
    GatherContacts();
  }

  // [SECTION] contacts
  void AddContact(Collider::Shape* a, Collider::Shape* b, bool trigger, Vec3 point, Vec3 normalBA, float distance,
                  std::vector<Contact>* out) {
    if (a == b) return;
    if (a->serial > b->serial) {
      std::swap(a, b);
      normalBA = -normalBA;
    }
    Contact c;
    c.key = PairKey(a->serial, b->serial);
    c.serialA = a->serial;
    c.serialB = b->serial;
    c.a = a;
    c.b = b;
    c.trigger = trigger;
    c.distance = distance;
    c.point = point;
    c.normal = normalBA;
    out->push_back(c);
  }

  bool Touching(uint64_t key) const { return std::binary_search(manifoldKeys.begin(), manifoldKeys.end(), key); }

  // World geometry of a shape at the end of the current step, computed once per step.
  const ShapeGeometry& StepGeometry(Collider::Shape* s) {
    if (s->geometryStep != stepCount) {
      s->stepGeometry = SimulatedGeometry(*s);
      s->geometryStep = stepCount;
    }
    return s->stepGeometry;
  }

  void GatherContacts() {
    ++stepCount;
    raw.clear();
    dynamics.PredictiveManifolds(&predictive);
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      if (points == 0) continue;
      if (!predictive.empty() && std::binary_search(predictive.begin(), predictive.end(), m)) continue;
      const PhysicsProxy* pa = ProxyOf(m->getBody0());
      const PhysicsProxy* pb = ProxyOf(m->getBody1());
      if (!pa || !pb) continue;
      bool trigger = pa->trigger || pb->trigger;
      float limit = trigger ? 0.0f : kContactOffset;
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > limit) continue;
        Collider::Shape* sa = MemberAt(pa, pt.m_index0);
        Collider::Shape* sb = MemberAt(pb, pt.m_index1);
        if (sa && sb)
          AddContact(sa, sb, trigger, FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB),
                     pt.getDistance(), &raw);
      }
    }
    manifoldKeys.clear();
    for (const Contact& c : raw) manifoldKeys.push_back(c.key);
    std::sort(manifoldKeys.begin(), manifoldKeys.end());
    SweepPairs();
    LightPairs();
    // One contact per pair (the deepest point), in key order.
    byKey.clear();
    for (uint32_t i = 0; i < raw.size(); ++i) byKey.push_back({raw[i].key, i});
    RadixSort(&byKey, &sortScratch);
    current.clear();
    for (size_t i = 0; i < byKey.size();) {
      uint32_t best = byKey[i].second;
      size_t j = i + 1;
      for (; j < byKey.size() && byKey[j].first == byKey[i].first; ++j)
        if (raw[byKey[j].second].distance < raw[best].distance) best = byKey[j].second;
      current.push_back(raw[best]);
      i = j;
    }
    BuildEvents();
  }

  // Sphere-and-trigger pairs, and fast movers that may cross a thin target between two steps:
  // test the path covered during the step.
  void SweepPairs() {
    const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphaseProxy* h0 = pairs[i].m_pProxy0;
      const btBroadphaseProxy* h1 = pairs[i].m_pProxy1;
      int g0 = h0->m_collisionFilterGroup, g1 = h1->m_collisionFilterGroup;
      bool analytic = SweptPair(g0, g1);
      if (!analytic && !((g0 | g1) & kFlagSweep)) continue;
      PhysicsProxy* a = ProxyOf(h0);
      PhysicsProxy* b = ProxyOf(h1);
      if (!a || !b || !a->inWorld || !b->inWorld) continue;
      if (!(g0 & (analytic ? kFlagSpheres : kFlagSweep))) std::swap(a, b);
      SweepPair(a, b, analytic);
    }
  }

  // Light bodies against everything in Bullet's world and against each other: their boxes and
  // those of Bullet's objects that meet triggers, sorted along x together and swept once. Wide
  // light bodies would make every stretch long, so they go through Bullet's broadphase instead.
  void LightPairs() {
    if (!owner->lightBodiesMeet) {
      LightSolidPairs();
      return;
    }
    solids.clear();
    const LightSpread spread = GatherLights();
    const size_t wideCount = spread.wide;
    const float widest = spread.widest, minX = spread.minX, maxX = spread.maxX;
    if (byX.empty() && wideCount == 0) return;
    // Bullet's objects go into the same sweep, so each pair is found from whichever box starts first.
    if (!byX.empty()) {
      const btCollisionObjectArray& objects = dynamics.getCollisionObjectArray();
      for (int k = 0; k < objects.size(); ++k) {
        const btBroadphaseProxy* h = objects[k]->getBroadphaseHandle();
        if (!h || !(h->m_collisionFilterMask & kGroupTrigger)) continue;
        byX.push_back({0, kSolidKey | static_cast<uint32_t>(solids.size()), h->m_aabbMin.x()});
        solids.push_back({FromBt(h->m_aabbMin), FromBt(h->m_aabbMax), h});
      }
    }
    // Scaled over the bolts' spread; anything beyond it shares the end keys.
    const float scale = maxX > minX ? 65535.0f / (maxX - minX) : 0.0f;
    for (XKey& k : byX) {
      const float t = (k.x - minX) * scale;
      k.q = t > 0.0f ? (t < 65535.0f ? static_cast<uint32_t>(t) : 65535u) : 0u;
    }
    SortAlongX(&byX, &byXScratch);
    sorted.Resize(byX.size());
    for (size_t i = 0; i < byX.size(); ++i) {
      const uint32_t at = byX[i].index;
      if (at & kSolidKey) {
        const SolidBox& box = solids[at & ~kSolidKey];
        sorted.Set(i, box.lo, box.hi, nullptr, box.handle);
      } else {
        const SweptBounds& box = lightBounds[at];
        sorted.Set(i, box.lo, box.hi, lights[at], nullptr);
      }
    }
    for (size_t i = 0; i < sorted.size; ++i) {
      const Vec3 lo{-std::numeric_limits<float>::infinity(), sorted.loY[i], sorted.loZ[i]};
      const Vec3 hi{sorted.hiX[i], sorted.hiY[i], sorted.hiZ[i]};
      if (Rigidbody::Body* a = sorted.body[i]) {
        ScanSorted(i + 1, lo, hi, [&](size_t j) {
          if (Rigidbody::Body* b = sorted.body[j]) LightPair(&a->proxy, &b->proxy);
          else if (PhysicsProxy* other = ProxyOf(sorted.solid[j])) LightPair(&a->proxy, other);
        });
      } else {
        const btBroadphaseProxy* h = sorted.solid[i];
        PhysicsProxy* other = nullptr;
        ScanSorted(i + 1, lo, hi, [&](size_t j) {
          Rigidbody::Body* light = sorted.body[j];
          if (!light) return;
          if (!other) other = ProxyOf(h);
          if (other) LightPair(&light->proxy, other);
        });
      }
    }
    for (size_t i = 0; i < wideCount; ++i) {
      Rigidbody::Body* b = lights[wideSlots[i]];
      const SweptBounds& box = lightBounds[wideSlots[i]];
      PairWithBroadphase(wideSlots[i]);
      ForBoxesOverlapping(box.lo, box.hi, widest, [&](size_t j) {
        if (Rigidbody::Body* light = sorted.body[j]) LightPair(&b->proxy, &light->proxy);
      });
      for (size_t j = i + 1; j < wideCount; ++j) {
        const SweptBounds& other = lightBounds[wideSlots[j]];
        bool overlapsX = other.hi.x >= box.lo.x && other.lo.x <= box.hi.x;
        if (overlapsX && OverlapsYZ(box.lo, box.hi, other.lo, other.hi))
          LightPair(&b->proxy, &lights[wideSlots[j]]->proxy);
      }
    }
  }

  // Light bodies that fly through each other need only Bullet's objects near them. Those are
  // sorted along x in three tiers by width, so that a few zones thousands of units wide do not
  // make every search start far back; each light body searches each tier from its box's start
  // less the tier's widest box. With many more light bodies than objects, the objects search
  // the light bodies instead.
  void LightSolidPairs() {
    // Nothing to look up for: a battle holding its fire, a scene between shots.
    if (std::none_of(lights.begin(), lights.end(), [](const Rigidbody::Body* b) { return b != nullptr; })) return;
    for (std::vector<XKey>& tier : solidTierKeys) tier.clear();
    solids.clear();
    const btCollisionObjectArray& objects = dynamics.getCollisionObjectArray();
    for (int k = 0; k < objects.size(); ++k) {
      const btBroadphaseProxy* h = objects[k]->getBroadphaseHandle();
      if (!h || !(h->m_collisionFilterMask & kGroupTrigger)) continue;
      const float width = h->m_aabbMax.x() - h->m_aabbMin.x();
      const size_t tier = width <= kTierWidth[0] ? 0 : (width <= kTierWidth[1] ? 1 : 2);
      solidTierKeys[tier].push_back({0, static_cast<uint32_t>(solids.size()), h->m_aabbMin.x()});
      solids.push_back({FromBt(h->m_aabbMin), FromBt(h->m_aabbMax), h});
    }
    if (SearchFromSolids()) {
      SolidsSearchLights();
      return;
    }
    activeTiers.clear();
    for (size_t t = 0; t < kTiers; ++t) {
      std::vector<XKey>& keys = solidTierKeys[t];
      if (keys.empty()) continue;
      activeTiers.push_back(t);
      std::sort(keys.begin(), keys.end(), [](const XKey& a, const XKey& b) { return a.x < b.x || (a.x == b.x && a.index < b.index); });
      SortedBoxes& boxes = solidTiers[t];
      boxes.Resize(keys.size());
      tierWidest[t] = 0.0f;
      for (size_t i = 0; i < keys.size(); ++i) {
        const SolidBox& box = solids[keys[i].index];
        boxes.Set(i, box.lo, box.hi, nullptr, box.handle);
        tierWidest[t] = std::max(tierWidest[t], box.hi.x - box.lo.x);
      }
      tierStarts[t].Build(boxes.loX.data(), boxes.size);
    }
    // Wide light bodies ask Bullet's broadphase; the rest search each tier in turn, so a
    // tier's table and bounds stay at hand through the pass.
    const LightSpread spread = GatherLights();
    for (size_t w = 0; w < spread.wide; ++w) PairWithBroadphase(wideSlots[w]);
    for (size_t t : activeTiers) {
      const SortedBoxes& boxes = solidTiers[t];
      const StartTable& starts = tierStarts[t];
      const float widest = tierWidest[t];
      for (const XKey& k : byX) {
        Rigidbody::Body* b = lights[k.index];
        const SweptBounds& box = lightBounds[k.index];
        ScanSorted(boxes, starts.AtOrBefore(box.lo.x - widest), box.lo, box.hi, [&](size_t j) {
          if (PhysicsProxy* other = ProxyOf(boxes.solid[j])) LightPair(&b->proxy, other);
        });
      }
    }
  }

  // A search per light body costs a scan and a mispredicted branch or two each; bucketing them
  // once and letting each of Bullet's objects look through its run of buckets costs a pass over
  // them plus a scan per object, which is cheaper once they outnumber those objects a few times
  // (in the battle benchmark, the same from one to four times). Both find the same pairs, and
  // pairs are ordered by key before any event.
  bool SearchFromSolids() const {
    switch (owner->lightSearch) {
      case PhysicsWorld::LightSearch::EachLight: return false;
      case PhysicsWorld::LightSearch::EachSolid: return true;
      case PhysicsWorld::LightSearch::Cheaper: break;
    }
    return solids.size() * kSolidSearchCost < lights.size();
  }
  static constexpr size_t kSolidSearchCost = 4;

  void SolidsSearchLights() {
    // Buckets along x over where Bullet's objects are, filled by the light bodies' box starts
    // in one counting pass, so each object finds those that may meet it in one run of buckets.
    // A light body starting beyond that stretch goes in the end bucket on its side: leaving it
    // out would cost a branch that a sixth of them take, mispredicted, which is dearer than the
    // few extra boxes the end objects test. Wide ones ask Bullet's broadphase.
    float solidLo = std::numeric_limits<float>::infinity(), solidHi = -solidLo;
    for (const SolidBox& solid : solids) {
      solidLo = std::min(solidLo, solid.lo.x);
      solidHi = std::max(solidHi, solid.hi.x);
    }
    bucketStarts.Span(solidLo, solidHi, std::clamp<size_t>(std::bit_ceil(lights.size()), 16, 4096));
    std::vector<uint32_t>& begin = bucketStarts.first;
    std::fill(begin.begin(), begin.end(), 0u);
    // Each slot's bucket, one past it; 0 for a slot left out. No call in the loop, so its running
    // figures stay in registers.
    lightCells.resize(lights.size());
    wideSlots.resize(lights.size());
    size_t wideCount = 0, n = 0;
    float widest = 0.0f;
    for (size_t i = 0; i < lights.size(); ++i) {
      lightCells[i] = 0;
      const SweptBounds* narrow = NarrowLight(i, &wideCount);
      if (!narrow) continue;
      const SweptBounds& box = *narrow;
      const float width = box.hi.x - box.lo.x;
      widest = std::max(widest, width);
      const uint32_t cell = static_cast<uint32_t>(bucketStarts.CellOf(box.lo.x)) + 1;
      lightCells[i] = cell;
      ++begin[cell];
      ++n;
    }
    for (size_t w = 0; w < wideCount; ++w) PairWithBroadphase(wideSlots[w]);
    if (n == 0) return;
    for (size_t c = 1; c < begin.size(); ++c) begin[c] += begin[c - 1];
    // begin[c] is now where bucket c starts; fill each from its start, then step the starts back.
    sorted.Resize(n);
    {
      // Through plain pointers: the six arrays' own would otherwise be read again for each box.
      float *loX = sorted.loX.data(), *hiX = sorted.hiX.data(), *loY = sorted.loY.data();
      float *hiY = sorted.hiY.data(), *loZ = sorted.loZ.data(), *hiZ = sorted.hiZ.data();
      Rigidbody::Body** body = sorted.body.data();
      uint32_t* starts = begin.data();
      for (size_t i = 0; i < lights.size(); ++i) {
        const uint32_t cell = lightCells[i];
        if (!cell) continue;
        const uint32_t at = starts[cell - 1]++;
        const SweptBounds& box = lightBounds[i];
        loX[at] = box.lo.x, hiX[at] = box.hi.x, loY[at] = box.lo.y, hiY[at] = box.hi.y, loZ[at] = box.lo.z;
        hiZ[at] = box.hi.z;
        body[at] = lights[i];
      }
    }
    for (size_t c = begin.size() - 1; c > 0; --c) begin[c] = begin[c - 1];
    begin[0] = 0;
    for (const SolidBox& solid : solids) {
      const size_t from = begin[bucketStarts.CellOf(solid.lo.x - widest)];
      const size_t to = begin[bucketStarts.CellOf(solid.hi.x) + 1];
      PhysicsProxy* other = nullptr;
      ScanRange(sorted, from, to, solid.lo, solid.hi, [&](size_t j) {
        if (!other && !(other = ProxyOf(solid.handle))) return;
        LightPair(&sorted.body[j]->proxy, other);
      });
    }
  }

  // A wide light body, whose box would make every sorted search long: Bullet's broadphase finds
  // what its box meets.
  void PairWithBroadphase(uint32_t slot) {
    const SweptBounds& box = lightBounds[slot];
    found.clear();
    broadphase.aabbTest(ToBt(box.lo), ToBt(box.hi), wideQuery);
    for (PhysicsProxy* other : found) LightPair(&lights[slot]->proxy, other);
  }

  // The box of light slot i, unless the slot is empty or the box is too long along x for a sorted
  // search, in which case the slot is listed among the wide ones (wideSlots must have room).
  [[gnu::always_inline]] const SweptBounds* NarrowLight(size_t i, size_t* wideCount) {
    if (!lights[i]) return nullptr;
    const SweptBounds& box = lightBounds[i];
    if (box.hi.x - box.lo.x > kWideLight) {
      wideSlots[(*wideCount)++] = static_cast<uint32_t>(i);
      return nullptr;
    }
    return &box;
  }

  // The light bodies' keys along x and the slots of the wide ones. Apart, and with no call in
  // its loop, so its running bounds stay in registers rather than the stack.
  struct LightSpread {
    size_t count = 0, wide = 0;
    float widest = 0.0f, minX = std::numeric_limits<float>::infinity(), maxX = -minX;
  };
  [[gnu::noinline]] LightSpread GatherLights() {
    byX.resize(lights.size());
    wideSlots.resize(lights.size());
    size_t n = 0, wideCount = 0;
    float widest = 0.0f;
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
    for (size_t i = 0; i < lights.size(); ++i) {
      const SweptBounds* narrow = NarrowLight(i, &wideCount);
      if (!narrow) continue;
      const SweptBounds& box = *narrow;
      const float width = box.hi.x - box.lo.x;
      widest = std::max(widest, width);
      minX = std::min(minX, box.lo.x);
      maxX = std::max(maxX, box.lo.x);
      byX[n++] = {0, static_cast<uint32_t>(i), box.lo.x};
    }
    byX.resize(n);
    return {n, wideCount, widest, minX, maxX};
  }

  // Calls back, in order, with each box in [from, to) that overlaps [lo, hi], four at a time.
  template <class F>
  static void ScanRange(const SortedBoxes& boxes, size_t from, size_t to, Vec3 lo, Vec3 hi, F&& call) {
    auto load = [](const std::vector<float>& v, size_t at) { return LoadFloat4(v.data() + at); };
    for (size_t j = from; j < to; j += 4) {
      const auto hit = (load(boxes.loX, j) <= hi.x) & (load(boxes.hiX, j) >= lo.x) & (load(boxes.loY, j) <= hi.y) &
                       (load(boxes.hiY, j) >= lo.y) & (load(boxes.loZ, j) <= hi.z) & (load(boxes.hiZ, j) >= lo.z);
      if (AnyLane(hit))
        for (size_t k = 0; k < 4 && j + k < to; ++k)
          if (hit[k]) call(j + k);
    }
  }

  // Overlaps are rare: one predictable branch instead of four.
  static bool OverlapsYZ(const Vec3& alo, const Vec3& ahi, const Vec3& blo, const Vec3& bhi) {
    return (blo.y <= ahi.y) & (bhi.y >= alo.y) & (blo.z <= ahi.z) & (bhi.z >= alo.z);
  }

  template <class F>
  void ForBoxesOverlapping(Vec3 lo, Vec3 hi, float widest, F&& call) {
    ScanSorted(FirstNotBelow(sorted.loX.data(), sorted.size, lo.x - widest), lo, hi, call);
  }

  // std::lower_bound without its branch, which a search among bolts mispredicts half the time.
  static size_t FirstNotBelow(const float* v, size_t n, float x) {
    if (n == 0) return 0;
    const float* base = v;
    while (n > 1) {
      const size_t half = n / 2;
      base = base[half - 1] < x ? base + half : base;
      n -= half;
    }
    return static_cast<size_t>(base - v) + (*base < x ? 1 : 0);
  }

  // Calls back, in order, with the place of each sorted box from `from` on that overlaps
  // [lo, hi], four boxes at a time: the scan ends at the first box that starts past hi.x.
  template <class F>
  void ScanSorted(size_t from, Vec3 lo, Vec3 hi, F&& call) {
    ScanSorted(sorted, from, lo, hi, call);
  }
  template <class F>
  static void ScanSorted(const SortedBoxes& boxes, size_t from, Vec3 lo, Vec3 hi, F&& call) {
    auto load = [](const std::vector<float>& v, size_t at) { return LoadFloat4(v.data() + at); };
    for (size_t j = from; j < boxes.size; j += 4) {
      const auto inX = load(boxes.loX, j) <= hi.x;
      if (!inX[0]) return;
      const auto hit = inX & (load(boxes.hiX, j) >= lo.x) & (load(boxes.loY, j) <= hi.y) &
                       (load(boxes.hiY, j) >= lo.y) & (load(boxes.loZ, j) <= hi.z) & (load(boxes.hiZ, j) >= lo.z);
      if (AnyLane(hit))
        for (size_t k = 0; k < 4 && j + k < boxes.size; ++k)
          if (hit[k]) call(j + k);
      if (!inX[3]) return;
    }
  }

  void LightPair(PhysicsProxy* light, PhysicsProxy* other) {
    if ((light->flags & other->flags & kFlagCheck) && PairFilter::Ignored(light, other)) return;
    SweepPair(light, other, true);
  }

  void SweepPair(const PhysicsProxy* mover, const PhysicsProxy* other, bool analytic) {
    bool trigger = mover->trigger || other->trigger;
    // Relative motion: hold the other where it ended and shift the mover's start by its travel.
    Vec3 otherTravel = other->stepEnd - other->stepStart;
    for (Collider::Shape* m : mover->members) {
      const ShapeGeometry& gm = StepGeometry(m);
      Vec3 offset = gm.position - mover->stepEnd;
      // Solid movers are swept along where they were heading, so a hit that stopped them counts.
      Vec3 p1 = (analytic ? mover->stepEnd : mover->sweepEnd) + offset;
      Vec3 p0 = mover->stepStart + offset + otherTravel;
      Vec3 path = p1 - p0;
      if (!analytic && path.SqrMagnitude() < 1e-10f) continue;
      float r = gm.InnerRadius();
      for (Collider::Shape* o : other->members) {
        if (!analytic && Touching(PairKey(m->serial, o->serial))) continue;
        const ShapeGeometry& go = StepGeometry(o);
        float t = 0.0f;
        if (!SweepSphere(go, p0, p1, r, &t)) continue;
        Vec3 point{}, normal{};
        if (!trigger) {
          Vec3 at = p0 + path * t;
          point = ClosestPoint(go, at);
          normal = (at - point).Normalized();
          if (normal == Vec3{}) normal = -path.Normalized();
        }
        AddContact(m, o, trigger, point, normal, 0.0f, &raw);
      }
    }
  }

  static ContactEvent MakeEvent(EventType type, const Contact& c) {
    ContactEvent e;
    e.type = type;
    e.serialA = c.serialA;
    e.serialB = c.serialB;
    e.a = c.a->owner;
    e.b = c.b->owner;
    e.bodyA = c.a->body ? c.a->body->owner : nullptr;
    e.bodyB = c.b->body ? c.b->body->owner : nullptr;
    e.point = c.point;
    e.normal = c.normal;
    Vec3 va = c.a->body ? c.a->body->preVelocity : Vec3{};
    Vec3 vb = c.b->body ? c.b->body->preVelocity : Vec3{};
    e.relativeVelocity = va - vb;
    return e;
  }

  void BuildEvents() {
    std::sort(removedSerials.begin(), removedSerials.end());
    std::sort(droppedKeys.begin(), droppedKeys.end());
    auto gone = [this](const Contact& c) {
      return std::binary_search(removedSerials.begin(), removedSerials.end(), c.serialA) ||
             std::binary_search(removedSerials.begin(), removedSerials.end(), c.serialB) ||
             std::binary_search(droppedKeys.begin(), droppedKeys.end(), c.key);
    };
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
      if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
        if (previous[i].trigger && !gone(previous[i])) events.push_back(MakeEvent(EventType::TriggerExit, previous[i]));
        ++i;
      } else if (i == previous.size() || current[j].key < previous[i].key) {
        EventType type = current[j].trigger ? EventType::TriggerEnter : EventType::CollisionEnter;
        events.push_back(MakeEvent(type, current[j]));
        ++j;
      } else {
        if (!current[j].trigger) events.push_back(MakeEvent(EventType::CollisionStay, current[j]));
        ++i;
        ++j;
      }
    }
    previous.swap(current);
    removedSerials.clear();
    droppedKeys.clear();
  }

  // [SECTION] dispatch
  static bool Live(const Collider* c, uint32_t serial) {
    return c && c->shape_ && c->shape_->serial == serial && c->isActiveAndEnabled();
  }

  template <class F>
  static void CallComponents(GameObject* o, F&& call) {
    Ref<GameObject> alive(o);
    size_t n = o->components().size();
    for (size_t i = 0; i < n && alive && i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (c->awoken() && c->isActiveAndEnabled()) call(c);
    }
  }

  static void Deliver(const ContactEvent& c, Collider* self, Collider* other, bool selfIsB) {
    Rigidbody* selfBody = (selfIsB ? c.bodyB : c.bodyA).Get();
    Rigidbody* otherBody = (selfIsB ? c.bodyA : c.bodyB).Get();
    GameObject* first = self->gameObject();
    Ref<GameObject> second(selfBody && selfBody->gameObject() != first ? selfBody->gameObject() : nullptr);
    Collision collision;
    collision.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
    collision.collider = other;
    collision.rigidbody = otherBody;
    collision.point = c.point;
    collision.normal = selfIsB ? -c.normal : c.normal;
    collision.relativeVelocity = selfIsB ? -c.relativeVelocity : c.relativeVelocity;
    auto call = [&](Component* comp) {
      switch (c.type) {
        case EventType::TriggerEnter: comp->OnTriggerEnter(other); break;
        case EventType::TriggerExit: comp->OnTriggerExit(other); break;
        case EventType::CollisionEnter: comp->OnCollisionEnter(collision); break;
        case EventType::CollisionStay: comp->OnCollisionStay(collision); break;
      }
    };
    CallComponents(first, call);
    if (GameObject* g = second.Get()) CallComponents(g, call);
  }

  void Dispatch() {
    std::vector<ContactEvent> batch;
    batch.swap(events);
    for (const ContactEvent& e : batch) {
      // Both sides hear of a contact once it starts; a side that died earlier in this batch is skipped.
      Collider* a = e.a.Get();
      Collider* b = e.b.Get();
      if (!Live(a, e.serialA) || !Live(b, e.serialB)) continue;
      Deliver(e, a, b, false);
      Deliver(e, b, a, true);
    }
    if (events.empty()) {
      batch.clear();
      events.swap(batch);
    }
  }

  PhysicsWorld* owner = nullptr;
};

PhysicsWorld::Impl::~Impl() {
  for (Collider::Shape* s : shapes) RemoveObject(s->ownProxy);
  for (Rigidbody::Body* b : bodies) RemoveObject(b->proxy);
  for (Collider::Shape* s : shapes) {
    s->owner->shape_ = nullptr;
    shapePool.Delete(s);
  }
  for (Rigidbody::Body* b : bodies) {
    b->owner->body_ = nullptr;
    b->owner->light_ = false;
    bodyPool.Delete(b);
  }
}

// [SECTION] body access for the components

Vec3 BodyVelocity(const Rigidbody::Body& b) {
  return b.VelocitiesHeld() ? b.LightVelocity() : FromBt(b.rb->getLinearVelocity());
}
void SetBodyVelocity(Rigidbody::Body& b, Vec3 v) {
  if (b.VelocitiesHeld()) b.LightVelocity() = v;
  else b.rb->setLinearVelocity(ToBt(v));
}
Vec3 BodyAngularVelocity(const Rigidbody::Body& b) {
  return b.VelocitiesHeld() ? b.LightAngularVelocity() : FromBt(b.rb->getAngularVelocity());
}
void SetBodyAngularVelocity(Rigidbody::Body& b, Vec3 w) {
  if (b.VelocitiesHeld()) b.LightAngularVelocity() = w;
  else b.rb->setAngularVelocity(ToBt(w));
}

void GetBodyPose(const Rigidbody::Body& b, Vec3* position, Quat* rotation) {
  if (b.light) {
    *position = b.lastPosition;
    *rotation = b.lastRotation;
    return;
  }
  if (b.poseKept) {
    *position = b.keptPosition;
    *rotation = b.keptRotation;
    return;
  }
  if (!b.rb) {
    // Not made yet: the pose it will start at, as Bullet will give it back.
    const btTransform start = Pose(b.lastPosition, b.lastRotation);
    *position = FromBt(start.getOrigin());
    *rotation = FromBt(start.getRotation());
    return;
  }
  const btTransform& w = b.rb->getWorldTransform();
  *position = FromBt(w.getOrigin());
  *rotation = FromBt(w.getRotation());
}

void TeleportBody(Rigidbody::Body& b) {
  const Transform* t = b.transform;
  b.lastPosition = t->position();
  b.lastRotation = t->rotation();
  b.ForgetDrive();
  btRigidBody* rb = b.rb.get();
  if (b.light || !rb) {
    if (b.light && b.listedLight) {
      PhysicsWorld::Impl::SweptBounds& box = b.impl->lightBounds[b.lightSlot];
      PhysicsWorld::Impl::SweptBox(b, b.lastPosition, b.lastRotation, b.lastPosition, b.lastRotation, &box.lo,
                                   &box.hi);
    }
    return;
  }
  const btTransform pose = PoseInline(b.lastPosition, b.lastRotation);
  if (b.kinematic) rb->setWorldTransform(pose);
  else b.impl->MoveBulletPose(&b, pose);
  b.poseKept = false;
  b.impl->PlaceRidingTriggers(&b, true, false);
  b.impl->MarkAabbStale(&b);
}

ShapeGeometry SimulatedGeometry(const Collider::Shape& s) {
  ShapeGeometry g = s.local;
  Vec3 p;
  Quat q;
  if (s.body && s.body->light) {
    p = s.body->lastPosition;
    q = s.body->lastRotation;
  } else if (s.proxy && s.proxy->object) {
    const btTransform& w = s.proxy->object->getWorldTransform();
    p = FromBt(w.getOrigin());
    q = FromBt(w.getRotation());
    if (s.proxy == &s.ownProxy) {
      // Its own object sits at the shape's pose already (static colliders, riding triggers).
      g.position = p;
      g.rotation = q;
      return g;
    }
  } else {
    return MakeShapeGeometry(*s.owner);
  }
  g.position = p + q * s.local.position;
  g.rotation = q * s.local.rotation;
  return g;
}

// [SECTION] PhysicsWorld

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->appliedGravity = gravity;
  impl_->dynamics.setGravity(ToBt(gravity));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

void PhysicsWorld::DispatchContacts() { impl_->Dispatch(); }

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius) {
  impl_->FlushDirty();
  impl_->FlushAabbs();
  struct Gather final : btBroadphaseAabbCallback {
    std::vector<PhysicsProxy*> found;
    bool process(const btBroadphaseProxy* p) override {
      if (PhysicsProxy* proxy = ProxyOf(p)) found.push_back(proxy);
      return true;
    }
  } gather;
  radius = std::max(radius, 0.0f);
  Vec3 r{radius, radius, radius};
  impl_->broadphase.aabbTest(ToBt(centre - r), ToBt(centre + r), gather);
  std::vector<Collider::Shape*> hits;
  for (PhysicsProxy* p : gather.found) {
    if (!p->inWorld) continue;
    for (Collider::Shape* s : p->members) {
      if (!s->owner->isActiveAndEnabled()) continue;
      Vec3 closest = ClosestPoint(SimulatedGeometry(*s), centre);
      if ((closest - centre).SqrMagnitude() <= radius * radius) hits.push_back(s);
    }
  }
  for (size_t i = 0; i < impl_->lights.size(); ++i) {
    const Rigidbody::Body* b = impl_->lights[i];
    if (!b) continue;
    const Vec3 &lo = impl_->lightBounds[i].lo, &hi = impl_->lightBounds[i].hi;
    if (centre.x + radius < lo.x || centre.x - radius > hi.x || centre.y + radius < lo.y || centre.y - radius > hi.y ||
        centre.z + radius < lo.z || centre.z - radius > hi.z)
      continue;
    for (Collider::Shape* s : b->proxy.members) {
      if (!s->owner->isActiveAndEnabled()) continue;
      Vec3 closest = ClosestPoint(SimulatedGeometry(*s), centre);
      if ((closest - centre).SqrMagnitude() <= radius * radius) hits.push_back(s);
    }
  }
  std::sort(hits.begin(), hits.end(), BySerial);
  std::vector<Collider*> out;
  out.reserve(hits.size());
  for (Collider::Shape* s : hits) out.push_back(s->owner);
  return out;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit) {
  impl_->FlushDirty();
  impl_->FlushAabbs();
  Vec3 d = direction.Normalized();
  if (d == Vec3{} || !(maxDistance > 0.0f)) return false;
  maxDistance = std::min(maxDistance, kMaxRayLength);
  struct Closest final : btCollisionWorld::RayResultCallback {
    Collider::Shape* shape = nullptr;
    btVector3 normal{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider::Shape* s = MemberAt(ProxyOf(r.m_collisionObject), child);
      if (!s || !s->owner->isActiveAndEnabled()) return m_closestHitFraction;
      shape = s;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } closest;
  closest.m_collisionFilterGroup = kGroupDynamic;
  closest.m_collisionFilterMask = kGroupSolid;
  Vec3 to = origin + d * maxDistance;
  impl_->dynamics.rayTest(ToBt(origin), ToBt(to), closest);
  if (!closest.shape) return false;
  if (hit) {
    hit->collider = closest.shape->owner;
    hit->distance = closest.m_closestHitFraction * maxDistance;
    hit->point = origin + d * hit->distance;
    hit->normal = FromBt(closest.normal).Normalized();
  }
  return true;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  Collider::Shape* sa = a->shape_;
  Collider::Shape* sb = b->shape_;
  // A collider that is not enabled has nothing to ignore; it forgets its ignores when disabled.
  if (!sa || !sb) return;
  bool has = sa->ignoreOne == sb || sb->ignoreOne == sa ||
             std::find(sa->ignores.begin(), sa->ignores.end(), sb) != sa->ignores.end();
  if (has == ignore) return;
  impl_->FlushDirty();
  PhysicsProxy* pa = sa->proxy;
  PhysicsProxy* pb = sb->proxy;
  btOverlappingPairCache* pairs = impl_->broadphase.getOverlappingPairCache();
  bool linked = pa && pb && pa != pb && pa->inWorld && pb->inWorld;
  // Only a pair that Bullet tracks needs current boxes (a bolt is not in Bullet at all).
  if (linked) impl_->FlushAabbs();
  if (ignore) {
    // A light body's shape keeps its first ignored collider in a field of its own, which the
    // other only counts; its flags change only with its first such shot.
    bool flagsA = true, flagsB = true;
    if (pa && pa->light && !sa->ignoreOne) {
      flagsB = impl_->HoldOne(sa, sb);
    } else if (pb && pb->light && !sb->ignoreOne) {
      flagsA = impl_->HoldOne(sb, sa);
    } else {
      impl_->TakeSpare(sa->ignores);
      impl_->TakeSpare(sb->ignores);
      sa->ignores.push_back(sb);
      sb->ignores.push_back(sa);
    }
    // Pairs stop silently: no exit for what was touching.
    if (pa && pb)
      for (Collider::Shape* m : pa->members)
        for (Collider::Shape* n : pb->members) impl_->droppedKeys.push_back(PairKey(m->serial, n->serial));
    if (pa && flagsA) impl_->UpdateFlags(*pa);
    if (pb && flagsB) impl_->UpdateFlags(*pb);
    if (linked)
      pairs->removeOverlappingPair(pa->object->getBroadphaseHandle(), pb->object->getBroadphaseHandle(),
                                   &impl_->dispatcher);
  } else {
    if (sa->ignoreOne == sb) {
      impl_->DropOne(sa);
    } else if (sb->ignoreOne == sa) {
      impl_->DropOne(sb);
    } else {
      std::erase(sa->ignores, sb);
      std::erase(sb->ignores, sa);
    }
    if (pa) impl_->UpdateFlags(*pa);
    if (pb) impl_->UpdateFlags(*pb);
    if (linked) {
      // Bullet only looks for new pairs when proxies move; offer this one again now.
      btBroadphaseProxy* ha = pa->object->getBroadphaseHandle();
      btBroadphaseProxy* hb = pb->object->getBroadphaseHandle();
      if (TestAabbAgainstAabb2(ha->m_aabbMin, ha->m_aabbMax, hb->m_aabbMin, hb->m_aabbMax) && !pairs->findPair(ha, hb))
        pairs->addOverlappingPair(ha, hb);
    }
  }
}

void PhysicsWorld::AddBody(Rigidbody* body) { impl_->AddBody(body); }
void PhysicsWorld::RemoveBody(Rigidbody* body) { impl_->RemoveBody(body); }
void PhysicsWorld::AddCollider(Collider* collider) { impl_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider* collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::RefreshBody(Rigidbody* body) { impl_->RefreshBody(body); }
void PhysicsWorld::RefreshCollider(Collider* collider) { impl_->RefreshCollider(collider); }

}  // namespace platform
