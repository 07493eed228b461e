// What a save mends in the game before it writes: what a load of that save would mend, undone unless the save
// is made.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class cGame;
class cJednostkaLotnicza;
struct sContradiction;

// Every contradiction a load of the game's save would mend (a row it drops, a link it makes again) is mended
// in the game by Apply, the way the load would, each logged as a WARNING naming the row in the folder being
// written: the set written after it holds what its load makes of it, and the game played on is the game that
// save loads into. Unless Keep is called (the save was made), the destructor puts every mended field and list
// back as it was: a save refused or failed leaves the game being played untouched. All of it under the game
// lock, the game changed by nobody else meanwhile.
class cSaveMends {
public:
    explicit cSaveMends(cGame& game) : game_(game) {}
    ~cSaveMends();
    cSaveMends(const cSaveMends&) = delete;
    cSaveMends& operator=(const cSaveMends&) = delete;

    // Mends one at a time, the game looked at anew after each (a mend may take a unit other rules name out of
    // the game); a mend that left its rule broken is not tried again (the read-back names the rule). Returns
    // how many were made.
    int Apply(std::wstring_view folder);
    // The save is made: the mends stay, and an air unit whose row the load drops leaves the game for good.
    void Keep();

private:
    // Does the contradiction's mend; returns what was done, for the log.
    std::wstring Mend(const sContradiction& found);
    std::wstring DropAirUnit(cJednostkaLotnicza& air);
    // Sets the field, remembering its value for the undo.
    template <class T>
    void Set(T& field, T value);

    cGame& game_;
    std::vector<std::function<void()>> undo_;   // the newest last
    std::vector<cJednostkaLotnicza*> dropped_;  // out of every list and hex; deleted when the save is kept
    bool kept_ = false;
};
