/*
 * Drives the real menu scene by taps, keys and controller buttons and checks three places that may
 * differ: the static record R in memory, the store behind it, and what the scene shows. A test
 * writes its stored values first and then opens the menu, because the start loads the record from
 * the store. Tests that run several stored setups swap in a fresh store and open the menu again
 * for each. Many expectations turn on the split: stepping or a correction changes R while the
 * store keeps its old number, whereas a choice or a mission start writes its key.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menu_fixture.h"
#include "platform/input.h"

namespace {

using testing_support::MenuTest;
using Menu = MenuTest;

// [SECTION] start

TEST_F(Menu, StartLoadsTheRecordAndShowsTheSelectionScreen) {
  Stored({{"game_score", 1234}, {"game_lv", 7}, {"pass_lv", 9}, {"Effect_Volume", 3}});
  // Raised by hand before the menu opens, so the check below shows the start lowering it and not
  // just a value that was false already.
  R::attack_start = true;
  Open();
  EXPECT_FALSE(R::attack_start);
  EXPECT_EQ(R::game_lv, 7);
  EXPECT_EQ(Text(menu->GoldenText), "1234");
  EXPECT_EQ(Text(menu->AttackText), "Attack 7/60");
  EXPECT_TRUE(world->gui.drawList().HasText("Attack 7/60"));
  EXPECT_EQ(Sprite(menu->RebellionBut), menu->selectimg);
  EXPECT_EQ(Sprite(menu->RepublicBut), menu->unselectimg);
  EXPECT_EQ(Sprite(menu->NormalBut), menu->selectimg);
  EXPECT_EQ(Sprite(menu->EasyBut), menu->unselectimg);
  EXPECT_EQ(menu->temp_lv, 9);
  EXPECT_FALSE(Active(menu->AttackLock));
  for (auto* o : {&menu->SelectWingALL, &menu->DiffcultG, &menu->SelectMisionG, &menu->UpgradS, &menu->SettingS,
                  &menu->RebellionBut, &menu->RepublicBut})
    EXPECT_TRUE(Active(*o));
  for (auto* o : {&menu->SelectFighterAll, &menu->mission, &menu->CalibrateObj, &menu->ZephranLockInfo,
                  &menu->TolvanLockInfo, &menu->RepYLockInfo, &menu->SolvarLockInfo, &menu->VeskLockInfo})
    EXPECT_FALSE(Active(*o));
  EXPECT_FLOAT_EQ(world->audio.masterVolume, 0.1f);
  EXPECT_EQ(Written(), (std::map<std::string, int>{{"game_score", 1234}, {"game_lv", 7}, {"pass_lv", 9}, {"Effect_Volume", 3}}))
      << "starting the menu writes nothing";
}

TEST_F(Menu, OverlayGeometryFollowsTheScreen) {
  Open();
  // 1024 x 600: integer divisions as the layout rules give them.
  EXPECT_FLOAT_EQ(menu->iconH, 120.0f);
  EXPECT_EQ(menu->rectDialogb, (platform::Rect{0, 0, 1024, 600}));
  // 1024 / 3 = 341 and 341 / 2 = 170 in whole numbers, so the bar starts at 512 - 170 = 342, the
  // same x as rectLoading, whose width is 0 before any loading. rectLoad begins at 320, right
  // below the 40 high bar.
  EXPECT_EQ(menu->rectLoadBut, (platform::Rect{512 - 170, 300 - 20, 341, 40}));
  EXPECT_EQ(menu->rectLoading, (platform::Rect{342, 280, 0, 40}));
  EXPECT_EQ(menu->rectLoad, (platform::Rect{0, 300 - 20 + 40, 1024, 120}));
  EXPECT_EQ(menu->DisplayStr, "Loading....");
  EXPECT_FALSE(menu->load_flg);
}

// Each campaign's progress is cut to its last mission, 60 or 22, when that campaign is shown: 75
// becomes 60 at the start, while 30 stays until the REPUBLIC press makes it 22. The store keeps
// both old numbers.
TEST_F(Menu, StoredProgressAboveTheLastMissionIsLoweredWhenItsCampaignShows) {
  Stored({{"pass_lv", 75}, {"passw2_lv", 30}});
  Open();
  EXPECT_EQ(R::pass_lv, 60);
  EXPECT_EQ(R::passw2_lv, 30) << "REPUBLIC not shown yet";
  Press(menu->RepublicBut);
  EXPECT_EQ(R::passw2_lv, 22);
  EXPECT_EQ(store().GetInt("pass_lv", 0), 75) << "lowered in memory only";
  EXPECT_EQ(store().GetInt("passw2_lv", 0), 30);
}

TEST_F(Menu, EscapeQuits) {
  Open();
  host->input().SetKey(platform::Key::Escape, true);
  Frames(1);
  EXPECT_TRUE(world->quitRequested());
}

// [SECTION] campaigns

TEST_F(Menu, CampaignButtonsSwitchSaveAndShowTheCampaignsOwnGroup) {
  Stored({{"gamew2_lv", 4}});
  Open();
  // Clicks counts over the whole audio history, so tests compare with a count taken just before
  // the press.
  int before = Clicks();
  Press(menu->RebellionBut);
  EXPECT_EQ(Clicks(), before + 1);
  EXPECT_FALSE(store().HasKey("word_select_mode")) << "pressing the shown campaign saves nothing";

  Press(menu->RepublicBut);
  EXPECT_EQ(R::word_select_mode, R::REPUBLIC);
  EXPECT_EQ(store().GetInt("word_select_mode", -1), 1);
  EXPECT_EQ(Text(menu->AttackText), "Attack 4/22");
  EXPECT_EQ(Sprite(menu->RepublicBut), menu->selectimg);
  EXPECT_EQ(Sprite(menu->RebellionBut), menu->unselectimg);
  EXPECT_FALSE(Active(menu->SelectWingALL));
  EXPECT_TRUE(Active(menu->SelectFighterAll));

  Press(menu->RebellionBut);
  EXPECT_EQ(R::word_select_mode, R::REBELLION);
  EXPECT_EQ(store().GetInt("word_select_mode", -1), 0);
  EXPECT_TRUE(Active(menu->SelectWingALL));
  EXPECT_FALSE(Active(menu->SelectFighterAll));
  EXPECT_EQ(Text(menu->AttackText), "Attack 1/60");
}

// The stored 3 (Super) of REBELLION becomes 1 in R as soon as REPUBLIC is shown; REPUBLIC's own 2
// is untouched. Going back therefore reads the progress from pass_lv (40) and not from pass3_lv
// (5), while the store still holds the 3.
TEST_F(Menu, ShowingRepublicResetsTheRebellionDifficultyToNormalInMemory) {
  Stored({{"diffcult", 3}, {"diffcultw2", 2}, {"pass_lv", 40}, {"pass2_lv", 40}, {"pass3_lv", 5}, {"word_select_mode", 1}});
  Open();
  EXPECT_EQ(R::diffcult, 1);
  EXPECT_EQ(R::diffcultw2, 2);
  EXPECT_EQ(Sprite(menu->HardBut), menu->selectimg) << "REPUBLIC shows its own difficulty";
  Press(menu->RebellionBut);
  EXPECT_EQ(Sprite(menu->NormalBut), menu->selectimg);
  EXPECT_EQ(Sprite(menu->SuperBut), menu->unselectimg);
  EXPECT_EQ(menu->temp_lv, 40);
  EXPECT_EQ(store().GetInt("diffcult", -1), 3) << "not saved";
}

// [SECTION] difficulty

struct LockCase {
  int campaign;
  // Store key of the progress that is varied: pass_lv and passw2_lv open Hard, pass2_lv and
  // pass2w2_lv open Super.
  const char* progressKey;
  int progress;
  bool hard;  // which button the progress field opens
  bool locked;
};

TEST_F(Menu, HardAndSuperUnlockAfterTheirThresholds) {
  // The values come in pairs on both sides of a threshold: 28 stays locked and 29 opens in
  // campaign 0, 14 and 15 do the same in campaign 1.
  const LockCase cases[] = {
      {0, "pass_lv", 28, true, true},    {0, "pass_lv", 29, true, false},    {0, "pass2_lv", 28, false, true},
      {0, "pass2_lv", 29, false, false}, {1, "passw2_lv", 14, true, true},   {1, "passw2_lv", 15, true, false},
      {1, "pass2w2_lv", 14, false, true}, {1, "pass2w2_lv", 15, false, false},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(std::string(c.progressKey) + "=" + std::to_string(c.progress));
    // R is static and outlives a case. The second case leaves diffcult at 2 and the third expects
    // 1 again, so the loop relies on the next start putting fields without a stored key back to
    // their initial value.
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    Stored({{c.progressKey, c.progress}, {"word_select_mode", c.campaign}});
    Open();
    bool republic = c.campaign == 1;
    bool flag = c.hard ? (republic ? menu->hardw2_lock : menu->hard_lock) : (republic ? menu->superw2_lock : menu->super_lock);
    EXPECT_EQ(flag, c.locked);
    EXPECT_EQ(Active(c.hard ? menu->HardLockImg : menu->SuperLockImg), c.locked);

    Press(c.hard ? menu->HardBut : menu->SuperBut);
    const char* key = republic ? "diffcultw2" : "diffcult";
    int field = republic ? R::diffcultw2 : R::diffcult;
    int value = c.hard ? 2 : 3;
    if (c.locked) {
      EXPECT_EQ(field, 1);
      EXPECT_FALSE(store().HasKey(key));
      EXPECT_EQ(Sprite(menu->NormalBut), menu->selectimg);
    } else {
      EXPECT_EQ(field, value);
      EXPECT_EQ(store().GetInt(key, -1), value);
      EXPECT_EQ(Sprite(c.hard ? menu->HardBut : menu->SuperBut), menu->selectimg);
      EXPECT_EQ(Sprite(menu->NormalBut), menu->unselectimg);
      EXPECT_EQ(menu->temp_lv, R::ProgressField(c.campaign, value));
    }
  }
}

TEST_F(Menu, DifficultyPicksTheProgressFieldThatLocksTheAttack) {
  // Mission 5 lies between the two progress values: open on Normal (10), locked on Easy (3).
  // Changing the difficulty must therefore flip the lock while the mission stays put.
  Stored({{"game_lv", 5}, {"pass_lv", 10}, {"pass0_lv", 3}});
  Open();
  EXPECT_FALSE(Active(menu->AttackLock));
  Press(menu->EasyBut);
  EXPECT_EQ(R::diffcult, 0);
  EXPECT_EQ(store().GetInt("diffcult", -1), 0);
  EXPECT_EQ(menu->temp_lv, 3);
  EXPECT_TRUE(Active(menu->AttackLock));
  store().SetInt("diffcult", 9);  // a marker: choosing Easy again must not write
  Press(menu->EasyBut);
  EXPECT_EQ(store().GetInt("diffcult", -1), 9);
  Press(menu->NormalBut);
  EXPECT_FALSE(Active(menu->AttackLock));
  EXPECT_EQ(store().GetInt("diffcult", -1), 1);
}

// [SECTION] missions

TEST_F(Menu, MissionSelectorWrapsAroundAndSavesNothing) {
  // From mission 1 a step left wraps to the last one, 60 or 22, and from the last a step right
  // returns to 1; a step from 7 just moves by one. The store must still hold the mission the case
  // began with.
  struct Case {
    int campaign, mission;
    bool right;
    int expect;
    const char* text;
  } cases[] = {
      {0, 1, false, 60, "Attack 60/60"}, {0, 60, true, 1, "Attack 1/60"},  {0, 7, true, 8, "Attack 8/60"},
      {1, 1, false, 22, "Attack 22/22"}, {1, 22, true, 1, "Attack 1/22"}, {1, 7, false, 6, "Attack 6/22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    Stored({{"word_select_mode", c.campaign}, {c.campaign ? "gamew2_lv" : "game_lv", c.mission}});
    Open();
    Press(c.right ? Child("MissionR") : Child("MissionL"));
    EXPECT_EQ(c.campaign ? R::gamew2_lv : R::game_lv, c.expect);
    EXPECT_EQ(Text(menu->AttackText), c.text);
    EXPECT_EQ(store().GetInt(c.campaign ? "gamew2_lv" : "game_lv", -1), c.mission);
  }
}

TEST_F(Menu, ShouldersStepMissionsAndTheLockFollows) {
  // Progress 2 still opens mission 2, since only a mission above the progress is locked; mission 3
  // is the first locked one.
  Stored({{"pass_lv", 2}});
  Open();
  Controller("XBox_RB");
  EXPECT_EQ(R::game_lv, 2);
  EXPECT_FALSE(Active(menu->AttackLock));
  Controller("XBox_RB");
  EXPECT_EQ(R::game_lv, 3);
  EXPECT_TRUE(Active(menu->AttackLock));
  // From 3 the three presses give 2, 1 and then 60. Controller releases the button for a frame
  // after each press, so the next one counts as a new press.
  Controller("XBox_LB");
  Controller("XBox_LB");
  Controller("XBox_LB");
  EXPECT_EQ(R::game_lv, 60);
  EXPECT_TRUE(Active(menu->AttackLock));
}

TEST_F(Menu, LockedMissionOnlyClicks) {
  Stored({{"game_lv", 5}, {"pass_lv", 4}});
  Open();
  ASSERT_TRUE(Active(menu->AttackLock));
  int before = Clicks();
  Press(Child("AttackBut"));
  EXPECT_FALSE(Active(menu->mission));
  EXPECT_TRUE(Active(menu->SelectMisionG));
  EXPECT_EQ(Clicks(), before + 1);
}

TEST_F(Menu, BriefingReplacesTheSelectionAndCancelBringsItBack) {
  struct Case {
    // `clicks` is the number of click sounds expected from one press on AttackBut: one in campaign
    // 0, two in campaign 1.
    int campaign, clicks;
  } cases[] = {{0, 1}, {1, 2}};
  for (const Case& c : cases) {
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    Stored({{"word_select_mode", c.campaign}});
    Open();
    int before = Clicks();
    Press(Child("AttackBut"));
    EXPECT_EQ(Clicks(), before + c.clicks) << "campaign " << c.campaign;
    EXPECT_TRUE(Active(menu->mission));
    for (auto* o : {&menu->UpgradS, &menu->SettingS, &menu->SelectWingALL, &menu->SelectFighterAll, &menu->RebellionBut,
                    &menu->RepublicBut, &menu->DiffcultG, &menu->SelectMisionG})
      EXPECT_FALSE(Active(*o));
    Press(Child("CancelBut"));
    EXPECT_FALSE(Active(menu->mission));
    for (auto* o : {&menu->UpgradS, &menu->SettingS, &menu->DiffcultG, &menu->SelectMisionG, &menu->RebellionBut,
                    &menu->RepublicBut})
      EXPECT_TRUE(Active(*o));
    EXPECT_EQ(Active(menu->SelectWingALL), c.campaign == 0);
    EXPECT_EQ(Active(menu->SelectFighterAll), c.campaign == 1);
  }
}

struct BriefingCase {
  int campaign, mission, difficulty, fighter;
  const char* text;
  platform::TextureRef sortie::MenuStart::*sprite;  // null: the picture is left as it was
  // R::fighter_type once the briefing is open. It differs from `fighter` in just one row, where
  // mission 48 turns fighter 4 into 0.
  int fighterAfter;
};

TEST_F(Menu, BriefingTextAndPictureFollowMissionDifficultyAndFighter) {
  using M = sortie::MenuStart;
  // Some rows share a mission to pin what else the text depends on: mission 11 asks for 3 turrets
  // on Easy but 4 on Normal and Super, and mission 12 is a rescue for fighter 0 but a turret
  // mission for fighter 4. The last four rows lie one step outside each campaign's range.
  const BriefingCase cases[] = {
      {0, 1, 1, 0, "Target: Destroy 5 Drekks", &M::drekk1, 0},
      {0, 11, 0, 0, "Target: Destroy 3 Pyrelance Turrets", &M::rav2, 0},
      {0, 11, 1, 0, "Target: Destroy 4 Pyrelance Turrets", &M::rav2, 0},
      {0, 11, 3, 0, "Target: Destroy 4 Pyrelance Turrets", &M::rav2, 0},
      {0, 12, 1, 4, "Target: Destroy 5 Pyrelance Turrets", &M::rav2, 4},
      {0, 12, 1, 0, "Target: Rescue Ostrel Zephran", &M::zephran, 0},
      {0, 19, 0, 2, "Target: Destroy 4 Pyrelance Turrets", &M::rav2, 2},
      {0, 19, 2, 2, "Target: Destroy 6 Pyrelance Turrets", &M::rav2, 2},
      {0, 24, 1, 4, "Target: Destroy 7 Pyrelance Turrets", &M::rav2, 4},
      {0, 24, 1, 5, "Target: Rescue Ostrel Zephran", &M::zephran, 5},
      {0, 28, 1, 0, "Time to face Morvath \n Target: Morvath's Drekk", &M::drekk3, 0},
      {0, 48, 1, 4, "Help Ostrel Zephran Escape", &M::cloudyimg, 0},
      {0, 48, 1, 3, "Help Ostrel Zephran Escape", &M::cloudyimg, 3},
      {0, 60, 1, 0, "Target: Destroy 35 Drekks", &M::drekkd, 0},
      {1, 2, 1, 0, "Target:Hundra I", &M::hundraimg, 0},
      {1, 22, 1, 0, "Kadrex Union Starship", &M::union_starship_img, 0},
      {0, 0, 1, 0, "Unknow", nullptr, 0},
      {0, 61, 0, 0, "Unknow", nullptr, 0},
      {1, 0, 1, 0, "Unknow", nullptr, 0},
      {1, 23, 0, 0, "Unknow", nullptr, 0},
  };
  // A picture that is none of the menu's own, so that an unknown mission can be seen to leave the
  // image untouched.
  auto sentinel = std::make_shared<platform::Texture>("before", 1, 1);
  for (const BriefingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.campaign) + "/" + std::to_string(c.mission));
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    bool rep = c.campaign == 1;
    // Easy progress is never lowered, so a mission past the end can still be opened.
    Stored({{"word_select_mode", c.campaign},
            {rep ? "gamew2_lv" : "game_lv", c.mission},
            {rep ? "diffcultw2" : "diffcult", c.difficulty},
            {rep ? "pass0w2_lv" : "pass0_lv", 99},
            {rep ? "passw2_lv" : "pass_lv", 60},
            {rep ? "pass2w2_lv" : "pass2_lv", 60},
            {rep ? "pass3w2_lv" : "pass3_lv", 60},
            {"fighter_type", c.fighter}});
    Open();
    menu->MissionImg->texture = sentinel;
    Press(Child("AttackBut"));
    ASSERT_TRUE(Active(menu->mission));
    EXPECT_EQ(Text(menu->MissionText), c.text);
    // The pointer to member is applied to this case's menu, which lets the table name a picture
    // before any menu exists.
    EXPECT_EQ(menu->MissionImg->texture, c.sprite ? menu->*c.sprite : sentinel);
    EXPECT_EQ(R::fighter_type, c.fighterAfter);
    EXPECT_EQ(store().GetInt("fighter_type", -1), c.fighter) << "the briefing never saves the fighter";
  }
}

// Sets the record directly and calls SetMissionText instead of tapping through buttons and locks,
// so all 60 + 22 = 82 missions run on one opened menu.
TEST_F(Menu, EveryMissionOfBothCampaignsHasABriefing) {
  Stored({{"pass_lv", 60}, {"passw2_lv", 22}});
  Open();
  for (int campaign : {0, 1}) {
    R::word_select_mode = campaign;
    for (int m = 1; m <= (campaign ? 22 : 60); ++m) {
      (campaign ? R::gamew2_lv : R::game_lv) = m;
      // Cleared each time, or the picture of the mission before would satisfy the check below.
      menu->MissionImg->texture = nullptr;
      menu->SetMissionText();
      EXPECT_NE(Text(menu->MissionText), "Unknow") << campaign << "/" << m;
      EXPECT_NE(menu->MissionImg->texture, nullptr) << campaign << "/" << m;
    }
  }
}

// [SECTION] starting a mission

TEST_F(Menu, GoWithJoystickLoadsTheFlightSceneAtOnceBehindTheOverlay) {
  Stored({{"game_lv", 3}, {"pass_lv", 5}, {"isctype1", 1}});
  Open();
  Press(Child("AttackBut"));
  Press(Child("GoBut"));
  EXPECT_EQ(store().GetInt("game_lv", -1), 3);
  EXPECT_FALSE(store().HasKey("gamew2_lv"));
  EXPECT_TRUE(R::attack_start);
  EXPECT_TRUE(menu->load_flg);
  EXPECT_EQ(menu->DisplayStr, "Loading game");
  for (auto* o : {&menu->mission, &menu->SelectWingALL, &menu->SelectFighterAll, &menu->DiffcultG, &menu->SelectMisionG})
    EXPECT_FALSE(Active(*o));
  EXPECT_FALSE(Active(menu->CalibrateObj));
  ASSERT_TRUE(world->loading());

  // The stand-in flight scene takes three preparation steps: the bar grows, then the scene swaps.
  Frames(1);
  EXPECT_TRUE(world->gui.drawList().HasText("Loading game"));
  float first = menu->load_progress;
  EXPECT_GT(first, 0.0f);
  Frames(1);
  EXPECT_GT(menu->load_progress, first);
  bool sawBar = false;
  // Finds the bar by its texture among the commands just drawn. Its full width is 341 (1024 / 3 in
  // whole numbers) at progress 100, so progress 50 gives 170.5. `sawBar` keeps the loop from
  // passing when no bar was drawn at all.
  for (const auto& c : world->gui.drawList().commands)
    if (c.texture == menu->gui_load) {
      sawBar = true;
      EXPECT_FLOAT_EQ(c.rect.width, menu->load_progress * (1024 / 3) / 100.0f);
    }
  EXPECT_TRUE(sawBar);
  host->RunUntil([&] { return world->Find("FlightStandIn") != nullptr; }, 10);
  EXPECT_NE(world->Find("FlightStandIn"), nullptr);
  // The menu object is gone with its scene, so `menu` must not be used from here on.
  EXPECT_EQ(world->FindObjectOfType<sortie::MenuStart>(), nullptr);
  EXPECT_TRUE(R::attack_start) << "survives the scene change";
}

TEST_F(Menu, GoWithTiltShowsTheCalibrationNoticeFirst) {
  // With isctype1 at 2 the calibration notice comes between Go and the load. The mission is saved
  // right away, but attack_start stays false until the notice has run its time: not yet after 1.3
  // seconds, done after 1.3 + 0.25 = 1.55.
  Stored({{"gamew2_lv", 2}, {"passw2_lv", 2}, {"isctype1", 2}, {"word_select_mode", 1}});
  Open();
  Press(Child("AttackBut"));
  Press(Child("GoBut"));
  EXPECT_EQ(store().GetInt("gamew2_lv", -1), 2);
  EXPECT_FALSE(store().HasKey("game_lv"));
  EXPECT_TRUE(Active(menu->CalibrateObj));
  EXPECT_FALSE(world->loading());
  EXPECT_FALSE(R::attack_start);
  host->RunSeconds(1.3f);
  EXPECT_TRUE(Active(menu->CalibrateObj));
  EXPECT_FALSE(R::attack_start);
  host->RunSeconds(0.25f);
  EXPECT_TRUE(R::attack_start);
  host->RunUntil([&] { return world->Find("FlightStandIn") != nullptr; }, 10);
  EXPECT_NE(world->Find("FlightStandIn"), nullptr);
}

// While the briefing is closed both A and B open it; while it is open, B closes it and A starts
// the mission.
TEST_F(Menu, ControllerOpensAndStartsTheBriefingOnceOnly) {
  Open();
  Controller("XBox_B");
  EXPECT_TRUE(Active(menu->mission)) << "B opens the briefing too";
  Controller("XBox_B");
  EXPECT_FALSE(Active(menu->mission));
  Controller("XBox_A");
  ASSERT_TRUE(Active(menu->mission));
  // A again starts the mission; a further A while the scene loads must not reopen the briefing.
  Controller("XBox_A");
  EXPECT_TRUE(R::attack_start);
  host->input().SetButton("XBox_A", true);
  Frames(1);
  ASSERT_EQ(world->FindObjectOfType<sortie::MenuStart>(), menu) << "still loading";
  EXPECT_FALSE(Active(menu->mission));
  EXPECT_FALSE(Active(menu->SelectMisionG));
}

TEST_F(Menu, HangarButtonsKeepTheMissionAndOpenTheRightPage) {
  struct Case {
    const char* button;
    int mode;
  } cases[] = {{"UpgradS", R::MODE_UPGRADE}, {"SettingS", R::MODE_SETTINGS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    Stored({{"word_select_mode", 1}, {"game_lv", 9}});
    // Starts from a value other than the wanted one (1 - n never equals n for whole numbers), so
    // the press must be what sets it.
    R::setting_mode = 1 - c.mode;
    Open();
    Press(Child(c.button));
    EXPECT_EQ(store().GetInt("game_lv", -1), 9) << "saved in either campaign";
    EXPECT_EQ(R::setting_mode, c.mode);
    EXPECT_EQ(world->activeScene(), "setupnew");
  }
}

TEST_F(Menu, BackgroundShipsArriveAfterASecondAndAHalf) {
  const char* names[] = {"BackGDrekk1", "BackGDrekk2", "BackGDrekk3", "BackZephran", "BackEnemySpawn", "BackFriendSpawn"};
  // Registered before Open, so the templates exist when the menu asks for them. An instance is
  // found under its template's name plus "(Clone)", not as "ship".
  for (const char* n : names)
    platform::templates::Register(n, [](platform::World& w) { return w.CreateGameObject("ship"); });
  Open();
  // 1.4 seconds falls just short of the delay, and 1.4 + 0.15 = 1.55 lies just past it.
  host->RunSeconds(1.4f);
  EXPECT_EQ(world->Find("BackGDrekk1(Clone)"), nullptr);
  host->RunSeconds(0.15f);
  for (const char* n : names) EXPECT_NE(world->Find(std::string(n) + "(Clone)"), nullptr) << n;
  EXPECT_EQ(world->Find("BackZephran(Clone)")->transform()->position(), (platform::Vec3{276, -281, 427}));
  EXPECT_EQ(world->Find("BackGDrekk1(Clone)")->transform()->position(), (platform::Vec3{0, -130, -16}));
}

// A whole visit: only the writers the record names reach the store, each with its final value.
TEST_F(Menu, AVisitWritesOnlyWhatThePlayerChose) {
  Stored({{"isctype1", 1}});
  Open();
  Press(menu->RepublicBut);
  Press(menu->EasyBut);
  Press(menu->SelectNyra);
  Press(Child("AttackBut"));
  Press(Child("CancelBut"));
  // Steps gamew2_lv in memory only. Its key must be absent from both maps below, as no REPUBLIC
  // mission is started.
  Press(Child("MissionR"));
  Press(menu->HardBut);  // locked
  Press(menu->SelectRepY);  // locked
  Press(Child("RepYLockInfoClose"));
  Press(menu->RebellionBut);
  Press(menu->SelectDashel);
  // Moves fighter_type from the 1 saved by SelectDashel to 2 in R alone; the store keeps 1 even
  // after Go.
  Controller("XBox_Y");  // stepping is not saved
  Press(menu->SelectTolvan);  // locked
  Press(Child("TolvanLockInfoClose"));
  EXPECT_EQ(Written(), (std::map<std::string, int>{
                           {"isctype1", 1}, {"word_select_mode", 0}, {"diffcultw2", 0}, {"fighterW2_type", 1}, {"fighter_type", 1}}));
  Press(Child("AttackBut"));
  Press(Child("GoBut"));
  EXPECT_EQ(Written(), (std::map<std::string, int>{{"isctype1", 1},
                                                   {"word_select_mode", 0},
                                                   {"diffcultw2", 0},
                                                   {"fighterW2_type", 1},
                                                   {"fighter_type", 1},
                                                   {"game_lv", 1}}));
  EXPECT_EQ(R::fighter_type, 2) << "the stepped choice flies but is not kept";
}

}  // namespace
