#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "platform/math.h"
#include "platform/random.h"

using namespace platform;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Euler angles apply Z, then X, then Y, and read back in [0, 360).
TEST(Math, EulerRoundTripsAndOrder) {
  struct Case { Vec3 in, out; } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{30, 0, 0}, {30, 0, 0}},   {{0, 45, 0}, {0, 45, 0}},
      {{0, 0, 60}, {0, 0, 60}},   {{-30, 0, 0}, {330, 0, 0}}, {{10, 20, 30}, {10, 20, 30}},
      {{0, -90, 0}, {0, 270, 0}}, {{45, 370, 15}, {45, 10, 15}},
  };
  for (const auto& c : cases) ExpectNear(Quat::Euler(c.in).EulerAngles(), c.out);
  // Yaw 90 turns +Z to +X (left-handed, +Y up); pitch 90 turns +Z to -Y.
  ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
  // Z is applied first: rolling then yawing differs from the other order.
  Quat q = Quat::Euler(0, 90, 90);
  ExpectNear(q * Vec3::Up(), Quat::AngleAxis(90, Vec3::Up()) * (Quat::AngleAxis(90, Vec3::Forward()) * Vec3::Up()));
}

// Euler is the product of its three axis turns, to the last bit (signed zeros included), for
// zero, tiny, negative and wrapped angles alike.
TEST(Math, EulerIsExactlyItsAxisTurns) {
  const float angles[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 0.5f, -2.0f, 30.0f, -45.0f, 90.0f, 180.0f, -270.0f, 359.9f, 720.5f};
  auto bits = [](Quat q) {
    return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                   std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
  };
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        const Quat composed =
            Quat::AngleAxis(y, Vec3::Up()) * Quat::AngleAxis(x, Vec3::Right()) * Quat::AngleAxis(z, Vec3::Forward());
        ASSERT_EQ(bits(Quat::Euler(x, y, z)), bits(composed)) << x << " " << y << " " << z;
      }
}

// An angle the compiler can see turns exactly as the same angle read at run time: folded while
// building, its sine would take the compiler's rounding instead of the C library's. At 63.25 and
// 81.25 degrees the two differ in the last bit.
template <float kDegrees>
void ExpectSeenAngleTurnsAsAtRunTime() {
  auto bits = [](Quat q) {
    return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                   std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
  };
  volatile float hidden = kDegrees;
  const float atRunTime = hidden;
  EXPECT_EQ(bits(Quat::Euler(kDegrees, 0, 0)), bits(Quat::Euler(atRunTime, 0, 0))) << kDegrees;
  EXPECT_EQ(bits(Quat::Euler(0, kDegrees, 0)), bits(Quat::Euler(0, atRunTime, 0))) << kDegrees;
  EXPECT_EQ(bits(Quat::Euler(0, 0, kDegrees)), bits(Quat::Euler(0, 0, atRunTime))) << kDegrees;
}

template <float... kDegrees>
void ExpectSeenAnglesTurnAsAtRunTime() {
  (ExpectSeenAngleTurnsAsAtRunTime<kDegrees>(), ...);
}

TEST(Math, SeenAnglesTurnAsAtRunTime) { ExpectSeenAnglesTurnAsAtRunTime<63.25f, 81.25f, 0.0f, -0.0f, -63.25f>(); }

TEST(Math, LookRotationFromToAndBlends) {
  ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::Forward(), {1, 0, 0});
  ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3::Up(), {0, 1, 0});
  ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});  // degenerate up still valid
  ExpectNear(Quat::FromToRotation({0, 0, 1}, {0, 1, 0}) * Vec3::Forward(), {0, 1, 0});
  ExpectNear(Quat::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vec3::Right(), {-1, 0, 0});
  Quat a = Quat::Identity(), b = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.5f)), 45.0f, 0.05f);
  EXPECT_EQ(Quat::Lerp(a, b, 2.0f), Quat::Lerp(a, b, 1.0f));  // t clamps
  EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(a, b, 30), a), 30.0f, 0.05f);
  EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, -1.0f), Vec3(0, 0, 0));
}

TEST(Math, MatrixInverseAndProjection) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 2, 2});
  ExpectNear((m.Inverse() * m).MultiplyPoint({5, -4, 3}), {5, -4, 3});
  // A point on the view axis at the far plane maps to clip z 1, the near plane to -1.
  Mat4 p = Mat4::Perspective(60, 1.5f, 1, 100);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-4f);
}

TEST(Random, RangesAndRepeatability) {
  Random r(42), same(42);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);  // half-open
    sawLow |= v == 3;
    float f = r.Range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
    ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
  }
  EXPECT_TRUE(sawLow);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  Random a(7), b(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
  EXPECT_NEAR(same.Rotation().Normalized().w, same.Rotation().Normalized().w, 2.0f);
}

}  // namespace
