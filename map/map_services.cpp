// The installed map services: one pointer, set by the game at load and by tests.
#include "map/map_services.h"

#include <atomic>

#include "framework/string_base.h"
#include "kit/fatal.h"
#include "kit/own_services.h"

#include "kit/poison.h"

namespace {
// The process's, or a thread's own while it reads a save back.
cServiceSlot<const cMapServices> gServices;
}

const cMapServices* SetMapServices(const cMapServices* services) { return gServices.Exchange(services); }

const cMapServices& MapServices() {
    const cMapServices* services = gServices.Get();
    if (!services) FatalExit(gStringBase.LookupText("error:_country_rules_before_the_countries"), 1);
    return *services;
}
