#include "combat/tag_scan.h"

#include <unordered_map>

namespace sortie {

namespace {

struct TagCache {
  const platform::World* world = nullptr;
  long frame = -1;
  size_t objectCount = 0;
  platform::Handle newest;
  std::vector<platform::Ref<platform::GameObject>> found;
};

}  // namespace

std::vector<platform::GameObject*> TaggedObjects(platform::World& world, const std::string& tag) {
  static std::unordered_map<std::string, TagCache> caches;
  TagCache& c = caches[tag];
  // An object made since the last search (between frames, or earlier in this one) changes the
  // newest handle; handles are never reused, so another world cannot match either.
  const auto& all = world.objects();
  const platform::Handle newest = all.empty() || !all.back() ? platform::Handle{} : all.back()->handle();
  if (c.world != &world || c.frame != world.time.frameCount || c.objectCount != all.size() || !(c.newest == newest)) {
    c.world = &world;
    c.frame = world.time.frameCount;
    c.objectCount = all.size();
    c.newest = newest;
    c.found.clear();
    for (platform::GameObject* o : world.FindGameObjectsWithTag(tag)) c.found.emplace_back(o);
  }
  std::vector<platform::GameObject*> out;
  out.reserve(c.found.size());
  for (const auto& ref : c.found) {
    platform::GameObject* o = ref.Get();
    if (o && o->activeInHierarchy() && !o->destroyRequested() && o->CompareTag(tag)) out.push_back(o);
  }
  return out;
}

}  // namespace sortie
