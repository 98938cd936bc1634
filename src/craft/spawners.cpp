/*
 * Places craft into the running world from named templates while the number present under a tag
 * stays below a limit. The craft spawners decide in Update whether they may act, then share
 * SpawnStep, which checks limit and interval, asks SpawnPoint for a place and calls ChooseIndex
 * for the next template. The spawn tally is static and shared, while Spawner keeps its own frame
 * count and leaves the tally alone.
 */
#include "craft/spawners.h"

#include <functional>
#include <map>

#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Vec3;
using Record = MenuStartRecord;
using Mission = GameManagerState;

namespace {

std::map<std::string, int, std::less<>>& SpawnedTally() {
  static std::map<std::string, int, std::less<>> tally;
  return tally;
}

int CountTagged(const platform::World& w, std::string_view tag) {
  return static_cast<int>(w.FindGameObjectsWithTag(tag).size());
}

}  // namespace

// [SECTION] common step

int CraftSpawner::Spawned(std::string_view tag) {
  auto& tally = SpawnedTally();
  auto it = tally.find(tag);
  return it == tally.end() ? 0 : it->second;
}

void CraftSpawner::ResetSpawned() { SpawnedTally().clear(); }

GameObject* CraftSpawner::SpawnStep() {
  platform::World& w = *world();
  // The count covers everything in the world with this tag, so spawners with the same Tag share
  // the room under their limits.
  if (CountTagged(w, Tag) >= enemyCount) return nullptr;
  const float now = time().time;
  if (!(now > timetemp + timeSpawn)) return nullptr;
  // The interval restarts even when nothing gets made, so an empty name or an index past the list
  // costs one turn.
  timetemp = now;
  GameObject* made = nullptr;
  if (indexSpawn >= 0 && indexSpawn < Length() && !Objectman[static_cast<size_t>(indexSpawn)].empty()) {
    Vec3 at = SpawnPoint();
    made = w.Instantiate(Objectman[static_cast<size_t>(indexSpawn)], at, platform::Quat::Identity());
    if (made) {
      made->SetTag(Tag);
      ++SpawnedTally()[Tag];
    }
  }
  // Draws for the next spawn; this one used the index chosen earlier, which is why Start has to
  // choose once.
  ChooseIndex();
  return made;
}

Vec3 CraftSpawner::BoxPoint() {
  auto& r = random();
  // The upper end is left out: a radius of 250 gives whole offsets from -250 to 249.
  float x = static_cast<float>(r.Range(-radius, radius));
  float y = static_cast<float>(r.Range(-radius, radius));
  float z = static_cast<float>(r.Range(-radius, radius));
  return transform()->position() + Vec3{x, y, z};
}

Vec3 CraftSpawner::ZonePoint() {
  if (!Mission::inTheVoidmoon) return BoxPoint();
  auto& r = random();
  // A corridor overhead: -5 to 4 across, 100 to 149 up and the full radius along z.
  float x = static_cast<float>(r.Range(-5, 5));
  float y = static_cast<float>(r.Range(100, 150));
  float z = static_cast<float>(r.Range(-radius, radius));
  return transform()->position() + Vec3{x, y, z};
}

// [SECTION] EnemySpawner

void EnemySpawner::Start() {
  ChooseIndex();
  // Counting from now makes the first craft wait out a full timeSpawn.
  timetemp = time().time;
  if (GameObject* user = world()->FindWithTag("User")) target = user->transform();
}

void EnemySpawner::Update() {
  if (donot_gen_toofar && target && Vec3::Distance(transform()->position(), target->position()) >= kTooFar) return;
  if (GameUIState::victory) return;
  // The escort missions keep the allied side of the general spawners quiet.
  if (!Record::IsRepublic() && !isEnemy && (Record::game_lv == 12 || Record::game_lv == 24) && Record::attack_start)
    return;
  SpawnStep();
}

// The first match wins, so level 1 ignores enemy_type. With five templates, levels 6 to 25 draw 1
// to 3 and later ones 1 to 4; allied spawners in the Republic campaign keep their index.
void EnemySpawner::ChooseIndex() {
  const int n = Length();
  auto& r = random();
  if (Record::IsRepublic()) {
    if (isEnemy) indexSpawn = r.Range(0, n);
    return;
  }
  if (!isEnemy) {
    indexSpawn = r.Range(0, n);
    return;
  }
  const int lv = Record::game_lv;
  if (lv == 1)
    indexSpawn = 0;
  else if (Mission::enemy_type == 2)
    indexSpawn = 2;
  else if (lv >= 2 && lv <= 5)
    indexSpawn = r.Range(0, 2);
  else if (lv >= 6 && lv <= 25)
    indexSpawn = r.Range(1, n - 1);
  else if (lv >= 26)
    indexSpawn = r.Range(1, n);
}

// [SECTION] FriendSpawner

FriendSpawner::FriendSpawner() {
  radius = 250;
  Tag = "Player";
}

void FriendSpawner::Start() {
  // The list comes first because ChooseIndex draws within its length.
  Objectman = Record::IsRepublic() ? FriendW2 : FriendNormal;
  ChooseIndex();
  timetemp = time().time;
}

void FriendSpawner::Update() {
  if (GameUIState::victory || Mission::donotGenerate) return;
  if (Record::attack_start) {
    if (Record::IsRepublic()) {
      if (Record::gamew2_lv == 21) return;
    } else if (Record::game_lv == 12 || Record::game_lv == 24 || Record::game_lv == 48) {
      return;
    }
  }
  GameObject* made = SpawnStep();
  if (made && is_born_parent && MyParent) made->transform()->SetParent(MyParent->transform(), true);
}

void FriendSpawner::ChooseIndex() { indexSpawn = random().Range(0, Length()); }

// [SECTION] KorvaneEnemySpawner

void KorvaneEnemySpawner::Start() {
  Objectman = Record::IsRepublic() ? EnemyW2 : EnemyNormal;
  ChooseIndex();
  timetemp = time().time;
}

void KorvaneEnemySpawner::Update() {
  if (GameUIState::victory || Mission::donotGenerate) return;
  // Spawning runs before tracking, so a craft uses the ship position found the frame before.
  SpawnStep();
  TrackBigShip();
}

Vec3 KorvaneEnemySpawner::SpawnPoint() { return close_to_bigship ? ship_position : ZonePoint(); }

void KorvaneEnemySpawner::ChooseIndex() {
  const int n = Length();
  auto& r = random();
  const int type = Mission::enemy_type;
  if (Record::IsRepublic()) {
    // Types 0 to 2 name the template directly; others draw from the whole list.
    indexSpawn = (type >= 0 && type <= 2) ? type : r.Range(0, n);
    return;
  }
  const int lv = Record::game_lv;
  if (lv == 1)
    indexSpawn = 0;
  else if (type == 2)
    indexSpawn = 2;
  else if (type == 3)
    indexSpawn = 1;
  else if (lv <= 31)
    indexSpawn = r.Range(0, 2);
  else
    // The last template belongs to the final mission.
    indexSpawn = lv >= Record::maxlevel ? r.Range(1, n) : r.Range(1, n - 1);
}

void KorvaneEnemySpawner::TrackBigShip() {
  const Vec3 here = transform()->position();
  float best = kSearchBound;
  GameObject* nearest = nullptr;
  for (const char* tag : {"Base", "BigShip"}) {
    for (GameObject* o : world()->FindGameObjectsWithTag(tag)) {
      float d = Vec3::Distance(here, o->transform()->position());
      if (d < best) {
        best = d;
        nearest = o;
      }
    }
  }
  if (nearest) ship_position = nearest->transform()->position();
  if (nearest && best < kNearShip) {
    // The side flips on every frame a ship is near, not with each spawn, so the frame in which the
    // interval ends decides above or below.
    ship_position.y += updown ? -kShipOffset : kShipOffset;
    updown = !updown;
    close_to_bigship = true;
  } else {
    close_to_bigship = false;
  }
}

// [SECTION] Spawner

void Spawner::Start() {
  if (auto* r = GetComponent<platform::MeshRenderer>()) r->SetEnabled(false);
}

void Spawner::Update() {
  timeSpawn += 1.0f;
  const int frames = timeSpawnMax <= 0 ? kDefaultFrames : timeSpawnMax;
  // The tag is learned from the first object made; until then the count is 0.
  const int live = tagKnown_ ? CountTagged(*world(), spawnedTag_) : 0;
  // The frame count runs on while the limit is reached, so a loss can be made good at once.
  if (!(enemyCount > static_cast<float>(live)) || timeSpawn < static_cast<float>(frames)) return;
  auto& r = random();
  float x = static_cast<float>(r.Range(-radiun, radiun));
  float z = static_cast<float>(r.Range(-radiun, radiun));
  Vec3 at = transform()->position() + Vec3{x, kHeight, z};
  GameObject* made = Objectman.empty() ? nullptr : world()->Instantiate(Objectman, at, platform::Quat::Identity());
  if (made) {
    spawnedTag_ = made->tag();
    tagKnown_ = true;
    Vec3 scale = made->transform()->localScale();
    float s = static_cast<float>(r.Range(5, 20));
    made->transform()->SetLocalScale({s, scale.x, scale.x});
  }
  timeSpawn = 0.0f;
}

}  // namespace sortie
