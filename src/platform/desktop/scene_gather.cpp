/*
 * Sorts the world's live, enabled presentation components into per-kind lists that the render
 * passes read. The lists hold plain pointers to components the world owns, so they are valid only
 * while those components exist. The scene object is meant for reuse: each gather clears it first.
 */
#include "platform/desktop/scene_gather.h"

#include <algorithm>
#include <typeinfo>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace platform::desktop {

void FrameScene::Clear() {
  cameras.clear();
  meshes.clear();
  emitters.clear();
  trails.clear();
  sun = nullptr;
  pointLights.clear();
}

void GatherScene(const World& world, FrameScene& scene) {
  scene.Clear();
  for (const GameObject* o : world.objects()) {
    if (!o->activeInHierarchy() || o->destroyRequested()) continue;
    const Transform* t = o->transform();
    // The matrix is computed on the first drawable mesh and reused if the object has more mesh
    // renderers.
    bool haveMatrix = false;
    Mat4 model;
    for (const auto& owned : o->components()) {
      const Component* c = owned.get();
      if (!c->enabled() || c->destroyed()) continue;
      // The presentation components are final classes, so an exact type test is enough (and cheap).
      const std::type_info& type = typeid(*c);
      if (type == typeid(MeshRenderer)) {
        const auto* r = static_cast<const MeshRenderer*>(c);
        if (!r->visible || !r->mesh || !r->material) continue;
        if (!haveMatrix) {
          model = t->localToWorldMatrix();
          haveMatrix = true;
        }
        Vec3 s = t->lossyScale();
        // The largest absolute axis scale keeps the sphere around the mesh under uneven or
        // mirrored scaling: scale (1, -3, 2) with radius 0.5 gives 1.5.
        float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        scene.meshes.push_back({r, model, {model.m[12], model.m[13], model.m[14]}, r->mesh->boundingRadius() * scale});
      } else if (type == typeid(ParticleEmitter)) {
        const auto* e = static_cast<const ParticleEmitter*>(c);
        if (!e->particles().empty()) scene.emitters.push_back(e);
      } else if (type == typeid(TrailRenderer)) {
        const auto* tr = static_cast<const TrailRenderer*>(c);
        // A ribbon needs two points to have a segment.
        if (tr->points().size() >= 2) scene.trails.push_back(tr);
      } else if (type == typeid(Camera)) {
        scene.cameras.push_back(const_cast<Camera*>(static_cast<const Camera*>(c)));
      } else if (type == typeid(Light)) {
        const auto* l = static_cast<const Light*>(c);
        if (l->type == LightType::Directional) {
          if (!scene.sun) scene.sun = l;
        } else {
          scene.pointLights.push_back(l);
        }
      }
    }
  }
  // Stable, so cameras of equal depth keep the world's order and the later one draws on top.
  std::stable_sort(scene.cameras.begin(), scene.cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

}  // namespace platform::desktop
