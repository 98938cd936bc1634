/*
 * Runs whole command lines through the parser to check the ad switch and the page option. The
 * switch is tried with no command, with play and with sim, and takes just the words offline and
 * online. A page is accepted when it belongs to the chosen scene: briefing and lock go with
 * mymenu, upgrades and settings with setupnew.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"

namespace {

struct Case {
  const char* line;  // the arguments, blank-separated
  bool ok;
  bool offline;
  const char* page;
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  // Extraction skips runs of blanks, so an empty line gives no arguments at all, which the parser
  // must accept.
  for (std::string a; in >> a;) out.push_back(a);
  return out;
}

// The ad switch is common to every command; a page only goes with the scene it belongs to.
TEST(CliAdsAndPage, AcceptsTheDocumentedFormsAndRejectsTheRest) {
  const Case cases[] = {
      {"", true, false, ""},
      {"--ads offline", true, true, ""},
      {"--ads online", true, false, ""},
      {"play --ads offline --mission 3", true, true, ""},
      {"sim --ads offline", true, true, ""},
      {"--ads off", false, false, ""},
      {"--ads", false, false, ""},
      {"shot --scene mymenu --page briefing --out a.png", true, false, "briefing"},
      {"shot --scene mymenu --page lock --out a.png", true, false, "lock"},
      {"shot --scene setupnew --page upgrades --out a.png", true, false, "upgrades"},
      {"shot --scene setupnew --page settings --out a.png", true, false, "settings"},
      {"shot --scene setupnew --page briefing --out a.png", false, false, ""},
      {"shot --scene mymenu --page upgrades --out a.png", false, false, ""},
      {"shot --page upgrades --out a.png", false, false, ""},  // the scene defaults to the menu
      {"shot --scene mymenu --page hangar --out a.png", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const app::ParseResult r = app::Parse(Split(c.line));
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    // The options of a refused line have no meaning, so they are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(r.options.adsOffline, c.offline);
    EXPECT_EQ(r.options.page, c.page);
  }
}

}  // namespace
