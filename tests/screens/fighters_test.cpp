/*
 * Drives the fighter selection of the menu with presses, controller buttons and reward callbacks,
 * then compares three things that may differ on purpose: the in-memory record R, the preference
 * store and the widgets. The table-driven tests put in a new in-memory store, seed it with Stored
 * and then call Open, because the menu takes its values from the store as it opens. Campaign 0
 * works on fighter_type and WingFrames, campaign 1 on fighterW2_type and FighterFrames.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menu_fixture.h"

namespace {

using testing_support::MenuTest;
using Fighters = MenuTest;
using ObjectRef = sortie::MenuStart::ObjectRef;

// One table row: what is stored before the menu opens, which frame is pressed, and what must
// follow. The panel is a pointer to member, so a row can name it before a menu exists; it is
// resolved with menu->* after Open.
struct FighterCase {
  const char* name;
  int campaign;
  int type;
  std::map<std::string, int> stored;
  ObjectRef sortie::MenuStart::*panel;  // null: the fighter is free and gets chosen
  const char* log;                      // line written when chosen, if any
};

// The rows pin the thresholds from both sides. Zephran opens at 13 in pass_lv or pass0_lv, and 40
// in pass2_lv or pass3_lv does not help; RepY opens at 21 in the same way. Tolvan opens at 4
// videos or at progress 36, while Solvar and Vesk need 5 videos.
TEST_F(Fighters, EachFighterIsChosenOrOpensItsLockPanel) {
  using M = sortie::MenuStart;
  // Korvane and Orvel have index 0, which is also the initial choice. Their rows store another
  // fighter first, since pressing the one already chosen writes nothing and the check on the saved
  // key would fail.
  const FighterCase cases[] = {
      {"Korvane", 0, 0, {{"fighter_type", 3}}, nullptr, nullptr},
      {"Dashel", 0, 1, {}, nullptr, nullptr},
      {"Pelorin", 0, 2, {}, nullptr, nullptr},
      {"Gethrin", 0, 3, {}, nullptr, nullptr},
      {"Zephran locked", 0, 4, {{"pass_lv", 12}, {"pass0_lv", 12}}, &M::ZephranLockInfo, nullptr},
      {"Zephran by Normal", 0, 4, {{"pass_lv", 13}}, nullptr, nullptr},
      {"Zephran by Easy", 0, 4, {{"pass0_lv", 13}}, nullptr, nullptr},
      {"Zephran not by Hard", 0, 4, {{"pass2_lv", 40}, {"pass3_lv", 40}}, &M::ZephranLockInfo, nullptr},
      {"Tolvan locked", 0, 5, {{"tolvan_lock", 3}, {"pass_lv", 35}}, &M::TolvanLockInfo, nullptr},
      {"Tolvan by videos", 0, 5, {{"tolvan_lock", 4}}, nullptr, nullptr},
      {"Tolvan by progress", 0, 5, {{"pass0_lv", 36}}, nullptr, nullptr},
      {"Orvel", 1, 0, {{"fighterW2_type", 2}}, nullptr, "Select Orvel"},
      {"Nyra", 1, 1, {}, nullptr, "Select Nyra"},
      {"Tarvosk", 1, 2, {}, nullptr, "Select Tarvosk"},
      {"RepY locked", 1, 3, {{"passw2_lv", 20}, {"pass0w2_lv", 20}}, &M::RepYLockInfo, nullptr},
      {"RepY by Normal", 1, 3, {{"passw2_lv", 21}}, nullptr, "Select Republic Y"},
      {"RepY by Easy", 1, 3, {{"pass0w2_lv", 21}}, nullptr, "Select Republic Y"},
      {"RepY not by Super", 1, 3, {{"pass3w2_lv", 22}}, &M::RepYLockInfo, nullptr},
      {"Solvar locked", 1, 4, {{"solvar_fighter_lock", 4}}, &M::SolvarLockInfo, nullptr},
      {"Solvar by videos", 1, 4, {{"solvar_fighter_lock", 5}}, nullptr, nullptr},
      {"Vesk locked", 1, 5, {{"Vesk_fighter_lock", 4}}, &M::VeskLockInfo, nullptr},
      {"Vesk by videos", 1, 5, {{"Vesk_fighter_lock", 5}}, nullptr, nullptr},
  };
  for (const FighterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each row keeps the progress and video counters of earlier rows from opening
    // a fighter that this row expects to be locked.
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    logs.Clear();
    // The row is const, so the campaign is added to a copy. The copy also serves the last check,
    // where operator[] needs a map it may modify.
    std::map<std::string, int> stored = c.stored;
    stored["word_select_mode"] = c.campaign;
    Stored(stored);
    Open();
    bool rep = c.campaign == 1;
    const char* key = rep ? "fighterW2_type" : "fighter_type";
    // Read after Open, so it holds the value the menu settled on and a locked press can be
    // compared with it.
    int before = rep ? R::fighterW2_type : R::fighter_type;
    auto frames = rep ? menu->FighterFrames() : menu->WingFrames();
    // Stays null for fighters without a lock icon, for which the icon check is skipped.
    ObjectRef* lockIcon = nullptr;
    if (!rep && c.type == 4) lockIcon = &menu->ZephranLockimg;
    if (!rep && c.type == 5) lockIcon = &menu->TolvanLockimg;
    if (rep && c.type == 3) lockIcon = &menu->RepYLockimg;
    if (rep && c.type == 4) lockIcon = &menu->SolvarLockimg;
    if (rep && c.type == 5) lockIcon = &menu->VeskLockimg;
    if (lockIcon) {
      EXPECT_EQ(Active(*lockIcon), c.panel != nullptr) << "lock icon";
    }

    Press(*frames[static_cast<size_t>(c.type)]);
    int after = rep ? R::fighterW2_type : R::fighter_type;
    if (c.panel) {
      EXPECT_EQ(after, before);
      // The key may exist only if the row itself stored it, so a press on a locked fighter must
      // not create it.
      EXPECT_EQ(store().HasKey(key), stored.count(key) > 0) << "nothing saved";
      EXPECT_TRUE(Active(menu->*c.panel));
      // An open lock panel hides the rest of the menu, including the selection lists of both
      // campaigns.
      for (auto* o : {&menu->UpgradS, &menu->SettingS, &menu->SelectWingALL, &menu->SelectFighterAll, &menu->DiffcultG,
                      &menu->SelectMisionG, &menu->RebellionBut, &menu->RepublicBut})
        EXPECT_FALSE(Active(*o));
      // The close button is found by the panel's name plus "Close", as in "SolvarLockInfoClose".
      // Closing brings back the list of the current campaign and leaves the other one hidden.
      Press(Child((menu->*c.panel)->name() + "Close"));
      EXPECT_FALSE(Active(menu->*c.panel));
      EXPECT_EQ(Active(menu->SelectWingALL), !rep);
      EXPECT_EQ(Active(menu->SelectFighterAll), rep);
    } else {
      EXPECT_EQ(after, c.type);
      EXPECT_EQ(store().GetInt(key, -1), c.type);
      // Exactly one of the six frames may carry the selected sprite, so the previously chosen
      // frame must have lost it.
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Sprite(*frames[static_cast<size_t>(i)]), i == c.type ? menu->selecty : menu->selectn) << i;
      if (c.log) {
        EXPECT_TRUE(logs.Has(c.log));
      }
    }
    // In the row with pass0_lv at 36 the key was never stored, so 0 is expected here although
    // Tolvan is open.
    EXPECT_EQ(store().GetInt("tolvan_lock", 0), stored.count("tolvan_lock") ? stored["tolvan_lock"] : 0)
        << "progress never writes the video counter";
  }
}

TEST_F(Fighters, ChoosingTheFighterAlreadyChosenWritesNothing) {
  Open();
  Press(menu->SelectKorvane);
  EXPECT_FALSE(store().HasKey("fighter_type"));
  Press(menu->SelectDashel);
  EXPECT_EQ(store().GetInt("fighter_type", -1), 1);
  Press(menu->RepublicBut);
  Press(menu->SelectORVEL);
  EXPECT_FALSE(store().HasKey("fighterW2_type"));
  // Of all the presses, two leave something behind: Dashel's choice and the campaign switch made
  // by RepublicBut.
  EXPECT_EQ(Written(), (std::map<std::string, int>{{"fighter_type", 1}, {"word_select_mode", 1}}));
}

// Indexes run from 0 to 5. Here 7 and 9 both become 0 in the record when the menu opens, while the
// stored 7 stays as it was.
TEST_F(Fighters, StoredFighterAboveFiveShowsAndFliesTheFirst) {
  Stored({{"fighter_type", 7}, {"fighterW2_type", 9}});
  Open();
  EXPECT_EQ(R::fighter_type, 0);
  EXPECT_EQ(Sprite(menu->SelectKorvane), menu->selecty);
  EXPECT_EQ(store().GetInt("fighter_type", -1), 7) << "corrected in memory only";
  Press(menu->RepublicBut);
  EXPECT_EQ(R::fighterW2_type, 0);
  EXPECT_EQ(Sprite(menu->SelectORVEL), menu->selecty);
}

TEST_F(Fighters, PicturesCarryEachFightersSprite) {
  Open();
  EXPECT_EQ(menu->KorvaneImg->texture, menu->korvaneimg);
  EXPECT_EQ(menu->TolvanImg->texture, menu->tolvanimg);
  Press(menu->RepublicBut);
  EXPECT_EQ(menu->RepYImg->texture, menu->repyimg);
  EXPECT_EQ(menu->VeskFighterImg->texture, menu->Veskfighterimg);
}

// XBox_Y steps forward and XBox_X back, wrapping around and passing over index 4 (Zephran) and 5
// (Tolvan) while they are locked. From 3, XBox_Y leads to 0 with both locked, to 4 with Zephran
// open, and to 5 with Tolvan alone open.
TEST_F(Fighters, ControllerStepsSkipLockedFightersWithoutSaving) {
  struct Case {
    bool zephranOpen, tolvanOpen;
    int from;
    const char* button;
    int to;
  } cases[] = {
      {false, false, 3, "XBox_Y", 0}, {false, false, 0, "XBox_X", 3}, {false, false, 1, "XBox_X", 0},
      {true, false, 3, "XBox_Y", 4},  {true, false, 4, "XBox_Y", 0},  {true, false, 0, "XBox_X", 4},
      {false, true, 3, "XBox_Y", 5},  {false, true, 5, "XBox_X", 3},  {false, true, 0, "XBox_X", 5},
      {true, true, 5, "XBox_Y", 0},   {true, true, 0, "XBox_X", 5},   {true, true, 4, "XBox_Y", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from) + (c.zephranOpen ? " Z" : "") +
                 (c.tolvanOpen ? " T" : ""));
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    logs.Clear();
    // Progress of 13 is enough for Zephran but below the 36 that would open Tolvan too, so the two
    // can be unlocked independently.
    Stored({{"pass_lv", c.zephranOpen ? 13 : 1}, {"tolvan_lock", c.tolvanOpen ? 4 : 0}});
    Open();
    // Set in the record after Open instead of being stored, so that the later HasKey check shows
    // whether stepping saved anything.
    R::fighter_type = c.from;
    Controller(c.button);
    EXPECT_EQ(R::fighter_type, c.to);
    EXPECT_EQ(Sprite(*menu->WingFrames()[static_cast<size_t>(c.to)]), menu->selecty);
    EXPECT_FALSE(store().HasKey("fighter_type"));
    EXPECT_EQ(logs.Has("chane airplane"), std::string(c.button) == "XBox_Y");
  }
}

// Stepping from 2 to 3 changes the record alone; the second Open reads the stored 2 again.
TEST_F(Fighters, SteppedChoiceIsLostAtTheNextMenuStart) {
  Stored({{"fighter_type", 2}});
  Open();
  Controller("XBox_Y");
  EXPECT_EQ(R::fighter_type, 3);
  Open();
  EXPECT_EQ(R::fighter_type, 2);
}

TEST_F(Fighters, ControllerDoesNotStepRepublicFighters) {
  Stored({{"word_select_mode", 1}, {"fighterW2_type", 1}, {"fighter_type", 1}});
  Open();
  Controller("XBox_Y");
  Controller("XBox_X");
  EXPECT_EQ(R::fighterW2_type, 1);
  EXPECT_EQ(R::fighter_type, 1);
}

// The text shows 4 minus the counter, with a negative counter treated as 0: a count of 1 leaves 3
// videos, and -2 still asks for 4. The last remaining video has its own wording.
TEST_F(Fighters, TolvanPanelCountsDownTheVideosWithoutAClick) {
  const std::pair<int, const char*> cases[] = {
      {-2, "Watch online video 4 times or pass mission 35 to unlock"},
      {0, "Watch online video 4 times or pass mission 35 to unlock"},
      {1, "Watch online video 3 times or pass mission 35 to unlock"},
      {2, "Watch online video 2 times or pass mission 35 to unlock"},
      {3, "Watch online video 1 more time or pass mission 35 to unlock"},
  };
  for (const auto& [count, text] : cases) {
    SCOPED_TRACE(count);
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    Stored({{"tolvan_lock", count}});
    Open();
    int before = Clicks();
    Press(menu->SelectTolvan);
    EXPECT_EQ(Clicks(), before);
    EXPECT_EQ(Text(menu->TolvanLockMtxt), text);
    EXPECT_EQ(Text(menu->TolvanLockOKtxt), "Waiting");
    EXPECT_TRUE(Active(menu->TolvanLockInfo));
  }
}

// The index into texts is the counter itself, so entry 0 asks for 5 videos and entry 4 for one
// more. Opening a panel also sets reward_solvar, which records whose counter the shared video will
// raise.
TEST_F(Fighters, SolvarAndVeskPanelsCountDownFiveVideos) {
  const char* texts[] = {"Watch online video 5 times to unlock", "Watch online video 4 times to unlock",
                         "Watch online video 3 times to unlock", "Watch online video 2 times to unlock",
                         "Watch online video 1 more timeto unlock"};
  for (int count = 0; count <= 4; ++count) {
    SCOPED_TRACE(count);
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    Stored({{"word_select_mode", 1}, {"solvar_fighter_lock", count}, {"Vesk_fighter_lock", count}});
    Open();
    Press(menu->SelectSolvarFighter);
    EXPECT_EQ(Text(menu->SolvarLockMtxt), texts[count]);
    EXPECT_TRUE(menu->reward_solvar);
    Press(Child("SolvarLockInfoClose"));
    Press(menu->SelectVeskFighter);
    EXPECT_EQ(Text(menu->VeskLockMtxt), texts[count]);
    EXPECT_FALSE(menu->reward_solvar);
    EXPECT_TRUE(Active(menu->VeskLockInfo));
    EXPECT_FALSE(Active(menu->SolvarLockInfo));
  }
}

// [SECTION] credited rewards

TEST_F(Fighters, SolvarUnlocksAtTheFifthRewardAndStopsThere) {
  Stored({{"word_select_mode", 1}});
  Open();
  platform::ads::Reward reward{1.0, "unlock"};
  // Rewards 1 to 5 raise the counter, and each press before them still opens the panel. The sixth
  // press finds the fighter unlocked and chooses it, so no panel is expected.
  for (int i = 1; i <= 6; ++i) {
    Press(menu->SelectSolvarFighter);
    if (i <= 5) {
      ASSERT_TRUE(Active(menu->SolvarLockInfo)) << i;
    }
    // Calling the handler directly takes the place of a finished video. It runs on the sixth round
    // as well, to show that the counter stays at 5 while the reward line is still logged, which
    // makes six such lines.
    menu->HandleUserEarnedSolvarReward(*menu->rewardBasedVideoSolvar, reward);
    int want = std::min(i, 5);
    EXPECT_EQ(R::solvar_fighter_lock, want);
    EXPECT_EQ(store().GetInt("solvar_fighter_lock", -1), want);
    EXPECT_EQ(logs.Has("solvar_fighter_lock=" + std::to_string(i)), i <= 5);
    EXPECT_FALSE(Active(menu->SolvarLockInfo)) << "the panel closes";
    EXPECT_EQ(Active(menu->SolvarLockimg), i < 5);
    EXPECT_EQ(R::Vesk_fighter_lock, 0);
  }
  EXPECT_EQ(R::fighterW2_type, 4) << "the sixth press chose the unlocked fighter";
  EXPECT_EQ(logs.Count("HandleUserEarnedSolvarReward1 unlock"), 6);
}

// Unlike Solvar's counter, Tolvan's has no ceiling: the lock icon goes at the fourth reward, and a
// fifth still stores and logs 5.
TEST_F(Fighters, TolvanUnlocksAtTheFourthRewardAndKeepsCounting) {
  Open();
  platform::ads::Reward reward{1.0, "unlock"};
  for (int i = 1; i <= 5; ++i) {
    menu->HandleUserEarnedTolvanReward(*menu->rewardBasedVideoTolvan, reward);
    EXPECT_EQ(R::tolvan_lock, i);
    EXPECT_EQ(store().GetInt("tolvan_lock", -1), i);
    EXPECT_TRUE(logs.Has("tolvan_lock=" + std::to_string(i)));
    EXPECT_EQ(Active(menu->TolvanLockimg), i < 4);
  }
  EXPECT_EQ(logs.Count("HandleUserEarnedTolvanReward1 unlock"), 5);
  EXPECT_TRUE(Active(menu->SelectWingALL));
}

// Solvar and Vesk share one reward video and one handler, so the credit depends on the panel
// opened last. Opening Solvar and then Vesk must raise Vesk's counter to 1 and leave no key for
// Solvar.
TEST_F(Fighters, SharedVideoCreditsThePanelOpenedLast) {
  struct Case {
    const char* first;
    const char* last;
    bool solvar;
  } cases[] = {{"SelectSolvarFighter", "SelectVeskFighter", false}, {"SelectVeskFighter", "SelectSolvarFighter", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
    Stored({{"word_select_mode", 1}});
    Open();
    Press(Child(c.first));
    // An open panel hides the fighter list, so the first one is closed before the second fighter
    // is pressed.
    Press(Child(c.first == std::string("SelectSolvarFighter") ? "SolvarLockInfoClose" : "VeskLockInfoClose"));
    Press(Child(c.last));
    menu->HandleUserEarnedSolvarReward(*menu->rewardBasedVideoSolvar, {1.0, "unlock"});
    EXPECT_EQ(R::solvar_fighter_lock, c.solvar ? 1 : 0);
    EXPECT_EQ(R::Vesk_fighter_lock, c.solvar ? 0 : 1);
    EXPECT_EQ(store().HasKey("Vesk_fighter_lock"), !c.solvar);
    EXPECT_EQ(store().HasKey("solvar_fighter_lock"), c.solvar);
  }
}

// Progress of 36 lifts the counter in the record to 4, the value that opens Tolvan, while the
// store keeps the one video watched.
TEST_F(Fighters, ProgressPastMissionThirtyFiveShowsTolvanOpenWithoutTouchingTheCounter) {
  Stored({{"pass_lv", 36}, {"tolvan_lock", 1}});
  Open();
  EXPECT_EQ(R::tolvan_lock, 4);
  EXPECT_FALSE(Active(menu->TolvanLockimg));
  EXPECT_EQ(store().GetInt("tolvan_lock", -1), 1);
}

}  // namespace
