#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/mesh.h"

namespace content::kit {

using platform::Color;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

/// Which end caps a round primitive gets: back is -Z, front is +Z (local frame).
enum class Caps { None, Back, Front, Both };
enum class Axis { X, Y, Z };

/// Accumulates flat-shaded triangles (three vertices of their own per face, with the face
/// normal and a colour) under a transform stack, and produces a platform::Mesh.
///
/// Winding: front faces wind clockwise as seen from outside. In our left-handed frame
/// (+X right, +Y up, +Z forward) that is the same as Cross(b - a, c - a) pointing out of the
/// surface, which is the normal every vertex stores. The renderer culls the other side, so a
/// desktop backend draws with glFrontFace(GL_CW). Closed primitives come out watertight with
/// every face pointing outward; a transform with negative determinant (a mirror) keeps them so.
///
/// Round primitives run along the local Z axis; rotate the frame to point them elsewhere.
class MeshBuilder {
 public:
  MeshBuilder();

  // [SECTION] transform stack: every operation post-multiplies the current frame, like OpenGL
  /// Saves the current frame; pair with Pop().
  void Push();
  /// Restores the frame saved by the matching Push(); ignored on an empty stack.
  void Pop();
  void Translate(Vec3 t);
  void Rotate(Quat q);
  /// Euler angles in degrees (Z, then X, then Y, as Quat::Euler).
  void Rotate(Vec3 eulerDeg) { Rotate(Quat::Euler(eulerDeg)); }
  void Scale(Vec3 s);
  void Scale(float s) { Scale(Vec3{s, s, s}); }
  const platform::Mat4& transform() const { return current_; }

  /// Pushes a frame translated, rotated and scaled from the current one, and pops it when it dies.
  class Frame {
   public:
    Frame(MeshBuilder& b, Vec3 t, Quat r, Vec3 s);
    ~Frame() { builder_.Pop(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

   private:
    MeshBuilder& builder_;
  };
  /// Local frame for the lifetime of the returned object.
  [[nodiscard]] Frame At(Vec3 t, Quat r = Quat::Identity(), Vec3 s = Vec3::One()) { return Frame(*this, t, r, s); }

  // [SECTION] raw faces (local coordinates, clockwise seen from the front)
  /// One triangle; slivers with (near) zero area are dropped.
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Color color);
  /// Two triangles (a, b, c) and (a, c, d); corners clockwise seen from the front.
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
  /// The quad and its back side.
  void DoubleSidedQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);
  /// Horizontal rectangle in the XZ plane facing +Y.
  void Plane(Vec3 center, Vec2 size, Color color);

  // [SECTION] closed primitives
  /// Axis-aligned box.
  void Box(Vec3 center, Vec3 size, Color color);
  /// A box whose front (+Z) face is frontSize (width, height) instead of size.xy and is shifted
  /// by frontOffset (x, y): noses, tapered hulls, engine pods. A front size of zero makes a point.
  void TaperedBox(Vec3 center, Vec3 size, Vec2 frontSize, Vec2 frontOffset, Color color);
  /// A box with a flat bottom whose top slopes down toward +Z, to noseHeight × height at the front
  /// (0: a sharp edge).
  void Wedge(Vec3 center, Vec3 size, Color color, float noseHeight = 0.0f);
  /// Prism along Z with segments sides (at least 3).
  void Cylinder(Vec3 center, float radius, float length, int segments, Color color, Caps caps = Caps::Both);
  /// Cone with its base at -Z and its tip at +Z.
  void Cone(Vec3 center, float radius, float length, int segments, Color color, bool cap = true);
  /// Frustum from backRadius at -Z to frontRadius at +Z.
  void TruncatedCone(Vec3 center, float backRadius, float frontRadius, float length, int segments, Color color,
                     Caps caps = Caps::Both);
  /// Cylinder from a to b (struts, barrels, antennas).
  void CylinderBetween(Vec3 a, Vec3 b, float radius, int segments, Color color, Caps caps = Caps::Both);
  /// Surface of revolution about Z of a profile of (radius, z) points walked from back to front;
  /// the outside is away from the axis where z grows. An end whose radius is above zero is capped
  /// when caps asks for it (a flat disc facing -Z or +Z).
  void Lathe(std::span<const Vec2> profile, int segments, Color color, Caps caps = Caps::Both);
  /// Latitude-longitude sphere (rings >= 2 bands from pole to pole, about Z).
  void UvSphere(Vec3 center, float radius, int segments, int rings, Color color);
  /// Subdivided icosahedron: 20 × 4^subdivisions faces (subdivisions clamped to 0..5).
  void Icosphere(Vec3 center, float radius, int subdivisions, Color color);
  /// Ring about Z in the XY plane (station rings, engine collars).
  void Torus(Vec3 center, float majorRadius, float minorRadius, int segments, int sides, Color color);
  /// Simple polygon in the XY plane (either orientation, concave allowed) extruded along Z from
  /// -depth/2 to +depth/2; the front cap is scaled by frontScale about the origin (bevelled fins).
  void Extrude(std::span<const Vec2> polygon, float depth, Color color, float frontScale = 1.0f);
  /// Lumpy rock: an icosphere pushed in and out radially by up to roughness × radius, faces shaded
  /// apart. Same seed, same rock.
  void Asteroid(Vec3 center, float radius, int subdivisions, float roughness, uint32_t seed, Color color);

  // [SECTION] open surfaces
  /// Grid over the XZ rectangle facing +Y with heights from height(x, z) (local units) and colours
  /// blended from low to high by height between minHeight and maxHeight.
  void HeightField(Vec3 center, Vec2 size, int cells, const std::function<float(float, float)>& height, Color low,
                   Color high, float minHeight, float maxHeight);

  // [SECTION] whole-mesh operations (mesh space, on the triangles since a mark)
  /// Count of triangles so far; pass it to the operations below to touch only what came after.
  size_t Mark() const { return vertices_.size() / 3; }
  size_t triangleCount() const { return vertices_.size() / 3; }
  /// Builds part, then a mirrored copy of what it made across the local plane through the
  /// current origin perpendicular to axis, with the winding kept outward.
  template <class Part>
  void Mirrored(Part&& part, Axis axis = Axis::X) {
    size_t mark = Mark();
    part();
    MirrorSince(mark, axis);
  }
  /// Adds mirrored copies of the triangles since mark (see Mirrored).
  void MirrorSince(size_t mark, Axis axis = Axis::X);
  /// Moves every distinct vertex since mark along its ray from center (local coordinates) by a
  /// seeded factor in [1 - amount, 1 + amount]; equal positions move together, so closed shapes
  /// stay closed and star-shaped ones keep their winding.
  void Jitter(size_t mark, Vec3 center, float amount, uint32_t seed);
  /// Scales each triangle's colour since mark by a seeded factor in [1 - variation, 1 + variation].
  void Facet(size_t mark, float variation, uint32_t seed);
  /// Repaints each triangle since mark with paint(centroid in mesh space, current colour).
  void Recolor(size_t mark, const std::function<Color(Vec3, Color)>& paint);
  /// Turns the triangles since mark inside out (shells seen from within: atmosphere rims, skies).
  void FlipSince(size_t mark);
  /// Adds a mesh's triangles under the current frame.
  void Append(const platform::Mesh& mesh);

  // [SECTION] output
  /// A new mesh of everything built so far, bounds computed.
  platform::MeshRef Build(std::string name) const;
  const std::vector<platform::Vertex>& vertices() const { return vertices_; }
  void Clear();

 private:
  // Emits a local-space triangle turned so its front faces along outward (local direction).
  void Oriented(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Color color);
  void OrientedQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color color);
  // Mesh-space triangle with winding already decided.
  void Emit(Vec3 a, Vec3 b, Vec3 c, Color color);
  void RecomputeNormals(size_t mark);
  // One band of a surface of revolution between two profile points; outward in (radius, z).
  void LatheBand(Vec2 p0, Vec2 p1, Vec2 outward, int segments, Color color);
  void LatheCap(Vec2 p, int segments, float facing, Color color);

  std::vector<platform::Vertex> vertices_;
  platform::Mat4 current_;
  std::vector<platform::Mat4> stack_;
  bool mirrored_ = false;
};

/// A mesh built once per name and shared afterwards (same name, same MeshRef).
platform::MeshRef CachedMesh(std::string_view name, const std::function<void(MeshBuilder&)>& build);
/// How many meshes CachedMesh holds (tests check what a step builds).
size_t CachedMeshCount();
/// Forgets every cached mesh; holders keep theirs (tests start from an empty cache).
void ClearCachedMeshes();

}  // namespace content::kit
