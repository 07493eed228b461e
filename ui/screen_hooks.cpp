// What the game screens ask of the program around them.
#include "ui/screen_hooks.h"

#include "game/game.h"
#include "ui/dialog_stack.h"
#include "ui/message_box.h"

#include "kit/poison.h"

std::function<void()> gDeleteGameAndTextures;

void DeleteGameAndTexturesFromScreen() {
    if (gDeleteGameAndTextures) gDeleteGameAndTextures();
    else DeleteCurrentGame();
}

void OpenScreenMessageBox(const wchar_t* title, const wchar_t* text, int layoutId) {
    OpenDialog(new cDialogTekstowy(text ? text : L"", title ? title : L"", layoutId), 0);
}
