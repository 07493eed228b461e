// What the map asks of the countries and the units: a narrow seam, so that hex rules need no country internals.
#pragma once

class cCountry;
class cUnit;

// Implemented by the game over its countries, relations and units (and by fakes in tests).
class cMapServices {
public:
    virtual ~cMapServices() = default;

    // The country of an ID; null for 0 or an ID the game does not hold.
    virtual cCountry* CountryById(int countryId) const = 0;
    // Whether the first country counts the second as an ally. An ID that names no country (0: a hex
    // without a controller) answers no and logs "ERROR: Country ID parameter was 0 while checking
    // alliance!" (another line for other IDs), as cCountry::IsAlliedWith does.
    virtual bool IsAlliedWith(int countryId, int otherId) const = 0;
    // Whether the two countries are at war. An ID that names no country answers no and logs "ERROR:
    // Country ID parameter was 0 while checking relations" (another line for other IDs), as
    // cRelationsMatrix::IsAtWar does.
    virtual bool IsAtWar(int countryId, int otherId) const = 0;
    // The country ID that owns the unit.
    virtual int UnitOwner(const cUnit& unit) const = 0;
    // How well the unit has been spotted; 0 when not at all.
    virtual int UnitSpottedLevel(const cUnit& unit) const = 0;
    // The unit's effective strength (its strength after effectiveness).
    virtual float UnitEffectiveStrength(const cUnit& unit) const = 0;
};

// Installs the services the hex rules use (the game at load, a fake in tests); returns the previous ones.
// Inside a cOwnServicesScope (kit/own_services.h) both calls are the thread's own.
const cMapServices* SetMapServices(const cMapServices* services);
// The installed services; a fatal error when none are installed.
const cMapServices& MapServices();
