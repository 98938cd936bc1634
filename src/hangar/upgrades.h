#pragma once

#include <string>
#include <string_view>

namespace sortie::upgrades {

/// The four things the hangar sells.
enum class Upgrade { Hull, Mothership, Laser, Light };

struct Rule {
  int price;     ///< score paid per level
  int maxLevel;  ///< highest level
};

/// Price and highest level of an upgrade.
Rule RuleOf(Upgrade upgrade);

/// The record counter an upgrade raises for the flown fighter of the shown campaign
/// (the mothership's one counter serves every fighter), and the key it is saved under.
int& Counter(Upgrade upgrade);
std::string_view CounterKey(Upgrade upgrade);

/// "LV MAX" at or above the highest level, else " Lv <level>/<highest>".
std::string LevelText(int level, int maxLevel);
/// The level text of an upgrade's current counter.
std::string LevelText(Upgrade upgrade);

/// One purchase: with enough score and room below the highest level, raises the counter, pays,
/// and saves the counter and then "game_score". False (nothing changed) otherwise.
bool Buy(Upgrade upgrade);

}  // namespace sortie::upgrades
