/*
 * Fills the briefing panel's text and picture for the mission chosen in the menu. Two constant
 * tables, one per campaign, pair each mission's text with a pointer to the MenuStart member that
 * holds its picture. SetMissionText calls the method for the current campaign, which checks the
 * mission number, picks the row and hands it to ShowBriefing. The REBELLION method first adjusts a
 * copy of the row for the difficulty or fighter, and for mission 48 it may also change the fighter
 * itself, so opening that briefing is more than a drawing step.
 */
#include "screens/menu_start.h"

#include <iterator>

#include "screens/ui_objects.h"

namespace sortie {

namespace {

struct Briefing {
  const char* text;
  // A member pointer, not a texture: the tables are built without a menu instance, and the sprite
  // is read from the given menu only when the briefing is shown.
  platform::TextureRef MenuStart::*sprite;
};

// Mission n is row n - 1. Rows with variants hold the text shown in the common case.
  static const Briefing kRebellion[] = {
      {"Target: Destroy 5 Drekks", &MenuStart::drekk1},  // 1
      {"Target: Destroy 8 Drekks", &MenuStart::drekk1},  // 2
      {"Destroy Deflector-Shield Generator", &MenuStart::rav1},  // 3
      {"Help Frigate to destory at least 6 Drekks", &MenuStart::frigate},  // 4
      {"Target: Shield Genetrator", &MenuStart::shieldg},  // 5
      {"Target: Destroy 2 Pyrelance Turrets", &MenuStart::rav2},  // 6
      {"Target: Destroy 2 Space Cannons", &MenuStart::cannon},  // 7
      {"Help Frigate to destory at least 12 Drekks", &MenuStart::frigate},  // 8
      {"Target: Destroy 4 Space Cannons", &MenuStart::cannon},  // 9
      {"Target: Destroy 8 Drekks", &MenuStart::drekk3},  // 10
      {"Target: Destroy 4 Pyrelance Turrets", &MenuStart::rav2},  // 11 (default)
      {"Target: Rescue Ostrel Zephran", &MenuStart::zephran},  // 12 (default)
      {"Target: Destroy 5 Space Cannons", &MenuStart::cannon},  // 13
      {"Stop Shuttle back to the Voidmoon ", &MenuStart::shuttle},  // 14
      {"Help Frigate to destory at least 15 Drekks", &MenuStart::drekk3},  // 15
      {"Help Frigate to destory 20 Drekks", &MenuStart::frigate},  // 16
      {"Target: Destroy 22 Drekks", &MenuStart::drekk3},  // 17
      {"Stop 2 Shuttles back to the Voidmoon ", &MenuStart::shuttle},  // 18
      {"Target: Destroy 6 Pyrelance Turrets", &MenuStart::rav2},  // 19 (default)
      {"Target: Ravager", &MenuStart::rav3},  // 20
      {"Target: Destroy 8 Space Cannons", &MenuStart::cannon},  // 21
      {"Stop 3 Shuttles back to the Voidmoon ", &MenuStart::shuttle},  // 22
      {"Target: 2 Ravager", &MenuStart::rav3},  // 23
      {"Target: Rescue Ostrel Zephran", &MenuStart::zephran},  // 24 (default)
      {"Target: Destroy 2 Shield Genetrator", &MenuStart::shieldg},  // 25
      {"Target: Into Voidmoon and Destroy 15 Enemies", &MenuStart::voidmoonimg},  // 26
      {"Target: Pyrelance Towers", &MenuStart::pyretowerimg},  // 27
      {"Time to face Morvath \n Target: Morvath's Drekk", &MenuStart::drekk3},  // 28
      {"Drop a bomb into the hole", &MenuStart::voidmoonimg},  // 29
      {"Help Transport escape", &MenuStart::transportimg},  // 30
      {"Ace pilot\n Target: Drekk Defender", &MenuStart::drekkd},  // 31
      {"Target: Proton Cannon", &MenuStart::cannon},  // 32
      {"Protect the docked Wings", &MenuStart::dockwingimg},  // 33
      {"New Threat\n Target: Secret Dock", &MenuStart::drekkd},  // 34
      {"Save our battleships\n Target: Ravager", &MenuStart::corveetimg},  // 35
      {"Protect our transport", &MenuStart::transportimg},  // 36
      {"Help Corvette destory 20 Drekks", &MenuStart::corveetimg},  // 37
      {"Stop Drekk bomber", &MenuStart::drekkbombimg},  // 38
      {"Destroy Pyrelance Towers\n Do not attack alone", &MenuStart::pyretowerimg},  // 39
      {"Protect ion cannon", &MenuStart::planetimg},  // 40
      {"Target: Engines", &MenuStart::engineimg},  // 41
      {"Target: Pyrelance Tower", &MenuStart::pyretowerimg},  // 42
      {"Target: Walker", &MenuStart::quadroximg},  // 43
      {"Target: Dual Lasers", &MenuStart::duallaserimg},  // 44
      {"Protect last transport", &MenuStart::quadroximg},  // 45
      {"Help Cloud Skiffs", &MenuStart::cloudyimg},  // 46
      {"Seize Gas Refinery", &MenuStart::cloudyimg},  // 47
      {"Help Ostrel Zephran Escape", &MenuStart::cloudyimg},  // 48 (default)
      {"Target: Energy Tank", &MenuStart::rv_tank},  // 49
      {"Help Quessari\nStop Drekk bomber", &MenuStart::drekk3},  // 50
      {"Destroy Deflector-Shield Generator", &MenuStart::rv_target2},  // 51
      {"Target: Walker", &MenuStart::quadroximg},  // 52
      {"Target: Super Ravager", &MenuStart::rv_target2},  // 53
      {"Ace pilot\n Target: Drekk Defender", &MenuStart::drekkd},  // 54
      {"Destroy Shield Generator\n(Bunker)", &MenuStart::shieldg},  // 55
      {"Target: Laser Towers", &MenuStart::pyretowerimg},  // 56
      {"Target: Destroy 25 Drekks", &MenuStart::drekk3},  // 57
      {"Destroy Voidmoon II then run away", &MenuStart::vmii_img},  // 58
      {"Destroy all of the carriers", &MenuStart::tavisk_img},  // 59
      {"Target: Destroy 35 Drekks", &MenuStart::drekkd},  // 60
  };
  // Position decides the mission here too, so inserting or removing a row moves every later
  // briefing. No row has variants; mission 22 is the last, at index 21.
  static const Briefing kRepublic[] = {
      {"Target: Destroy 8 Automeks Fighters", &MenuStart::qvdimg},  // 1
      {"Target:Hundra I", &MenuStart::hundraimg},  // 2
      {"Stop Hundra I back to the planet", &MenuStart::hundraimg},  // 3
      {"Target: Destroy 12 Automeks Fighters", &MenuStart::qvdimg},  // 4
      {"Target: Engines", &MenuStart::qvdship},  // 5
      {"Target: Radars", &MenuStart::qvdship},  // 6
      {"Destroy Crafts", &MenuStart::qvlandingimg},  // 7
      {"Target: Pyrelance", &MenuStart::qvdship},  // 8
      {"Stop Hundra I back to the planet", &MenuStart::hundraimg},  // 9
      {"Into the planet", &MenuStart::qvdimg},  // 10
      {"Destroy Landing Craft", &MenuStart::qvlandingimg},  // 11
      {"Tank Killer", &MenuStart::tankimg},  // 12
      {"Rescue Cruiser", &MenuStart::cruiserimg},  // 13
      {"Rescue Escape Pod", &MenuStart::escapepodimg},  // 14
      {"Target: Pyrelance", &MenuStart::republic_frigate},  // 15
      {"Help Cruiser", &MenuStart::republic_cruiser},  // 16
      {"Destroy Tanks", &MenuStart::tankimg},  // 17
      {"Destroy Automek Control Ship", &MenuStart::qvdship},  // 18
      {"Attack Core Ship", &MenuStart::coreship},  // 19
      {"Ion Cannon", &MenuStart::republic_frigate},  // 20
      {"Help Dashel", &MenuStart::repyimg},  // 21
      {"Kadrex Union Starship", &MenuStart::union_starship_img},  // 22
  };

// Resolves the row's member pointer against this menu. With no image object the picture is
// skipped, but the text is still set.
void ShowBriefing(MenuStart& m, const Briefing& b) {
  ui::SetText(m.MissionText, b.text);
  if (platform::UiImage* img = m.MissionImg.Get()) img->texture = m.*b.sprite;
}

}  // namespace

void MenuStart::Mission_Rebellion() {
  // Taken from the table, so the range check below follows when rows are added.
  constexpr int kCount = static_cast<int>(std::size(kRebellion));
  int m = game_lv;
  // Guards the index: 1 reads row 0 and 60 reads row 59, while 0 or 61 shows the fallback text and
  // returns, leaving the picture as it was.
  if (m < 1 || m > kCount) {
    ui::SetText(MissionText, "Unknow");
    return;
  }
  // A copy, because the cases below overwrite its fields and the table must stay as it is for the
  // next briefing.
  Briefing b = kRebellion[m - 1];
  switch (m) {
    // Difficulty 0 lowers the count from 4 turrets to 3; the picture stays the same, so only the
    // text changes. Mission 19 works alike, going from 6 to 4.
    case 11:
      if (diffcult == 0) b.text = "Target: Destroy 3 Pyrelance Turrets";
      break;
    case 19:
      if (diffcult == 0) b.text = "Target: Destroy 4 Pyrelance Turrets";
      break;
    // With fighter type 4 the rescue is replaced by a turret target, so text and sprite are both
    // swapped. Type 4 is the one But_SelectZephran chooses, and Zephran is whom the default row
    // rescues.
    case 12:
      if (fighter_type == 4) b = {"Target: Destroy 5 Pyrelance Turrets", &MenuStart::rav2};
      break;
    case 24:
      if (fighter_type == 4) b = {"Target: Destroy 7 Pyrelance Turrets", &MenuStart::rav2};
      break;
    // Changes the chosen fighter in the record's field, without saving it here and without
    // touching the text. The frames catch up at the next Redraw_Wings, for example through
    // But_CancelAttack.
    case 48:
      // The freighter is the ship being escorted here, so it cannot fly this one.
      if (fighter_type == 4) fighter_type = 0;
      break;
    default:
      break;
  }
  ShowBriefing(*this, b);
}

void MenuStart::Mission_Republic() {
  constexpr int kCount = static_cast<int>(std::size(kRepublic));
  int m = gamew2_lv;
  // Same bounds rule with 22 rows: 22 reads index 21, and 23 falls back to the text alone.
  if (m < 1 || m > kCount) {
    ui::SetText(MissionText, "Unknow");
    return;
  }
  ShowBriefing(*this, kRepublic[m - 1]);
}

}  // namespace sortie
