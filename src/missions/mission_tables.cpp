/*
 * Turns a campaign, mission, difficulty and fighter into a MissionPlan, which holds the counters
 * to set and an ordered list of scene steps. PlanMission picks the campaign's planner, which
 * copies a row from a static table, adapts the copy and returns it by value, so planning needs no
 * running scene. Steps refer to templates through pointers to members of GameManagerTemplates, and
 * the actual name is looked up later in whichever field set is supplied. PlacedObjects and
 * MissionTemplateNames do that lookup to list what a plan would create. Step order matters where
 * one step acts on a field that an earlier step filled.
 */
#include "missions/mission_tables.h"

#include <algorithm>
#include <iterator>

namespace sortie {

namespace {

using platform::TemplateRef;
using platform::Vec3;
using G = GameManagerTemplates;
using K = GameManagerState;
using S = SceneSlot;
using Step = MissionStep;

// A scoped type does not convert to bool or int, so a lock value cannot slip into a neighbouring
// column of the positional row initialisers.
enum class Lock { No, Yes };

// An empty optional differs from false: mission 30 of REBELLION gives an explicit false for
// donotGenerate, whereas kNone leaves all three flags empty. The REBELLION planner copies the
// optionals as they are, so that difference reaches the plan.
struct Other {
  std::optional<bool> inTheVoidmoon{};
  std::optional<bool> intrench{};
  std::optional<bool> donotGenerate{};
};

// Rows are filled by position, so the member order is part of the table format. The counter, kind
// and enemy columns are all plain ints, and swapping two of them in a row would still compile.
struct Row {
  int counter;
  int kind;
  int enemy;
  Lock lock;
  Other other;
  bool presets;
  std::vector<Step> objects;
};

// Takes a pointer to the template field, not its present value. One row can thus serve all
// difficulties: a step on `ravager1` or `Canon` gives whichever variant that field holds when the
// step is resolved. `keep` names the director field meant to hold the new instance, and None means
// it is not kept.
Step Put(TemplateRef G::*what, Vec3 position, Vec3 euler = {}, SceneSlot keep = S::None) {
  return {Step::Kind::Place, what, position, euler, keep};
}
// Lets a row name a slot without spelling out a zero rotation; the type of the third argument
// selects the overload.
Step Put(TemplateRef G::*what, Vec3 position, SceneSlot keep) { return Put(what, position, {}, keep); }
// The slot here names the object to remove, whereas in a Place step it names where to store one.
// `what` stays null, as it does in the other steps that place no template.
Step Remove(SceneSlot ally) { return {Step::Kind::DestroyAlly, nullptr, {}, {}, ally}; }
// Works on an instance held in a director field, so the Place step that fills the field has to
// come first. Mission 27 of REBELLION shows the order: place Voidmoon into VoidmoonClone, hide
// that slot, then place the surface.
Step Hide(SceneSlot field) { return {Step::Kind::Hide, nullptr, {}, {}, field}; }
Step MoveDirector(Vec3 position) { return {Step::Kind::MoveDirector, nullptr, position, {}, S::None}; }
// Carries neither template nor position; PlacedObjects supplies both from OssalySurface and
// kOssalySurfacePosition when it lists the plan.
Step IntoOssaly() { return {Step::Kind::IntoOssaly, nullptr, {}, {}, S::None}; }

constexpr bool Yes = true;
constexpr bool No = false;
const Other kNone{};
// Sets donotGenerate alone; the other two flags stay empty.
const Other kPaused{.donotGenerate = true};

// Objects that several rows share.
const Vec3 kTurned{0, 180, 0};
// Cannon places shared by REBELLION missions 7, 9, 13 and 21. Only three are placed at the start,
// though mission 9 asks for 4 kills and mission 21 for 8, so these missions depend on the
// director's respawning of `Canon` to be winnable.
const Vec3 kCannonField[] = {{-301, -70, -5278}, {-579, -70, -6100}, {230, -70, -5237}};
// In degrees, -500 about Y gives the same heading as 220, since -500 + 720 = 220.
const Vec3 kStation2Turn{0, -500, 0};
const Vec3 kSurfaceTurn{0, 190, 0};

// The argument is taken by value and extended, so the mission's own scenery precedes the three
// cannons in the step list.
std::vector<Step> Cannons(std::vector<Step> before) {
  for (Vec3 p : kCannonField) before.push_back(Put(&G::Canon, p));
  return before;
}

// Clears the REBELLION allies that stand in the scene from the outset. REBELLION rows 12, 24 and
// 48 include these steps, and PlanRepublic puts them at the head of its plans.
std::vector<Step> RemoveAllies() {
  return {Remove(S::FriendX), Remove(S::FriendY), Remove(S::FriendA), Remove(S::FriendB)};
}

// Works on a copy of the first list and keeps the order of both, so steps from `a` come before
// those from `b`.
std::vector<Step> Join(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// [SECTION] REBELLION
// Index 0 is mission 1.
const std::vector<Row>& RebellionRows() {
  // Built once, on the first call, and only read afterwards. The position in the list is the
  // mission number less one; the numbers in the comments are not checked, so inserting or dropping
  // a row shifts the later missions. Columns are counter, target kind, enemy mix, weapon lock,
  // zone flags, preset groups and steps. The counters are the Normal values, and RebellionCounter
  // replaces some of them for other difficulties. A row with `Yes` for presets receives two
  // further PresetDrekk steps from the planner.
  static const std::vector<Row> rows = {
      /* 1 */ {5, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
               {Put(&G::ZephranFriend, {31, -24, -6145}), Put(&G::Tavisk, {0, 0, -2867}, S::TaviskPlane)}},
      /* 2 */ {8, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
               {Put(&G::ZephranFriend, {61, -64, -6145}), Put(&G::planet4, {222, -1130, 1763})}},
      /* 3 */ {2, K::TARGET_SSHIELD, 0, Lock::No, kNone, Yes,
               {Put(&G::ravager1, {1000, -500, -4124}, kTurned), Put(&G::sun, {-2900, 663, -1747}),
                Put(&G::planet2, {-4614, 0, -10657}), Put(&G::planet3, {9764, 0, -6987})}},
      /* 4 */ {6, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
               {Put(&G::mship, {-1499, -258, -5194}), Put(&G::planet2, {-4614, 0, -10657}),
                Put(&G::planet3, {-3035, 0, -1860})}},
      /* 5 */ {1, K::TARGET_SHIELDG, 0, Lock::No, kNone, Yes,
               {Put(&G::asteroid, {76, 23, -5541}), Put(&G::ShieldG, {330, -313, -5080}),
                Put(&G::ShieldG, {-956, -513, -5280})}},
      /* 6 */ {2, K::TARGET_PYREL, 0, Lock::No, kNone, Yes,
               {Put(&G::sun, {-500, 663, -1747}), Put(&G::ravager1, {1000, -500, -4124}, kTurned),
                Put(&G::ravager1, {2000, -800, -2124}, kTurned), Put(&G::blackhole3, {614, -140, -5947})}},
      /* 7 */ {2, K::TARGET_CANON, 0, Lock::No, kNone, Yes, Cannons({Put(&G::blackhole1, {-124, -100, -5900})})},
      /* 8 */ {12, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
               {Put(&G::sun, {-6444, 663, -1747}), Put(&G::planet2, {-4614, 0, -10657}),
                Put(&G::planet3, {9764, 0, -6987}), Put(&G::mship, {-1499, -258, -5194}),
                Put(&G::ravager1, {1587, 0, -9000})}},
      /* 9 */ {4, K::TARGET_CANON, 0, Lock::No, kNone, Yes, Cannons({Put(&G::blackhole1, {-124, -100, -5900})})},
      /* 10 */ {8, K::TARGET_DREKK, 2, Lock::No, kNone, Yes,
                {Put(&G::ravager1, {1587, 0, -9000}), Put(&G::planet5, {7500, -1500, 5700}),
                 Put(&G::ZephranFriend, {61, -44, -6445})}},
      /* 11 */ {4, K::TARGET_PYREL, 0, Lock::No, kNone, Yes,
                {Put(&G::ravager1, {-1500, 0, -3324}, kTurned, S::RavagerClone),
                 Put(&G::Voidmoon, {700, -450, -3000}, S::VoidmoonClone),
                 Put(&G::VoidmoonPlane, {-6570, -70, -4056}, S::VoidmoonPlaneClone)}},
      /* 12 */ {5, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
                Join(RemoveAllies(),
                     {Put(&G::ZephranFriend, {61, -44, -6445}), Put(&G::planet4, {222, -1130, 1763})})},
      /* 13 */ {5, K::TARGET_CANON, 0, Lock::Yes, kNone, Yes,
                Cannons({Put(&G::mship, {1500, -250, -7194}), Put(&G::blackhole1, {-124, -100, -5900})})},
      /* 14 */ {1, K::TARGET_SHUTTLE, 0, Lock::No, kNone, Yes,
                {Put(&G::Shuttle, {-6, -22, -6451}), Put(&G::Voidmoon, {700, -450, -1000}, S::VoidmoonClone),
                 Put(&G::VoidmoonPlane, {-6570, -70, -4056}, S::VoidmoonPlaneClone)}},
      /* 15 */ {15, K::TARGET_DREKK, 2, Lock::No, kNone, Yes,
                {Put(&G::ZephranFriend, {31, -24, -6145}), Put(&G::mship, {1500, -250, -7194}),
                 Put(&G::blackhole1, {-124, -100, -5900}), Put(&G::blackhole2, {814, -227, -4769}),
                 Put(&G::blackhole3, {614, -140, -5947})}},
      /* 16 */ {20, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
                {Put(&G::mship, {-1499, -258, -5194}), Put(&G::blackhole1, {-124, -100, -5900}),
                 Put(&G::blackhole2, {814, -227, -4769}), Put(&G::blackhole3, {614, -140, -5947}),
                 Put(&G::superRV, {700, -1458, 1610}, {0, 50, 0})}},
      /* 17 */ {22, K::TARGET_DREKK, 0, Lock::Yes, kNone, Yes,
                {Put(&G::planetCloudy, {1876, -668, -768}, kSurfaceTurn, S::CloudyPlane),
                 Put(&G::ravager1, {-1500, 0, -3324}, kTurned, S::RavagerClone)}},
      /* 18 */ {2, K::TARGET_SHUTTLE, 0, Lock::Yes, kNone, Yes,
                {Put(&G::Shuttle, {-6, -22, -6451}), Put(&G::Shuttle, {-26, -32, -6411}),
                 Put(&G::Voidmoon, {700, -450, -1000}, kSurfaceTurn, S::VoidmoonClone),
                 Put(&G::VoidmoonPlane, {-6570, -70, -4056}, S::VoidmoonPlaneClone)}},
      /* 19 */ {6, K::TARGET_PYREL, 0, Lock::No, kNone, Yes,
                {Put(&G::ravager1, {-1500, 0, -3324}, kTurned), Put(&G::ravager1, {2000, -800, -2124}, kTurned)}},
      /* 20 */ {1, K::TARGET_RAV, 0, Lock::No, kNone, Yes,
                {Put(&G::ZephranFriend, {61, -44, -6445}), Put(&G::ravager1, {-1500, 0, -3324}, kTurned),
                 Put(&G::ravager1, {1500, 0, -3324}, kTurned), Put(&G::planet5, {7500, -1500, 5700})}},
      /* 21 */ {8, K::TARGET_CANON, 0, Lock::Yes, kNone, Yes,
                Cannons({Put(&G::mship, {1500, -250, -7194}), Put(&G::blackhole1, {-124, -100, -5900})})},
      /* 22 */ {3, K::TARGET_SHUTTLE, 0, Lock::Yes, kNone, Yes,
                {Put(&G::Shuttle, {-6, -22, -6451}), Put(&G::Shuttle, {-26, -32, -6411}),
                 Put(&G::Shuttle, {26, -32, -6400}),
                 Put(&G::Voidmoon, {700, -450, -1000}, kSurfaceTurn, S::VoidmoonClone),
                 Put(&G::VoidmoonPlane, {-6570, -70, -4056}, S::VoidmoonPlaneClone)}},
      /* 23 */ {2, K::TARGET_RAV, 0, Lock::No, kNone, Yes,
                {Put(&G::ravager1, {-1500, 0, -3324}, kTurned), Put(&G::ravager1, {1500, 0, -3024}, kTurned),
                 Put(&G::VoidmoonPlane, {-6570, -70, -4056})}},
      /* 24 */ {10, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
                Join(RemoveAllies(),
                     {Put(&G::ZephranFriend, {61, -44, -6445}), Put(&G::planet4, {222, -1130, 1763})})},
      /* 25 */ {2, K::TARGET_SHIELDG, 0, Lock::No, kNone, Yes,
                {Put(&G::asteroid, {76, 23, -5541}), Put(&G::ShieldG, {330, -313, -5080}),
                 Put(&G::ShieldG, {-956, -513, -5280})}},
      /* 26 */ {15, K::TARGET_DREKK, 2, Lock::Yes, kPaused, No,
                {Put(&G::Voidmoon, {0, -800, -4000}, kSurfaceTurn, S::VoidmoonClone)}},
      /* 27 */ {3, K::TARGET_TOWER, 0, Lock::No, {.inTheVoidmoon = true}, Yes,
                {Put(&G::Voidmoon, {0, -800, -4000}, kSurfaceTurn, S::VoidmoonClone), Hide(S::VoidmoonClone),
                 Put(&G::VoidmoonSurface, {-5177, -306, -5403}, S::SurfaceClone),
                 MoveDirector(GameManager::kZoneStartPosition)}},
      /* 28 */ {1, K::TARGET_MORVATH, 0, Lock::No, kNone, Yes,
                {Put(&G::ZephranFriend, {61, -44, -6445}), Put(&G::MorvathDrekk, {64, -20, -6415}),
                 Put(&G::planet5, {7500, -1500, 5700})}},
      /* 29 */ {1, K::TARGET_HOLE, 0, Lock::No, {.inTheVoidmoon = true, .intrench = true}, No,
                {Put(&G::TrenchPreDrekk, {-5, -52, -6329}), Put(&G::TrenchObj, {-700, 825, -143})}},
      /* 30 */ {22, K::TARGET_DREKK, 0, Lock::No, {.donotGenerate = false}, No,
                {Put(&G::planetFrimmal, {960, 23, 0}, S::FrimmalPlane),
                 Put(&G::TransportEscapeObj, {760, 17, -3725}, {-90, 0, -180})}},
      /* 31 */ {1, K::TARGET_DREKKDENFEDER, 0, Lock::No, kNone, Yes,
                {Put(&G::bluesun, {3000, 300, -4000}), Put(&G::sun, {-1000, -1300, 2000}),
                 Put(&G::DrekkDefender, {364, -20, -6415}), Put(&G::DrekkDefender, {-364, -20, -6415})}},
      /* 32 */ {2, K::TARGET_CANON, 0, Lock::No, kNone, Yes,
                {Put(&G::ProtonCannon, {-750, -45, -5000}), Put(&G::ProtonCannon, {0, -345, -4500}),
                 Put(&G::ProtonCannon, {750, -45, -5000}),
                 Put(&G::TransportViewObj, {-670, -750, -4035}, {-90, 0, -180}),
                 Put(&G::TransportViewObj, {270, -750, -4535}, {-90, 0, -180})}},
      /* 33 */ {15, K::TARGET_DOCKWING, 0, Lock::No, kNone, Yes,
                {Put(&G::CorvetteDocked, {-5, -470, -3335}, kTurned), Put(&G::Voidmoon2, {-256, 58, 4000}, kStation2Turn)}},
      /* 34 */ {4, K::TARGET_DOCKDREKK, 0, Lock::No, kNone, No,
                {Put(&G::Quessari, {-3725, -1130, 2500}, {-90, 0, -90}), Put(&G::DockDrekk, {-1300, -150, -5180})}},
      /* 35 */ {1, K::TARGET_RAV, 0, Lock::No, kNone, Yes,
                {Put(&G::CorvetteDead1, {820, -370, -1440}), Put(&G::CorvetteDead2, {-177, -370, -283}),
                 Put(&G::CorvetteAttack, {1450, -20, -440}), Put(&G::ravager1, {788, 442, 360}, kTurned),
                 Put(&G::planet3, {2900, 23, 5398})}},
      /* 36 */ {15, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
                {Put(&G::TransportObj, {456, -8, -4635}, {-90, 0, -180})}},
      /* 37 */ {20, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
                {Put(&G::CorvetteAttackM, {1450, -20, -2440}, kTurned),
                 Put(&G::Voidmoon2, {-256, 58, 4000}, kStation2Turn)}},
      /* 38 */ {17, K::TARGET_DREKK, 0, Lock::Yes, kPaused, No,
                {Put(&G::asteroid, {76, 23, -5541}), Put(&G::asteroid, {1500, 23, -5541}),
                 Put(&G::planet4, {960, 23, -700}), Put(&G::mship_38, {-340, -1060, -4700}, {0, 130, 0})}},
      /* 39 */ {2, K::TARGET_TOWER, 0, Lock::No, kNone, Yes,
                {Put(&G::ProtonCannon, {50, -16, -5900}), Put(&G::CannonBase, {0, -45, -5670}, {45, 0, -90}),
                 Put(&G::CannonBase, {200, -45, -6000}, {45, 0, -90}),
                 Put(&G::CannonBase, {-200, -45, -6000}, {45, 0, -90})}},
      /* 40 */ {15, K::TARGET_DREKK, 0, Lock::No, kPaused, No,
                {Put(&G::planetFrimmal, {0, -800, -4000}, kSurfaceTurn, S::FrimmalPlane)}},
      /* 41 */ {4, K::TARGET_ENGINE, 0, Lock::No, kNone, Yes,
                {Put(&G::ravager1, {-60, -1170, -2950}), Put(&G::superRV, {-152, -2094, 982})}},
      /* 42 */ {1, K::TARGET_TOWER, 0, Lock::No, kNone, No,
                {Put(&G::bluesun, {3000, 300, -4000}), Put(&G::asteroid, {-1300, -150, -5141}),
                 Put(&G::DockDrekk, {-1300, -150, -5180})}},
      /* 43 */ {1, K::TARGET_WALKER, 0, Lock::No, kPaused, No,
                {Put(&G::planetFrimmal, {0, -800, -4000}, kSurfaceTurn, S::FrimmalPlane)}},
      /* 44 */ {5, K::TARGET_DUALLASER, 0, Lock::No, kNone, Yes,
                {Put(&G::ravager1, {5600, -1708, -4879}, kTurned), Put(&G::superRV, {4033, -1658, 23}, kTurned)}},
      /* 45 */ {3, K::TARGET_WALKER, 0, Lock::No, kPaused, No,
                {Put(&G::planetFrimmal, {0, -800, -4000}, kSurfaceTurn, S::FrimmalPlane)}},
      /* 46 */ {20, K::TARGET_DREKK, 0, Lock::Yes, kPaused, No,
                {Put(&G::planetCloudy, {0, -800, -4000}, kSurfaceTurn, S::CloudyPlane)}},
      /* 47 */ {5, K::TARGET_PYREL, 0, Lock::Yes, kPaused, No,
                {Put(&G::planetCloudy, {0, -800, -4000}, kSurfaceTurn, S::CloudyPlane)}},
      /* 48 */ {12, K::TARGET_DREKK, 0, Lock::Yes, kPaused, No,
                Join({Put(&G::planetCloudy, {0, -800, -4000}, kSurfaceTurn, S::CloudyPlane)}, RemoveAllies())},
      /* 49 */ {5, K::TARGET_ETANK, 0, Lock::No, kNone, Yes,
                {Put(&G::Voidmoon2, {-256, 58, 4000}, kStation2Turn), Put(&G::superRV, {500, -1270, -1718}, {0, 90, 0})}},
      /* 50 */ {30, K::TARGET_DREKK, 0, Lock::No, kPaused, No,
                {Put(&G::Quessari_Attacked, {222, -1130, -2000}, {-90, 0, 90})}},
      /* 51 */ {2, K::TARGET_SSHIELD, 0, Lock::No, kNone, Yes,
                {Put(&G::superRV, {-4386, -1270, -3200}, {0, 59, 0}),
                 Put(&G::Quessari, {8900, -1130, 2500}, {-90, 0, -90})}},
      /* 52 */ {3, K::TARGET_WALKER, 0, Lock::No, kPaused, No,
                {Put(&G::Tavisk, {-245, -300, -4750}, S::TaviskPlane)}},
      /* 53 */ {1, K::TARGET_ERV, 0, Lock::No, kNone, Yes,
                {Put(&G::superRV, {-2990, -1270, -3200}), Put(&G::Quessari, {2540, -1130, 1646}, {-90, 0, 0})}},
      /* 54 */ {2, K::TARGET_DREKKDENFEDER, 3, Lock::No, kNone, Yes,
                {Put(&G::ZephranFriend, {61, -44, -6445}), Put(&G::bluesun, {3000, 300, -4000}),
                 Put(&G::sun, {-1000, -1300, 2000}), Put(&G::DrekkDefender, {364, 100, -6415}),
                 Put(&G::DrekkDefender, {364, -20, -6415}), Put(&G::DrekkDefender, {-364, -20, -6415})}},
      /* 55 */ {1, K::TARGET_SHIELDG, 0, Lock::No, kNone, Yes,
                {Put(&G::Tavisk, {-245, -300, -4750}, S::TaviskPlane)}},
      /* 56 */ {6, K::TARGET_TOWER, 0, Lock::No, kNone, Yes,
                {Put(&G::Tavisk, {9000, -400, 5600}, S::TaviskPlane),
                 Put(&G::Voidmoon2_NoShield, {-256, 58, -4000}, kStation2Turn, S::VoidmoonIIClone)}},
      /* 57 */ {25, K::TARGET_DREKK, 0, Lock::Yes, kPaused, No,
                {Put(&G::Tavisk, {9000, -400, 5600}, S::TaviskPlane),
                 Put(&G::Voidmoon2_NoShield, {-256, 58, -4000}, kStation2Turn, S::VoidmoonIIClone)}},
      // The tunnel run used to inherit the lock of whatever was flown before; it flies unlocked.
      /* 58 */ {1, K::TARGET_VMII, 0, Lock::No, kPaused, No,
                {Put(&G::Tavisk, {9000, -400, 5600}, S::TaviskPlane),
                 Put(&G::Voidmoon2_NoShield, {-256, 58, -4000}, kStation2Turn, S::VoidmoonIIClone)}},
      /* 59 */ {3, K::TARGET_RAV, 0, Lock::No, kNone, Yes,
                {Put(&G::CorvetteAttack, {820, -822, -2311}, {0, -180, 0}),
                 Put(&G::Quessari, {-483, -1150, 497}, {-90, 0, -180}),
                 Put(&G::CorvetteAttack, {1828, -843, 745}, {0, -180, 0}), Put(&G::ravager1, {76, -744, -2447}),
                 Put(&G::ravager1, {1697, -652, -2956}), Put(&G::ravager1, {2000, -297, -1057}),
                 Put(&G::superRV, {-2990, -1270, -3200}), Put(&G::Tavisk, {3277, -1468, 5398}, S::TaviskPlane)}},
      /* 60 */ {35, K::TARGET_DREKK, 0, Lock::No, kNone, Yes,
                {Put(&G::ZephranFriend, {61, -44, -6445}), Put(&G::planet4, {222, -1130, 1763})}},
  };
  return rows;
}

// With the freighter the two escort missions become turret attacks.
const Row& FreighterMission12() {
  // Replaces row 12 as a whole, not just its target. The ally removals of the ordinary row are
  // therefore absent here, and the scene allies stay.
  static const Row row{5, K::TARGET_PYREL, 0, Lock::No, kNone, Yes,
                       {Put(&G::ravager1, {-1500, 0, -3324}, kTurned), Put(&G::planet4, {222, -1130, 1763})}};
  return row;
}
const Row& FreighterMission24() {
  // The counter of 7 holds at each difficulty, because RebellionCounter has no case for mission 24
  // and passes the row's value through.
  static const Row row{7, K::TARGET_PYREL, 0, Lock::No, kNone, Yes,
                       {Put(&G::ravager1, {-1500, 0, -3324}, kTurned), Put(&G::ravager1, {2000, -800, -2124}, kTurned),
                        Put(&G::VoidmoonPlane, {-6570, -70, -4056})}};
  return row;
}

// Missions whose allied freighter stays home when the player flies it.
constexpr int kFreighterEscorts[] = {1, 2, 10, 15, 20, 28, 54, 60};
// Compared with the fighter index of REBELLION plans only. The escort list above leaves out 12 and
// 24, although their ordinary rows place ZephranFriend too, because the replacement rows for this
// fighter already lack it. A new row that places ZephranFriend needs an entry in that list or a
// replacement row.
constexpr int kFreighter = 4;

// Holds the exceptions to the table's counters. The value returned for Normal repeats the one in
// the row, so a change to the row's counter for one of these missions has no effect unless it is
// made here as well.
int RebellionCounter(int mission, int base, int difficulty) {
  const bool easy = difficulty == 0;
  switch (mission) {
    case 11: return easy ? 3 : 4;
    case 19: return easy ? 4 : 6;
    // The one mission here that also tells Hard and Super apart: 2 on Easy, 3 on Normal, 4 on
    // Hard, 5 on Super. The other cases only lower the count for Easy, so mission 19 asks for 4
    // there and 6 otherwise.
    case 27: return easy ? 2 : difficulty == 2 ? 4 : difficulty == 3 ? 5 : 3;
    case 41: return easy ? 2 : 4;
    case 44: return easy ? 3 : 5;
    case 45: return easy ? 2 : 3;
    default: return base;
  }
}

// The first place is also where row 29 puts TrenchPreDrekk; that row turns the presets off, so the
// two do not overlap.
const Vec3 kPresetGroups[] = {{-5, -52, -6329}, {431, -382, -5743}};

// Builds the plan in a fixed order: choose the row, copy its counters and steps, drop the allied
// freighter, then append the preset groups. For a mission number out of range the counters keep
// the defaults of MissionPlan and the steps consist of the two preset groups alone.
MissionPlan PlanRebellion(int mission, int difficulty, int fighter) {
  MissionPlan plan;
  plan.campaign = Campaign::Rebellion;
  plan.mission = mission;
  plan.presets = true;
  if (mission >= 1 && mission <= kRebellionMissions) {
    // A pointer is used so that the freighter rows can take this one's place. The vector index is
    // unchecked, so kRebellionMissions must not exceed the number of rows.
    const Row* row = &RebellionRows()[static_cast<size_t>(mission - 1)];
    // The swap has to come before anything is read from the row, so that counter, kind, flags and
    // steps all stem from the same one.
    if (fighter == kFreighter && mission == 12) row = &FreighterMission12();
    if (fighter == kFreighter && mission == 24) row = &FreighterMission24();
    MissionCounters& c = plan.counters;
    c.game_pass_cnt = RebellionCounter(mission, row->counter, difficulty);
    c.weapon_lock = row->lock == Lock::Yes;
    c.target_type = row->kind;
    c.enemy_type = row->enemy;
    // Copied as an optional, so a flag the row does not mention stays empty in the plan instead of
    // turning into false.
    c.inTheVoidmoon = row->other.inTheVoidmoon;
    c.intrench = row->other.intrench;
    c.donotGenerate = row->other.donotGenerate;
    plan.presets = row->presets;
    // A copy, because the steps are edited below while the static row must remain intact for the
    // next plan.
    plan.steps = row->objects;
    // Steps without a template hold a null `what` and never match, so only the ally's placement is
    // dropped. For mission 28 with fighter 4, three steps shrink to MorvathDrekk and planet5, and
    // the two preset groups then bring the plan to four.
    if (fighter == kFreighter && std::ranges::find(kFreighterEscorts, mission) != std::end(kFreighterEscorts))
      std::erase_if(plan.steps, [](const Step& s) { return s.what == &G::ZephranFriend; });
  }
  // Appended last, after the row's own steps, so the groups do not disturb the order in which
  // slots are filled.
  if (plan.presets)
    for (Vec3 p : kPresetGroups) plan.steps.push_back(Put(&G::PresetDrekk, p));
  return plan;
}

// [SECTION] REPUBLIC

const Vec3 kWingLeft{-26, -9, -6450};
const Vec3 kWingRight{20, -15, -6435};
const Vec3 kControlShipFar{-3315, -365, -3593};
// Close-up place for the AutomekController in missions 5, 6, 8 and 18; mission 19 puts
// CoreShip_Surface at the same point.
const Vec3 kControlShipNear{168, -242, -4127};
const Vec3 kOssalyPlanet{-1200, -1320, -2438};
const Vec3 kQuarter{0, 90, 0};
const Vec3 kQuarterBack{0, -90, 0};

// Puts the two wing allies ahead of the given steps; an empty list yields just the pair, as in
// mission 1.
std::vector<Step> NyraWings(std::vector<Step> after) {
  return Join({Put(&G::FriendNyra, kWingLeft), Put(&G::FriendNyra, kWingRight)}, after);
}
std::vector<Step> VeskWings(std::vector<Step> after) {
  return Join({Put(&G::FriendVesk, kWingLeft), Put(&G::FriendRY, kWingRight)}, after);
}
// Missions 10, 11, 12 and 17 start from this pair. The AutomekController is kept in the
// RavagerClone slot, so that field does not always hold a `ravager1` instance. Mission 11 appends
// IntoOssaly, which must follow these steps so that both slots are filled when the zone is
// entered.
std::vector<Step> OssalyFront(std::vector<Step> after = {}) {
  return Join({Put(&G::AutomekController, kControlShipFar, S::RavagerClone),
               Put(&G::PlaneOssaly, kOssalyPlanet, S::OssalyPlane)},
              after);
}
// Missions 16 and 20 share this scene and differ in their goal: 20 TARGET_DREKK kills against 3 of
// TARGET_IONCANNON.
std::vector<Step> FrigateBattle() {
  return VeskWings({Put(&G::planet5, {-7263, -76, -1522}, kQuarter),
                    Put(&G::SerevantFrigate, {1043, -350, -4910}, kQuarterBack),
                    Put(&G::SerevantFrigate, {-49, -394, -4934}, kQuarterBack),
                    Put(&G::RepublcCruiser, {420, -240, -5290})});
}
// Used by missions 3 and 9, which differ only in their runners and counter. Mission 2 writes out
// its own similar field because its planet3 stands at -3000 in depth, not -700.
std::vector<Step> HundraField(std::vector<Step> runners) {
  return Join(runners, {Put(&G::asteroid, {76, 23, -5541}), Put(&G::asteroid, {1500, 23, -5541}),
                        Put(&G::planet3, {960, 23, -700})});
}

// Index 0 is mission 1.
const std::vector<Row>& RepublicRows() {
  // Of the three optional flags PlanRepublic reads only donotGenerate, and it ignores the presets
  // column, so setting inTheVoidmoon, intrench or presets in one of these rows would change
  // nothing without a change to the planner. As in the REBELLION table, the position decides the
  // mission number.
  static const std::vector<Row> rows = {
      /* 1 */ {8, K::TARGET_DREKK, 0, Lock::No, kNone, No, NyraWings({})},
      /* 2 */ {15, K::TARGET_HUNDRA, 1, Lock::No, kNone, No,
               NyraWings({Put(&G::asteroid, {76, 23, -5541}), Put(&G::asteroid, {1500, 23, -5541}),
                          Put(&G::planet3, {960, 23, -3000})})},
      /* 3 */ {1, K::TARGET_HUNDRA, 0, Lock::No, kPaused, No, HundraField({Put(&G::hundraRunner, {-6, -22, -6151})})},
      /* 4 */ {12, K::TARGET_DREKK, 0, Lock::Yes, kNone, No,
               NyraWings({Put(&G::AutomekController, {1180, -242, -4127}, kTurned, S::RavagerClone),
                          Put(&G::PlaneOssaly, kOssalyPlanet, S::OssalyPlane)})},
      /* 5 */ {2, K::TARGET_ENGINE, 0, Lock::No, kNone, No,
               NyraWings({Put(&G::AutomekController, kControlShipNear, {0, 160, 0})})},
      /* 6 */ {5, K::TARGET_RADAR, 0, Lock::No, kNone, No,
               NyraWings({Put(&G::AutomekController, kControlShipNear, kTurned)})},
      /* 7 */ {2, K::TARGET_LANDING, 0, Lock::No, kNone, No,
               NyraWings({Put(&G::LandingCraft, {-250, -140, -6188}), Put(&G::LandingCraft, {0, -340, -6188}),
                          Put(&G::LandingCraft, {-500, -340, -6188})})},
      /* 8 */ {1, K::TARGET_PYREL, 0, Lock::No, kNone, No,
               NyraWings({Put(&G::AutomekController, kControlShipNear, kTurned)})},
      /* 9 */ {2, K::TARGET_HUNDRA, 0, Lock::No, kPaused, No,
               HundraField({Put(&G::hundraRunner, {-6, -22, -6151}), Put(&G::hundraRunner, {6, 22, -6151})})},
      /* 10 */ {18, K::TARGET_DREKK, 0, Lock::No, kPaused, No, OssalyFront()},
      /* 11 */ {3, K::TARGET_LANDING, 0, Lock::No, kPaused, No, OssalyFront({IntoOssaly()})},
      /* 12 */ {6, K::TARGET_TANK, 0, Lock::No, kPaused, No, OssalyFront()},
      /* 13 */ {13, K::TARGET_DREKK, 2, Lock::No, kNone, No,
                VeskWings({Put(&G::PlaneMagama, {1486, 259, -2438}, kQuarter),
                           Put(&G::RepublicCruiser, {-87, 175, -6111})})},
      /* 14 */ {13, K::TARGET_DREKK, 2, Lock::No, kNone, No,
                VeskWings({Put(&G::PlaneMagama, {1486, 259, -2438}, kQuarter), Put(&G::CrushCruiser, {87, -76, -6111}),
                           Put(&G::EscapePod, {87, -100, -6111}, {0, 130, 0})})},
      /* 15 */ {3, K::TARGET_PYREL, 2, Lock::No, kNone, No,
                {Put(&G::asteroid, {87, -76, -5511}, kQuarter),
                 Put(&G::SerevantFrigate, {87, -621, -4300}, kQuarterBack)}},
      /* 16 */ {20, K::TARGET_DREKK, 2, Lock::No, kNone, No, FrigateBattle()},
      /* 17 */ {12, K::TARGET_TANK, 0, Lock::No, kPaused, No, OssalyFront()},
      /* 18 */ {1, K::TARGET_COTROLSHIP, 0, Lock::No, kNone, No,
                {Put(&G::AutomekController, kControlShipNear, {0, 160, 0}, S::RavagerClone)}},
      /* 19 */ {2, K::TARGET_CORESHIP, 0, Lock::No, kNone, No,
                {Put(&G::asteroid, {87, -76, -5511}, kQuarter), Put(&G::asteroid, {87, -76, -3085}, kQuarter),
                 Put(&G::CoreShip_Surface, kControlShipNear)}},
      /* 20 */ {3, K::TARGET_IONCANNON, 2, Lock::No, kNone, No, FrigateBattle()},
      /* 21 */ {13, K::TARGET_DREKK, 2, Lock::No, kNone, No,
                {Put(&G::PlaneMagama, {1486, 259, -2438}, kQuarter), Put(&G::RepublicYhelp, {-87, 175, -6111})}},
      /* 22 */ {3, K::TARGET_UNION, 2, Lock::No, kNone, No,
                {Put(&G::UnionStartShip, {-600, 0, -4700}, {180, 0, 0}),
                 Put(&G::UnionStartShip, {-800, 0, -4700}, {180, 0, 0}),
                 Put(&G::UnionStartShip, {-400, 0, -4700}, {180, 0, 0}),
                 Put(&G::UnionStartShip, {-600, -200, -4700}, {180, 0, 0}),
                 Put(&G::PlaneOssaly, kOssalyPlanet, S::OssalyPlane)}},
  };
  return rows;
}

MissionPlan PlanRepublic(int mission) {
  MissionPlan plan;
  plan.campaign = Campaign::Republic;
  plan.mission = mission;
  // Placed before the range check, so a plan for an unknown mission still removes the four
  // REBELLION allies and does nothing else.
  plan.steps = RemoveAllies();
  if (mission < 1 || mission > kRepublicMissions) return plan;
  const Row& row = RepublicRows()[static_cast<size_t>(mission - 1)];
  MissionCounters& c = plan.counters;
  // Taken straight from the row: REPUBLIC counters do not vary with difficulty.
  c.game_pass_cnt = row.counter;
  c.weapon_lock = row.lock == Lock::Yes;
  c.donotGenerate = row.other.donotGenerate;
  c.target_type = row.kind;
  c.enemy_type = row.enemy;
  // Appended, so the ally removals stay in front. Mission 1 ends up with six steps, four removals
  // and two FriendNyra.
  plan.steps.insert(plan.steps.end(), row.objects.begin(), row.objects.end());
  return plan;
}

}  // namespace

// Difficulty and fighter influence REBELLION plans only. Each call assembles a fresh plan, which
// the caller may alter without affecting the tables.
MissionPlan PlanMission(Campaign campaign, int mission, int difficulty, int fighter) {
  return campaign == Campaign::Republic ? PlanRepublic(mission) : PlanRebellion(mission, difficulty, fighter);
}

// Builds the complete plan and keeps just its counters, so they cannot drift from what PlanMission
// would give for the same arguments.
MissionCounters MissionCountersFor(Campaign campaign, int mission, int difficulty, int fighter) {
  return PlanMission(campaign, mission, difficulty, fighter).counters;
}

// Resolves the steps against `fields` in plan order. Removing, hiding and moving steps add no
// entry, and hiding does not withdraw one: mission 27 of REBELLION still lists the Voidmoon that
// its second step hides.
std::vector<PlacedObject> PlacedObjects(const MissionPlan& plan, const GameManagerTemplates& fields) {
  std::vector<PlacedObject> out;
  for (const Step& s : plan.steps) {
    // The kind has to be tested first, since other steps carry a null member pointer that must not
    // be applied to `fields`.
    if (s.kind == Step::Kind::Place) out.push_back({(fields.*s.what).name, s.position, s.euler, s.slot});
    // The step itself names no template, so the surface it brings in is added here by hand.
    // REPUBLIC mission 11 thus lists three objects: AutomekController, PlaneOssaly and
    // OssalySurface.
    if (s.kind == Step::Kind::IntoOssaly)
      out.push_back({fields.OssalySurface.name, GameManager::kOssalySurfacePosition, {}, S::SurfaceClone});
  }
  return out;
}

// Names come in placement order with repeats kept. REBELLION mission 7 on Hard gives blackhole1,
// CanonHard three times and PresetDrekk twice, six names in all.
std::vector<std::string> MissionTemplateNames(Campaign campaign, int mission, int difficulty, int fighter) {
  GameManagerTemplates fields;
  // Must run before the steps are resolved, because `Canon` and `ravager1` are read through
  // `fields`. For REPUBLIC the call is skipped and both keep their Normal defaults.
  if (campaign == Campaign::Rebellion) fields.ChooseDifficultyVariants(difficulty);
  std::vector<std::string> names;
  for (const PlacedObject& p : PlacedObjects(PlanMission(campaign, mission, difficulty, fighter), fields))
    names.push_back(p.templateName);
  return names;
}

}  // namespace sortie
