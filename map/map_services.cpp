// The installed map services: one pointer, set by the game at load and by tests.
#include "map/map_services.h"

#include <atomic>

#include "framework/string_base.h"
#include "kit/fatal.h"

#include "kit/poison.h"

namespace {
std::atomic<const cMapServices*> gServices = nullptr;
}

const cMapServices* SetMapServices(const cMapServices* services) { return gServices.exchange(services); }

const cMapServices& MapServices() {
    const cMapServices* services = gServices.load();
    if (!services) FatalExit(gStringBase.LookupText("error:_country_rules_before_the_countries"), 1);
    return *services;
}
