#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli.h"

namespace {

struct Case {
  std::vector<std::string> args;
  bool ok;
  bool offline;
  std::string page;
};

// The ad switch is common to every command; a page only goes with the scene it belongs to.
TEST(CliAdsAndPage, AcceptsTheDocumentedFormsAndRejectsTheRest) {
  const Case cases[] = {
      {{}, true, false, ""},
      {{"--ads", "offline"}, true, true, ""},
      {{"--ads", "online"}, true, false, ""},
      {{"play", "--ads", "offline", "--mission", "3"}, true, true, ""},
      {{"sim", "--ads", "offline"}, true, true, ""},
      {{"--ads", "off"}, false, false, ""},
      {{"--ads"}, false, false, ""},
      {{"shot", "--scene", "mymenu", "--page", "briefing", "--out", "a.png"}, true, false, "briefing"},
      {{"shot", "--scene", "mymenu", "--page", "lock", "--out", "a.png"}, true, false, "lock"},
      {{"shot", "--scene", "setupnew", "--page", "upgrades", "--out", "a.png"}, true, false, "upgrades"},
      {{"shot", "--scene", "setupnew", "--page", "settings", "--out", "a.png"}, true, false, "settings"},
      {{"shot", "--scene", "setupnew", "--page", "briefing", "--out", "a.png"}, false, false, ""},
      {{"shot", "--scene", "mymenu", "--page", "upgrades", "--out", "a.png"}, false, false, ""},
      {{"shot", "--page", "upgrades", "--out", "a.png"}, false, false, ""},  // the scene defaults to the menu
      {{"shot", "--scene", "mymenu", "--page", "hangar", "--out", "a.png"}, false, false, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const app::ParseResult r = app::Parse(c.args);
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    if (!c.ok) continue;
    EXPECT_EQ(r.options.adsOffline, c.offline);
    EXPECT_EQ(r.options.page, c.page);
  }
}

}  // namespace
