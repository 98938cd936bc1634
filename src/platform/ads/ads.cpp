#include "platform/ads/ads.h"

#include "platform/ads/local_ads.h"

namespace platform::ads {

namespace {
// Deliberately never freed at exit: the pump it drives may outlive static destruction order.
Service* gService = nullptr;
}  // namespace

Service& Current() {
  if (!gService) gService = new LocalService();
  return *gService;
}

void SetCurrent(std::unique_ptr<Service> service) {
  Service* old = gService;
  gService = service ? service.release() : new LocalService();
  delete old;
}

}  // namespace platform::ads
