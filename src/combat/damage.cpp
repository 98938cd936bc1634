#include "combat/damage.h"

#include <string_view>

#include "combat/damage_manager.h"
#include "missions/menu_start_record.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;

namespace {

// Volumes a projectile flies through without going off: zone borders, the trench, effects.
constexpr std::string_view kPassThroughVolumes[] = {"Particle",      "Bullet",     "Exit",       "ExitFrimmal",
                                                    "ExitVoidmoonII", "TrenchArea", "ExitCloudy", "ExitOssaly",
                                                    "ExitTavisk"};
constexpr std::string_view kPassThroughBodies[] = {"Particle", "Bullet"};

template <size_t N>
bool Listed(const std::string_view (&tags)[N], const std::string& tag) {
  for (std::string_view t : tags)
    if (t == tag) return true;
  return false;
}

}  // namespace

// Answered by the type: registering it on each shot would cost every bolt a handler.
bool Damage::AnswersOwn(std::string_view name) const { return name == "Active"; }

void Damage::ReceiveOwn(std::string_view, const platform::MessageArg&) { Active(); }

void Damage::Start() {
  using Record = MenuStartRecord;
  const int campaign = Record::IsRepublic() ? Record::REPUBLIC : Record::REBELLION;
  if (is_userlaser)
    DamageBase::Damage += 4 * Record::LaserLevel(campaign, Record::CurrentFighter());
  else if (is_userlight)
    DamageBase::Damage += 2 * Record::LightLevel(campaign, Record::CurrentFighter());
  timetemp = time().time;
  if (RandomTimeActive) TimeActive = random().Range(TimeActive * 0.5f, TimeActive);
  // Most shots have no timer: a battle's bolts then cost the update pass nothing.
  ArmFuse(TimeActive);

  // A shot never hits the craft that fired it. Every shot of a battle comes here, so the
  // colliders are walked in place rather than listed.
  GameObject* owner = Owner.Get();
  if (!owner) return;
  const GameObject& self = *gameObject();
  if (!self.GetComponent<platform::Collider>()) return;
  platform::PhysicsWorld& physics = world()->physics();
  owner->ForEachComponentInChildren<platform::Collider>(true, [&](platform::Collider* theirs) {
    self.ForEachComponent<platform::Collider>([&](platform::Collider* c) { physics.IgnoreCollision(c, theirs); });
  });
}

void Damage::Update() {
  if (TimeActive > 0.0f && time().time >= timetemp + TimeActive) Active();
}

void Damage::ArmFuse(float timeActive) {
  TimeActive = timeActive;
  if (TimeActive > 0.0f) ResumeHook(platform::kHookUpdate);
  else PauseHook(platform::kHookUpdate);
}

void Damage::OnTriggerEnter(platform::Collider* other) { NormalDamageTrigger(other); }

void Damage::OnCollisionEnter(const platform::Collision& collision) { NormalDamage(collision); }

void Damage::NormalDamageTrigger(platform::Collider* other) {
  if (!HitedActive || !other) return;
  GameObject* o = other->gameObject();
  if (Listed(kPassThroughVolumes, o->tag()) || o->tag() == gameObject()->tag()) return;
  Hit(o);
}

void Damage::NormalDamage(const platform::Collision& collision) {
  if (!HitedActive || !collision.gameObject) return;
  GameObject* o = collision.gameObject;
  if (Listed(kPassThroughBodies, o->tag()) || o->tag() == gameObject()->tag()) return;
  Hit(o);
}

void Damage::Hit(GameObject* other) {
  if (detonated_) return;
  if (auto* hp = other->GetComponent<DamageManager>()) hp->ApplyDamage(DamageBase::Damage, Owner.Get());
  Active();
}

void Damage::Active() {
  // Two contacts in one step, or the missile's timer, must not detonate twice.
  if (detonated_) return;
  detonated_ = true;
  platform::World& w = *world();
  const platform::Vec3 pos = transform()->position();
  if (!Effect.empty())
    if (GameObject* fx = w.Instantiate(Effect, pos, transform()->rotation())) w.Destroy(fx, LifeTimeEffect);
  if (Explosive) ExplosionDamage();
  if (GameObject* trail = DestroyAfterObject.Get()) {
    trail->transform()->SetParent(nullptr, true);
    if (auto* emitter = trail->GetComponent<platform::ParticleEmitter>()) emitter->emissionRate = 0.0f;
    w.Destroy(trail, DestryAfterDuration);
  }
  w.Destroy(gameObject());
}

void Damage::ExplosionDamage() {
  const platform::Vec3 centre = transform()->position();
  for (platform::Collider* c : world()->physics().OverlapSphere(centre, ExplosionRadius))
    if (auto* body = c->gameObject()->GetComponent<platform::Rigidbody>())
      body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, 3.0f);
}

}  // namespace sortie
