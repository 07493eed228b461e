// A save set read back before it replaces the save before it.
#pragma once

#include <string>
#include <string_view>

// Reads a saved game's folder back as its load reads it (every reader and the whole-game check, none of what
// a load does for the screen or for play) into a game that lives only for that; the current game stays the
// current one. Returns the line the load would end with, or the text of a box it would show (a row it would
// drop), the folder's path as the pattern names it; empty when the folder loads as it is. Call under the game
// lock, the other thread idle.
std::wstring ReadBackSave(std::wstring_view folderPattern);
