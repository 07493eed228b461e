// The shipped English string base for tests that read what a player or brv would read.
#pragma once

// Loads the built game folder's lang_ENG.db into the game's string base, once for the process.
void LoadShippedEnglish();
