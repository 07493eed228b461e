// Commanders: the record of one commander and the bonus he gives at a distance.
#pragma once

#include <string>
#include <string_view>

class cUnit;

enum eCommanderState : int {
    kCommanderFree = 0,        // at headquarters
    kCommanderTravelling = 1,  // on his way to headquarters
    kCommanderAssigned = 2,    // exactly while a unit names him: the rules pick free commanders by the state
};

struct sCommander {
    static constexpr size_t kNameLength = 100;  // characters with the terminator: 99 are kept

    int id = 0;
    std::wstring name;
    int country = 0;     // country ID
    int type = 0;        // the UnitCategory he can lead
    int skill = 0;
    int experience = 0;
    int state = kCommanderFree;  // eCommanderState
    cUnit* unit = nullptr;       // the unit he leads (not owned); null when none
    long long sourceLine = 0;    // the line of commanders.csv he was loaded from; 0 made in play

    // Keeps the first 99 characters.
    void SetName(std::wstring_view text) { name = text.substr(0, kNameLength - 1); }

    // With r = skill x (slot 837) / 100 + experience x (slot 1111) / 100 of his country's constants: r + 1
    // at distance 0 (his own unit), r x (slot 1103) % / distance within the commander range (slot 1102),
    // r beyond it.
    float BonusAtDistance(int distance) const;
};
