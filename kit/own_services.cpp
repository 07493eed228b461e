// A thread's own current services while it works on a game no other thread may see.
#include "kit/own_services.h"

#include "kit/poison.h"

namespace {
thread_local bool tOwnServices = false;
}  // namespace

cOwnServicesScope::cOwnServicesScope() : previous_(std::exchange(tOwnServices, true)) {}

cOwnServicesScope::~cOwnServicesScope() { tOwnServices = previous_; }

bool KeepsOwnServices() { return tOwnServices; }
