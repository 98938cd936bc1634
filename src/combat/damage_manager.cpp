/*
 * Keeps an object's hit points, from the starting total through each hit to destruction, and draws
 * the health bars. Projectiles and the contact components here all go through ApplyDamage, which
 * first asks Ignores whether the hit counts, then subtracts, and at zero runs the death reaction,
 * Dead and the mission-loss check in that order. Start has to run first, because it sets HP and
 * the bar geometry that OnGUI reads. AutoDamage is the exception: it lowers HP directly and so
 * bypasses that path.
 */
#include "combat/damage_manager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "combat/death_reactions.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Rect;
using platform::ScaleMode;
using platform::Vec3;

namespace {

using R = MenuStartRecord;

constexpr std::string_view kPlayerName = "Korvane";
// Names are compared whole, so the "(Clone)" suffix matters: an object listed only with it is not
// recognised without it.
constexpr std::array<std::string_view, 3> kMothershipFriends = {"mship(Clone)", "mship", "Korvane Flighter(Clone)"};
constexpr std::array<std::string_view, 9> kEscortFriends = {
    "mship(Clone)",           "mship",          "Korvane Flighter(Clone)",
    "Laser_Tower(Clone)",     "CorvetteAttacked(Clone)", "CorvetteAttackedM(Clone)",
    "transport(Clone)",       "Pyrelance(Clone)",        "bullet_laserCruiserPlayer(Clone)"};
constexpr std::array<std::string_view, 5> kPlayerFriends = {"Dashel Flighter(Clone)", "Pelorin Flighter(Clone)",
                                                            "Korvane Flighter(Clone)", "Gethrin Flighter(Clone)",
                                                            "Korvane"};
// The other allies that fly beside the player: the scene's four wingmen, the REPUBLIC side's
// spawned fighters and its mission wingmen. Their bolts pass through the player's craft as the
// REBELLION fighters' do.
constexpr std::array<std::string_view, 10> kOtherPlayerFriends = {
    "FriendX", "FriendY", "FriendA", "FriendB", "Orvel Flighter(Clone)", "Nyra Flighter(Clone)",
    "RepY Flighter(Clone)", "FriendNyra(Clone)", "FriendVesk(Clone)", "FriendRY(Clone)"};
// Fraction of the screen width for base levels 1 to 10, indexed by level minus one. The range test
// in Start must match the number of entries.
constexpr std::array<float, 10> kMothershipBarWidth = {0.30f, 0.35f, 0.40f, 0.45f, 0.50f,
                                                       0.55f, 0.60f, 0.65f, 0.70f, 0.75f};
constexpr int kRebellionFreighter = 4;

template <size_t N>
bool Listed(const std::array<std::string_view, N>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Shared by the freighter's bar and its loss condition, so the missions that show the bar are the
// ones that can be lost with it.
bool FreighterMission(int mission) { return mission == 12 || mission == 24 || mission == 48; }

bool TagListed(const std::vector<std::string>& tags, const GameObject* other) {
  return other && std::find(tags.begin(), tags.end(), other->tag()) != tags.end();
}

// The random pick indexes the list directly, so this relies on Range leaving out its upper bound.
// An empty list or an unset clip is silent.
void PlayOne(platform::Component& c, const std::vector<platform::AudioClipRef>& clips) {
  if (clips.empty()) return;
  const auto& clip = clips[static_cast<size_t>(c.random().Range(0, static_cast<int>(clips.size())))];
  if (clip) c.world()->audio.PlayClipAtPoint(clip, c.transform()->position());
}

}  // namespace

// [SECTION] DamageManager

DamageManager::DamageManager() { OnMessage("Shield_Gone", [this] { Shield_Gone(); }); }

// HPmax is changed in place and the steps build on each other, so their order matters and a second
// run would add the bonuses again.
void DamageManager::Start() {
  const bool republic = R::IsRepublic();
  if (korvane) {
    const int fighter = republic ? R::fighterW2_type : R::fighter_type;
    const int level = R::PlaneLevel(republic ? R::REPUBLIC : R::REBELLION, fighter);
    // Tripling comes before the level bonus, so the bonus itself is not tripled: 1000 at level 2
    // gives 3000 plus two steps.
    if (!republic && fighter == kRebellionFreighter) HPmax *= 3;
    HPmax += level * kPlaneLevelHp;
    for (const auto& c : gameObject()->components())
      if (!c->destroyed() && c->Answers("CamShake")) {
        mshake = c.get();
        break;
      }
  }
  if (mship) HPmax += R::base_lv * kBaseLevelHp;
  if (change_hp) {
    // Difficulties 0, 2 and 3 replace the total, dropping bonuses added above; any other value
    // keeps it. The campaign bonus below comes on top: a preset of 500 at game_lv 35 ends at 650.
    switch (republic ? R::diffcultw2 : R::diffcult) {
      case 0: HPmax = HPChangeEasy; break;
      case 2: HPmax = HPChangeHard; break;
      case 3: HPmax = HPChangeSuper; break;
      default: break;
    }
    if (!republic) {
      if (R::game_lv >= 40) HPmax += 300;
      else if (R::game_lv >= 30) HPmax += 150;
    }
  }
  if (solorreactor) is_shild = true;
  HP = HPmax;
  deathHandled_ = false;
  if (OnFireParticle) OnFireParticle->Stop();

  const platform::Vec2 screen = world()->screenSize();
  const int w = static_cast<int>(screen.x);
  const float W = static_cast<float>(w);
  const float H = screen.y;
  // On a screen 1000 wide the bar is 200 wide and starts at 400, which centres it. The wider bar
  // below needs hpx worked out again for the same reason.
  hpw = 0.2f * W;
  hpx = static_cast<float>(w / 2) - hpw / 2.0f;
  hpy = 0.2f * H;
  hph = 0.02f * H;
  if (mship || zephran || corveet || transport) {
    hpw = 0.3f * W;
    // Levels outside 1 to 10 keep the 0.3 width, which also keeps the table index in bounds.
    if (mship && R::base_lv >= 1 && R::base_lv <= 10) hpw = W * kMothershipBarWidth[static_cast<size_t>(R::base_lv - 1)];
    hpx = static_cast<float>(w / 2) - hpw / 2.0f;
    iconw = 0.07f * W;
  }
}

// More than a test: a hit that gets far enough also restarts the boss bar's timer or shakes the
// camera. A null killer passes the name filters, so damage without a known shooter still counts.
bool DamageManager::Ignores(const GameObject* killer) {
  if (HP < 0 || deathHandled_) return true;
  if (solorreactor && is_shild) return true;
  const std::string* name = killer ? &killer->name() : nullptr;
  if (showhp) {
    if (name && *name != kPlayerName) return true;
    GUIDisplayTime = kBossBarTime;
  }
  if (onlyplayercankill && name && *name != kPlayerName) return true;
  if (mship && name && Listed(kMothershipFriends, *name)) return true;
  if ((corveet || transport) && name && Listed(kEscortFriends, *name)) return true;
  if (korvane) {
    if (name && (Listed(kPlayerFriends, *name) || Listed(kOtherPlayerFriends, *name))) return true;
    if (mshake && GameUIState::modestatic == 0) mshake->ReceiveMessage("CamShake", kHitShake);
  }
  // Tested last, so after a victory hits cost nothing but can still show the bar and shake the
  // camera.
  return GameUIState::victory;
}

void DamageManager::ApplyDamage(int damage, GameObject* killer) {
  if (Ignores(killer)) return;
  PlayOne(*this, HitSound);
  HP -= damage;
  // The threshold is cut to a whole number: with HPmax 325 it is 162, so the fire starts at 161.
  if (OnFireParticle && HP < static_cast<int>(static_cast<float>(HPmax) * 0.5f)) OnFireParticle->Play();
  if (HP > 0) return;

  // Set before the reactions run, so damage they cause to this object is ignored. HP alone would
  // not do: a hit of 20 on 20 leaves exactly 0, which passes the HP < 0 test.
  deathHandled_ = true;
  if (FlightOnDead* reaction = GetComponent<FlightOnDead>()) reaction->OnDead(killer);
  Dead();
  // Reads this object's flags after Dead has requested its destruction, so it depends on Destroy
  // not freeing the object at once.
  LoseMissionIfProtected();
}

void DamageManager::LoseMissionIfProtected() {
  bool lost = false;
  if (R::IsRepublic()) lost = corveet;
  else if (zephran) lost = R::attack_start && FreighterMission(R::game_lv);
  else lost = corveet || transport;
  if (!lost) return;
  if (GameManager* director = world()->FindObjectOfType<GameManager>()) director->GameOver();
}

// Healing stops at the maximum: 950 of 1000 plus 100 gives 1000.
void DamageManager::AddHp(int amount) { HP = std::min(HP + amount, HPmax); }

void DamageManager::Shield_Gone() {
  is_shild = false;
  platform::log::Write("start destroy shield is gone");
}

void DamageManager::Dead() {
  platform::World& w = *world();
  platform::Transform* self = transform();
  if (!Effect.empty()) {
    if (GameObject* effect = w.Instantiate(Effect, self->position(), self->rotation())) {
      if (is_effect_as_child && Effect_main) effect->transform()->SetParent(Effect_main->transform(), true);
      auto* body = GetComponent<platform::Rigidbody>();
      auto* effectBody = effect->GetComponent<platform::Rigidbody>();
      if (body && effectBody) {
        // The effect takes over the craft's velocity and gets a random spin, so the wreck carries
        // on along the flight path. Both objects need a rigidbody for this.
        effectBody->SetVelocity(body->velocity());
        const Vec3 spin = random().Rotation().EulerAngles();
        effectBody->AddTorque(spin * static_cast<float>(random().Range(100, 2000)));
      }
    }
  }
  if (corveet && corveetObj) w.Destroy(corveetObj.Get());
  if (transport && TransportObj) w.Destroy(TransportObj.Get());
  if (battletank && BattleTankObj) w.Destroy(BattleTankObj.Get());
  w.Destroy(gameObject());
}

// [SECTION] bars

bool DamageManager::FreighterBarShown() const {
  return zephran && !R::IsRepublic() && FreighterMission(R::game_lv) && R::attack_start;
}

void DamageManager::DrawEscortBar(bool transportIcon) {
  platform::Gui& gui = world()->gui;
  // The last hit can push HP below zero, so the fill is clamped to avoid a negative width; a zero
  // HPmax draws as empty instead of dividing by zero.
  const float fill = HPmax > 0 ? std::max(0.0f, static_cast<float>(HP) / static_cast<float>(HPmax)) : 0.0f;
  // Sits two bar heights above hpy, where the boss bar is drawn, so the two do not overlap.
  const Rect bar{hpx, hpy - 2.0f * hph, hpw * fill, hph};
  const Rect icon = transportIcon ? Rect{hpx - iconw - iconw / 10.0f, hpy - 3.0f * hph, iconw, iconw / 1.5f}
                                  : Rect{hpx - iconw, hpy - 2.0f * hph - iconw / 2.0f, iconw, iconw};
  if (basei) gui.DrawTexture(icon, basei, ScaleMode::StretchToFill);
  if (baseblood) gui.DrawTexture(bar, baseblood, ScaleMode::ScaleAndCrop, false);
}

void DamageManager::OnGUI() {
  if (GameUIState::modestatic != 0) return;
  if (showhp) {
    GUIDisplayTime -= time().deltaTime;
    // Leaves the whole method, so an object with showhp set draws no escort bar either once the
    // time has run out.
    if (GUIDisplayTime < 0.0f) return;
    const float fill = HPmax > 0 ? std::max(0.0f, static_cast<float>(HP) / static_cast<float>(HPmax)) : 0.0f;
    if (enemyblood)
      world()->gui.DrawTexture(Rect{hpx, hpy, hpw * fill, hph}, enemyblood, ScaleMode::ScaleAndCrop, false);
  }
  if (mship || corveet || transport) DrawEscortBar(transport);
  else if (FreighterBarShown()) DrawEscortBar(false);
}

// [SECTION] contact damage

void FlightOnHit::OnCollisionEnter(const platform::Collision& collision) {
  if (!TagListed(Tag, collision.gameObject)) return;
  PlayOne(*this, SoundOnHit);
  // The killer passed on is the touched object itself, so the name filters in Ignores apply to it.
  // The sound has already played, even if the hit is then ignored.
  if (auto* hp = GetComponent<DamageManager>()) hp->ApplyDamage(Damage, collision.gameObject);
}

void FlightOnHit::OnCollisionStay(const platform::Collision& collision) {
  if (!TagListed(Stay_Tag, collision.gameObject)) return;
  // Charged again on each call while contact lasts, so the total grows with the time spent
  // touching.
  if (auto* hp = GetComponent<DamageManager>()) hp->ApplyDamage(kStayDamage, collision.gameObject);
}

void HitWillDead::OnCollisionEnter(const platform::Collision& collision) {
  if (!TagListed(Tag, collision.gameObject)) return;
  PlayOne(*this, SoundOnHit);
  if (auto* hp = GetComponent<DamageManager>()) hp->ApplyDamage(Damage, collision.gameObject);
}

// [SECTION] slow drain

AutoDamage::AutoDamage() { OnMessage("GameTimePro", [this] { GameTimePro(); }); }

void AutoDamage::Start() { InvokeRepeating("GameTimePro", kFirstDrain, kDrainInterval); }

void AutoDamage::GameTimePro() {
  // The repeating call keeps running outside mode 0; those ticks simply drain nothing.
  if (GameUIState::modestatic != 0) return;
  auto* hp = GetComponent<DamageManager>();
  // Written directly: a drain neither shakes, burns nor kills.
  if (hp && hp->HP > 0) hp->HP -= random().Range(5, 160);
}

}  // namespace sortie
