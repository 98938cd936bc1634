/*
 * Small behaviours driven by Start and Update: a light fading from its starting brightness, a
 * random tumble, a steady turn, and a group that swaps itself for craft. Start records or sets
 * what is needed once, and the fade and the turn then follow the world's clock.
 */
#include "content/flight/effects.h"

#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace content::flight {

using platform::Vec3;

void FadeLight::Start() {
  start_ = time().time;
  if (auto* light = GetComponent<platform::Light>()) intensity_ = light->intensity;
}

void FadeLight::Update() {
  auto* light = GetComponent<platform::Light>();
  if (!light) return;
  // A duration of zero or less goes straight to dark instead of dividing by zero.
  const float t = duration > 0.0f ? (time().time - start_) / duration : 1.0f;
  light->intensity = intensity_ * (1.0f - platform::Clamp01(t));
}

void Tumble::Start() {
  if (auto* body = GetComponent<platform::Rigidbody>()) {
    const float m = maxRadiansPerSecond;
    body->SetAngularVelocity({random().Range(-m, m), random().Range(-m, m), random().Range(-m, m)});
  }
}

void Spin::Update() { transform()->Rotate(degreesPerSecond * time().deltaTime, platform::Space::Self); }

void CraftGroup::Start() {
  platform::Transform* t = transform();
  const Vec3 centre = t->position();
  const platform::Quat heading = t->rotation();
  for (int i = 0; i < count; ++i) {
    // Leader ahead, the others staggered back to either side.
    const int rank = (i + 1) / 2;
    const float side = i == 0 ? 0.0f : (i % 2 == 1 ? 1.0f : -1.0f);
    // With spacing 40, i = 1 gives (40, 6, -32) and i = 2 gives (-40, 12, -32), before the heading
    // turns them.
    const Vec3 offset{side * spacing * static_cast<float>(rank), 0.15f * spacing * static_cast<float>(i % 3),
                      -spacing * 0.8f * static_cast<float>(rank)};
    if (platform::GameObject* o = world()->Instantiate(craft, centre + heading * offset, heading)) o->SetTag(tag);
  }
  world()->Destroy(gameObject());
}

}  // namespace content::flight
