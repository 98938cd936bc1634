#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/desktop_host.h"
#include "platform/render/camera.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"
#include "platform/time.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace platform;

/// Flies its object along a fixed heading, like a bolt.
class Fly final : public Component {
 public:
  Vec3 velocity;
  void Update() override { transform()->Translate(velocity * time().deltaTime, Space::World); }
};

// A fan of thin, fast ribbons in every direction across the view: the samples along their edges
// must not poison the glow pass, which spreads a bad pixel into a flat grey block.
TEST(TrailEdges, ThinFastRibbonsLeaveNoGreyBlocks) {
  if (!desktop::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on";
  World world;
  GameObject* eye = world.CreateGameObject("Camera");
  auto* cam = eye->AddComponent<Camera>();
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 2000.0f;
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = Color::Black();
  for (int i = 0; i < 60; ++i) {
    const float a = static_cast<float>(i) * 0.61f, b = static_cast<float>(i) * 0.37f;
    GameObject* t = world.CreateGameObject("Bolt");
    t->transform()->SetPosition({std::sin(a) * 30.0f, std::cos(b) * 18.0f, 60.0f + static_cast<float>(i % 7) * 25.0f});
    auto* trail = t->AddComponent<TrailRenderer>();
    trail->trailTime = 0.05f;
    trail->startWidth = 0.45f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 4.0f;
    trail->startColor = {0.3f, 1.0f, 0.4f, 0.8f};
    trail->endColor = {0.3f, 1.0f, 0.4f, 0.0f};
    t->AddComponent<Fly>()->velocity = Vec3{std::cos(a * 1.7f), std::sin(b * 2.3f), std::cos(a + b)}.Normalized() * 380.0f;
  }
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("sortie_trail_edges_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png"))
          .string();
  desktop::WindowOptions o;
  o.width = 640;
  o.height = 360;
  ASSERT_EQ(desktop::Screenshot(world, o, 20, path), 0);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  std::filesystem::remove(path);
  ASSERT_NE(px, nullptr);
  // Green ribbons on black: nothing may come out as an even grey.
  int grey = 0;
  for (int i = 0; i < w * h; ++i) {
    const int r = px[i * 3], g = px[i * 3 + 1], b = px[i * 3 + 2];
    grey += r > 120 && r == g && g == b;
  }
  stbi_image_free(px);
  EXPECT_EQ(grey, 0);
}

}  // namespace
