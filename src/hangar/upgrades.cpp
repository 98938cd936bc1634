/*
 * Sells upgrade levels against the score in the shared record. Counter and CounterKey resolve the
 * same campaign and fighter, so the value that Buy raises is the one it saves; a change to one
 * switch has to be mirrored in the other. LevelText reads through Counter as well, so it shows a
 * purchase at once.
 */
#include "hangar/upgrades.h"

#include "missions/menu_start_record.h"

namespace sortie::upgrades {

namespace {
using R = MenuStartRecord;

int Campaign() { return R::IsRepublic() ? R::REPUBLIC : R::REBELLION; }
}  // namespace

Rule RuleOf(Upgrade upgrade) {
  switch (upgrade) {
    case Upgrade::Hull: return {2000, 20};
    case Upgrade::Mothership: return {2000, 10};
    case Upgrade::Laser: return {3000, 20};
    case Upgrade::Light: return {3000, 20};
  }
  return {2000, 20};
}

int& Counter(Upgrade upgrade) {
  switch (upgrade) {
    case Upgrade::Hull: return R::PlaneLevel(Campaign(), R::CurrentFighter());
    case Upgrade::Laser: return R::LaserLevel(Campaign(), R::CurrentFighter());
    case Upgrade::Light: return R::LightLevel(Campaign(), R::CurrentFighter());
    case Upgrade::Mothership: break;
  }
  return R::base_lv;
}

std::string_view CounterKey(Upgrade upgrade) {
  switch (upgrade) {
    case Upgrade::Hull: return R::PlaneKey(Campaign(), R::CurrentFighter());
    case Upgrade::Laser: return R::LaserKey(Campaign(), R::CurrentFighter());
    case Upgrade::Light: return R::LightKey(Campaign(), R::CurrentFighter());
    case Upgrade::Mothership: break;
  }
  return "base_lv";
}

std::string LevelText(int level, int maxLevel) {
  if (level >= maxLevel) return "LV MAX";
  return " Lv " + std::to_string(level) + "/" + std::to_string(maxLevel);
}

std::string LevelText(Upgrade upgrade) { return LevelText(Counter(upgrade), RuleOf(upgrade).maxLevel); }

bool Buy(Upgrade upgrade) {
  const Rule rule = RuleOf(upgrade);
  if (R::game_score < rule.price) return false;
  // Held by reference, so the increment changes the record itself. With score 2500 and hull level
  // 19, a purchase gives level 20 and score 500; the next try is refused on price.
  int& counter = Counter(upgrade);
  if (counter >= rule.maxLevel) return false;
  counter += 1;
  R::game_score -= rule.price;
  R::Save(CounterKey(upgrade));
  R::Save("game_score");
  return true;
}

}  // namespace sortie::upgrades
