#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/mesh.h"

namespace content::demo {

/// Collects flat-shaded triangles: every face gets three vertices of its own with the face normal.
/// Faces wind clockwise seen from outside (Cross(b - a, c - a) points out), as the renderer culls.
class FlatMesh {
 public:
  void Tri(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c, platform::Color color);
  /// A face with a colour per corner (fades).
  void Tri(platform::Vec3 a, platform::Color ca, platform::Vec3 b, platform::Color cb, platform::Vec3 c,
           platform::Color cc);
  /// A face of a convex part, wound to face away from a point inside that part.
  void TriAway(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c, platform::Color color, platform::Vec3 inside);
  /// Quad a-b-c-d in clockwise order seen from outside.
  void Quad(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c, platform::Vec3 d, platform::Color color);
  /// Both faces of a thin part (wing fins), so it shows from either side.
  void TwoSided(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c, platform::Color color);
  platform::MeshRef Build(const char* name);

 private:
  std::vector<platform::Vertex> vertices_;
};

/// Colours of one side's craft: hull, accent stripes, canopy glass, engine block.
struct Livery {
  platform::Color hull, accent, glass, engine;
};
/// The player side: warm white hull with red-orange stripes.
Livery PlayerLivery();
/// The opposing side: gunmetal hull with acid-green stripes.
Livery EnemyLivery();

/// A low-poly fighter about 9 units long, nose along +Z: wedge hull, swept wings, canopy, engine block.
platform::MeshRef Fighter(const Livery& livery);
/// The engine nozzles of Fighter, to draw with an emissive material.
platform::MeshRef FighterNozzles();
/// A bolt: a stretched octahedron, 1 unit long along +Z, 0.1 wide.
platform::MeshRef Bolt();
/// A faceted planet of radius 1: subdivided icosahedron with oceans, land and polar caps.
platform::MeshRef Planet(int subdivisions, unsigned seed);
/// A flat ring facing -Z from radius inner to outer (unit scale), colour faded from the middle radius
/// outward and inward: an atmosphere rim when turned to the camera. With lopsided above 0 the +Y side
/// is brightest and the -Y side keeps 1 - lopsided of it (a rim lit from one side).
platform::MeshRef HaloRing(float inner, float middle, float outer, platform::Color color, int segments,
                           float lopsided);
/// A small faceted rock of radius about 1.
platform::MeshRef Asteroid(unsigned seed);

}  // namespace content::demo
