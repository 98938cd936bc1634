/*
 * Checks the drawing canvas by reading pixels back after known shapes are drawn. Summed alpha is
 * compared with areas from geometry, and single pixels show where arcs, polygons, blend modes and
 * texture edges put colour. Paint gradients are sampled directly, without a canvas. Scale and
 * blend mode are canvas state and stay in force for later draws.
 */
#include "content/kit/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace content::kit;
using platform::kPi;

namespace {

// For opaque white shapes the alpha sum is the area in pixels: a pixel half covered adds 0.5.
float Coverage(const Canvas& c) {
  double sum = 0;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) sum += c.Pixel(x, y).a;
  return static_cast<float>(sum);
}

bool HasSoftEdge(const Canvas& c) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      float a = c.Pixel(x, y).a;
      if (a > 0.1f && a < 0.9f) return true;
    }
  return false;
}

// Filled area equals the shape's area to within a fraction of its outline: exact coverage.
TEST(Canvas, ShapesCoverTheirArea) {
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    float area;
  };
  // Rings are length times width: the quarter ring sweeps 90 degrees, so 2 * pi * 20 * 4 / 4 is
  // about 126. The round rect loses (4 - pi) * 36, about 31, at its corners. The line is 50 long
  // and 4 wide, and its round caps add a circle of radius 2.
  const Case cases[] = {
      {"circle", [](Canvas& c) { c.FillCircle({32, 32}, 20, Color::White()); }, kPi * 400},
      {"ellipse", [](Canvas& c) { c.FillEllipse({32, 32}, {24, 10}, Color::White()); }, kPi * 240},
      {"ring", [](Canvas& c) { c.StrokeCircle({32, 32}, 20, 4, Color::White()); }, 2 * kPi * 20 * 4},
      {"half ring", [](Canvas& c) { c.Arc({32, 32}, 20, 4, 0, 180, Color::White()); }, kPi * 20 * 4},
      {"quarter ring", [](Canvas& c) { c.Arc({32, 32}, 20, 4, 200, 290, Color::White()); }, kPi * 20 * 2},
      {"three quarter ring", [](Canvas& c) { c.Arc({32, 32}, 20, 4, -90, 180, Color::White()); }, 1.5f * kPi * 80},
      {"rect", [](Canvas& c) { c.FillRect({10.5f, 8, 30, 20}, Color::White()); }, 600},
      {"round rect", [](Canvas& c) { c.FillRoundRect({8, 8, 40, 30}, 6, Color::White()); }, 1200 - (4 - kPi) * 36},
      {"line", [](Canvas& c) { c.Line({10, 10}, {50, 40}, 4, Color::White()); }, 50 * 4 + kPi * 4},
      {"triangle", [](Canvas& c) {
         const Vec2 t[] = {{8, 8}, {56, 8}, {8, 56}};
         c.FillPolygon(t, Color::White());
       }, 48 * 48 / 2.0f},
      {"scaled square", [](Canvas& c) {
         c.SetScale(0.64f, {0, 0});
         c.FillRect({25, 25, 50, 50}, Color::White());
       }, 32 * 32},
  };
  for (const Case& k : cases) {
    Canvas c(64, 64);
    k.draw(c);
    EXPECT_NEAR(Coverage(c), k.area, k.area * 0.025f) << k.name;
  }
}

TEST(Canvas, EdgesAreAntiAliasedAndArcsStayInTheirSweep) {
  Canvas c(64, 64);
  c.Arc({32, 32}, 20, 4, 0, 90, Color::White());  // clockwise on screen: right to bottom
  EXPECT_TRUE(HasSoftEdge(c));
  // The point is about 19.8 from the centre, inside the band from 18 to 22. The opposite point
  // lies in the band too, so only the sweep keeps it empty.
  EXPECT_GT(c.Pixel(32 + 14, 32 + 14).a, 0.9f);  // 45 degrees: inside the sweep
  EXPECT_EQ(c.Pixel(32 - 14, 32 - 14).a, 0.0f);  // 225 degrees: outside
  EXPECT_EQ(c.Pixel(32, 32).a, 0.0f);
}

TEST(Canvas, PolygonsFillEvenOdd) {
  Canvas c(64, 64);
  // A five-pointed star drawn in one stroke: its pentagon middle crosses twice, so it stays empty.
  std::vector<Vec2> star;
  // Steps of 144 degrees visit every second corner of a pentagon. A nonzero winding rule would
  // fill the middle, because the outline goes round it twice in the same direction.
  for (int i = 0; i < 5; ++i) {
    float a = (-90.0f + 144.0f * static_cast<float>(i)) * platform::kDeg2Rad;
    star.push_back(Vec2{32, 32} + Vec2{std::cos(a), std::sin(a)} * 28.0f);
  }
  c.FillPolygon(star, Color::White());
  EXPECT_EQ(c.Pixel(32, 32).a, 0.0f);
  EXPECT_GT(c.Pixel(32, 8).a, 0.9f);  // a tip
}

TEST(Canvas, BlendsAndPaints) {
  Canvas c(32, 32);
  c.FillRect({0, 0, 32, 32}, Color{1, 0, 0, 1});
  c.FillRect({0, 0, 16, 32}, Color{0, 0, 1, 0.5f});
  Color half = c.Pixel(4, 4);
  EXPECT_NEAR(half.r, 0.5f, 0.01f);
  EXPECT_NEAR(half.b, 0.5f, 0.01f);
  EXPECT_NEAR(half.a, 1.0f, 1e-4f);
  c.blend = Blend::Erase;
  c.FillCircle({24, 16}, 4, Color::White());
  EXPECT_EQ(c.Pixel(24, 16).a, 0.0f);
  c.blend = Blend::Add;
  // This covers rows 0 to 7, clear of the erased circle, so green is added to untouched red.
  c.FillRect({16, 0, 16, 8}, Color{0, 1, 0, 1});
  EXPECT_NEAR(c.Pixel(20, 4).r, 1.0f, 0.01f);
  EXPECT_NEAR(c.Pixel(20, 4).g, 1.0f, 0.01f);

  Paint lin = Paint::Linear({0, 0}, {10, 0}, {{0.0f, Color::Black()}, {1.0f, Color::White()}});
  EXPECT_EQ(lin.At({-5, 3}), Color::Black());  // clamped before the start
  EXPECT_NEAR(lin.At({5, 9}).r, 0.5f, 1e-4f);
  EXPECT_EQ(lin.At({20, 0}), Color::White());
  Paint rad = Paint::Radial({0, 0}, 10, {{0.0f, Color::White()}, {0.5f, Color::Red()}, {1.0f, Color::Clear()}});
  EXPECT_EQ(rad.At({0, 5}), Color::Red());
  EXPECT_EQ(rad.At({30, 0}), Color::Clear());
}

TEST(Canvas, TexturesKeepStraightAlphaAndBleedEdgeColours) {
  Canvas c(16, 16);
  c.FillCircle({8, 8}, 4, Color{0.2f, 0.6f, 1.0f, 0.5f});
  auto t = c.ToTexture("probe", false);
  EXPECT_EQ(t->name(), "probe");
  EXPECT_FALSE(t->smooth);
  Color mid = t->GetPixel(8, 8);
  EXPECT_NEAR(mid.b, 1.0f, 0.01f);  // not premultiplied
  EXPECT_NEAR(mid.a, 0.5f, 0.01f);
  // A clear pixel next to the shape carries its colour, so filtering shows no dark halo.
  Color beside = t->GetPixel(8, 2);
  EXPECT_EQ(beside.a, 0.0f);
  EXPECT_GT(beside.b, 0.8f);
  EXPECT_GT(beside.g, 0.4f);
}

}  // namespace
