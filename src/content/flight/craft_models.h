#pragma once

#include <string_view>
#include <vector>

#include "content/kit/palette.h"
#include "platform/math.h"
#include "platform/render/mesh.h"

namespace content::flight {

/// Every fighter model of the flight scene: the twelve player fighters (their allied AI
/// versions fly the same models) and the enemy fighters of both campaigns.
enum class CraftKind {
  Korvane, Dashel, Pelorin, Gethrin, Zephran, Tolvan,
  Orvel, Nyra, Tarvosk, RepY, Solvar, Vesk,
  DrekkFighter, DrekkInterceptor, DrekkBomber, DrekkAce,
  AutomekFighter, Hundra, KadrexFighter,
};
inline constexpr int kCraftKindCount = static_cast<int>(CraftKind::KadrexFighter) + 1;

/// A built model in its own frame (+Z forward, +Y up, about 12 units long for a fighter):
/// meshes by material and the hardpoints templates hang emitters, guns and cameras on.
struct CraftModel {
  platform::MeshRef hull;    ///< kit::HullMaterial (flat vertex colours)
  platform::MeshRef canopy;  ///< kit::CanopyMaterial
  platform::MeshRef glowMesh;  ///< kit::EngineGlowMaterial(glow)
  kit::Glow glow = kit::Glow::Orange;
  std::vector<platform::Vec3> engines;  ///< nozzle exits, in the order the player's exhaust fields list them
  std::vector<platform::Vec3> guns;     ///< laser fire points
  std::vector<platform::Vec3> rails;    ///< missile fire points
  platform::Vec3 cockpit;               ///< eye point of the cockpit camera
  float engineRadius = 0.4f;            ///< nozzle radius, for the exhaust size
  platform::Vec3 boundsMin, boundsMax;  ///< of the hull
};

/// The model of a kind painted in a side's colours; built once per pair and shared.
const CraftModel& Model(CraftKind kind, kit::Side side);
/// The side a kind belongs to when it flies for its own people.
kit::Side NativeSide(CraftKind kind);
/// Stable name of a kind (mesh and cache names).
std::string_view KindName(CraftKind kind);
/// The player's fighter of a campaign (1 = REPUBLIC) and fighter index 0..5.
CraftKind PlayerKind(int campaign, int fighter);

}  // namespace content::flight
