/*
 * Builds the meshes for the ground war and for the planets and stations seen from space, out of
 * boxes, cylinders, spheres and noise-driven height fields. Each function hands kit::CachedMesh a
 * name and a lambda that fills a MeshBuilder, and returns the resulting mesh; the functions share
 * no other state and can be called in any order. Joints, muzzles and colliders are not made here:
 * the ground templates place them with numbers that follow these shapes, so a change of size here
 * usually needs a matching change there. Cylinders and cones run along the builder's Z axis and
 * are turned when they must stand upright.
 */
#include "content/ground/ground_models.h"

#include <array>
#include <cmath>
#include <string>

#include "content/kit/mesh_builder.h"
#include "content/kit/noise.h"
#include "content/kit/palette.h"
#include "content/kit/shapes.h"

namespace content::ground {

using kit::Caps;
using kit::Family;
using kit::MeshBuilder;
using kit::Shade;
using kit::Side;
using platform::Color;
using platform::MeshRef;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

// Republic walkers and tanks are painted in the Drekk family: they are the enemy on the ground.
const kit::ColorFamily& Foe() { return Family(Side::Drekk); }
// The Rebellion's colours, used for the base, the freighter and the transport.
const kit::ColorFamily& Friend() { return Family(Side::Rebellion); }

}  // namespace

// [SECTION] walker parts

MeshRef WalkerBody() {
  return kit::CachedMesh("ground_walker_body", [](MeshBuilder& b) {
    const auto& f = Foe();
    // A long armoured hull on four hips; the hips sit at y 110 of the walker.
    b.TaperedBox({0, 118, 0}, {56, 34, 110}, {40, 26}, {0, -2}, f.hull);
    // The back plate spans y 134 to 146 and so sinks one unit into the hull, whose top is at 135.
    // Such small overlaps keep gaps from showing between parts.
    b.Box({0, 140, -6}, {44, 12, 80}, f.hullLight);
    b.Box({0, 100, 0}, {48, 8, 96}, f.hullDark);
    for (float x : {-18.0f, 18.0f}) b.Box({x, 136, -40}, {4, 6, 20}, f.accent);
    b.Cylinder({0, 118, -58}, 10, 8, 8, f.hullDark);
  });
}

MeshRef WalkerHead() {
  return kit::CachedMesh("ground_walker_head", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.TaperedBox({0, 0, 14}, {30, 22, 30}, {20, 12}, {0, -3}, f.hull);
    b.Box({0, 4, 24}, {22, 4, 10}, kit::GlowColor(kit::Glow::Red));
    b.Box({0, -10, 4}, {18, 6, 20}, f.hullDark);
  });
}

// The barrel starts at the gun's origin, so the gun turns about its breech. The end ring reaches z
// 31, and the walker template puts the muzzle point at z 32, just clear of it.
MeshRef WalkerGun() {
  return kit::CachedMesh("ground_walker_gun", [](MeshBuilder& b) {
    b.Cylinder({0, 0, 14}, 2.5f, 28, 6, kit::colors::kMetalDark);
    b.Cylinder({0, 0, 29}, 3.5f, 4, 6, Foe().accent);
  });
}

MeshRef WalkerHip() {
  return kit::CachedMesh("ground_walker_hip", [](MeshBuilder& b) {
    b.Push();
    // The quarter turn about Y lays the cylinder along X, so the hip reads as an axle running
    // across the body.
    b.Rotate(Vec3{0, 90, 0});
    b.Cylinder({0, 0, 0}, 9, 14, 8, Foe().hullDark);
    b.Pop();
  });
}

MeshRef WalkerThigh() {
  return kit::CachedMesh("ground_walker_thigh", [](MeshBuilder& b) {
    const auto& f = Foe();
    // Hangs from the joint: 50 tall and centred at y -25, it runs from 0 down to -50. The knee
    // block below is centred at -48, which is where the walker template hangs the shin.
    b.TaperedBox({0, -25, 0}, {14, 50, 16}, {10, 44}, {0, 0}, f.hull);
    b.Box({0, -48, 0}, {16, 8, 16}, f.hullDark);
  });
}

MeshRef WalkerShin() {
  return kit::CachedMesh("ground_walker_shin", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.Box({0, -28, 0}, {11, 56, 12}, f.hullLight);
    b.Box({0, -20, 0}, {12, 4, 13}, f.accent);
    // The foot spans y -55 to -61. With the hip at 106 and the knee 48 below it, a straight leg
    // ends at 106 - 48 - 61 = -3, so the sole dips slightly under the walker's origin.
    b.TaperedBox({0, -58, 0}, {26, 6, 26}, {20, 20}, {0, 0}, f.hullDark);
  });
}

// [SECTION] ground craft

MeshRef TankHull() {
  return kit::CachedMesh("ground_tank_hull", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.TaperedBox({0, 7, 0}, {24, 10, 40}, {20, 6}, {0, -1}, f.hull);
    // The tracks reach from x 10 to 16 on either side, past the hull's half width of 12, and stand
    // on y 0. The tank's origin is therefore at ground level.
    for (float x : {-13.0f, 13.0f}) {
      b.Box({x, 4, 0}, {6, 8, 42}, f.hullDark);
      b.Box({x, 8.5f, 0}, {6.5f, 1, 40}, kit::colors::kMetalDark);
    }
    b.Box({0, 12.5f, -14}, {16, 2, 8}, f.accent);
  });
}

MeshRef TankTurret() {
  return kit::CachedMesh("ground_tank_turret", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.TaperedBox({0, 3, 0}, {14, 6, 16}, {10, 4}, {0, 0}, f.hullLight);
    // The barrel runs from z 6 to 26 in the turret's frame; the tank template sets its muzzle at z
    // 27, one unit beyond the end.
    b.Cylinder({0, 3, 16}, 1.4f, 20, 6, kit::colors::kMetalDark);
  });
}

MeshRef LandingCraftHull() {
  return kit::CachedMesh("ground_landing_craft", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.TaperedBox({0, 0, 0}, {30, 18, 60}, {16, 8}, {0, -2}, f.hull);
    b.Box({0, 10, -6}, {22, 4, 40}, f.hullLight);
    // Mirrored repeats what the lambda draws on the other side of X = 0, so only the right-hand
    // wing, strut and foot are written out. The feet end at y -19, which is the lowest point of
    // the craft.
    b.Mirrored([&] {
      b.Wedge({22, -2, -6}, {16, 4, 34}, f.hullDark, 0.3f);
      b.Box({18, -12, -10}, {3, 10, 3}, kit::colors::kMetalDark);
      b.Box({18, -18, -10}, {8, 2, 8}, kit::colors::kMetalDark);
    });
    b.Box({0, -10, 20}, {4, 8, 3}, kit::colors::kMetalDark);
    b.Cylinder({0, 0, -31}, 6, 4, 8, kit::GlowColor(kit::Glow::Orange));
  });
}

MeshRef AceFighter() {
  return kit::CachedMesh("ground_ace_fighter", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.TaperedBox({0, 0, 0}, {5, 4, 16}, {1.5f, 1.5f}, {0, -0.5f}, f.hull);
    b.Box({0, 1.8f, 1}, {2.6f, 1.4f, 4}, f.canopy);
    // One wing and its tip fin are given for the positive X side and mirrored. The fin's outer
    // face lies at x 10.4, which sets the half span.
    b.Mirrored([&] {
      b.Wedge({6, 0, -2}, {8, 0.8f, 7}, f.hullLight, 0.2f);
      b.Box({10, 0, -2}, {0.8f, 5, 6}, f.accent);
    });
    b.Cylinder({0, 0, -8.5f}, 1.4f, 1.2f, 6, f.engine);
  });
}

MeshRef Freighter() {
  return kit::CachedMesh("ground_freighter", [](MeshBuilder& b) {
    const auto& f = Friend();
    b.Cylinder({0, 0, 0}, 12, 5, 16, f.hull);
    b.Box({0, 0, 14}, {6, 3, 14}, f.hullLight);
    // The cockpit sits to one side on purpose of the shape, at x 7, so it is drawn outside any
    // Mirrored call.
    b.Box({7, 3, 6}, {4, 3, 6}, f.canopy);
    b.Cylinder({0, 0, -4}, 4, 2, 8, f.engine);
  });
}

MeshRef Transport() {
  return kit::CachedMesh("ground_transport", [](MeshBuilder& b) {
    const auto& f = Friend();
    // Stands on its tail: the long axis is local +Y once turned by (-90, 0, 0).
    b.TaperedBox({0, 0, 0}, {26, 20, 90}, {14, 10}, {0, 0}, f.hull);
    b.Box({0, 11, -10}, {18, 4, 50}, f.hullLight);
    // The blue glow closes the tail end, from z -48 to -44 across the hull's end at -45, so it is
    // underneath once the craft stands upright.
    b.Box({0, 0, -46}, {20, 14, 4}, kit::GlowColor(kit::Glow::Blue));
    b.Mirrored([&] { b.Box({15, 0, -20}, {6, 8, 30}, f.hullDark); });
  });
}

MeshRef GroundBolt() {
  return kit::CachedMesh("ground_bolt", [](MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 0.6f, 8, 5, kit::BoltTone(kit::BoltColor::Green));
  });
}

// [SECTION] buildings

MeshRef LaserTower() {
  return kit::CachedMesh("ground_laser_tower", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.Push();
    // Turning by -90 about X points the builder's Z axis up. The cone centred at z 30 with length
    // 60 then stands from y 0 to 60, and the cab drawn after Pop, in plain coordinates, starts at
    // y 59 to overlap it.
    b.Rotate(Vec3{-90, 0, 0});
    b.TruncatedCone({0, 0, 30}, 18, 10, 60, 8, f.hullDark);
    b.Pop();
    b.Box({0, 64, 0}, {26, 10, 26}, f.hull);
    b.Box({0, 70, 0}, {10, 3, 10}, kit::GlowColor(kit::Glow::Red));
  });
}

MeshRef Bunker() {
  return kit::CachedMesh("ground_bunker", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.TaperedBox({0, 15, 0}, {120, 30, 80}, {100, 24}, {0, -3}, f.hullDark);
    b.Box({0, 18, 41}, {50, 10, 2}, kit::GlowColor(kit::Glow::Orange));
    b.Box({0, 33, 0}, {60, 6, 40}, f.hull);
    b.Cylinder({40, 42, 0}, 3, 24, 6, kit::colors::kMetal);
  });
}

MeshRef ShieldGenerator() {
  return kit::CachedMesh("ground_shield_generator", [](MeshBuilder& b) {
    const auto& f = Foe();
    b.Push();
    // Same upright turn as the laser tower: the drum fills y 0 to 20, the cone 20 to 60, and the
    // ball at 66 with radius 14 tops out at 80. The generator's box collider is 80 high to match.
    b.Rotate(Vec3{-90, 0, 0});
    b.Cylinder({0, 0, 10}, 40, 20, 12, f.hullDark);
    b.TruncatedCone({0, 0, 40}, 14, 6, 40, 10, f.hull);
    b.Pop();
    b.Icosphere({0, 66, 0}, 14, 1, kit::GlowColor(kit::Glow::Blue));
  });
}

MeshRef ShieldDome() {
  return kit::CachedMesh("ground_shield_dome", [](MeshBuilder& b) {
    // A sphere of radius 1, so that the object's scale alone sets the dome's size; the forest
    // surface scales it by 130. The low alpha leaves the generator visible inside.
    b.Icosphere({0, 0, 0}, 1.0f, 2, kit::WithAlpha(kit::GlowColor(kit::Glow::Blue), 0.35f));
  });
}

MeshRef RebelBase() {
  return kit::CachedMesh("ground_rebel_base", [](MeshBuilder& b) {
    const auto& f = Friend();
    b.Box({0, 20, 0}, {200, 40, 140}, f.hull);
    b.Box({0, 44, 0}, {160, 8, 100}, f.hullLight);
    b.Push();
    b.Rotate(Vec3{-90, 0, 0});
    // Inside the upright turn the third coordinate is height, so this mast stands at x 70 from y
    // 40, the roof of the main block, to y 100. The ball at y 104 caps it.
    b.Cylinder({70, 0, 70}, 8, 60, 8, f.hullDark);
    b.Pop();
    b.Icosphere({70, 104, 0}, 16, 1, f.accent);
    b.Box({0, 22, 71}, {120, 20, 2}, kit::GlowColor(kit::Glow::White));
  });
}

MeshRef CloudPlatform() {
  return kit::CachedMesh("ground_cloud_platform", [](MeshBuilder& b) {
    const auto& u = Family(Side::Union);
    b.Push();
    b.Rotate(Vec3{-90, 0, 0});
    // The underside widens from radius 40 at y -80 to 220 at y 0, where it meets the deck of the
    // same radius. The deck's top is at y 12, the height that whatever stands on the platform has
    // to clear.
    b.TruncatedCone({0, 0, -40}, 40, 220, 80, 16, u.hullDark);
    b.Cylinder({0, 0, 6}, 220, 12, 16, u.hull);
    for (int i = 0; i < 6; ++i) {
      // 1.047 radians is close to a sixth of a turn, so the six towers form an even ring of radius
      // 150 around the central one.
      const float a = static_cast<float>(i) * 1.047f;
      b.Cylinder({150 * std::cos(a), 150 * std::sin(a), 40}, 16, 70, 8, u.hullLight);
    }
    b.Cylinder({0, 0, 70}, 40, 130, 10, u.hullLight);
    b.Pop();
  });
}

// [SECTION] grounds

MeshRef IceGround() {
  return kit::CachedMesh("ground_ice", [](MeshBuilder& b) {
    // Flat where the walkers march, ridges toward the edges.
    b.HeightField({0, 0, 0}, {8000, 8000}, 64,
                  [](float x, float z) {
                    // Taking the larger of |x| and |z| makes the level area a square. Up to 1800
                    // from the centre the edge factor is 0 and just the gentle roll remains; from
                    // 3800 on it is 1 and the ridges have their full height, shortly before the
                    // mesh ends at 4000.
                    const float edge = kit::SmoothStep(1800.0f, 3800.0f, std::max(std::fabs(x), std::fabs(z)));
                    return (kit::Fbm(x * 0.0012f, z * 0.0012f, 11) - 0.5f) * 30.0f + edge * 600.0f *
                                                                                          kit::Fbm(x * 0.002f, z * 0.002f, 12);
                  },
                  {0.70f, 0.80f, 0.90f, 1}, {0.97f, 0.98f, 1.0f, 1}, -20.0f, 400.0f);
  });
}

MeshRef ForestGround() {
  return kit::CachedMesh("ground_forest", [](MeshBuilder& b) {
    b.HeightField({0, 0, 0}, {6000, 6000}, 56,
                  [](float x, float z) {
                    // The rim rises between 1500 and 2900 from the centre, and the mesh ends at
                    // 3000. Unlike the ice ridges it is not multiplied by noise, so it closes the
                    // valley evenly on all sides.
                    const float edge = kit::SmoothStep(1500.0f, 2900.0f, std::max(std::fabs(x), std::fabs(z)));
                    return (kit::Fbm(x * 0.002f, z * 0.002f, 21) - 0.5f) * 24.0f + edge * 350.0f;
                  },
                  {0.10f, 0.26f, 0.10f, 1}, {0.30f, 0.42f, 0.20f, 1}, -12.0f, 300.0f);
    // Giant trees: dark trunks and rounded crowns, kept off the walkers' clearing.
    for (int i = 0; i < 140; ++i) {
      // Positions come from noise over the tree's index with fixed seeds, not from a random
      // generator, so the forest is laid out the same way whenever it is built. The 5600 spread
      // keeps trunks within 2800 of the centre.
      const float x = (kit::ValueNoise(static_cast<float>(i) * 7.3f, 1.1f, 31) - 0.5f) * 5600.0f;
      const float z = (kit::ValueNoise(2.7f, static_cast<float>(i) * 5.1f, 32) - 0.5f) * 5600.0f;
      // Leaves x -450 to 950 and z -900 to 900 free, in the mesh's own frame. The skipped trees
      // are not placed elsewhere, so fewer than 140 may stand.
      if (std::fabs(x - 250.0f) < 700.0f && std::fabs(z) < 900.0f) continue;
      const float h = 120.0f + 120.0f * kit::ValueNoise(static_cast<float>(i), 3.3f, 33);
      b.CylinderBetween({x, 0, z}, {x, h, z}, 8, 6, {0.28f, 0.18f, 0.10f, 1});
      b.Icosphere({x, h, z}, 40, 1, {0.12f, 0.34f + 0.1f * kit::ValueNoise(x, z, 34), 0.12f, 1});
    }
  });
}

MeshRef CloudSea() {
  return kit::CachedMesh("ground_cloud_sea", [](MeshBuilder& b) {
    b.HeightField({0, 0, 0}, {9000, 9000}, 60,
                  [](float x, float z) { return kit::Fbm(x * 0.0015f, z * 0.0015f, 41) * 140.0f; },
                  {0.85f, 0.55f, 0.45f, 1}, {1.0f, 0.88f, 0.74f, 1}, 0.0f, 140.0f);
  });
}

MeshRef OssalyGround() {
  // Built in the Ossaly surface's local units (the surface is scaled up 400 times).
  return kit::CachedMesh("ground_ossaly", [](MeshBuilder& b) {
    b.HeightField({0, 0, 0}, {44, 44}, 60,
                  [](float x, float z) {
                    // In these units the level part reaches 8 from the centre, which is 3200 in
                    // the world after scaling by 400. The heights scale as well: the 0.06 ripple
                    // becomes 24 units.
                    const float edge = kit::SmoothStep(8.0f, 20.0f, std::max(std::fabs(x), std::fabs(z)));
                    return (kit::Fbm(x * 0.3f, z * 0.3f, 51) - 0.5f) * 0.06f + edge * 2.2f * kit::Fbm(x * 0.2f, z * 0.2f, 52);
                  },
                  {0.46f, 0.40f, 0.22f, 1}, {0.62f, 0.70f, 0.42f, 1}, -0.05f, 1.5f);
  });
}

MeshRef StationPlating(int seed) {
  // The seed is part of the mesh name, so the two stations' platings are kept apart. It also picks
  // the noise pattern and, for seed 1, the lighter deck and white lamps.
  return kit::CachedMesh("ground_station_plating_" + std::to_string(seed), [seed](MeshBuilder& b) {
    const auto s = static_cast<uint32_t>(seed);
    const Color deck = seed == 1 ? Color{0.36f, 0.37f, 0.40f, 1} : Color{0.30f, 0.28f, 0.33f, 1};
    b.Plane({0, 0, 0}, {7000, 7000}, Shade(deck, 0.8f));
    // Panels, blocks and trenches in a grid, seeded so the two stations differ.
    for (int i = -8; i <= 8; ++i) {
      for (int j = -8; j <= 8; ++j) {
        // One noise value decides what a cell holds. Below 0.45 it is a flat panel 8 high, the
        // height the laser towers are set on; from 0.8 up the cell stays empty and the darker base
        // plane shows as a trench.
        const float n = kit::ValueNoise(static_cast<float>(i) * 1.7f, static_cast<float>(j) * 1.3f, s * 7u + 3u);
        const Vec3 c{static_cast<float>(i) * 400.0f, 0, static_cast<float>(j) * 400.0f};
        if (n < 0.45f) {
          b.Box(c + Vec3{0, 4, 0}, {360, 8, 360}, Shade(deck, 0.9f + 0.3f * n));
        } else if (n < 0.8f) {
          // Blocks grow with the noise value: at n = 0.6 the block is 20 + 120 * 0.15 = 38 high,
          // 240 wide and 154 deep. The range up to 0.8 gives heights from 20 to 62.
          const float h = 20.0f + 120.0f * (n - 0.45f);
          b.Box(c + Vec3{0, h / 2, 0}, {120 + 200 * n, h, 90 + 160 * (1 - n)}, Shade(deck, 1.15f));
          b.Box(c + Vec3{0, h + 1, 0}, {30, 2, 30}, kit::GlowColor(seed == 1 ? kit::Glow::White : kit::Glow::Green));
        }
      }
    }
  });
}

MeshRef TunnelShaft() {
  return kit::CachedMesh("ground_tunnel_shaft", [](MeshBuilder& b) {
    const Color wall{0.28f, 0.26f, 0.30f, 1};
    // A square duct along +Z from -2400 to +1600, open at both ends; walls face inward.
    const float half = 60.0f;
    const float len = 4000.0f;
    const float zc = -400.0f;
    const size_t mark = b.Mark();
    // The walls are 10 thick and centred at 65, which puts their inner faces at 60. Floor and
    // ceiling are 140 wide to close the corners. The shaft template repeats these numbers for its
    // colliders, so change both together.
    b.Box({0, -half - 5, zc}, {2 * half + 20, 10, len}, wall);
    b.Box({0, half + 5, zc}, {2 * half + 20, 10, len}, wall);
    b.Box({-half - 5, 0, zc}, {10, 2 * half, len}, Shade(wall, 0.85f));
    b.Box({half + 5, 0, zc}, {10, 2 * half, len}, Shade(wall, 0.85f));
    // Called before the lamps and ribs are added, so the facet shading covers the four walls and
    // leaves the fittings plain.
    b.Facet(mark, 0.1f, 61);
    for (int i = 0; i < 40; ++i) {
      const float z = -2400.0f + 100.0f * static_cast<float>(i);
      b.Box({0, half - 2, z}, {20, 3, 6}, kit::GlowColor(kit::Glow::Orange));
      b.Box({-half + 2, 0, z}, {3, 2 * half - 10, 4}, Shade(wall, 1.3f));
      b.Box({half - 2, 0, z}, {3, 2 * half - 10, 4}, Shade(wall, 1.3f));
    }
  });
}

// A 120 square plate, the full width of the shaft's bore. The amber bars lie on the -Z face, which
// a craft flying along +Z sees ahead of it.
MeshRef TunnelDoor() {
  return kit::CachedMesh("ground_tunnel_door", [](MeshBuilder& b) {
    b.Box({0, 0, 0}, {120, 120, 6}, {0.45f, 0.32f, 0.18f, 1});
    for (float y : {-40.0f, 0.0f, 40.0f}) b.Box({0, y, -3.5f}, {110, 4, 1}, kit::colors::kHudAmber);
  });
}

MeshRef Reactor() {
  return kit::CachedMesh("ground_reactor", [](MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 22, 30, 10, kit::colors::kMetalDark);
    // The ball's radius of 18 is more than half the casing's length of 30, so the glow bulges 3
    // units out of either end.
    b.Icosphere({0, 0, 0}, 18, 1, kit::GlowColor(kit::Glow::Blue));
  });
}

// [SECTION] seen from space

MeshRef PlanetMesh(int kind, float radius, unsigned seed) {
  // The name carries kind and seed but not the radius, so a pair of kind and seed must always go
  // with one radius. The ground templates give each planet its own pair.
  return kit::CachedMesh("ground_planet_" + std::to_string(kind) + "_" + std::to_string(seed), [=](MeshBuilder& b) {
    kit::Planet(b, {0, 0, 0}, radius, 4, static_cast<kit::PlanetKind>(kind), seed);
  });
}

MeshRef AtmosphereMesh(float radius) {
  // The name holds the radius cut to a whole number. Planets of equal size, such as the two of
  // radius 1400, share one shell and differ through their materials.
  return kit::CachedMesh("ground_atmosphere_" + std::to_string(static_cast<int>(radius)),
                         [=](MeshBuilder& b) { kit::AtmosphereShell(b, {0, 0, 0}, radius, 3); });
}

MeshRef BattleStation(float radius, bool second) {
  return kit::CachedMesh(std::string("ground_station_") + (second ? "2" : "1"), [=](MeshBuilder& b) {
    const Color hull = second ? Color{0.40f, 0.38f, 0.44f, 1} : Color{0.52f, 0.54f, 0.58f, 1};
    const size_t mark = b.Mark();
    b.Icosphere({0, 0, 0}, radius, 3, hull);
    // Facets the sphere alone, since the trench and later parts are added after this call. The two
    // stations use different seeds.
    b.Facet(mark, 0.12f, second ? 72u : 71u);
    // The equatorial trench and the dish.
    b.Push();
    b.Rotate(Vec3{90, 0, 0});
    b.Torus({0, 0, 0}, radius * 1.0f, radius * 0.03f, 48, 6, Shade(hull, 0.5f));
    b.Pop();
    b.Push();
    b.Translate({radius * 0.45f, radius * 0.45f, -radius * 0.62f});
    b.Rotate(Quat::LookRotation(Vec3{0.45f, 0.45f, -0.62f}));
    b.Cylinder({0, 0, 0}, radius * 0.28f, radius * 0.04f, 16, Shade(hull, 0.7f));
    b.Icosphere({0, 0, radius * 0.04f}, radius * 0.05f, 1, kit::GlowColor(second ? kit::Glow::Red : kit::Glow::Green));
    b.Pop();
    if (second) {
      // Unfinished: open girders on one side.
      for (int i = 0; i < 10; ++i) {
        // Ten steps of 0.31 radians cover about 160 degrees, so the girders stay on the +Z half.
        // They rise from below the equator to 0.6 of the radius and lean out to 1.08 of it.
        const float a = static_cast<float>(i) * 0.31f;
        b.CylinderBetween({radius * std::cos(a), -radius * 0.2f, radius * std::sin(a)},
                          {radius * 1.08f * std::cos(a), radius * 0.6f, radius * 1.08f * std::sin(a)},
                          radius * 0.012f, 4, kit::colors::kMetalDark);
      }
    }
  });
}

MeshRef StationShield(float radius) {
  return kit::CachedMesh("ground_station_shield", [=](MeshBuilder& b) { b.Icosphere({0, 0, 0}, radius, 2, kit::GlowColor(kit::Glow::Green)); });
}

MeshRef StationScenery() {
  return kit::CachedMesh("ground_station_scenery", [](MeshBuilder& b) {
    // A section of the station's plating floating beside it: a huge tilted slab with towers.
    b.Box({0, 0, 0}, {1600, 30, 1000}, {0.44f, 0.45f, 0.49f, 1});
    for (int i = 0; i < 12; ++i) {
      const float x = -700.0f + 130.0f * static_cast<float>(i);
      const float h = 40.0f + 90.0f * kit::ValueNoise(static_cast<float>(i), 0.5f, 81);
      // The slab's top is at y 15, so adding half the height stands the block on it. The remainder
      // by 5 steps the blocks back from z 200 to 40 and then starts over.
      b.Box({x, 15 + h / 2, 200 - 40.0f * static_cast<float>(i % 5)}, {70, h, 60}, {0.50f, 0.51f, 0.55f, 1});
    }
  });
}

}  // namespace content::ground
