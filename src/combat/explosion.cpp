/*
 * Runs the one-time effects of a blast as its objects start: a random sound, a push on nearby
 * bodies, scattered debris and timed removal. The work is done in Start, so fields have to be
 * filled in before then. The components share no state and can be combined on one effect object.
 */
#include "combat/explosion.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::Vec3;

namespace {

void PlayOne(platform::Component& c, const std::vector<platform::AudioClipRef>& clips) {
  if (clips.empty()) return;
  // Using the result as an index relies on the integer Range leaving out its upper end; the check
  // above keeps an empty list from reaching it.
  const auto& clip = clips[static_cast<size_t>(c.random().Range(0, static_cast<int>(clips.size())))];
  if (clip) c.world()->audio.PlayClipAtPoint(clip, c.transform()->position());
}

}  // namespace

void Explosion::Start() {
  const Vec3 centre = transform()->position();
  const float radius = static_cast<float>(Radius);
  std::vector<platform::Collider*> hits = world()->physics().OverlapSphere(centre, radius);
  PlayOne(*this, Sounds);
  // A body made of several colliders is pushed once.
  std::vector<platform::Rigidbody*> pushed;
  for (platform::Collider* hit : hits) {
    platform::Rigidbody* body = hit->attachedRigidbody();
    // Colliders without a body have nothing to push and are skipped.
    if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    pushed.push_back(body);
    body->AddExplosionForce(static_cast<float>(Force), centre, radius, kExplosionLift);
  }
}

void ExplosionObject::Start() {
  PlayOne(*this, Sounds);
  if (PieceTemplate.empty()) return;
  platform::World& w = *world();
  platform::Random& rng = random();
  const Vec3 origin = transform()->position();
  const platform::Quat rotation = transform()->rotation();
  for (int n = 0; n < Num; ++n) {
    // Dividing by ten below turns these into offsets of about one unit either way on x and z, but
    // up to about two on y, so debris starts mostly above the centre.
    const float i = static_cast<float>(rng.Range(-10, 10));
    const float j = static_cast<float>(rng.Range(-10, 20));
    const float k = static_cast<float>(rng.Range(-10, 10));
    platform::GameObject* piece = w.Instantiate(PieceTemplate, origin + Vec3{i, j, k} / 10.0f, rotation);
    if (!piece) continue;
    w.Destroy(piece, LifeTimeObject);
    const int size = RandomScale ? rng.Range(1, Scale) : Scale;
    // A size below 1, such as a fixed Scale of 0, leaves the piece at its template's own scale.
    if (size >= 1) {
      const float s = static_cast<float>(size);
      piece->transform()->SetLocalScale({s, s, s});
    }
    if (auto* body = piece->GetComponent<platform::Rigidbody>()) {
      const float x = rng.Range(-Force.x, Force.x);
      const float y = rng.Range(-Force.y, Force.y);
      const float z = rng.Range(-Force.z, Force.z);
      body->AddForce({x, y, z});
    }
  }
}

void DeadTime::Start() { world()->Destroy(gameObject(), LifeTime); }

}  // namespace sortie
