/*
 * Registers the planets, suns and asteroid under the names scenes instantiate them by, then adds
 * the deep-space set. Each template is a function that assembles its object afresh in the given
 * world, while meshes and glow materials come from caches and are shared between instances. Planet
 * and sun meshes have unit size, and the transforms scale them to their radius. Planets and the
 * asteroid carry a collider and the "Scene" tag; suns have neither, so craft fly through them.
 */
#include "content/flight/scenery_templates.h"

#include <cmath>
#include <string>

#include "content/flight/effects.h"
#include "content/flight/scenery_space.h"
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
using kit::PlanetKind;

namespace {

platform::MeshRef PlanetMesh(PlanetKind kind, uint32_t seed) {
  // The key holds both inputs that shape the mesh; leaving one out would hand one planet another's
  // surface.
  return kit::CachedMesh("planet_" + std::to_string(static_cast<int>(kind)) + "_" + std::to_string(seed),
                         [&](MeshBuilder& b) { kit::Planet(b, {}, 1.0f, 4, kind, seed); });
}

// One shell serves both the planets' air and the suns' halos, so it must stay at unit size and
// uncoloured by its user.
platform::MeshRef AtmosphereMesh() {
  return kit::CachedMesh("atmosphere_shell", [](MeshBuilder& b) { kit::AtmosphereShell(b, {}, 1.0f, 3, 0.05f); });
}

/// A planet of radius r: a slowly turning globe, its air and a solid core tagged as scenery.
GameObject* BuildPlanet(World& w, const char* name, PlanetKind kind, uint32_t seed, float r, Vec3 tilt) {
  GameObject* root = w.CreateGameObject(name);
  root->SetTag("Scene");
  // The root is left unscaled and only its children are stretched, so r goes to the collider as it
  // is.
  root->AddComponent<platform::SphereCollider>()->radius = r;
  GameObject* globe = w.CreateGameObject("Globe", root->transform());
  globe->transform()->SetLocalScale({r, r, r});
  globe->transform()->SetLocalRotation(Quat::Euler(tilt));
  globe->AddComponent<platform::MeshRenderer>(PlanetMesh(kind, seed), kit::PlanetMaterial(kind));
  // Spin turns in the globe's own space, so the axis follows the tilt set above. At 0.6 degrees
  // per second a full turn takes ten minutes.
  globe->AddComponent<Spin>()->degreesPerSecond = {0.0f, 0.6f, 0.0f};
  // An atmosphere alpha of zero marks a kind without air, which gets no shell.
  if (kit::Tones(kind).atmosphere.a > 0.0f) {
    GameObject* air = w.CreateGameObject("Atmosphere", root->transform());
    air->transform()->SetLocalScale({r, r, r});
    air->AddComponent<platform::MeshRenderer>(AtmosphereMesh(), kit::AtmosphereMaterial(kind));
  }
  return root;
}

platform::MaterialRef GlowMaterial(const std::string& name, Color c, bool additive) {
  static kit::NamedCache<platform::Material> cache;
  // The name alone is the key: a second call with the same name and another colour would get the
  // first material back. BuildSun therefore puts the sun's name in front.
  return cache.Get(name, [&] {
    auto m = std::make_shared<platform::Material>();
    m->name = name;
    m->baseColor = c;
    m->emissive = additive ? c : kit::WithAlpha(c, 1.0f);
    m->unlit = true;
    if (additive) {
      m->blend = platform::BlendMode::Additive;
      // The halo must not fill the depth buffer, or it would hide things drawn after it that lie
      // behind it.
      m->depthWrite = false;
    }
    return m;
  });
}

/// A distant star: a glowing ball inside a soft halo; it lights nothing by itself.
GameObject* BuildSun(World& w, const char* name, Color core, Color halo, float r) {
  GameObject* root = w.CreateGameObject(name);
  root->AddComponent<platform::MeshRenderer>(
      kit::CachedMesh("sun_ball", [](MeshBuilder& b) { b.Icosphere({}, 1.0f, 3, Color::White()); }),
      GlowMaterial(std::string(name) + "_core", core, false));
  root->transform()->SetLocalScale({r, r, r});
  GameObject* glow = w.CreateGameObject("Halo", root->transform());
  // This multiplies the root's scale: a sun of radius 160 gets a halo of 384, and rescaling the
  // root later carries the halo along.
  glow->transform()->SetLocalScale({2.4f, 2.4f, 2.4f});
  glow->AddComponent<platform::MeshRenderer>(AtmosphereMesh(), GlowMaterial(std::string(name) + "_halo", halo, true));
  return root;
}

}  // namespace

void RegisterSceneryTemplates() {
  using platform::templates::Register;
  Register("planet2", [](World& w) { return BuildPlanet(w, "planet2", PlanetKind::Gas, 2u, 1400.0f, {20, 0, 10}); });
  Register("planet3", [](World& w) { return BuildPlanet(w, "planet3", PlanetKind::Moon, 3u, 500.0f, {0, 0, 0}); });
  Register("planet4", [](World& w) { return BuildPlanet(w, "planet4", PlanetKind::Ocean, 4u, 900.0f, {15, 0, 5}); });
  Register("planet5", [](World& w) { return BuildPlanet(w, "planet5", PlanetKind::Desert, 5u, 1100.0f, {5, 0, 20}); });
  Register("sun", [](World& w) { return BuildSun(w, "sun", {1.0f, 0.86f, 0.6f, 1.0f}, {1.0f, 0.7f, 0.35f, 0.5f}, 160.0f); });
  Register("bluesun", [](World& w) { return BuildSun(w, "bluesun", {0.7f, 0.85f, 1.0f, 1.0f}, {0.35f, 0.6f, 1.0f, 0.5f}, 120.0f); });
  Register("asteroid", [](World& w) {
    GameObject* rock = w.CreateGameObject("asteroid");
    rock->SetTag("Scene");
    // The sphere covers the main rock only; the small pieces circle well outside it.
    rock->AddComponent<platform::SphereCollider>()->radius = 70.0f;
    auto mesh = kit::CachedMesh("asteroid_big", [](MeshBuilder& b) {
      b.Asteroid({}, 80.0f, 2, 0.3f, 23u, Color::Hex(0x7A7066));
      for (int i = 0; i < 6; ++i) {
        // Steps of 1.05 radians are about 60 degrees, so six pieces go once round. For i = 1 the
        // piece sits near (75, 39, 130) with size 22. Being part of the same mesh, they turn with
        // the rock.
        const float a = static_cast<float>(i) * 1.05f;
        b.Asteroid({std::cos(a) * 150.0f, std::sin(a * 1.7f) * 40.0f, std::sin(a) * 150.0f}, 18.0f + 4.0f * i, 1, 0.4f,
                   40u + static_cast<uint32_t>(i), Color::Hex(0x6E6660));
      }
    });
    rock->AddComponent<platform::MeshRenderer>(mesh, kit::RockMaterial());
    rock->AddComponent<Spin>()->degreesPerSecond = {0.0f, 1.5f, 0.4f};
    return rock;
  });
  RegisterDeepSpaceScenery();
}

}  // namespace content::flight
