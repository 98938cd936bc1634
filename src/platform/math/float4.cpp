#include "platform/math/float4.h"

namespace platform {

namespace {

bool DetectWideLanes() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();  // may run before the runtime's own start-up check
  return __builtin_cpu_supports("avx") != 0;
#else
  return false;
#endif
}

// Read once at start-up; a caller before that sees false and takes the four-lane way.
const bool gWideLanes = DetectWideLanes();

}  // namespace

bool HasWideLanes() { return gWideLanes; }

}  // namespace platform
