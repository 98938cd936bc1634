/*
 * Adds a planet ball, or the air around it, to a mesh builder; both functions take a mark first
 * and then rework only the faces added after it.
 */
#include "content/kit/shapes.h"

#include "content/kit/noise.h"

namespace content::kit {

void Planet(MeshBuilder& b, Vec3 center, float radius, int subdivisions, PlanetKind kind, uint32_t seed) {
  size_t mark = b.Mark();
  b.Icosphere(center, radius, subdivisions, Tones(kind).mid);
  // The recolouring compares face centroids with this point, so it goes through the builder's
  // transform too; otherwise directions on a moved planet would start from the wrong centre.
  Vec3 c = b.transform().MultiplyPoint3x4(center);
  Vec3 pole = b.transform().MultiplyVector(Vec3::Up()).Normalized();
  b.Recolor(mark, [&](Vec3 centroid, Color) {
    Vec3 d = (centroid - c).Normalized() * 2.2f;
    float height = Fbm3(d.x, d.y, d.z, seed, 5);
    float detail = Fbm3(d.x * 1.6f + 7.0f, d.y * 3.0f, d.z * 1.6f, seed + 3u, 3);
    return PlanetSurface(kind, height, detail, Vec3::Dot(d / 2.2f, pole));
  });
}

void AtmosphereShell(MeshBuilder& b, Vec3 center, float radius, int subdivisions, float thickness) {
  size_t mark = b.Mark();
  b.Icosphere(center, radius * (1.0f + thickness), subdivisions, Color::White());  // the material tints it
  b.FlipSince(mark);
}

}  // namespace content::kit
