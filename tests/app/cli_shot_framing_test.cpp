/*
 * Checks the options that frame a screenshot: a named view, a zone and an object to look at. Each
 * case builds a full shot command, parses it and compares the framing fields, including the values
 * that apply when no camera placement is given. Scenes other than the flight scene must refuse
 * these options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli.h"

namespace {

struct Case {
  std::vector<std::string> args;
  bool ok;
  std::string view, zone, lookAt;
  // Expected when a case gives no --look-from; an accepted placement overrides them in the order
  // yaw, pitch, distance.
  float yaw = 35.0f, pitch = 20.0f, radii = 2.6f;
};

std::vector<std::string> Shot(std::vector<std::string> extra, const char* scene = "xflight") {
  // The base command is valid by itself, so a refusal is due to the extra arguments or their
  // pairing with the scene.
  std::vector<std::string> args{"shot", "--scene", scene, "--out", "a.png"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// Framing belongs to flight-scene shots; the camera placement takes exactly three numbers.
TEST(CliShotFraming, AcceptsTheDocumentedFormsAndRejectsTheRest) {
  // A pitch may be negative, as in "20,-15.5,2.4", but a distance of 0 is refused, and so are two
  // numbers or words.
  const Case cases[] = {
      {Shot({}), true, "", "", ""},
      {Shot({"--view", "chase"}), true, "chase", "", ""},
      {Shot({"--view", "tail"}), true, "tail", "", ""},
      {Shot({"--view", "behind"}), false, "", "", ""},
      {Shot({"--zone", "VoidmoonII,VMII_Tunnel"}), true, "", "VoidmoonII,VMII_Tunnel", ""},
      {Shot({"--look-at", "superRV"}), true, "", "", "superRV"},
      {Shot({"--look-at", "blackhole1", "--look-from", "20,-15.5,2.4"}), true, "", "", "blackhole1", 20.0f, -15.5f, 2.4f},
      {Shot({"--look-at", "blackhole1", "--look-from", "20,15"}), false, "", "", ""},
      {Shot({"--look-at", "blackhole1", "--look-from", "20,15,0"}), false, "", "", ""},
      {Shot({"--look-at", "blackhole1", "--look-from", "a,b,c"}), false, "", "", ""},
      {Shot({"--view", "chase"}, "mymenu"), false, "", "", ""},
      {Shot({"--zone", "Tavisk"}, "setupnew"), false, "", "", ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const app::ParseResult r = app::Parse(c.args);
    ASSERT_EQ(r.error.empty(), c.ok) << r.error;
    if (!c.ok) continue;
    EXPECT_EQ(r.options.view, c.view);
    EXPECT_EQ(r.options.zone, c.zone);
    EXPECT_EQ(r.options.lookAt, c.lookAt);
    EXPECT_FLOAT_EQ(r.options.lookYaw, c.yaw);
    EXPECT_FLOAT_EQ(r.options.lookPitch, c.pitch);
    EXPECT_FLOAT_EQ(r.options.lookDistance, c.radii);
  }
}

}  // namespace
