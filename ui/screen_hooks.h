// What the game screens ask of the program around them: ending the game with its textures, and a message box.
#pragma once

#include <functional>

// Ends and frees the game and releases the texture slots of games and screens: the program shell installs
// its own; without it the game is ended and freed.
extern std::function<void()> gDeleteGameAndTextures;
void DeleteGameAndTexturesFromScreen();

// A message box with one button over the current screen, at the layout id; returns at once.
void OpenScreenMessageBox(const wchar_t* title, const wchar_t* text, int layoutId);
