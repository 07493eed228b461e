// The yes/no question the save dialog asks before overwriting a save, and its answer.
#pragma once

#include <functional>
#include <string>

class cDialog;

struct sQuestionTexts {
    std::wstring title;
    std::wstring question;
    std::wstring yes;
    std::wstring yesHint;
    std::wstring no;
    std::wstring noHint;
};

// Opens the question over the owner; the owner hears the answer in OnResume, once the question has closed.
void OpenSaveQuestion(cDialog* owner, const sQuestionTexts& texts);
// Whether the last question was answered yes.
bool SaveQuestionAnswer();

// Stands in for the confirmation dialog (tests): opens nothing, keeps the texts.
extern std::function<void(cDialog* owner, const sQuestionTexts& texts)> gSaveQuestionOpener;
extern bool gSaveQuestionAnswer;
