#pragma once

#include "platform/render/mesh.h"

namespace content::ground {

// [SECTION] walker parts (each in its joint's frame; legs hang down -Y from the joint)
platform::MeshRef WalkerBody();
platform::MeshRef WalkerHead();
platform::MeshRef WalkerGun();
platform::MeshRef WalkerHip();
platform::MeshRef WalkerThigh();
platform::MeshRef WalkerShin();

// [SECTION] ground craft
platform::MeshRef TankHull();
platform::MeshRef TankTurret();
platform::MeshRef LandingCraftHull();
platform::MeshRef AceFighter();
platform::MeshRef Freighter();
platform::MeshRef Transport();
platform::MeshRef GroundBolt();

// [SECTION] buildings
platform::MeshRef LaserTower();
platform::MeshRef Bunker();
platform::MeshRef ShieldGenerator();
platform::MeshRef ShieldDome();
platform::MeshRef RebelBase();
platform::MeshRef CloudPlatform();

// [SECTION] grounds: meshes centred on their own origin, heights in the same units as size
platform::MeshRef IceGround();
platform::MeshRef ForestGround();
platform::MeshRef CloudSea();
platform::MeshRef OssalyGround();
platform::MeshRef StationPlating(int seed);
platform::MeshRef TunnelShaft();
platform::MeshRef TunnelDoor();
platform::MeshRef Reactor();

// [SECTION] seen from space
platform::MeshRef PlanetMesh(int kind, float radius, unsigned seed);
platform::MeshRef AtmosphereMesh(float radius);
platform::MeshRef BattleStation(float radius, bool second);
platform::MeshRef StationShield(float radius);
platform::MeshRef StationScenery();

}  // namespace content::ground
