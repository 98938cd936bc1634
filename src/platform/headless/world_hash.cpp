/*
 * Folds the game clock and each object's name, tag, active flag and world pose into one 64-bit
 * number, byte by byte. Order counts, so the same objects listed differently generally hash
 * differently.
 */
#include "platform/headless/world_hash.h"

#include <cstring>

#include "platform/scene/world.h"

namespace platform {

namespace {
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the bit pattern, so even the smallest difference counts, and 0.0 and -0.0 differ
  // although they compare equal.
  void Float(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    Bytes(&u, sizeof u);
  }
};
}  // namespace

uint64_t HashWorldState(const World& world) {
  Fnv f;
  f.Float(world.time.time);
  for (const GameObject* o : world.objects()) {
    f.Bytes(o->name().data(), o->name().size());
    f.Bytes(o->tag().data(), o->tag().size());
    bool active = o->activeInHierarchy();
    f.Bytes(&active, sizeof active);
    Vec3 p = o->transform()->position();
    Quat q = o->transform()->rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) f.Float(v);
  }
  return f.h;
}

}  // namespace platform
