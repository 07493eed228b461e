// The installed map services: one pointer, set by the game at load and by tests.
#include "map/map_services.h"

#include <atomic>

#include "kit/fatal.h"

#include "kit/poison.h"

namespace {
std::atomic<const cMapServices*> gServices = nullptr;
}

const cMapServices* SetMapServices(const cMapServices* services) { return gServices.exchange(services); }

const cMapServices& MapServices() {
    const cMapServices* services = gServices.load();
    if (!services) FatalExit(L"ERROR: Country rules asked for before the countries were loaded", 1);
    return *services;
}
