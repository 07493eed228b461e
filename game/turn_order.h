// The turn order of an impulse: which country moves next, and the groups the alliances move in.
#pragma once

class cCountry;
class cCountryList;

// The groups in the order they move: Axis (codes 2, 5), Allies (1, 4), Comintern (3, 6), neutrals (0).
// A code outside 0-6 belongs to no group (-1) and never moves through the choosers.
constexpr int kTurnOrderGroupCount = 4;
int TurnOrderGroup(int allianceCode);

// The active country that has not finished its turn and moves next in this impulse; null (after the end
// line) when every one has moved. Within a group the highest political strength wins, the lowest ID on a
// tie; -5 or less never moves.
cCountry* FindNextCountryToMove(const cCountryList& countries);
