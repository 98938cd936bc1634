/*
 * Sets up a mission's scene and keeps its progress. Awake picks the player's craft, resets the
 * zone flags and runs the plan, which places, hides or destroys objects and fills the starting
 * counters. During play, kills lower game_pass_cnt when they suit the target kind, and the zone
 * methods swap space objects for a surface under the shared inTheVoidmoon flag. Respawns and other
 * delayed work go through named messages, and a defeat is passed to the UI.
 */
#include "missions/game_manager.h"

#include <string_view>

#include "missions/game_ui_base.h"
#include "missions/menu_start_record.h"
#include "missions/mission_tables.h"
#include "platform/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace sortie {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// Any difficulty other than 0, 2 or 3 gets the normal pair. Regenrate also spawns from Canon, so a
// respawned cannon keeps the variant chosen here.
void GameManagerTemplates::ChooseDifficultyVariants(int difficulty) {
  switch (difficulty) {
    case 0: Canon = CanonEasy; ravager1 = ravagerEasy; break;
    case 2: Canon = CanonHard; ravager1 = ravagerHard; break;
    case 3: Canon = CanonSuper; ravager1 = ravagerSuper; break;
    default: Canon = CanonNormal; ravager1 = ravagerNormal; break;
  }
}

GameManager::GameManager() {
  // The delayed calls below pass these names as strings, so renaming one means changing it in both
  // places.
  OnMessage("Regenrate", [this] { Regenrate(); });
  OnMessage("Check_Ravager", [this] { Check_Ravager(); });
  OnMessage("Delay_Generate_Ship_Escape", [this] { Delay_Generate_Ship_Escape(); });
  OnMessage("Generate_Ship_Escape", [this] { Generate_Ship_Escape(); });
  OnMessage("GameOver", [this] { GameOver(); });
}

// [SECTION] mission start

std::array<platform::Ref<GameObject>*, 12> GameManager::CraftFields() {
  // The order is fixed: six Rebellion craft, then six Republic craft, matching the offset of 6 in
  // CraftIndex.
  return {&KorvaneObj, &DashelObj, &PelorinObj, &GethrinObj, &ZephranObj, &TolvanObj,
          &OrvelObj,   &NyraObj,   &TarvoskObj, &RepubYObj,  &SolvarFObj, &VeskFObj};
}

int GameManager::CraftIndex(int word_select_mode, int fighter_type, int fighterW2_type) {
  const bool republic = word_select_mode == MenuStartRecord::REPUBLIC;
  const int fighter = republic ? fighterW2_type : fighter_type;
  // A type outside 1 to 5 falls back to the campaign's first craft. Fighter 3 gives index 3 for
  // Rebellion and 9 for Republic; fighter 8 gives 0 or 6.
  const int index = fighter >= 1 && fighter <= 5 ? fighter : 0;
  return republic ? 6 + index : index;
}

void GameManager::Awake() {
  using R = MenuStartRecord;
  const int chosen = CraftIndex(R::word_select_mode, R::fighter_type, R::fighterW2_type);
  auto crafts = CraftFields();
  // Others first, so a craft listed twice still ends up flying.
  for (size_t i = 0; i < crafts.size(); ++i)
    if (static_cast<int>(i) != chosen && *crafts[i]) (*crafts[i])->SetActive(false);
  if (*crafts[static_cast<size_t>(chosen)]) (*crafts[static_cast<size_t>(chosen)])->SetActive(true);
  platform::log::Write("Enable Wings");

  // Has to come before the plan runs, because Place steps read their template from this object at
  // that moment.
  if (!R::IsRepublic()) ChooseDifficultyVariants(R::diffcult);

  // Reset before the plan, whose counters may overwrite these flags. A leftover true in
  // inTheVoidmoon would also make an IntoOssaly step return without doing anything.
  inTheVoidmoon = false;
  intrench = false;
  pre_drekk_gen = true;
  game_fail_cnt = 0;
  donotGenerate = false;

  // Cleared before the plan too: an IntoOssaly step sets its own sky, which a later reset would
  // wipe out.
  SetSky(nullptr);

  if (R::IsRepublic()) Start_Mission_Republic();
  else Start_Mission_Rebellion();
}

void GameManager::Start() {
  // Only the tallies are cleared; game_pass_cnt belongs to the plan and must not be reset here.
  Score = 0;
  Killed = 0;
}

void GameManager::Start_Mission_Rebellion() {
  using R = MenuStartRecord;
  RunPlan(PlanMission(Campaign::Rebellion, R::game_lv, R::diffcult, R::fighter_type));
}

void GameManager::Start_Mission_Republic() {
  using R = MenuStartRecord;
  RunPlan(PlanMission(Campaign::Republic, R::gamew2_lv, R::diffcultw2, R::fighterW2_type));
}

void GameManager::RunPlan(const MissionPlan& plan) {
  const MissionCounters& c = plan.counters;
  game_pass_cnt = c.game_pass_cnt;
  // The optional counters overwrite a field only when the plan holds a value; otherwise the field
  // keeps its present one. game_pass_cnt is set in every case.
  if (c.weapon_lock) weapon_lock = *c.weapon_lock;
  if (c.target_type) target_type = *c.target_type;
  if (c.enemy_type) enemy_type = *c.enemy_type;
  if (c.inTheVoidmoon) inTheVoidmoon = *c.inTheVoidmoon;
  if (c.intrench) intrench = *c.intrench;
  if (c.donotGenerate) donotGenerate = *c.donotGenerate;
  // Republic missions keep the true that Awake has set.
  if (plan.campaign == Campaign::Rebellion) pre_drekk_gen = plan.presets;
  // Steps run in plan order and after the counters: a later step can hide or destroy what an
  // earlier one stored in a slot, and IntoOssaly tests inTheVoidmoon.
  for (const MissionStep& step : plan.steps) RunStep(step);
}

void GameManager::RunStep(const MissionStep& step) {
  // Null for SceneSlot::None. A Place step without a slot still creates its object, but no
  // reference to it is kept.
  platform::Ref<GameObject>* field = SlotField(step.slot);
  switch (step.kind) {
    case MissionStep::Kind::Place: {
      // step.what points to a template member and is resolved on this manager now, so a step
      // naming Canon gets the variant picked by difficulty.
      GameObject* placed = world()->Instantiate(this->*step.what, step.position, Quat::Euler(step.euler));
      if (field) *field = placed;
      break;
    }
    case MissionStep::Kind::Hide:
      if (field) Hide(*field);
      break;
    case MissionStep::Kind::DestroyAlly:
      if (field && *field) world()->Destroy(field->Get());
      break;
    case MissionStep::Kind::MoveDirector:
      // The director is the object that carries this component.
      transform()->SetPosition(step.position);
      break;
    case MissionStep::Kind::IntoOssaly:
      Into_Ossaly();
      break;
  }
}

// Returns the member's address so that RunStep can both read and replace the reference. A new slot
// needs its own case here, or its steps are treated as having no slot.
platform::Ref<GameObject>* GameManager::SlotField(SceneSlot slot) {
  switch (slot) {
    case SceneSlot::None: return nullptr;
    case SceneSlot::TaviskPlane: return &TaviskPlane;
    case SceneSlot::VoidmoonClone: return &VoidmoonClone;
    case SceneSlot::VoidmoonPlaneClone: return &VoidmoonPlaneClone;
    case SceneSlot::VoidmoonIIClone: return &VoidmoonIIClone;
    case SceneSlot::RavagerClone: return &RavagerClone;
    case SceneSlot::CloudyPlane: return &CloudyPlane;
    case SceneSlot::FrimmalPlane: return &FrimmalPlane;
    case SceneSlot::OssalyPlane: return &OssalyPlane;
    case SceneSlot::SurfaceClone: return &SurfaceClone;
    case SceneSlot::FriendX: return &FriendX;
    case SceneSlot::FriendY: return &FriendY;
    case SceneSlot::FriendA: return &FriendA;
    case SceneSlot::FriendB: return &FriendB;
  }
  return nullptr;
}

// [SECTION] booking kills

namespace {

// Decrease takes one off game_pass_cnt, Clear sets it to 0, and CheckRavager leaves the decision
// to a delayed look for a BigShip.
enum class Effect { Decrease, Clear, CheckRavager };

// A kind may have several rows. The first one matching both kind and name decides, as AddScore
// returns after it.
struct NameRule {
  int kind;
  std::string_view name;
  Effect effect;
};

using K = GameManagerState;

// Which destroyed objects move the counter, per target kind. Names must match exactly.
constexpr NameRule kNameRules[] = {
    {K::TARGET_RAV, "Solar reactor(Clone)", Effect::Decrease},
    {K::TARGET_RAV, "Bridge(Clone)", Effect::Decrease},
    {K::TARGET_RAV, "Bridge", Effect::Decrease},
    {K::TARGET_CANON, "Cannon(Clone)", Effect::Decrease},
    {K::TARGET_CANON, "ProtonCannon", Effect::Decrease},
    {K::TARGET_SHUTTLE, "Shuttle(Clone)", Effect::Decrease},
    {K::TARGET_SSHIELD, "Deflector-Shield(Clone)", Effect::Decrease},
    {K::TARGET_PYREL, "Pyrelance(Clone)", Effect::Decrease},
    {K::TARGET_PYREL, "Solar reactor(Clone)", Effect::CheckRavager},
    {K::TARGET_SHIELDG, "ShieldG(Clone)", Effect::Decrease},
    {K::TARGET_TOWER, "Laser_Tower(Clone)", Effect::Decrease},
    {K::TARGET_MORVATH, "Morvath(Clone)", Effect::Decrease},
    {K::TARGET_HOLE, "Hole(Clone)", Effect::Decrease},
    {K::TARGET_DOCKDREKK, "Drekk Defender(Clone)", Effect::Decrease},
    {K::TARGET_DOCKDREKK, "Docked Drekk", Effect::Decrease},
    {K::TARGET_DOCKDREKK, "Drekk Defender", Effect::Decrease},
    {K::TARGET_DOCKDREKK, "Docked Drekk(Clone)", Effect::Decrease},
    {K::TARGET_DREKKDENFEDER, "Drekk Defender(Clone)", Effect::Decrease},
    {K::TARGET_DREKKDENFEDER, "Drekk Defender (Clone)", Effect::Decrease},
    {K::TARGET_DREKKDENFEDER, "Drekk Defender", Effect::Decrease},
    {K::TARGET_HUNDRA, "Hundra I(Clone)", Effect::Decrease},
    {K::TARGET_HUNDRA, "Hundra I (Clone)", Effect::Decrease},
    {K::TARGET_ENGINE, "Engine(Clone)", Effect::Decrease},
    {K::TARGET_ENGINE, "Reactor(Clone)", Effect::Clear},
    {K::TARGET_WALKER, "Quadrox(Clone)", Effect::Decrease},
    {K::TARGET_DUALLASER, "Dual-Laser(Clone)", Effect::Decrease},
    {K::TARGET_LANDING, "Craft(Clone)", Effect::Decrease},
    {K::TARGET_LANDING, "Landing Craft(Clone)", Effect::Decrease},
    {K::TARGET_RADAR, "Radar(Clone)", Effect::Decrease},
    {K::TARGET_RADAR, "Reactor(Clone)", Effect::Clear},
    {K::TARGET_TANK, "Battle Tank(Clone)", Effect::Decrease},
    {K::TARGET_ETANK, "Energy Tank(Clone)", Effect::Decrease},
    {K::TARGET_ETANK, "Energy Tank", Effect::Decrease},
    {K::TARGET_ERV, "Bridge(Clone)", Effect::Decrease},
    {K::TARGET_ERV, "Bridge", Effect::Decrease},
    {K::TARGET_COTROLSHIP, "Reactor(Clone)", Effect::Decrease},
    {K::TARGET_COTROLSHIP, "Reactor", Effect::Decrease},
    {K::TARGET_CORESHIP, "Core Ship(Clone)", Effect::Decrease},
    {K::TARGET_CORESHIP, "Core Ship", Effect::Decrease},
    {K::TARGET_IONCANNON, "Ion Cannon(Clone)", Effect::Decrease},
    {K::TARGET_IONCANNON, "Ion Cannon", Effect::Decrease},
    {K::TARGET_VMII, "Exit(Clone)", Effect::Clear},
    {K::TARGET_VMII, "Exit", Effect::Clear},
    {K::TARGET_UNION, "Kadrex_Union(Clone)", Effect::Decrease},
    {K::TARGET_UNION, "Kadrex_Union", Effect::Decrease},
};

// Kinds under which every booked kill counts (unknown kinds behave like enemy fighters).
bool EveryKillCounts(int kind) {
  // A table row for a kind accepted here is never reached, because AddScore returns before the
  // table. A kind inside the range with no rows would count no kill at all.
  return kind == K::TARGET_DREKK || kind == K::TARGET_DOCKWING || kind < K::TARGET_RAV || kind > K::TARGET_UNION;
}

}  // namespace

void GameManager::AddScore(int score, const std::string& name) {
  // Score and Killed rise for every booked object; only the pass counter depends on the target
  // kind.
  Score += score;
  Killed += 1;
  if (EveryKillCounts(target_type)) {
    game_pass_cnt -= 1;
    return;
  }
  if (target_type == TARGET_RADAR) platform::log::Write("TARGET_RADAR:" + name);
  // Under TARGET_ENGINE with 4 left, "Engine(Clone)" leaves 3, "Reactor(Clone)" leaves 0, and a
  // name without a row changes nothing.
  for (const NameRule& rule : kNameRules) {
    if (rule.kind != target_type || rule.name != name) continue;
    switch (rule.effect) {
      case Effect::Decrease: game_pass_cnt -= 1; break;
      case Effect::Clear: game_pass_cnt = 0; break;
      case Effect::CheckRavager:
        platform::log::Write("Check here 2");
        // What counts is whether a BigShip can be found after the delay, not at the moment of the
        // kill.
        Invoke("Check_Ravager", kCheckRavagerDelay);
        break;
    }
    return;
  }
}

// One remaining BigShip leaves the counter unchanged; the next matching reactor kill schedules
// another check.
void GameManager::Check_Ravager() {
  if (!world()->FindWithTag("BigShip")) game_pass_cnt = 0;
}

// [SECTION] respawns and the escaping transport

void GameManager::Reborn(GameObject* newobj) {
  if (!newobj) return;
  // The position is copied now because Regenrate runs later, when the object may be gone.
  tempv3 = newobj->transform()->position();
  // Each request runs once; two cannons dying close together both rise at the last position.
  InvokeRepeating("Regenrate", kRebornDelay, 0.0f);
}

void GameManager::Regenrate() { world()->Instantiate(Canon, tempv3, Quat::Identity()); }

// Works in two stages: this handler only starts the timer, and the transport is created when the
// second message arrives.
void GameManager::Generate_Ship_Escape() { Invoke("Delay_Generate_Ship_Escape", kEscapeDelay); }

void GameManager::Delay_Generate_Ship_Escape() {
  world()->Instantiate(TransportEscapeObj, kEscapeTransportPosition, Quat::Euler(kEscapeTransportEuler));
}

// [SECTION] losing

void GameManager::GameOver() {
  GameUIBase* ui = world()->FindObjectOfType<GameUIBase>();
  if (!ui) return;
  const int mode = ui->Mode;
  // A result or defeat already shown or pending stays, so a late loss cannot replace it and a
  // repeated call changes nothing.
  if (mode == GameUIBase::MODE_RESULT || mode == GameUIBase::MODE_DEFEAT || mode == GameUIBase::MODE_DEFEAT_PENDING)
    return;
  ui->Mode = GameUIBase::MODE_DEFEAT;
}

// [SECTION] zones

void GameManager::SetSky(const platform::SkyMaterialRef& sky) { world()->renderSettings.skybox = sky; }

void GameManager::Hide(const platform::Ref<GameObject>& field) {
  if (field) field->SetActive(false);
}

void GameManager::Show(const platform::Ref<GameObject>& field) {
  if (field) field->SetActive(true);
}

// The first entry creates the surface and stores it in the field; later entries reactivate that
// same instance. Several zones share SurfaceClone, so a surface already held there is used and the
// template and position passed in are ignored.
void GameManager::ShowOrCreate(platform::Ref<GameObject>& field, const platform::TemplateRef& surface, Vec3 position) {
  if (field) field->SetActive(true);
  else field = world()->Instantiate(surface, position, Quat::Identity());
}

// The battle-station zones leave the sky alone.

void GameManager::Into_Voidmoon() {
  // One flag serves all the zones: while it is true, a guarded entry does nothing until an Out_
  // method clears it.
  if (inTheVoidmoon) return;
  inTheVoidmoon = true;
  Hide(TaviskPlane);
  Hide(VoidmoonClone);
  Hide(VoidmoonPlaneClone);
  Hide(RavagerClone);
  ShowOrCreate(SurfaceClone, VoidmoonSurface, kVoidmoonSurfacePosition);
  // Entry lifts the block on generating, and the Out_ methods do not put it back.
  donotGenerate = false;
}

void GameManager::Out_Voidmoon() {
  // Leaving has no guard, and Show skips references that the mission never filled, so a mission
  // without a ravager needs no special case.
  Show(VoidmoonClone);
  Show(VoidmoonPlaneClone);
  Show(RavagerClone);
  Hide(SurfaceClone);
  inTheVoidmoon = false;
}

void GameManager::Into_VoidmoonII() {
  if (inTheVoidmoon) return;
  inTheVoidmoon = true;
  Hide(TaviskPlane);
  Hide(VoidmoonIIClone);
  Hide(RavagerClone);
  // This zone keeps its surface in SurfaceIIClone, apart from the SurfaceClone that the other
  // zones share.
  ShowOrCreate(SurfaceIIClone, VoidmoonIISurface, kVoidmoonIISurfacePosition);
  donotGenerate = false;
}

void GameManager::Out_VoidmoonII() {
  Show(TaviskPlane);
  Show(VoidmoonIIClone);
  Show(RavagerClone);
  Hide(SurfaceIIClone);
  inTheVoidmoon = false;
}

// Has no guard on the flag, so it also runs from inside the VoidmoonII surface zone, where the
// flag is already true and SurfaceIIClone has to be hidden.
void GameManager::Into_VMII_Tunnel() {
  inTheVoidmoon = true;
  Hide(VoidmoonIIClone);
  Hide(SurfaceIIClone);
  Hide(RavagerClone);
  // Unlike the surfaces, the shaft is created anew on each call and not stored in a field.
  world()->Instantiate(VMII_Shaft, kTunnelShaftPosition, Quat::Identity());
}

void GameManager::Into_Frimmal() {
  if (inTheVoidmoon) return;
  inTheVoidmoon = true;
  Hide(FrimmalPlane);
  ShowOrCreate(SurfaceClone, FrimmalSurface, kFrimmalSurfacePosition);
  donotGenerate = false;
  SetSky(default_skybox);
}

void GameManager::Out_Frimmal() {
  Hide(SurfaceClone);
  Show(FrimmalPlane);
  inTheVoidmoon = false;
  // Null is the same sky that Awake starts the mission with.
  SetSky(nullptr);
}

void GameManager::Into_Tavisk() {
  if (inTheVoidmoon) return;
  inTheVoidmoon = true;
  Hide(TaviskPlane);
  Hide(VoidmoonIIClone);
  ShowOrCreate(SurfaceClone, TaviskSurface, kTaviskSurfacePosition);
  donotGenerate = false;
  // Tavisk uses the same sky material as Ossaly, so replacing it changes both zones.
  SetSky(ossaly_skybox);
}

void GameManager::Out_Tavisk() {
  Hide(SurfaceClone);
  Show(VoidmoonIIClone);
  Show(TaviskPlane);
  inTheVoidmoon = false;
  SetSky(nullptr);
}

void GameManager::Into_Cloudy() {
  if (inTheVoidmoon) return;
  inTheVoidmoon = true;
  Hide(CloudyPlane);
  ShowOrCreate(SurfaceClone, CloudySurface, kCloudySurfacePosition);
  Hide(RavagerClone);
  donotGenerate = false;
  SetSky(cloudcity_skybox);
}

void GameManager::Out_Cloudy() {
  Hide(SurfaceClone);
  Show(CloudyPlane);
  Show(RavagerClone);
  inTheVoidmoon = false;
  SetSky(nullptr);
}

// Also called by a plan's IntoOssaly step during Awake. The plane and the ravager are hidden only
// if earlier steps have already placed them, so the step's position in the plan matters.
void GameManager::Into_Ossaly() {
  if (inTheVoidmoon) return;
  inTheVoidmoon = true;
  Hide(OssalyPlane);
  Hide(RavagerClone);
  ShowOrCreate(SurfaceClone, OssalySurface, kOssalySurfacePosition);
  donotGenerate = false;
  SetSky(ossaly_skybox);
}

void GameManager::Out_Ossaly() {
  // The surface is deactivated, not destroyed, so the next entry finds it in SurfaceClone and
  // reuses it.
  Hide(SurfaceClone);
  Show(OssalyPlane);
  Show(RavagerClone);
  inTheVoidmoon = false;
  SetSky(nullptr);
}

}  // namespace sortie
