// A save set read back before it replaces the save before it.
#pragma once

#include <string>
#include <string_view>

// Reads a saved game's folder back as its load reads it (the game's folder reader with every reader and the
// whole-game check; nothing of what the load sets up for play or the screen) into a game private to the calling
// thread (kit/own_services.h): the current game, the unit world, the map and camera services and the zoom that
// other threads read stay as they are throughout. Returns the line the load would end with, or the text of a
// box it would show (a row it would drop), the folder's path as the pattern names it; empty when the folder
// loads as it is. Call under the game lock: the game being saved must not change while its set is read.
std::wstring ReadBackSave(std::wstring_view folderPattern);
