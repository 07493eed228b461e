#include "units/convoy.h"

#include <algorithm>

#include "units/unit_world.h"

int cConvoyTable::AddConvoyBetween(int countryId, int type, int value, cCity* departure, cCity* destination,
                                   sNextIds& ids) {
    if (!departure || !destination || !Valid(countryId)) return -1;
    sConvoy convoy(countryId, type, departure, destination);
    convoy.value = value;
    convoy.id = ++ids.convoy;
    convoys_[static_cast<size_t>(countryId - 1)].push_back(convoy);
    return convoy.id;
}

void cConvoyTable::RemoveConvoyBetween(int countryId, int type, const cCity* departure,
                                       const cCity* destination) {
    if (!departure || !destination || !Valid(countryId)) return;
    std::erase_if(convoys_[static_cast<size_t>(countryId - 1)], [&](const sConvoy& convoy) {
        return convoy.type == type && convoy.departure == departure && convoy.destination == destination;
    });
}
