/*
 * Supports tests that inspect what a frame drew. A test builds textures and tagged objects in a
 * headless world, lets a frame fill the GUI draw list, then picks commands out by texture and
 * checks their rectangles and matrices. The flags it resets are static, so they outlive any single
 * fixture object.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/gui/draw_list.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

namespace targeting_test {

using namespace platform;

inline TextureRef Tex(const std::string& name, int w, int h) { return std::make_shared<Texture>(name, w, h); }

inline void ExpectRect(Rect got, Rect want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

/// Where a point of interface space lands after a command's draw matrix.
inline Vec2 Through(const DrawCommand& c, Vec2 p) {
  Vec3 q = c.matrix.MultiplyPoint3x4({p.x, p.y, 0.0f});
  return {q.x, q.y};
}

inline bool IsIdentity(const Mat4& m) {
  // Relies on a default-constructed Mat4 being the identity.
  const Mat4 id;
  for (int i = 0; i < 16; ++i)
    if (std::fabs(m.m[i] - id.m[i]) > 1e-5f) return false;
  return true;
}

/// A headless world with the shared flags at their mission-start values.
class TargetingTest : public testing_support::WorldTest {
 protected:
  TargetingTest() { ResetFlags(); }
  // Resetting again here keeps a test's changes to the statics from reaching later tests that
  // don't use this fixture.
  ~TargetingTest() override { ResetFlags(); }

  static void ResetFlags() {
    sortie::MenuStartRecord::ResetToInitial();
    sortie::GameUIState::modestatic = 0;
    sortie::FlightViewState::indexCamera = 0;
    sortie::RadarSystemState::show_radar = false;
    sortie::RadarSystemState::screenScale[0] = sortie::RadarSystemState::screenScale[1] = 1.0f;
  }

  /// Texture draws of this frame that show the given image, in draw order.
  std::vector<const DrawCommand*> Draws(const TextureRef& image) const {
    std::vector<const DrawCommand*> out;
    // The pointers returned aim into this vector, so use them before the list is cleared or grows.
    // Images match by reference, not name: two Tex calls with equal arguments give different
    // textures.
    for (const DrawCommand& c : world->gui.drawList().commands)
      if (c.kind == DrawCommand::Kind::Texture && c.texture == image) out.push_back(&c);
    return out;
  }
  const std::vector<DrawCommand>& Commands() const { return world->gui.drawList().commands; }

  GameObject* Tagged(const std::string& tag, Vec3 at) {
    GameObject* o = Make(tag);
    o->SetTag(tag);
    o->transform()->SetPosition(at);
    return o;
  }
};

}  // namespace targeting_test
