// What the game screens ask of the program around them.
#include "ui/screen_hooks.h"

#include "game/game.h"
#include "kit/console.h"

#include "kit/poison.h"

std::function<void()> gDeleteGameAndTextures;

void DeleteGameAndTexturesFromScreen() {
    if (gDeleteGameAndTextures) gDeleteGameAndTextures();
    else DeleteCurrentGame();
}

void OpenScreenMessageBox(const wchar_t* title, const wchar_t* text, int) {
    Log(L"MESSAGE BOX: %s: %s", title ? title : L"", text ? text : L"");
}
