// Europe 1939 as shipped, copied into a game folder of its own and loaded, with the log captured and fatal errors
// thrown: the event tests' game of the real scenario.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "countries/country.h"
#include "events/event_manager.h"
#include "events/world_effects.h"
#include "game/sim_harness.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "scenario_fixture.h"
#include "units/unit.h"

// Builds a game of its own for each test: the constructor copies the built scenario and counter
// graphics into the folder and loads from there, so saves and changes never touch the build's
// data. Tests then run an event's option through RunOption and look at the outcome with Hex,
// UnitsOf and Broken. RunOption and Broken take the game lock themselves, while a test that calls
// RunWorldEffect directly takes it first.
inline const std::wstring kEurope = MakeFolderPattern(eGameFolder::kScenarios, L"Europe1939");

struct EuropeGame {
    // Members are destroyed in reverse order, so the loaded game goes first, while its folder, the
    // fatal error hook and the log capture still exist.
    GameFolder folder;
    FatalAsException fatal;
    CapturedLog log;
    cLoadedGame game;

    EuropeGame() {
        const std::filesystem::path built = BRV_GAME_DIR;
        for (const char* dir : {"data/scenarios/Europe1939", "data/gfx/[UnitsSkin]Counters"}) {
            // The recursive copy creates the last folder of its target but not missing parents, so
            // the path is made beforehand.
            folder.MakeFolder(dir);
            std::filesystem::copy(built / dir, folder.Path(dir), std::filesystem::copy_options::recursive);
        }
        game.Load(kEurope, false);
    }
    cGame& G() { return *game; }
    cEventManager& Manager() { return dynamic_cast<cEventManager&>(*G().eventManager); }
    // An unknown id records a failure and yields the first event, because a reference has to be
    // returned; the test then runs on.
    const sEvent& Event(int id) {
        const auto* manager = dynamic_cast<const cEventManager*>(G().eventManager.get());
        for (const sEvent& event : manager->Events())
            if (event.eventID == id) return event;
        ADD_FAILURE() << "no event " << id;
        return manager->Events().front();
    }
    // The option's effects of the four world families, in order; the others are the events pass's.
    void RunOption(const sEventOption& option) {
        GameLockGuard lock(__FILE__, __LINE__);
        for (const sEventEffect& effect : option.effects)
            if (IsWorldEffect(effect)) {
                EXPECT_TRUE(RunWorldEffect(G(), effect)) << "line " << effect.line;
            }
    }
    // Options count from 1 here: option 2 reads index 1. An option the event lacks, 0 included,
    // makes at() throw.
    void RunOption(int event, int option) { RunOption(Event(event).options.at(static_cast<size_t>(option - 1))); }
    std::vector<std::wstring> Broken() {
        cSimHarness harness(G(), 1, {});
        GameLockGuard lock(__FILE__, __LINE__);
        return harness.CheckInvariants();
    }
    sHex& Hex(int column, int row) { return G().map->GetHex(column, row); }
    // Counts units on the map, aboard ships and in both pools, so a garrison sent to the reserve
    // leaves the total unchanged and only a lost or transferred unit alters it.
    int UnitsOf(int country) {
        int n = 0;
        const sUnitLists& u = G().units;
        for (const auto* list : {&u.landUnits, &u.landUnitsOnTransports, &u.landUnitsOnAmphibious})
            for (const cUnit* unit : *list) n += unit->owner == country;
        for (const cUnit* unit : u.airUnits) n += unit->owner == country;
        for (const cUnit* unit : u.navalUnits) n += unit->owner == country;
        for (const cUnit* unit : u.landAirPool) n += unit->owner == country;
        for (const cUnit* unit : u.navalPool) n += unit->owner == country;
        return n;
    }
};

