// The save dialog's overwrite question.
#include "ui/save_question.h"

#include "kit/console.h"

#include "kit/poison.h"

// Passes the overwrite question to the installed opener and keeps its answer, which stays no when
// there is no opener.
std::function<void(cDialog* owner, const sQuestionTexts& texts)> gSaveQuestionOpener;
bool gSaveQuestionAnswer = false;

void OpenSaveQuestion(cDialog* owner, const sQuestionTexts& texts) {
    // Cleared before asking, so an earlier yes cannot count for this question.
    gSaveQuestionAnswer = false;
    if (gSaveQuestionOpener) {
        gSaveQuestionOpener(owner, texts);
        return;
    }
    Log(L"ERROR: no confirmation dialog to ask \"%s\"", texts.question);
}

bool SaveQuestionAnswer() { return gSaveQuestionAnswer; }
