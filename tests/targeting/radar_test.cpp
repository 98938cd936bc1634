/*
 * Checks the radar's layout, range, clipping, rotation and tint through the draw commands of one
 * interface pass. Start builds a craft with a radar, lets the test change the authored values,
 * runs a frame in which the radar scales them to the screen, and then shows it. Those values are
 * overwritten by the scaling, so a test that varies them or the screen destroys the craft and
 * starts a new one for each case. The flag that shows the radar is static, shared by all radars.
 */
#include "targeting/radar_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "targeting_fixture.h"

using namespace platform;
using namespace sortie;
using namespace targeting_test;

namespace {

class RadarDisplay : public TargetingTest {
 protected:
  /// The player's craft carrying the radar, started on a screen of the given size, radar shown.
  RadarSystem* Start(Vec2 screen, const std::function<void(RadarSystem&)>& setup = {}) {
    // The screen size comes first, since the radar's first frame derives its size, scale and
    // offset from it.
    world->SetScreenSize(screen);
    player = Make("Korvane");
    radar = player->AddComponent<RadarSystem>();
    radar->NavBG = bg;
    radar->NavCompass = compass;
    radar->EnemyTag = {"Enemy", "Scene"};
    radar->Navtexture = {blip, sceneBlip};
    // Values set here are still the authored ones. After the frame below they are scaled, so a
    // Size of 200 reads 400 on a screen 2048 wide.
    if (setup) setup(*radar);
    Frames(1);
    // A starting radar clears this flag, so setting it before the frame would have no effect. The
    // extra pass then draws with the radar on.
    RadarSystem::show_radar = true;
    world->RunInterface();
    return radar;
  }
  /// Centre of each blip drawn this pass, in interface pixels before the draw matrix.
  std::vector<Vec2> Blips(const TextureRef& image) const {
    std::vector<Vec2> out;
    // Leaves the draw matrix out, so with map rotation these are positions on the unturned map.
    for (const DrawCommand* c : Draws(image)) out.push_back(c->rect.center());
    return out;
  }

  TextureRef bg = Tex("bg", 256, 256);
  TextureRef compass = Tex("compass", 48, 24);
  TextureRef blip = Tex("blip", 20, 10);
  TextureRef sceneBlip = Tex("sceneBlip", 6, 6);
  GameObject* player = nullptr;
  RadarSystem* radar = nullptr;
};

// [SECTION] layout

struct LayoutCase {
  Vec2 screen;
  Alignment alignment;
  Rect square;  // the backdrop, drawn over the radar square
};

TEST_F(RadarDisplay, SquareIsPlacedByAlignmentAndScaledFromTheVirtualScreen) {
  // Authored: Size 200, offset (10, 20) on the 1024 x 600 screen.
  const LayoutCase cases[] = {
      {{1024, 600}, Alignment::None, {10, 20, 200, 200}},
      {{1024, 600}, Alignment::LeftTop, {10, 120 + 20, 200, 200}},
      {{1024, 600}, Alignment::RightTop, {824 + 10, 20, 200, 200}},
      {{1024, 600}, Alignment::LeftBot, {10, 400 + 20, 200, 200}},
      {{1024, 600}, Alignment::RightBot, {834, 420, 200, 200}},
      {{1024, 600}, Alignment::MiddleTop, {412 + 10, 200 + 20, 200, 200}},
      {{1024, 600}, Alignment::MiddleBot, {422, 420, 200, 200}},
      {{2048, 1200}, Alignment::None, {20, 40, 400, 400}},
      {{2048, 1200}, Alignment::LeftTop, {20, 240 + 40, 400, 400}},
      {{2048, 1200}, Alignment::RightTop, {1648 + 20, 40, 400, 400}},
      {{2048, 1200}, Alignment::LeftBot, {20, 800 + 40, 400, 400}},
      {{2048, 1200}, Alignment::RightBot, {1668, 840, 400, 400}},
      {{2048, 1200}, Alignment::MiddleTop, {824 + 20, 400 + 40, 400, 400}},
      {{2048, 1200}, Alignment::MiddleBot, {844, 840, 400, 400}},
      // Only the width scales the size; the offset scales per axis.
      {{2048, 600}, Alignment::RightBot, {2048 - 400 + 20, 600 - 400 + 20, 400, 400}},
      // The middle is found by whole-pixel halving of the width.
      {{1023, 600}, Alignment::MiddleBot, {511 - 200 * 1023.0f / 2048 + 10 * 1023.0f / 1024, 600 - 200 * 1023.0f / 1024 + 20,
                                           200 * 1023.0f / 1024, 200 * 1023.0f / 1024}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " alignment " << static_cast<int>(c.alignment));
    Start(c.screen, [&](RadarSystem& r) {
      r.Size = 200;
      r.PositionOffset = {10, 20};
      r.PositionAlignment = c.alignment;
    });
    auto drawn = Draws(bg);
    ASSERT_EQ(drawn.size(), 1u);
    ExpectRect(drawn[0]->rect, c.square);
    EXPECT_FLOAT_EQ(RadarSystem::screenScale[0], c.screen.x / 1024);
    EXPECT_FLOAT_EQ(RadarSystem::screenScale[1], c.screen.y / 600);
    EXPECT_EQ(radar->screenw, c.screen.x);
    EXPECT_EQ(radar->screenh, c.screen.y);
    // Without this the old radar would draw a second backdrop in the next case.
    world->Destroy(player);
    Frames(1);
  }
}

TEST_F(RadarDisplay, DefaultRadarDoublesInSizeAndHalvesItsRangeOnADoubleScreen) {
  for (auto [screen, size, scale] : {std::tuple{Vec2{1024, 600}, 400.0f, 1.0f}, {Vec2{2048, 1200}, 800.0f, 0.5f}}) {
    Start(screen);
    EXPECT_FLOAT_EQ(radar->Size, size);
    EXPECT_FLOAT_EQ(radar->Scale, scale);
    // The range in world units is Distance * Scale: 100 on the base screen and 100 * 0.5 = 50 on
    // the double one.
    EXPECT_FLOAT_EQ(radar->Distance * radar->Scale, 100.0f * scale);
    world->Destroy(player);
    Frames(1);
  }
}

TEST_F(RadarDisplay, ScaleThatIsNotPositiveFallsBackToOne) {
  // NaN fails every ordered comparison, so a check for "zero or less" would let it through; only a
  // check for "greater than zero" catches all three values.
  for (float authored : {0.0f, -3.0f, std::nanf("")}) {
    Start({2048, 1200}, [&](RadarSystem& r) { r.Scale = authored; });
    // The screen is twice the base width, yet the result is 1 and not 0.5, so the fallback is not
    // scaled down afterwards.
    EXPECT_EQ(radar->Scale, 1.0f);
    world->Destroy(player);
    Frames(1);
  }
}

TEST_F(RadarDisplay, CompassSitsAtItsPixelSizeOnTheCentreAndBackdropAfterTheMarkers) {
  Start({2048, 1200}, [](RadarSystem& r) { r.PositionAlignment = Alignment::RightBot; });
  Tagged("Enemy", {10, 0, 10});
  world->RunInterface();
  // The default size of 400 doubles to 800 here, so the centre lies 400 in from the right and
  // bottom edges. The compass keeps its 48 x 24 pixels whatever the screen.
  const Vec2 centre{2048 - 400, 1200 - 400};
  auto compasses = Draws(compass);
  ASSERT_EQ(compasses.size(), 1u);
  ExpectRect(compasses[0]->rect, {centre.x - 24, centre.y - 12, 48, 24});
  // Markers first, then the backdrop over them, then the compass.
  ASSERT_EQ(Commands().size(), 3u);
  EXPECT_EQ(Commands()[0].texture, blip);
  EXPECT_EQ(Commands()[1].texture, bg);
  EXPECT_EQ(Commands()[2].texture, compass);
}

// [SECTION] markers

TEST_F(RadarDisplay, MarkersSitByHorizontalOffsetWithNorthUp) {
  // Player off the origin: offsets count from the player; height is ignored.
  struct Case {
    Vec2 screen;
    Vec3 offset;
    Vec2 shift;  // from the radar centre, pixels
  };
  // World x goes right and world z goes up the screen, hence the negative y shift. On the double
  // screen one unit covers two pixels, so (24, 32) becomes (48, -64). The offsets stay within
  // range, or there would be no blip to measure.
  const Case cases[] = {
      {{1024, 600}, {30, 0, 40}, {30, -40}},
      {{1024, 600}, {-50, 20, -10}, {-50, 10}},
      {{1024, 600}, {0, 60, 0}, {0, 0}},
      {{2048, 1200}, {24, 0, 32}, {48, -64}},
      {{2048, 1200}, {0, -30, 0}, {0, 0}},
  };
  const Vec3 at{500, 7, -300};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " offset " << c.offset.x << "," << c.offset.y << "," << c.offset.z);
    Start(c.screen, [](RadarSystem& r) { r.PositionAlignment = Alignment::LeftBot; });
    // Moved after the start, so the test also shows that the player's position is read anew in the
    // pass.
    player->transform()->SetPosition(at);
    GameObject* e = Tagged("Enemy", at + c.offset);
    world->RunInterface();
    const Vec2 centre = radar->Centre();
    EXPECT_FLOAT_EQ(centre.x, radar->Size / 2);
    EXPECT_FLOAT_EQ(centre.y, c.screen.y - radar->Size / 2);
    auto blips = Blips(blip);
    ASSERT_EQ(blips.size(), 1u);
    EXPECT_NEAR(blips[0].x, centre.x + c.shift.x, 1e-3f);
    EXPECT_NEAR(blips[0].y, centre.y + c.shift.y, 1e-3f);
    Vec2 direct = radar->ConvertToNavPosition(at + c.offset);
    EXPECT_NEAR(direct.x, blips[0].x, 1e-3f);
    EXPECT_NEAR(direct.y, blips[0].y, 1e-3f);
    world->Destroy(e);
    world->Destroy(player);
    Frames(1);
  }
}

TEST_F(RadarDisplay, MarkerSizeShrinksOnlyWhenAPixelCoversMoreThanOneUnit) {
  struct Case {
    Vec2 screen;
    float scale;
    Vec2 size;
  };
  // The authored scale is first divided by the screen factor, and the marker by the result only if
  // that exceeds 1. On the double screen 4 becomes 2 and halves the marker to 10 x 5, while 2
  // becomes 1 and 1 becomes 0.5, and both leave it at 20 x 10.
  for (const Case& c : {Case{{1024, 600}, 1, {20, 10}}, {{1024, 600}, 2, {10, 5}}, {{2048, 1200}, 2, {20, 10}},
                        {{2048, 1200}, 4, {10, 5}}, {{2048, 1200}, 1, {20, 10}}}) {
    Start(c.screen, [&](RadarSystem& r) { r.Scale = c.scale; });
    GameObject* e = Tagged("Enemy", {5, 0, 5});
    world->RunInterface();
    auto drawn = Draws(blip);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0]->rect.width, c.size.x);
    EXPECT_FLOAT_EQ(drawn[0]->rect.height, c.size.y);
    world->Destroy(e);
    world->Destroy(player);
    Frames(1);
  }
}

TEST_F(RadarDisplay, RangeIsThreeDimensionalAndInclusive) {
  struct Case {
    Vec2 screen;
    Vec3 at;
    bool shown;
  };
  // Height counts for the range even though the map ignores it: (0, 99, 30) is about 103.4 away.
  // (60, 0, 80) is exactly 100 and (30, 0, 40) exactly 50, so both sit on their limit and are
  // shown.
  const Case cases[] = {
      {{1024, 600}, {100, 0, 0}, true},       // exactly Distance x Scale
      {{1024, 600}, {0, 0, -100.01f}, false},
      {{1024, 600}, {0, 99, 30}, false},      // close on the map, too high above
      {{1024, 600}, {60, 0, 80}, true},
      {{2048, 1200}, {0, 0, 50}, true},       // range 50 on the double screen
      {{2048, 1200}, {0, 0, 50.01f}, false},
      {{2048, 1200}, {30, 0, 40}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " at " << c.at.x << "," << c.at.y << "," << c.at.z);
    Start(c.screen);
    GameObject* e = Tagged("Enemy", c.at);
    world->RunInterface();
    EXPECT_EQ(Draws(blip).size(), c.shown ? 1u : 0u);
    world->Destroy(e);
    world->Destroy(player);
    Frames(1);
  }
}

TEST_F(RadarDisplay, MarkersThatWouldCrossTheCircleAreLeftOut) {
  // Range far beyond the square, so only the circle decides. Radius 200 px, blip half width 10.
  struct Case {
    Vec3 at;
    bool shown;
  };
  // A marker is shown while its distance plus 10 stays below 200. 189.9 gives 199.9 and passes,
  // 190 gives 200 and does not.
  const Case cases[] = {
      {{189.9f, 0, 0}, true},
      {{190, 0, 0}, false},
      {{0, 0, -189.9f}, true},
      {{134, 0, 134}, true},   // radius 189.5
      {{140, 0, 140}, false},  // radius 198: inside the square's corner, outside the circle
      {{-180, 0, -180}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
    Start({1024, 600}, [](RadarSystem& r) { r.Distance = 10000; });
    GameObject* e = Tagged("Enemy", c.at);
    world->RunInterface();
    EXPECT_EQ(Draws(blip).size(), c.shown ? 1u : 0u);
    world->Destroy(e);
    world->Destroy(player);
    Frames(1);
  }
}

TEST_F(RadarDisplay, EachTagDrawsWithItsOwnImageAndUnlistedTagsAreIgnored) {
  Start({1024, 600}, [](RadarSystem& r) {
    r.EnemyTag = {"Enemy", "Scene", "Player"};  // no image for "Player"
  });
  Tagged("Enemy", {10, 0, 0});
  Tagged("Enemy", {-10, 0, 0});
  Tagged("Scene", {0, 0, 10});
  Tagged("Player", {0, 0, -10});
  Tagged("Bullet", {0, 0, 20});
  GameObject* hidden = Tagged("Enemy", {5, 0, 5});
  hidden->SetActive(false);
  world->RunInterface();
  EXPECT_EQ(Draws(blip).size(), 2u);
  EXPECT_EQ(Draws(sceneBlip).size(), 1u);
  // Backdrop and compass besides the three markers.
  EXPECT_EQ(Commands().size(), 5u);
}

TEST_F(RadarDisplay, PlayerElsewhereIsTheCentreAndAMissingPlayerLeavesOnlyTheFrame) {
  GameObject* craft = Make("craft");
  craft->transform()->SetPosition({1000, 0, 1000});
  Start({1024, 600}, [&](RadarSystem& r) { r.Player = craft; });
  Tagged("Enemy", {1000, 0, 1040});
  Tagged("Enemy", {0, 0, 20});  // near the radar's own object, far from the player
  world->RunInterface();
  auto blips = Blips(blip);
  ASSERT_EQ(blips.size(), 1u);
  // The enemy is 40 units north of the craft, so it sits 40 pixels above the centre (200, 200) of
  // the default square.
  EXPECT_NEAR(blips[0].x, 200, 1e-3f);
  EXPECT_NEAR(blips[0].y, 160, 1e-3f);

  world->Destroy(craft);
  // The frame completes the destruction and runs the interface too, so the checks below read its
  // commands.
  Frames(1);
  EXPECT_TRUE(Draws(blip).empty());
  EXPECT_EQ(Draws(bg).size(), 1u);
  EXPECT_EQ(Draws(compass).size(), 1u);
  // With no player there is nothing to measure from, and the conversion returns (0, 0) instead of
  // following a dead reference.
  Vec2 none = radar->ConvertToNavPosition({1, 2, 3});
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

// [SECTION] rotation and visibility

TEST_F(RadarDisplay, MapRotationTurnsMarkersHeadingUpAndKeepsTheCompassUpright) {
  for (bool mapRotation : {false, true}) {
    SCOPED_TRACE(mapRotation ? "map rotation" : "north up");
    Start({2048, 1200}, [&](RadarSystem& r) {
      r.MapRotation = mapRotation;
      r.PositionAlignment = Alignment::RightTop;
    });
    player->transform()->SetEulerAngles({0, 90, 0});  // heading east
    GameObject* ahead = Tagged("Enemy", {40, 0, 0});
    world->RunInterface();
    const Vec2 centre = radar->Centre();
    auto marks = Draws(blip);
    ASSERT_EQ(marks.size(), 1u);
    const Vec2 onMap = marks[0]->rect.center();
    // 40 units east make 80 pixels, as the double screen shows two pixels for each unit.
    EXPECT_NEAR(onMap.x, centre.x + 80, 1e-3f);  // east is to the right on the map
    // Applies the draw matrix to the map position, which gives the place where the marker is
    // really seen.
    const Vec2 seen = Through(*marks[0], onMap);
    auto needle = Draws(compass);
    ASSERT_EQ(needle.size(), 1u);
    const Vec2 needleTip = Through(*needle[0], centre + Vec2{0, -10});
    if (mapRotation) {
      // What lies ahead shows straight up; the compass keeps its authored pose.
      EXPECT_NEAR(seen.x, centre.x, 1e-2f);
      EXPECT_NEAR(seen.y, centre.y - 80, 1e-2f);
      EXPECT_NEAR(needleTip.x, centre.x, 1e-2f);
      EXPECT_NEAR(needleTip.y, centre.y - 10, 1e-2f);
      // The backdrop turns with the markers in this mode; only the compass is exempt.
      EXPECT_FALSE(IsIdentity(Draws(bg)[0]->matrix));
    } else {
      EXPECT_TRUE(IsIdentity(marks[0]->matrix));
      // The needle turns a quarter clockwise with the heading.
      EXPECT_NEAR(needleTip.x, centre.x + 10, 1e-2f);
      EXPECT_NEAR(needleTip.y, centre.y, 1e-2f);
    }
    world->Destroy(ahead);
    world->Destroy(player);
    Frames(1);
  }
}

TEST_F(RadarDisplay, TintTakesTheColourAndTheRadarAlphaAndLeavesThePassClean) {
  Start({1024, 600}, [](RadarSystem& r) {
    r.ColorMult = {0.2f, 0.4f, 0.6f, 1.0f};
    r.Alpha = 0.3f;
    r.MapRotation = true;
  });
  // A heading other than zero gives the map a real rotation, so the identity check at the end
  // proves that the matrix was restored.
  player->transform()->SetEulerAngles({0, 30, 0});
  Tagged("Enemy", {0, 0, 30});
  world->RunInterface();
  // The alpha comes from Alpha alone: the 1.0 in ColorMult is replaced by 0.3.
  for (const DrawCommand& c : Commands()) EXPECT_EQ(c.color, (Color{0.2f, 0.4f, 0.6f, 0.3f}));
  EXPECT_EQ(world->gui.color, Color::White());
  EXPECT_TRUE(IsIdentity(world->gui.matrix));
}

TEST_F(RadarDisplay, HiddenUntilSwitchedOnAndWhenNotShown) {
  Start({1024, 600});
  Tagged("Enemy", {0, 0, 30});
  // A new flight scene starts with the radar off, whatever the last one left.
  GameObject* second = Make("radar2");
  // Switched on just before the second radar starts, so the false read below can only come from
  // that start.
  RadarSystem::show_radar = true;
  auto* other = second->AddComponent<RadarSystem>();
  other->NavBG = bg;
  Frames(1);
  EXPECT_FALSE(RadarSystem::show_radar);
  EXPECT_TRUE(Commands().empty());

  RadarSystem::show_radar = true;
  // Show belongs to one radar, unlike the static flag, so hiding this one leaves the other
  // visible. The other was given no marker images and therefore draws no blips.
  radar->Show = false;
  world->RunInterface();
  ASSERT_EQ(Draws(bg).size(), 1u);  // the second radar only
  EXPECT_TRUE(Draws(blip).empty());
}

}  // namespace
