// A unit a combat's texts name, read before the fight (the unit may not live through it), and told to each
// reader as he saw it then.
#pragma once

#include <string>
#include <vector>

class cFleet;
class cUnit;
class cUnitWorld;

// A unit or a fleet the texts name: by its name where the reader saw it, else as "an unseen <type>".
struct sUnitAsSeen {
    std::wstring name;
    std::wstring type;
    std::wstring country;
    std::wstring fleet;
    std::vector<int> seenBy;  // the countries that saw it
    // Names of the world that hold the unit's name as a word (a sea zone or port, a country): a mention of
    // the unit is never looked for inside them.
    std::vector<std::wstring> clashes;

    static sUnitAsSeen Of(cUnitWorld& world, const cUnit& unit);
    // A fleet is seen where one of its ships is.
    static sUnitAsSeen Of(cUnitWorld& world, const cFleet& fleet);
    bool SeenBy(int reader) const;
    // What stands for the unit's name where a text names it before its country: "<name> (<country>)".
    std::wstring NameFor(int reader) const;
    // The story with every mention of the unit put as the reader saw it: its type and name, its name with its
    // country and fleet, and (unless `alone` is false) its name alone.
    // Names of other units the texts name are kept whole too (`kept`).
    std::wstring StoryFor(int reader, std::wstring story, bool alone = true,
                          const std::vector<std::wstring>& kept = {}) const;

    friend bool operator==(const sUnitAsSeen&, const sUnitAsSeen&) = default;
};
