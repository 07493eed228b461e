// The support commander pick, and the refresh of a unit's factors that every end of impulse runs.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class cJednostka;
class cJednostkaLadowa;
class cUnit;

// The land units that can lend their commander: for each owner and commander type, the land units of that
// owner whose own commander leads that category, in the order of the land list. Built once before a pass
// over many units, it gives the same pick as the scan of every land unit while only the commanded units of
// the owner are looked at. It holds pointers: rebuild it after units move, die or change commanders.
class cSupportCandidates {
public:
    explicit cSupportCandidates(std::span<cJednostkaLadowa* const> landUnits);

    std::span<cJednostkaLadowa* const> Of(int owner, int commanderType) const;

private:
    static uint64_t Key(int owner, int commanderType) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(owner)) << 32) | static_cast<uint32_t>(commanderType);
    }
    std::unordered_map<uint64_t, std::vector<cJednostkaLadowa*>> byOwner_;
};

// The pick of cUnit::PickSupportUnit for a land or air unit, over a prepared candidate list.
void PickSupportUnitFrom(cJednostka& unit, const cSupportCandidates& candidates);

// What the end of an impulse refreshes for each land and air unit, in order: action points, support
// commander, effectiveness.
void RefreshUnitFactors(cJednostka& unit, const cSupportCandidates& candidates);
