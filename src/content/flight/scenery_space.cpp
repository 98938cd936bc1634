#include "content/flight/scenery_space.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "ambient/spinners.h"
#include "content/kit/cache.h"
#include "content/kit/mesh_builder.h"
#include "content/kit/palette.h"
#include "content/kit/shapes.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"

namespace content::flight {

using platform::Color;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;
using platform::World;
using kit::MeshBuilder;

namespace {

constexpr float kPi = 3.14159265f;

/// How one black hole looks: its core, the disc of gas around it and how that disc turns.
struct BlackHoleLook {
  const char* name;
  float core;        ///< radius of the dark core
  float discInner;   ///< disc radii as multiples of the core
  float discOuter;
  Color hot;         ///< inner edge of the disc
  Color cool;        ///< outer edge, before it fades out
  Vec3 tilt;         ///< of the disc against the template's frame, degrees
  float spin;        ///< disc turn, degrees per second (sign picks the direction)
  uint32_t seed;
  bool jets;         ///< two beams along the spin axis
};

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float Noise01(uint32_t seed, int a, int b) {
  return static_cast<float>(Hash(seed * 7919u + static_cast<uint32_t>(a) * 131u + static_cast<uint32_t>(b)) & 0xFFFFu) /
         65535.0f;
}

/// A flat ring of quads in the XZ plane, each face one colour: bright and white-hot at the inner
/// edge, cooling and fading outwards, broken into uneven streaks so its turning is visible.
void AccretionDisc(MeshBuilder& b, float inner, float outer, Color hot, Color cool, uint32_t seed, int rings,
                   int segments, float swirl) {
  for (int ring = 0; ring < rings; ++ring) {
    const float t0 = static_cast<float>(ring) / static_cast<float>(rings);
    const float t1 = static_cast<float>(ring + 1) / static_cast<float>(rings);
    // Rings bunch toward the inner edge, where the disc is brightest.
    const float r0 = inner + (outer - inner) * t0 * t0;
    const float r1 = inner + (outer - inner) * t1 * t1;
    const float tm = (t0 + t1) * 0.5f;
    for (int s = 0; s < segments; ++s) {
      // Each ring is turned a little further than the one inside it: the streaks curl.
      const float twist = swirl * tm;
      const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments) + twist;
      const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments) + twist;
      const float streak = 0.45f + 0.55f * Noise01(seed, ring, s);
      const float fade = std::pow(1.0f - tm, 1.6f);
      Color c = Color::Lerp(Color::Lerp({1.0f, 0.97f, 0.9f, 1.0f}, hot, std::min(1.0f, tm * 3.0f)), cool, tm);
      c.a = std::min(1.0f, fade * streak * 1.7f);
      const Vec3 p00{std::cos(a0) * r0, 0.0f, std::sin(a0) * r0};
      const Vec3 p01{std::cos(a1) * r0, 0.0f, std::sin(a1) * r0};
      const Vec3 p10{std::cos(a0) * r1, 0.0f, std::sin(a0) * r1};
      const Vec3 p11{std::cos(a1) * r1, 0.0f, std::sin(a1) * r1};
      b.Quad(p00, p10, p11, p01, c);
    }
  }
}

platform::MaterialRef DarkMaterial() {
  static kit::NamedCache<platform::Material> cache;
  return cache.Get("blackhole_core", [] {
    auto m = std::make_shared<platform::Material>();
    m->name = "blackhole_core";
    m->baseColor = {0.0f, 0.0f, 0.0f, 1.0f};
    m->unlit = true;
    return m;
  });
}

/// Glowing gas: vertex colours carry the tint and the alpha its strength. Discs are seen from
/// both sides; the rim shell only from inside, so it glows around the core and not over it.
platform::MaterialRef GasMaterial(const std::string& name, Color tint, bool bothSides = true) {
  static kit::NamedCache<platform::Material> cache;
  return cache.Get(name, [&] {
    auto m = std::make_shared<platform::Material>();
    m->name = name;
    m->baseColor = tint;
    m->unlit = true;
    m->blend = platform::BlendMode::Additive;
    m->depthWrite = false;
    m->doubleSided = bothSides;
    return m;
  });
}

GameObject* Child(World& w, const char* name, GameObject* parent) {
  return w.CreateGameObject(name, parent->transform());
}

template <class T>
void Turn(GameObject* o, float degreesPerSecond) {
  auto* spin = o->AddComponent<T>();
  spin->helicoper1 = o->transform();
  spin->xyz = 1;
  spin->rotateSpeed = degreesPerSecond;
}

/// A black hole: a core that reflects nothing inside a thin rim of bent light, and a glowing
/// accretion disc that turns around it (its outer half slower than the inner).
GameObject* BuildBlackHole(World& w, const BlackHoleLook& look) {
  const std::string id = look.name;
  // Like the suns, a black hole is a backdrop the fight passes by: nothing collides with it.
  GameObject* root = w.CreateGameObject(look.name);

  GameObject* core = Child(w, "Core", root);
  core->AddComponent<platform::MeshRenderer>(
      kit::CachedMesh(id + "_core", [&](MeshBuilder& b) { b.Icosphere({}, look.core, 2, Color::White()); }),
      DarkMaterial());

  // Bent light hugging the core, inside a wider, fainter halo.
  GameObject* rim = Child(w, "Rim", root);
  rim->AddComponent<platform::MeshRenderer>(
      kit::CachedMesh(id + "_rim", [&](MeshBuilder& b) { kit::AtmosphereShell(b, {}, look.core, 2, 0.12f); }),
      GasMaterial(id + "_rim", kit::WithAlpha(Color::Lerp(look.hot, Color::White(), 0.3f), 0.7f), false));
  GameObject* halo = Child(w, "Halo", root);
  halo->AddComponent<platform::MeshRenderer>(
      kit::CachedMesh(id + "_halo", [&](MeshBuilder& b) { kit::AtmosphereShell(b, {}, look.core, 2, 0.7f); }),
      GasMaterial(id + "_halo", kit::WithAlpha(look.hot, 0.18f), false));

  GameObject* disc = Child(w, "AccretionDisc", root);
  disc->transform()->SetLocalRotation(Quat::Euler(look.tilt));
  GameObject* inner = Child(w, "InnerDisc", disc);
  const float r = look.core;
  const float mid = (look.discInner + look.discOuter) * 0.45f;
  inner->AddComponent<platform::MeshRenderer>(kit::CachedMesh(id + "_disc_inner",
                                                              [&](MeshBuilder& b) {
                                                                AccretionDisc(b, r * look.discInner, r * mid, look.hot,
                                                                              look.cool, look.seed, 6, 40, 0.9f);
                                                                b.Torus({}, r * look.discInner * 0.92f, r * 0.05f, 40, 4,
                                                                        {1.0f, 0.95f, 0.85f, 1.0f});
                                                              }),
                                              GasMaterial(id + "_disc", Color::White()));
  Turn<sortie::blackhole_rotate>(inner, look.spin);
  GameObject* outer = Child(w, "OuterDisc", disc);
  outer->AddComponent<platform::MeshRenderer>(
      kit::CachedMesh(id + "_disc_outer",
                      [&](MeshBuilder& b) {
                        AccretionDisc(b, r * mid, r * look.discOuter, Color::Lerp(look.hot, look.cool, 0.5f),
                                      look.cool, look.seed + 17u, 7, 56, 1.6f);
                      }),
      GasMaterial(id + "_disc", Color::White()));
  Turn<sortie::blackhole_rotate>(outer, look.spin * 0.45f);

  if (look.jets) {
    GameObject* jets = Child(w, "Jets", disc);
    jets->AddComponent<platform::MeshRenderer>(
        kit::CachedMesh(id + "_jets",
                        [&](MeshBuilder& b) {
                          for (float s : {1.0f, -1.0f}) {
                            auto frame = b.At({0.0f, s * r * 4.0f, 0.0f}, Quat::Euler(s > 0.0f ? -90.0f : 90.0f, 0.0f, 0.0f));
                            b.Cone({}, r * 0.35f, r * 6.0f, 10, kit::WithAlpha(look.hot, 0.45f), false);
                          }
                        }),
        GasMaterial(id + "_jets", Color::White()));
  }

  // The disc lights craft that fly close past it.
  GameObject* glow = Child(w, "DiscLight", root);
  auto* light = glow->AddComponent<platform::Light>();
  light->type = platform::LightType::Point;
  light->color = look.hot;
  light->intensity = 1.4f;
  light->range = r * look.discOuter * 3.0f;
  return root;
}

/// A world of cooling crust over molten rock, turned by the planet spinner.
GameObject* BuildMagmaPlanet(World& w) {
  constexpr float kRadius = 1000.0f;
  GameObject* root = w.CreateGameObject("PlaneMagama");
  root->SetTag("Scene");
  root->AddComponent<platform::SphereCollider>()->radius = kRadius;
  GameObject* globe = Child(w, "Globe", root);
  globe->transform()->SetLocalScale({kRadius, kRadius, kRadius});
  globe->transform()->SetLocalRotation(Quat::Euler(0.0f, 0.0f, 12.0f));
  globe->AddComponent<platform::MeshRenderer>(
      kit::CachedMesh("planet_magma", [](MeshBuilder& b) { kit::Planet(b, {}, 1.0f, 4, kit::PlanetKind::Lava, 31u); }),
      kit::PlanetMaterial(kit::PlanetKind::Lava));
  Turn<sortie::plane_rotate>(globe, 1.2f);
  GameObject* air = Child(w, "Atmosphere", root);
  air->transform()->SetLocalScale({kRadius, kRadius, kRadius});
  air->AddComponent<platform::MeshRenderer>(
      kit::CachedMesh("atmosphere_magma", [](MeshBuilder& b) { kit::AtmosphereShell(b, {}, 1.0f, 3, 0.07f); }),
      kit::AtmosphereMaterial(kit::PlanetKind::Lava));
  return root;
}

}  // namespace

void RegisterDeepSpaceScenery() {
  using platform::templates::Register;
  static const BlackHoleLook kHoles[] = {
      {"blackhole1", 55.0f, 1.5f, 5.5f, {1.0f, 0.72f, 0.3f, 1.0f}, {0.85f, 0.3f, 0.08f, 1.0f}, {14.0f, 0.0f, 8.0f},
       28.0f, 101u, false},
      {"blackhole2", 40.0f, 1.6f, 4.6f, {0.6f, 0.8f, 1.0f, 1.0f}, {0.45f, 0.25f, 0.95f, 1.0f}, {-22.0f, 30.0f, 0.0f},
       -42.0f, 202u, true},
      {"blackhole3", 75.0f, 1.4f, 4.2f, {1.0f, 0.45f, 0.35f, 1.0f}, {0.7f, 0.08f, 0.3f, 1.0f}, {28.0f, 0.0f, -16.0f},
       20.0f, 303u, false},
  };
  for (const BlackHoleLook& look : kHoles) Register(look.name, [&look](World& w) { return BuildBlackHole(w, look); });
  Register("PlaneMagama", BuildMagmaPlanet);
}

}  // namespace content::flight
