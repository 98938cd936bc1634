#include "content/flight/flight_scene.h"

#include <array>
#include <string>
#include <vector>

#include "content/capital/capital_ships.h"
#include "content/flight/craft_models.h"
#include "content/flight/craft_templates.h"
#include "content/flight/effect_templates.h"
#include "content/flight/flight_interface.h"
#include "content/flight/scenery_templates.h"
#include "content/flight/template_names.h"
#include "content/ground/ground_content.h"
#include "content/kit/palette.h"
#include "content/kit/sounds.h"
#include "content/kit/sprites.h"
#include "combat/death_reactions.h"
#include "craft/spawners.h"
#include "missions/game_manager.h"
#include "missions/menu_start_record.h"
#include "missions/mission_tables.h"
#include "piloting/flight_view.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace content::flight {

using platform::GameObject;
using platform::Quat;
using platform::TemplateRef;
using platform::Vec3;
using platform::World;

namespace {

template <size_t N>
std::vector<TemplateRef> Refs(const std::array<const char*, N>& names) {
  return {names.begin(), names.end()};
}

/// Direction the sunlight comes from: over the player's shoulder at the start, so the enemies
/// coming in ahead show their lit side.
const Vec3 kToSun = Vec3{0.5f, 0.55f, -0.68f}.Normalized();

void BuildLighting(World& w) {
  w.renderSettings.ambientLight = {0.22f, 0.24f, 0.32f, 1.0f};
  GameObject* sun = w.CreateGameObject("Sun Light");
  auto* light = sun->AddComponent<platform::Light>();
  light->color = {1.0f, 0.95f, 0.86f, 1.0f};
  light->intensity = 1.2f;
  sun->transform()->SetRotation(Quat::LookRotation(-kToSun));
  if (GameObject* disc = w.Instantiate("sun", kPlayerStart + kToSun * 16000.0f, Quat::Identity()))
    disc->transform()->SetLocalScale({520.0f, 520.0f, 520.0f});
}

/// The chase camera with the camera set, and under it the spare view the player's death switches to.
GameObject* BuildCamera(World& w, GameObject* tarvoskWindow) {
  GameObject* cam = w.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition(kPlayerStart + Vec3{0.0f, 5.0f, -24.0f});
  cam->transform()->LookAt(kPlayerStart + Vec3{0.0f, 1.5f, 30.0f});
  auto* c = cam->AddComponent<platform::Camera>();
  c->fieldOfView = 60.0f;
  c->nearClipPlane = 0.5f;
  c->farClipPlane = 40000.0f;
  auto* view = cam->AddComponent<sortie::FlightView>();
  // Our fighters are about a dozen units long: ride well behind and a little above them.
  view->Offset = {60.0f, 0.32f, 18.0f};
  view->TARVOSKWindowObj = tarvoskWindow;
  // The spare view that takes over when the player's craft is destroyed.
  GameObject* spare = w.CreateGameObject("ExternalAudio", cam->transform());
  auto* spareCam = spare->AddComponent<platform::Camera>();
  spareCam->fieldOfView = 60.0f;
  spareCam->nearClipPlane = 0.5f;
  spareCam->farClipPlane = 40000.0f;
  spareCam->depth = 1.0f;
  spareCam->SetEnabled(false);
  return cam;
}

struct AllyPlacement {
  const char* name;
  const char* spec;
  Vec3 offset;
};

GameObject* PlaceAlly(World& w, const AllyPlacement& a) {
  const AiCraftSpec* spec = FindAiCraftSpec(a.spec);
  if (!spec) return nullptr;
  AiCraftSpec named = *spec;
  named.name = a.name;
  GameObject* o = BuildAiCraft(w, named);
  o->transform()->SetPosition(kPlayerStart + a.offset);
  return o;
}

void BuildSpawners(World& w) {
  const bool republic = sortie::MenuStartRecord::IsRepublic();
  // The wave spawner has one list, so the scene gives it the flown campaign's enemies.
  GameObject* waves = w.CreateGameObject("EnemySpawner");
  waves->transform()->SetPosition(kPlayerStart + Vec3{260.0f, -40.0f, 1000.0f});
  auto* e = waves->AddComponent<sortie::EnemySpawner>();
  e->Objectman = republic ? Refs(kRepublicEnemies) : Refs(kRebellionEnemies);
  e->isEnemy = true;
  e->donot_gen_toofar = true;
  e->timeSpawn = 4.0f;
  e->enemyCount = 7;
  e->radius = 150;

  GameObject* near = w.CreateGameObject("KorvaneEnemySpawner");
  near->transform()->SetPosition(kPlayerStart + Vec3{-320.0f, 60.0f, 800.0f});
  auto* k = near->AddComponent<sortie::KorvaneEnemySpawner>();
  k->EnemyNormal = Refs(kRebellionEnemies);
  k->EnemyW2 = Refs(kRepublicEnemies);
  k->timeSpawn = 5.0f;
  k->enemyCount = 7;
  k->radius = 200;

  GameObject* allies = w.CreateGameObject("FriendSpawner");
  allies->transform()->SetPosition(kPlayerStart + Vec3{0.0f, 30.0f, -350.0f});
  auto* f = allies->AddComponent<sortie::FriendSpawner>();
  f->FriendNormal = Refs(kRebellionAllies);
  f->FriendW2 = Refs(kRepublicAllies);
  f->timeSpawn = 6.0f;
  f->enemyCount = 6;
  f->radius = 150;
}

}  // namespace

void RegisterFlightTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterEffectTemplates();
  RegisterCraftTemplates();
  RegisterSceneryTemplates();
}

void BuildFlightScene(World& w) {
  RegisterFlightTemplates();
  // Shots and missiles fly through each other (a shot's damage ignores anything tagged "Bullet"),
  // so the physics need not pair them among themselves.
  w.physics().lightBodiesMeet = false;
  BuildLighting(w);

  // All twelve fighters stand at the start, switched off; the director switches one on.
  std::array<GameObject*, 12> craft{};
  for (int i = 0; i < 12; ++i) {
    craft[static_cast<size_t>(i)] = BuildPlayerCraft(w, i / 6, i % 6);
    craft[static_cast<size_t>(i)]->transform()->SetPosition(kPlayerStart);
  }
  constexpr size_t kTarvosk = 6 + 2;
  platform::Transform* window = craft[kTarvosk]->transform()->Find("Window");
  GameObject* camera = BuildCamera(w, window ? window->gameObject() : nullptr);
  GameObject* spare = camera->transform()->Find("ExternalAudio")->gameObject();
  for (GameObject* c : craft) {
    if (auto* dead = c->GetComponent<sortie::PlayerDead>()) dead->ExternalAudio = spare;
    // The robot co-pilot rides in every fighter and is heard only from the pilot's seat.
    if (platform::Transform* seat = c->transform()->Find("CockpitCamera")) content::AddCoPilotChatter(c, seat->gameObject());
    c->SetActive(false);
  }

  const AllyPlacement allies[] = {{"FriendX", "Korvane Flighter", {-55.0f, 8.0f, 40.0f}},
                                  {"FriendY", "Dashel Flighter", {55.0f, 8.0f, 40.0f}},
                                  {"FriendA", "Pelorin Flighter", {-95.0f, -14.0f, -30.0f}},
                                  {"FriendB", "Gethrin Flighter", {95.0f, -14.0f, -30.0f}}};
  std::array<GameObject*, 4> placed{};
  for (size_t i = 0; i < 4; ++i) placed[i] = PlaceAlly(w, allies[i]);

  BuildSpawners(w);
  // The interface rides with the chase camera, so the trench read-out measures from the craft's wake.
  BuildFlightInterface(w, camera, craft);

  // Last, so the director's setup sees every object above already in place.
  GameObject* director = w.CreateGameObject("GameManager");
  auto* gm = director->AddComponent<sortie::GameManager>();
  auto fields = gm->CraftFields();
  for (size_t i = 0; i < fields.size(); ++i) *fields[i] = craft[i];
  gm->FriendX = placed[0];
  gm->FriendY = placed[1];
  gm->FriendA = placed[2];
  gm->FriendB = placed[3];
  gm->default_skybox = kit::Sky(kit::SkyLook::IceDay);
  gm->cloudcity_skybox = kit::Sky(kit::SkyLook::Dusk);
  gm->ossaly_skybox = kit::Sky(kit::SkyLook::DesertDay);
}

void PrepareMissionSurfaces() {
  using R = sortie::MenuStartRecord;
  const auto campaign = R::IsRepublic() ? sortie::Campaign::Republic : sortie::Campaign::Rebellion;
  for (const std::string& name :
       sortie::MissionTemplateNames(campaign, R::CurrentMission(), R::CurrentDifficulty(), R::CurrentFighter()))
    ground::PrepareSurfaceFor(name);
}

void RegisterFlightScene() {
  RegisterFlightTemplates();
  platform::SceneRecipe recipe;
  // Preparation bakes the models, sounds and sprites a step at a time behind the loading bar.
  recipe.prepare.push_back([] {
    for (int k = 0; k < kCraftKindCount; ++k) {
      const auto kind = static_cast<CraftKind>(k);
      Model(kind, NativeSide(kind));
    }
  });
  recipe.prepare.push_back([] {
    for (auto id : {kit::SoundId::LaserNew, kit::SoundId::LaserOld, kit::SoundId::LaserEnemy, kit::SoundId::MissileLaunch,
                    kit::SoundId::ExplosionSmall, kit::SoundId::ExplosionLarge, kit::SoundId::Hit,
                    kit::SoundId::EngineLoop, kit::SoundId::LockBeep})
      kit::Sound(id);
  });
  recipe.prepare.push_back([] {
    for (auto id : {kit::SpriteId::IconLaser, kit::SpriteId::IconMissile, kit::SpriteId::IconCancel,
                    kit::SpriteId::LockOn, kit::SpriteId::Locked})
      kit::Sprite(id);
  });
  // A surface's ground is the largest mesh a mission builds; going down mid-flight should not wait for it.
  recipe.prepare.push_back(PrepareMissionSurfaces);
  recipe.build = [](World& w) { BuildFlightScene(w); };
  platform::scenes::Register("xflight", std::move(recipe));
}

}  // namespace content::flight
