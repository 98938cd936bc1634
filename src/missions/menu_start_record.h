#pragma once

#include <span>
#include <string_view>

namespace sortie {

/// The process-wide progress and settings record: class-level fields of the menu class,
/// read and written in place by every scene. `MenuStart` (the menu component) derives from
/// this, so `MenuStart::game_lv` and `MenuStartRecord::game_lv` are the same field; lower
/// layers that cannot see the menu use the record name.
struct MenuStartRecord {
  // [SECTION] constants
  static constexpr int REBELLION = 0;
  static constexpr int REPUBLIC = 1;
  static constexpr int MAXPLANE = 5;
  static constexpr int MAXW2PLANE = 5;
  static constexpr int MODE_SETTINGS = 0;
  static constexpr int MODE_UPGRADE = 1;

  // [SECTION] persisted fields (key = field name), in load order
  static int game_lv, gamew2_lv;
  static int pass_lv, pass0_lv, pass2_lv, pass3_lv;
  static int passw2_lv, pass0w2_lv, pass2w2_lv, pass3w2_lv;
  static int game_score;
  static int plane_lv, plane1_lv, plane2_lv, plane3_lv, plane4_lv, plane5_lv;
  static int planew2_lv, plane1w2_lv, plane2w2_lv, plane3w2_lv, plane4w2_lv, plane5w2_lv;
  static int base_lv;
  static int isXReverse, isYReverse;
  static int Effect_Volume;
  static int laser_lv, laser1_lv, laser2_lv, laser3_lv, laser4_lv, laser5_lv;
  static int laserw2_lv, laser1w2_lv, laser2w2_lv, laser3w2_lv, laser4w2_lv, laser5w2_lv;
  static int light_lv, light1_lv, light2_lv, light3_lv, light4_lv, light5_lv;
  static int lightw2_lv, light1w2_lv, light2w2_lv, light3w2_lv, light4w2_lv, light5w2_lv;
  static int isctype1;
  static int control_sen;
  static int fighter_type, fighterW2_type;
  static int diffcult, diffcultw2;
  static int laser_style;
  static int tolvan_lock, solvar_fighter_lock, Vesk_fighter_lock;
  static int word_select_mode;

  // [SECTION] not persisted
  static int maxlevel;    ///< 60, never changed
  static int maxw2level;  ///< 22, never changed
  static bool attack_start;
  static int setting_mode;

  /// One row of the persisted-field table.
  struct Field {
    std::string_view key;
    int* value;
    int initial;
    int fallback;  ///< used by the load when the key is absent
  };
  /// The 62 persisted fields in load order.
  static std::span<const Field> Fields();

  /// The menu's load: attack_start = false, then every field from the store or its default.
  static void Load();
  /// Writes one persisted field's current value under its own key.
  static void Save(std::string_view key);
  /// Puts every field back to its process-start value (tests; a fresh process).
  static void ResetToInitial();

  /// The progress field of a campaign (REPUBLIC when campaign == 1) and difficulty (0..3, else Normal).
  static int& ProgressField(int campaign, int difficulty);
  static std::string_view ProgressKey(int campaign, int difficulty);
  /// The progress rule for a won mission m: the field of (campaign, difficulty) moves from m to
  /// m + 1, capped at the campaign's last mission; lower m leaves it. Adds score to game_score.
  /// Saves the progress field and "game_score" (also when unchanged). Returns the new progress.
  static int BookVictory(int campaign, int difficulty, int mission, int score);

  /// Upgrade level field by fighter index (outside 1..5 selects the index-0 field).
  static int& PlaneLevel(int campaign, int fighter);
  static int& LaserLevel(int campaign, int fighter);
  static int& LightLevel(int campaign, int fighter);
  static std::string_view PlaneKey(int campaign, int fighter);
  static std::string_view LaserKey(int campaign, int fighter);
  static std::string_view LightKey(int campaign, int fighter);

  /// The shown campaign's fields: mission, difficulty and fighter (REPUBLIC when word_select_mode == 1).
  static bool IsRepublic() { return word_select_mode == REPUBLIC; }
  static int CurrentMission() { return IsRepublic() ? gamew2_lv : game_lv; }
  static int CurrentDifficulty() { return IsRepublic() ? diffcultw2 : diffcult; }
  static int CurrentFighter() { return IsRepublic() ? fighterW2_type : fighter_type; }

  /// Master volume for a volume step: 1 -> 0.0 ... 10 -> 1.0; other steps 0.8.
  static float VolumeForStep(int step);
  /// Applies Effect_Volume to the running world's master volume.
  static void Setup_Effect_Vol();
};

}  // namespace sortie
