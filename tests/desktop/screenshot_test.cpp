#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/content.h"
#include "platform/desktop/desktop_host.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/sky.h"
#include "platform/scene/world.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace platform;
namespace desktop = platform::desktop;

struct Rgb {
  int r, g, b;
  int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> px;
  Rgb At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {px[i], px[i + 1], px[i + 2]};
  }
};

Image Load(const std::string& path) {
  Image img;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 3);
  if (data) {
    img.px.assign(data, data + static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 3);
    stbi_image_free(data);
  }
  return img;
}

std::string TempPng(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("sortie_") + name + "_" +
                                                      std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                      ".png"))
      .string();
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!desktop::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on";
    content::RegisterAll();
  }
  Image Shoot(World& world, int w, int h, int frames, const char* name) {
    desktop::WindowOptions o;
    o.width = w;
    o.height = h;
    std::string path = TempPng(name);
    EXPECT_EQ(desktop::Screenshot(world, o, frames, path), 0);
    Image img = Load(path);
    std::filesystem::remove(path);
    return img;
  }
};

TEST_F(ScreenshotTest, DemoShowsSkyLitShipAndLabel) {
  World world;
  ASSERT_TRUE(world.LoadSceneNow("demo"));
  const int w = 800, h = 450;
  Image img = Shoot(world, w, h, 20, "demo");
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);

  // Sky: mostly deep dark, with isolated bright points (stars).
  int dark = 0, stars = 0;
  for (int y = 2; y < h - 2; ++y)
    for (int x = 2; x < w - 2; ++x) {
      int l = img.At(x, y).Luma();
      if (l < 40) ++dark;
      if (l > 110 && img.At(x - 2, y).Luma() < 40 && img.At(x + 2, y).Luma() < 40 && img.At(x, y - 2).Luma() < 40 &&
          img.At(x, y + 2).Luma() < 40)
        ++stars;
    }
  EXPECT_GT(dark, w * h / 2);
  EXPECT_GT(stars, 30);

  // The player's ship: light hull pixels around its projected position, in several shades (lit facets).
  GameObject* ship = world.Find("Korvane");
  ASSERT_NE(ship, nullptr);
  Camera* cam = Camera::Main(world);
  ASSERT_NE(cam, nullptr);
  Vec3 sp = cam->WorldToScreenPoint(ship->transform()->position(), {static_cast<float>(w), static_cast<float>(h)});
  ASSERT_GT(sp.z, 0.0f);
  int cx = static_cast<int>(sp.x), cy = h - static_cast<int>(sp.y);
  std::vector<int> shades(26, 0);
  int hull = 0;
  for (int y = std::max(0, cy - h / 6); y < std::min(h, cy + h / 6); ++y)
    for (int x = std::max(0, cx - w / 5); x < std::min(w, cx + w / 5); ++x) {
      Rgb p = img.At(x, y);
      int spread = std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
      // Hull grey (slightly warm): low saturation, neither black nor blown out.
      if (spread < 45 && p.Luma() > 45 && p.Luma() < 240 && p.r >= p.b - 8) {
        ++hull;
        ++shades[static_cast<size_t>(p.Luma() / 10)];
      }
    }
  EXPECT_GT(hull, 150);
  int distinct = static_cast<int>(std::count_if(shades.begin(), shades.end(), [](int n) { return n >= 10; }));
  EXPECT_GE(distinct, 4) << "facets should catch the light differently";

  // The title label: its text colour fills part of its rectangle.
  auto labels = world.gui.drawList().FindText("SORTIE DEMO");
  ASSERT_EQ(labels.size(), 1u);
  const DrawCommand& label = *labels[0];
  int inside = 0, area = 0;
  for (int y = static_cast<int>(label.rect.y); y < static_cast<int>(label.rect.yMax()); ++y)
    for (int x = static_cast<int>(label.rect.x); x < static_cast<int>(label.rect.xMax()); ++x) {
      ++area;
      Rgb p = img.At(x, y);
      if (std::abs(p.r - static_cast<int>(label.textColor.r * 255)) < 40 &&
          std::abs(p.g - static_cast<int>(label.textColor.g * 255)) < 40 &&
          std::abs(p.b - static_cast<int>(label.textColor.b * 255)) < 40)
        ++inside;
    }
  EXPECT_GT(inside, area / 25);
}

TEST_F(ScreenshotTest, ImageHasTheRequestedSize) {
  for (auto [w, h] : {std::pair{333, 211}, std::pair{1024, 600}}) {
    World world;
    ASSERT_TRUE(world.LoadSceneNow("demo"));
    Image img = Shoot(world, w, h, 2, "size");
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    EXPECT_EQ(world.screenSize(), (Vec2{static_cast<float>(w), static_cast<float>(h)}));
  }
}

// [SECTION] scenes made in the test

MeshRef Square(float half, Color c) {
  auto m = std::make_shared<Mesh>("square");
  Vec3 n{0, 0, -1};
  m->vertices = {{{-half, -half, 0}, n, c}, {{-half, half, 0}, n, c}, {{half, half, 0}, n, c}, {{half, -half, 0}, n, c}};
  m->indices = {0, 1, 2, 0, 2, 3};
  m->RecalculateBounds();
  return m;
}

MaterialRef Unlit(Color c) {
  auto m = std::make_shared<Material>();
  m->baseColor = c;
  m->unlit = true;
  return m;
}

Camera* AddCamera(World& w, float nearClip, float farClip) {
  GameObject* o = w.CreateGameObject("Camera");
  auto* c = o->AddComponent<Camera>();
  c->nearClipPlane = nearClip;
  c->farClipPlane = farClip;
  c->clearFlags = CameraClear::SolidColor;
  c->backgroundColor = Color::Black();
  return c;
}

TEST_F(ScreenshotTest, FarSurfacesCloseTogetherDoNotFight) {
  // Two parallel squares 40,000 units out and 8 units apart, in one mesh with the far one drawn last:
  // a depth buffer that cannot tell them apart lets the far (green) one through; the near (red) one
  // must win everywhere.
  World world;
  AddCamera(world, 0.3f, 100000.0f);
  auto mesh = std::make_shared<Mesh>("pair");
  Vec3 n{0, 0, -1};
  for (auto [z, half, c] : {std::tuple{0.0f, 30000.0f, Color::Red()}, std::tuple{8.0f, 32000.0f, Color::Green()}}) {
    uint32_t b = static_cast<uint32_t>(mesh->vertices.size());
    mesh->vertices.push_back({{-half, -half, z}, n, c});
    mesh->vertices.push_back({{-half, half, z}, n, c});
    mesh->vertices.push_back({{half, half, z}, n, c});
    mesh->vertices.push_back({{half, -half, z}, n, c});
    mesh->indices.insert(mesh->indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  mesh->RecalculateBounds();
  GameObject* pair = world.CreateGameObject("Pair");
  pair->transform()->SetPosition({0, 0, 40000});
  pair->AddComponent<MeshRenderer>(mesh, Unlit(Color::White()));
  Image img = Shoot(world, 320, 180, 1, "zfight");
  int red = 0, green = 0;
  for (int y = 40; y < 140; ++y)
    for (int x = 60; x < 260; ++x) {
      Rgb p = img.At(x, y);
      if (p.r > 150 && p.g < 80) ++red;
      if (p.g > 150 && p.r < 80) ++green;
    }
  EXPECT_EQ(green, 0);
  EXPECT_EQ(red, 100 * 200);
}

TEST_F(ScreenshotTest, BackFacesAreCulledUnlessDoubleSided) {
  struct Case {
    float yaw;
    bool doubleSided;
    bool visible;
  };
  const Case cases[] = {{0, false, true}, {180, false, false}, {180, true, true}};
  for (const Case& c : cases) {
    World world;
    AddCamera(world, 0.3f, 1000.0f);
    GameObject* sq = world.CreateGameObject("Square");
    sq->transform()->SetPosition({0, 0, 10});
    sq->transform()->SetRotation(Quat::Euler(0, c.yaw, 0));
    MaterialRef mat = Unlit(Color::White());
    mat->doubleSided = c.doubleSided;
    sq->AddComponent<MeshRenderer>(Square(2, Color::White()), mat);
    Image img = Shoot(world, 160, 90, 1, "cull");
    EXPECT_EQ(img.At(80, 45).Luma() > 200, c.visible) << c.yaw << " " << c.doubleSided;
  }
}

/// Draws a few interface commands whose pixels the test knows.
class GuiProbe final : public Component {
 public:
  TextureRef checker;
  void OnGUI() override {
    Gui& g = world()->gui;
    GuiStyle box;
    box.normal.fill = {0, 0, 1, 1};
    g.Box({10, 10, 40, 30}, "", &box);
    // A texture whose pixels are fully transparent shows anyway when alpha blending is off.
    g.DrawTexture({60, 10, 40, 30}, checker, ScaleMode::StretchToFill, false);
    // A 100 x 10 red bar turned 90 degrees about its own centre becomes a 10 x 100 column.
    Mat4 kept = g.matrix;
    g.RotateAroundPivot(90, {200, 60});
    g.color = Color::Red();
    g.DrawTexture({150, 55, 100, 10}, solid);
    g.matrix = kept;
    g.color = Color::White();
  }
  TextureRef solid;
};

TEST_F(ScreenshotTest, InterfaceDrawsBoxesTexturesAndTheMatrix) {
  World world;
  AddCamera(world, 0.3f, 100.0f);
  auto clear = std::make_shared<Texture>("clear", 2, 2);
  clear->Fill({0, 1, 0, 0});
  auto white = std::make_shared<Texture>("white", 2, 2);
  white->Fill(Color::White());
  auto* probe = world.CreateGameObject("Probe")->AddComponent<GuiProbe>();
  probe->checker = clear;
  probe->solid = white;
  Image img = Shoot(world, 320, 180, 2, "gui");
  Rgb box = img.At(30, 25), tex = img.At(80, 25);
  EXPECT_GT(box.b, 200);
  EXPECT_LT(box.r, 40);
  EXPECT_GT(tex.g, 200);
  EXPECT_GT(img.At(200, 20).r, 200);  // inside the turned bar, above its original row
  EXPECT_GT(img.At(200, 100).r, 200);
  EXPECT_LT(img.At(160, 60).r, 40);  // where the unturned bar would have started
}

}  // namespace

namespace {

TEST_F(ScreenshotTest, SkyMaterialDrawsItsGradientAndSun) {
  World world;
  Camera* cam = AddCamera(world, 0.3f, 1000.0f);
  cam->clearFlags = CameraClear::Skybox;
  auto sky = std::make_shared<SkyMaterial>();
  sky->zenith = {1, 0, 0, 1};
  sky->horizon = {0, 1, 0, 1};
  sky->nadir = {0, 0, 1, 1};
  sky->starDensity = 0.0f;
  sky->sunDirection = Vec3{0.3f, 0.0f, 1.0f}.Normalized();
  sky->sunColor = {1, 1, 1, 1};
  world.renderSettings.skybox = sky;
  Image img = Shoot(world, 320, 180, 1, "sky");
  // Looking along the horizon: green across the middle, red toward the top, blue toward the bottom.
  Rgb top = img.At(40, 2), middle = img.At(40, 90), bottom = img.At(40, 177);
  EXPECT_GT(top.r, top.b + 60);
  EXPECT_GT(middle.g, 200);
  EXPECT_LT(middle.r, 60);
  EXPECT_GT(bottom.b, bottom.r + 60);
  // The sun disc sits right of centre on the horizon and outshines the sky around it.
  Vec3 sp = cam->WorldToScreenPoint(sky->sunDirection * 100.0f, {320, 180});
  Rgb sun = img.At(static_cast<int>(sp.x), 180 - static_cast<int>(sp.y));
  EXPECT_GT(sun.Luma(), 240);
  EXPECT_GT(sun.r, 200);
}

/// One label, placed by the test.
class LabelProbe final : public Component {
 public:
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 20;
  void OnGUI() override {
    GuiStyle style;
    style.alignment = alignment;
    style.fontSize = fontSize;
    style.normal.textColor = Color::White();
    world()->gui.Label({20, 20, 280, 140}, "Hello", &style);
  }
};

struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < 0; }
};

Box TextBox(const Image& img) {
  Box b;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.At(x, y).Luma() > 128) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

TEST_F(ScreenshotTest, LabelsFollowTheirAlignmentAndFontSize) {
  struct Case {
    TextAnchor alignment;
    int fontSize;
    int column, row;  // third of the 280 x 140 rect at (20, 20) the text must sit in
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 20, 0, 0},
                        {TextAnchor::MiddleCenter, 20, 1, 1},
                        {TextAnchor::LowerRight, 20, 2, 2},
                        {TextAnchor::UpperRight, 40, 2, 0}};
  int smallHeight = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    World world;
    AddCamera(world, 0.3f, 100.0f);
    auto* probe = world.CreateGameObject("Probe")->AddComponent<LabelProbe>();
    probe->alignment = c.alignment;
    probe->fontSize = c.fontSize;
    Image img = Shoot(world, 320, 180, 2, "label");
    Box b = TextBox(img);
    ASSERT_FALSE(b.Empty());
    float cx = ((b.x0 + b.x1) * 0.5f - 20) / 280.0f, cy = ((b.y0 + b.y1) * 0.5f - 20) / 140.0f;
    EXPECT_EQ(static_cast<int>(cx * 3), c.column) << cx;
    EXPECT_EQ(static_cast<int>(cy * 3), c.row) << cy;
    EXPECT_GE(b.x0, 20);
    EXPECT_LE(b.x1, 300);
    int height = b.y1 - b.y0 + 1;
    if (c.fontSize == 20) {
      // Cap height of DejaVu is about 0.73 em.
      EXPECT_NEAR(height, 15, 3);
      smallHeight = height;
    } else {
      EXPECT_NEAR(height, smallHeight * 2, 4);
    }
  }
}

}  // namespace

namespace {

TEST_F(ScreenshotTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  World world;
  // Added in the opposite order to their depths: the full-screen red one must still go first.
  Camera* right = AddCamera(world, 0.3f, 100.0f);
  right->depth = 1;
  right->viewport = {0.5f, 0.0f, 0.5f, 1.0f};
  right->backgroundColor = Color::Blue();
  Camera* full = AddCamera(world, 0.3f, 100.0f);
  full->depth = 0;
  full->backgroundColor = Color::Red();
  // An orthographic camera on top draws a square of known size in the middle of the top half.
  Camera* ortho = AddCamera(world, 0.1f, 50.0f);
  ortho->depth = 2;
  ortho->orthographic = true;
  ortho->orthographicSize = 10.0f;
  ortho->clearFlags = CameraClear::DepthOnly;
  ortho->viewport = {0.0f, 0.5f, 1.0f, 0.5f};
  GameObject* sq = world.CreateGameObject("Square");
  sq->transform()->SetPosition({0, 0, 20});
  sq->AddComponent<MeshRenderer>(Square(5, Color::Green()), Unlit(Color::White()));
  Image img = Shoot(world, 320, 180, 1, "cameras");
  EXPECT_GT(img.At(40, 170).r, 200);
  EXPECT_GT(img.At(280, 170).b, 200);
  EXPECT_LT(img.At(280, 170).r, 40);
  // Top half: 90 px tall for 20 units, so the 10-unit square spans 45 px around (160, 45).
  EXPECT_GT(img.At(160, 45).g, 200);
  EXPECT_GT(img.At(160 + 20, 45 + 20).g, 200);
  // Past the edge only the faint glow around a full-bright surface remains.
  EXPECT_LT(img.At(160 + 32, 45).g, 80);
  EXPECT_LT(img.At(160, 45 + 32).g, 80);
}

/// Moves its object along +x at a fixed speed (a trail's head).
class Slide final : public Component {
 public:
  void Update() override { transform()->Translate({30.0f * time().deltaTime, 0, 0}, Space::World); }
};

TEST_F(ScreenshotTest, ParticlesAndTrailsGlow) {
  World world;
  AddCamera(world, 0.3f, 100.0f);
  GameObject* e = world.CreateGameObject("Emitter");
  e->transform()->SetPosition({-6, 0, 20});
  auto* emitter = e->AddComponent<ParticleEmitter>();
  emitter->startSpeed = 0.0f;
  emitter->startLifetime = 10.0f;
  emitter->startSize = 3.0f;
  emitter->emissionRate = 0.0f;
  emitter->shape = EmitterShape::Point;
  emitter->startColor = emitter->endColor = Color::Red();
  emitter->Emit(5);
  GameObject* t = world.CreateGameObject("Trail");
  t->transform()->SetPosition({-2, 0, 20});
  auto* trail = t->AddComponent<TrailRenderer>();
  trail->trailTime = 10.0f;
  trail->startWidth = trail->endWidth = 1.0f;
  trail->minVertexDistance = 0.2f;
  trail->startColor = trail->endColor = Color::Green();
  t->AddComponent<Slide>();
  Image img = Shoot(world, 320, 180, 12, "effects");  // 12 frames at 30 units/s: the ribbon runs x -2..4
  // 20 units out with a 60 degree view: 180 px cover 23 units, about 7.8 px per unit.
  Rgb glow = img.At(160 - 47, 90);
  EXPECT_GT(glow.r, 150);
  EXPECT_LT(glow.g, 60);
  Rgb ribbon = img.At(160 + 8, 90);
  EXPECT_GT(ribbon.g, 120);
  EXPECT_LT(ribbon.r, 60);
  EXPECT_LT(img.At(160 + 8, 90 + 12).g, 30);  // a 1-unit ribbon is about 8 px wide
}

}  // namespace
