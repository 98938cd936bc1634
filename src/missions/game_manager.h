#pragma once

#include <array>
#include <string>

#include "missions/mission_state.h"
#include "platform/math.h"
#include "platform/render/sky.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/templates.h"

namespace platform {
class GameObject;
}

namespace sortie {

struct MissionPlan;
struct MissionStep;

/// Instance fields of the director that mission steps store into, hide or remove.
enum class SceneSlot {
  None,
  TaviskPlane,
  VoidmoonClone,
  VoidmoonPlaneClone,
  VoidmoonIIClone,
  RavagerClone,
  CloudyPlane,
  FrimmalPlane,
  OssalyPlane,
  SurfaceClone,
  FriendX,
  FriendY,
  FriendA,
  FriendB,
};

/// The template fields of the mission director. Every field defaults to the template of its
/// own name, except `Canon` and `ravager1`, which default to the Normal variants (REBELLION
/// replaces them by difficulty; REPUBLIC keeps whatever the scene set). Kept in a plain base
/// so the mission tables can name fields and be listed without a running scene.
struct GameManagerTemplates {
  using TemplateRef = platform::TemplateRef;

  // [SECTION] difficulty variants
  TemplateRef CanonNormal = "CanonNormal";
  TemplateRef CanonEasy = "CanonEasy";
  TemplateRef CanonHard = "CanonHard";
  TemplateRef CanonSuper = "CanonSuper";
  TemplateRef ravagerNormal = "ravagerNormal";
  TemplateRef ravagerEasy = "ravagerEasy";
  TemplateRef ravagerHard = "ravagerHard";
  TemplateRef ravagerSuper = "ravagerSuper";
  TemplateRef Canon = "CanonNormal";      ///< this mission's cannon; also respawned by Regenrate
  TemplateRef ravager1 = "ravagerNormal";  ///< this mission's capital ship

  // [SECTION] mission templates
  TemplateRef ZephranFriend = "ZephranFriend";
  TemplateRef sun = "sun";
  TemplateRef bluesun = "bluesun";
  TemplateRef Tavisk = "Tavisk";
  TemplateRef planet2 = "planet2";
  TemplateRef planet3 = "planet3";
  TemplateRef planet4 = "planet4";
  TemplateRef planet5 = "planet5";
  TemplateRef planetFrimmal = "planetFrimmal";
  TemplateRef PlaneOssaly = "PlaneOssaly";
  TemplateRef planetCloudy = "planetCloudy";
  TemplateRef PlaneMagama = "PlaneMagama";
  TemplateRef asteroid = "asteroid";
  TemplateRef blackhole1 = "blackhole1";
  TemplateRef blackhole2 = "blackhole2";
  TemplateRef blackhole3 = "blackhole3";
  TemplateRef MorvathDrekk = "MorvathDrekk";
  TemplateRef DrekkDefender = "DrekkDefender";
  TemplateRef ShieldG = "ShieldG";
  TemplateRef Voidmoon = "Voidmoon";
  TemplateRef TrenchObj = "TrenchObj";
  TemplateRef VoidmoonPlane = "VoidmoonPlane";
  TemplateRef Shuttle = "Shuttle";
  TemplateRef hundraRunner = "hundraRunner";
  TemplateRef FriendNyra = "FriendNyra";
  TemplateRef FriendVesk = "FriendVesk";
  TemplateRef FriendRY = "FriendRY";
  TemplateRef PresetDrekk = "PresetDrekk";
  TemplateRef CorvetteAttack = "CorvetteAttack";
  TemplateRef CorvetteAttackM = "CorvetteAttackM";
  TemplateRef CorvetteDocked = "CorvetteDocked";
  TemplateRef CorvetteDead1 = "CorvetteDead1";
  TemplateRef CorvetteDead2 = "CorvetteDead2";
  TemplateRef ProtonCannon = "ProtonCannon";
  TemplateRef CannonBase = "CannonBase";
  TemplateRef TrenchPreDrekk = "TrenchPreDrekk";
  TemplateRef DockDrekk = "DockDrekk";
  TemplateRef TransportObj = "TransportObj";
  TemplateRef TransportEscapeObj = "TransportEscapeObj";
  TemplateRef TransportViewObj = "TransportViewObj";
  TemplateRef superRV = "superRV";
  TemplateRef Voidmoon2 = "Voidmoon2";
  TemplateRef Voidmoon2_NoShield = "Voidmoon2_NoShield";
  TemplateRef Quessari_Attacked = "Quessari_Attacked";
  TemplateRef Quessari = "Quessari";
  TemplateRef UnionStartShip = "UnionStartShip";
  TemplateRef AutomekController = "AutomekController";
  TemplateRef LandingCraft = "LandingCraft";
  TemplateRef RepublicCruiser = "RepublicCruiser";
  TemplateRef RepublicYhelp = "RepublicYhelp";
  TemplateRef CrushCruiser = "CrushCruiser";
  TemplateRef EscapePod = "EscapePod";
  TemplateRef SerevantFrigate = "SerevantFrigate";
  TemplateRef RepublcCruiser = "RepublcCruiser";
  TemplateRef CoreShip_Surface = "CoreShip_Surface";
  TemplateRef mship = "mship";
  TemplateRef mship_38 = "mship_38";

  // [SECTION] zone templates
  TemplateRef VoidmoonSurface = "VoidmoonSurface";
  TemplateRef FrimmalSurface = "FrimmalSurface";
  TemplateRef TaviskSurface = "TaviskSurface";
  TemplateRef CloudySurface = "CloudySurface";
  TemplateRef OssalySurface = "OssalySurface";
  TemplateRef VoidmoonIISurface = "VoidmoonIISurface";
  TemplateRef VMII_Shaft = "VMII_Shaft";

  /// Points `Canon` and `ravager1` at the variants of a difficulty (0 Easy, 2 Hard, 3 Super, else Normal).
  void ChooseDifficultyVariants(int difficulty);
};

/// The mission director of the flight scene: puts the chosen fighter into the scene, sets the
/// mission up from the campaign tables when it is created, books the player's kills and reports
/// a lost mission to the in-mission interface.
class GameManager : public platform::Component, public GameManagerState, public GameManagerTemplates {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using GameObject = platform::GameObject;

  /// Where the player's craft enters a zone; mission 27 also parks the director here.
  static constexpr platform::Vec3 kZoneStartPosition{0.0f, -2.0f, -6533.0f};
  static constexpr platform::Vec3 kOssalySurfacePosition{-3177.0f, -1149.0f, -1105.0f};
  /// The station surface and the ice planet's surface share a place.
  static constexpr platform::Vec3 kVoidmoonSurfacePosition{-5177.0f, -306.0f, -5403.0f};
  static constexpr platform::Vec3 kFrimmalSurfacePosition{-5177.0f, -306.0f, -5403.0f};
  static constexpr platform::Vec3 kVoidmoonIISurfacePosition{-925.0f, -529.0f, -11654.0f};
  static constexpr platform::Vec3 kTunnelShaftPosition{4.0f, -7.0f, -4500.0f};
  static constexpr platform::Vec3 kTaviskSurfacePosition{11.0f, -306.0f, -5857.0f};
  static constexpr platform::Vec3 kCloudySurfacePosition{0.0f, 0.0f, -6000.0f};
  static constexpr platform::Vec3 kEscapeTransportPosition{760.0f, 17.0f, -500.0f};
  static constexpr platform::Vec3 kEscapeTransportEuler{-90.0f, 0.0f, -180.0f};
  static constexpr float kRebornDelay = 5.0f;
  static constexpr float kCheckRavagerDelay = 1.2f;
  static constexpr float kEscapeDelay = 4.0f;

  GameManager();

  /// Mission start: activates the chosen craft, resets the mission state and builds the mission.
  void Awake() override;
  void Start() override;

  // [SECTION] operations other components call
  /// Books a kill credited to the player: adds the score, counts the kill and, when the name
  /// counts for this mission's target kind, moves the target counter.
  void AddScore(int score, const std::string& name);
  /// Remembers where a respawning cannon died and respawns `Canon` there after 5 s.
  void Reborn(GameObject* newobj);
  void Regenrate();
  /// Wins the mission when no object tagged "BigShip" is left.
  void Check_Ravager();
  /// Reports a lost mission to the in-mission interface unless a result is already under way.
  void GameOver();
  void Generate_Ship_Escape();
  void Delay_Generate_Ship_Escape();
  void Start_Mission_Rebellion();
  void Start_Mission_Republic();

  // [SECTION] zone operations
  // Entries act only from open space (the tunnel aside); exits act from any state. A zone's
  // surface is created on the first entry and only shown and hidden after that.
  void Into_Voidmoon();
  void Out_Voidmoon();
  void Into_VoidmoonII();
  void Out_VoidmoonII();
  /// A new shaft on every call, also from inside a zone; the tunnel has no exit operation.
  void Into_VMII_Tunnel();
  void Into_Frimmal();
  void Out_Frimmal();
  void Into_Tavisk();
  void Out_Tavisk();
  void Into_Cloudy();
  void Out_Cloudy();
  void Into_Ossaly();
  void Out_Ossaly();

  /// Places a mission's objects and writes its state, as the setup does.
  void RunPlan(const MissionPlan& plan);
  /// The director field a table step names (stored instances, scene allies); null for None.
  Ref<GameObject>* SlotField(SceneSlot slot);

  // [SECTION] fields
  int Score = 0;
  int Killed = 0;

  Ref<GameObject> KorvaneObj, DashelObj, PelorinObj, GethrinObj, ZephranObj, TolvanObj;
  Ref<GameObject> OrvelObj, NyraObj, TarvoskObj, RepubYObj, SolvarFObj, VeskFObj;
  /// The twelve craft fields: REBELLION fighters 0..5, then REPUBLIC fighters 0..5.
  std::array<Ref<GameObject>*, 12> CraftFields();
  /// Index into CraftFields() of the craft a campaign and fighter choice flies.
  static int CraftIndex(int word_select_mode, int fighter_type, int fighterW2_type);

  /// REBELLION allies standing in the scene; some missions remove them.
  Ref<GameObject> FriendX, FriendY, FriendA, FriendB;

  platform::Vec3 tempv3;
  bool pre_drekk_gen = true;

  // Zone scenery: instances the mission tables store and the zone operations show and hide.
  Ref<GameObject> SurfaceClone, SurfaceIIClone;
  Ref<GameObject> VoidmoonClone, VoidmoonPlaneClone, VoidmoonIIClone;
  Ref<GameObject> FrimmalPlane, CloudyPlane, OssalyPlane, TaviskPlane, RavagerClone;
  platform::SkyMaterialRef default_skybox, cloudcity_skybox, ossaly_skybox;

 private:
  void RunStep(const MissionStep& step);
  void SetSky(const platform::SkyMaterialRef& sky);
  // Zone scenery a mission did not fill is skipped.
  static void Hide(const Ref<GameObject>& field);
  static void Show(const Ref<GameObject>& field);
  void ShowOrCreate(Ref<GameObject>& field, const platform::TemplateRef& surface, platform::Vec3 position);
};

}  // namespace sortie
