/*
 * Tests buying upgrades, both by tapping a row in a built scene and by calling Buy directly on the
 * record. A purchase picks its counter from kind, campaign and fighter type, takes the price from
 * game_score, raises the level by one, saves those two fields and refreshes the row's text. The
 * tests look at the whole record and the whole store around a purchase, so a write to a wrong
 * counter shows up. Record fields are set before Build.
 */
#include <map>

#include "hangar/upgrades.h"
#include "hangar_fixture.h"

namespace hangar_test {
namespace {

using Upgrades = HangarTest;
using sortie::upgrades::Upgrade;

// Copies the values, because R::Fields() gives pointers into the live record and would show later
// changes.
std::map<std::string, int> Snapshot() {
  std::map<std::string, int> out;
  for (const auto& f : R::Fields()) out[std::string(f.key)] = *f.value;
  return out;
}

// Below the maximum the text starts with a space and shows the level as it is, even 0 or -3. At or
// above the maximum it reads LV MAX without a space, so 25 of 20 is not shown as a number.
TEST(UpgradeText, LevelTextsCountUpThenReadMax) {
  struct Case {
    int level, max;
    const char* text;
  } cases[] = {{1, 20, " Lv 1/20"}, {19, 20, " Lv 19/20"}, {20, 20, "LV MAX"}, {25, 20, "LV MAX"},
               {9, 10, " Lv 9/10"}, {10, 10, "LV MAX"},   {0, 10, " Lv 0/10"},  {-3, 20, " Lv -3/20"}};
  for (const Case& c : cases) EXPECT_EQ(sortie::upgrades::LevelText(c.level, c.max), c.text) << c.level;
}

// A hull or mothership costs 2000 and a laser or light 3000, which is why 2999 points buy the hull
// and not the laser. The exact price is enough and leaves 0. At or above the maximum nothing is
// bought, whatever the score. Types outside 0 to 5 use the counter of type 0, and campaign 4
// counts as REBELLION.
TEST_F(Upgrades, PurchasesPayRaiseSaveAndRefreshTheirRow) {
  struct Case {
    const char* name;
    Upgrade upgrade;
    int campaign, fighter;
    const char* key;  // the counter the purchase must use
    int level, score;
    bool buys;
    const char* text;  // the row's level text afterwards
  } cases[] = {
      {"hull exact price", Upgrade::Hull, R::REBELLION, 0, "plane_lv", 1, 2000, true, " Lv 2/20"},
      {"hull one short", Upgrade::Hull, R::REBELLION, 0, "plane_lv", 1, 1999, false, " Lv 1/20"},
      {"hull below laser price", Upgrade::Hull, R::REBELLION, 2, "plane2_lv", 5, 2999, true, " Lv 6/20"},
      {"laser below its price", Upgrade::Laser, R::REBELLION, 2, "laser2_lv", 5, 2999, false, " Lv 5/20"},
      {"light below its price", Upgrade::Light, R::REBELLION, 2, "light2_lv", 5, 2999, false, " Lv 5/20"},
      {"laser", Upgrade::Laser, R::REBELLION, 3, "laser3_lv", 1, 3000, true, " Lv 2/20"},
      {"light republic", Upgrade::Light, R::REPUBLIC, 5, "light5w2_lv", 7, 9000, true, " Lv 8/20"},
      {"hull republic", Upgrade::Hull, R::REPUBLIC, 1, "plane1w2_lv", 3, 2000, true, " Lv 4/20"},
      {"hull to max", Upgrade::Hull, R::REBELLION, 4, "plane4_lv", 19, 5000, true, "LV MAX"},
      {"hull at max", Upgrade::Hull, R::REBELLION, 4, "plane4_lv", 20, 50000, false, "LV MAX"},
      {"laser above max", Upgrade::Laser, R::REPUBLIC, 0, "laserw2_lv", 23, 50000, false, "LV MAX"},
      {"mothership to max", Upgrade::Mothership, R::REBELLION, 1, "base_lv", 9, 2000, true, "LV MAX"},
      {"mothership", Upgrade::Mothership, R::REBELLION, 1, "base_lv", 3, 2500, true, " Lv 4/10"},
      {"mothership at max", Upgrade::Mothership, R::REBELLION, 1, "base_lv", 10, 9000, false, "LV MAX"},
      {"type above 5 buys type 0", Upgrade::Hull, R::REBELLION, 6, "plane_lv", 1, 2000, true, " Lv 2/20"},
      {"negative type buys type 0", Upgrade::Laser, R::REPUBLIC, -2, "laserw2_lv", 1, 3000, true, " Lv 2/20"},
      {"odd campaign is rebellion", Upgrade::Light, 4, 2, "light2_lv", 1, 3000, true, " Lv 2/20"},
  };
  // Ties each upgrade to the place to tap and the text that must change, so a button wired to
  // another row's upgrade fails.
  const std::map<Upgrade, std::pair<Rect, sortie::HangarObjects::TextRef sortie::HangarObjects::*>> rows = {
      {Upgrade::Hull, {at::kBuyHull, &sortie::HangarObjects::PLV}},
      {Upgrade::Mothership, {at::kBuyShip, &sortie::HangarObjects::MLV}},
      {Upgrade::Laser, {at::kBuyLaser, &sortie::HangarObjects::LLV}},
      {Upgrade::Light, {at::kBuyLight, &sortie::HangarObjects::HLV}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScene();
    R::ResetToInitial();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    R::setting_mode = R::MODE_UPGRADE;
    R::word_select_mode = c.campaign;
    if (c.campaign == R::REPUBLIC) {
      R::fighterW2_type = c.fighter;
      R::fighter_type = 1;  // a different valid REBELLION fighter, so a mix-up shows
    } else {
      R::fighter_type = c.fighter;
      R::fighterW2_type = 1;
    }
    // The counter is found by its key from the table and not through the code's own level lookup,
    // so a wrong lookup there cannot hide itself.
    int* counter = nullptr;
    for (const auto& f : R::Fields())
      if (f.key == c.key) counter = f.value;
    ASSERT_NE(counter, nullptr);
    *counter = c.level;
    R::game_score = c.score;
    // Taken before Build, so a field changed by opening the page would be noticed as well.
    const auto before = Snapshot();
    Build();
    Frames(1);
    // The price comes from the rule itself here; the full-run test below fixes the actual amounts.
    const int price = sortie::upgrades::RuleOf(c.upgrade).price;

    host->Tap(at::Centre(rows.at(c.upgrade).first));

    EXPECT_EQ(Clicks(), 1) << "every press clicks, bought or not";
    EXPECT_EQ(*counter, c.buys ? c.level + 1 : c.level);
    EXPECT_EQ(R::game_score, c.buys ? c.score - price : c.score);
    EXPECT_EQ(Text(objects.*rows.at(c.upgrade).second), c.text);
    auto after = Snapshot();
    for (const auto& [key, value] : before)
      if (key != c.key && key != "game_score") {
        EXPECT_EQ(after[key], value) << key << " must not change";
      }
    if (c.buys) {
      EXPECT_EQ(store().GetInt(c.key, -1), c.level + 1);
      EXPECT_EQ(store().GetInt("game_score", -1), c.score - price);
    }
    // After a purchase the counter and the score are the two keys in the store; after a refusal it
    // holds no record key at all.
    for (const auto& f : R::Fields())
      if (!c.buys || (f.key != c.key && f.key != "game_score")) {
        EXPECT_FALSE(store().HasKey(f.key)) << f.key;
      }
    // The level text is right straight after the tap, but the score read-out needs another frame.
    Frames(1);
    EXPECT_TRUE(world->gui.drawList().HasText(std::to_string(R::game_score))) << "score read-out follows";
  }
}

// Levels start at 1, so 19 purchases reach 20 and 9 reach 10. The costs follow: 19 x 2000 = 38000,
// 19 x 3000 = 57000 and 9 x 2000 = 18000. With 100000 points the money outlasts all of these, so
// it is the maximum that ends the loop. Buy works on the record alone; no scene is built.
TEST_F(Upgrades, PricesAndMaximaAddUpOverAFullRun) {
  struct Case {
    Upgrade upgrade;
    int purchases, cost;
  } cases[] = {{Upgrade::Hull, 19, 38000}, {Upgrade::Laser, 19, 57000}, {Upgrade::Light, 19, 57000},
               {Upgrade::Mothership, 9, 18000}};
  for (const Case& c : cases) {
    R::ResetToInitial();
    R::game_score = 100000;
    int bought = 0;
    while (sortie::upgrades::Buy(c.upgrade)) ++bought;
    EXPECT_EQ(bought, c.purchases);
    EXPECT_EQ(100000 - R::game_score, c.cost);
    EXPECT_EQ(sortie::upgrades::LevelText(c.upgrade), "LV MAX");
  }
}

TEST_F(Upgrades, LevelTextsAreFilledOnBothPages) {
  for (int mode : {R::MODE_SETTINGS, R::MODE_UPGRADE}) {
    SCOPED_TRACE(mode);
    ClearScene();
    R::ResetToInitial();
    R::setting_mode = mode;
    // Type 2 reads the counters with a 2 in their name, while base_lv is shared by the fighters.
    // The four levels differ, so swapped rows would show.
    R::fighter_type = 2;
    R::plane2_lv = 20;
    R::laser2_lv = 4;
    R::light2_lv = 11;
    R::base_lv = 6;
    Build();
    Frames(1);
    EXPECT_EQ(Text(objects.PLV), "LV MAX");
    EXPECT_EQ(Text(objects.LLV), " Lv 4/20");
    EXPECT_EQ(Text(objects.HLV), " Lv 11/20");
    EXPECT_EQ(Text(objects.MLV), " Lv 6/10");
  }
}

TEST_F(Upgrades, ScoreReadOutRefreshesOnlyOnTheUpgradePage) {
  R::setting_mode = R::MODE_UPGRADE;
  R::game_score = 1234;
  Build();
  Frames(1);
  EXPECT_EQ(Text(objects.GoldenText), "1234");
  // The score is changed behind the page's back; one frame later the text must have followed
  // without a tap.
  R::game_score = 98765;
  Frames(1);
  EXPECT_EQ(Text(objects.GoldenText), "98765");

  ClearScene();
  R::setting_mode = R::MODE_SETTINGS;
  Build();
  // A marker text set after Build: if any frame on the settings page wrote the score, the marker
  // would be gone.
  objects.GoldenText->text = "untouched";
  Frames(2);
  EXPECT_EQ(Text(objects.GoldenText), "untouched");
}

}  // namespace
}  // namespace hangar_test
