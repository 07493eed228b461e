// The dialogs that ask for an answer: yes/no, a line of text, a choice from a list, the end of the turn;
// and the new-turn notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "framework/sound_effects.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_list_box.h"
#include "tests/game/game_fixture.h"
#include "ui/confirm_dialogs.h"
#include "ui/new_turn_notice.h"
#include "ui/program_host.h"

namespace {

using AnswerDialogs = DialogFixture;

// The dialog comes back as a bare pointer, and no test deletes it: Open puts it on the stack, its
// answer closes it, and DestroyRetiredDialogs disposes of it. Yes has control id 705 and No 706,
// the ids the owner is told.
cDialogPotwierdzenia* Question() {
    return new cDialogPotwierdzenia(L"Title", L"Really?", L"Yes", L"yes hint", L"No", L"no hint");
}

}  // namespace

// Each row asks a fresh question and answers it by key or click. Three results must agree: the
// global gConfirmationAnswer, the id sent to the owner, and the empty dialog stack.
TEST_F(AnswerDialogs, AConfirmationAnswersItsOwnerAndCloses) {
    const struct {
        const char* how;
        unsigned key;  // 0: click on `button`
        int button;
        bool withOwner;
        bool answer;
        // What the owner should receive. The 0 in the row without an owner is not compared with
        // anything, because the expected list is empty there.
        int answerId;
        // The clicks are expected to leave a sound in the recorder and the keys none, so sounds is
        // cleared at the start of each row.
        bool sound;
    } cases[] = {
        {"Escape", 27, 0, true, false, 706, false}, {"Enter", 13, 0, true, true, 705, false},
        {"yes", 0, 705, true, true, 705, true},     {"no", 0, 706, true, false, 706, true},
        {"yes, no owner", 0, 705, false, true, 0, true},
    };
    for (const auto& c : cases) {
        cAnswerRecorder owner;
        sounds.clear();
        // The global starts as the opposite of the expected answer, so a leftover value cannot
        // pass. For Escape it starts true, must be false once the question is open, and stays
        // false; for Enter it starts false and must turn true.
        gConfirmationAnswer = !c.answer;
        auto* dialog = Open(Question());
        EXPECT_FALSE(gConfirmationAnswer) << "cleared when asked";
        if (c.withOwner) dialog->SetOwner(&owner);
        if (c.key) Key(*dialog, c.key);
        else Click(*dialog, c.button);
        EXPECT_EQ(gConfirmationAnswer, c.answer) << c.how;
        // The recorder is declared before the dialog opens and outlives its closing, so its list
        // can still be read here. Comparing the whole list also catches an answer sent twice.
        EXPECT_EQ(owner.answers, c.withOwner ? std::vector<int>{c.answerId} : std::vector<int>{}) << c.how;
        EXPECT_TRUE(gOpenDialogs.empty()) << c.how;
        EXPECT_EQ(!sounds.empty(), c.sound) << c.how;
        // Closing takes the dialog off gOpenDialogs but leaves the object to this call. It runs
        // while owner is still in scope, since the dialog holds a pointer to it.
        DestroyRetiredDialogs();
    }
}

// A disband cannot be taken back: Enter keeps the unit as Escape does, Keep stands where every question has its
// safe answer (the second button), and only a click on Disband disbands.
TEST_F(AnswerDialogs, TheDisbandQuestionKeepsTheUnitUnlessDisbandIsClicked) {
    // Three of the four ways must give 706, the second button's id; a click on 705 alone gives
    // 705. Enter is the row that differs from the plain question above, where it answers 705.
    const struct {
        const char* how;
        unsigned key;  // 0: click on `button`
        int button;
        int answerId;
    } cases[] = {{"Enter", 13, 0, 706}, {"Escape", 27, 0, 706}, {"Keep", 0, 706, 706}, {"Disband", 0, 705, 705}};
    for (const auto& c : cases) {
        cAnswerRecorder owner;
        auto* dialog = Open(NewDisbandQuestion(L"Disband Arland Infantry 1?"));
        dialog->SetOwner(&owner);
        // The cast gives null both for a missing control and for one of another type, so the two
        // ASSERT_NE lines cover both cases before the captions are read.
        auto* keep = dynamic_cast<CDXUTButton*>(dialog->FindControl(cDialogPotwierdzenia::kNoId, DXUT_CONTROL_BUTTON));
        auto* disband = dynamic_cast<CDXUTButton*>(dialog->FindControl(cDialogPotwierdzenia::kYesId, DXUT_CONTROL_BUTTON));
        ASSERT_NE(keep, nullptr);
        ASSERT_NE(disband, nullptr);
        EXPECT_EQ(std::wstring(keep->GetText()), gStringBase.LookupText("disband_no"));
        EXPECT_EQ(std::wstring(disband->GetText()), gStringBase.LookupText("disband_yes"));
        if (c.key) Key(*dialog, c.key);
        else Click(*dialog, c.button);
        EXPECT_EQ(owner.answers, std::vector<int>{c.answerId}) << c.how;
        // The expected flag follows from the id: 705 means true, 706 means false.
        EXPECT_EQ(gConfirmationAnswer, c.answerId == 705) << c.how;
        EXPECT_TRUE(gOpenDialogs.empty()) << c.how;
        DestroyRetiredDialogs();
    }
}

// The owner opens a follow-up from its answer: put beneath the closing child, it is on top afterwards.
TEST_F(AnswerDialogs, AFollowUpOpenedFromTheAnswerEndsOnTop) {
    // An owner that reacts to the answer instead of recording it. It lives on the test's stack and
    // is not opened as a dialog itself; it is there to receive OnGuiEvent.
    class cFollowingOwner : public cDialog {
    public:
        cFollowingOwner() : cDialog(-1) {}
        void OnGuiEvent(unsigned, int controlId, CDXUTControl*) override {
            // This runs inside the question's own answer, while the question is still on the
            // stack. The -1 asks for a place beneath the top dialog, so the closing question does
            // not take the new one with it.
            if (controlId == 705) OpenDialog(new cDialogTekstowyStandIn(), -1);
        }
        // An empty dialog whose layout id, 8000, is what the test recognises it by afterwards.
        class cDialogTekstowyStandIn : public cDialog {
        public:
            cDialogTekstowyStandIn() : cDialog(8000, 0, 0, 100, 100) {}
        };
    } owner;
    auto* question = Open(Question());
    question->SetOwner(&owner);
    Key(*question, 13);
    // One dialog left means the question is gone and the follow-up stayed. The assertion stops the
    // test before gTopDialog is dereferenced with nothing open.
    ASSERT_EQ(gOpenDialogs.size(), 1u);
    EXPECT_EQ(gTopDialog->GetLayoutId(), 8000);
}

// A name the files keep up to 99 characters: a longer one is refused as typed, never cut on its way.
TEST_F(AnswerDialogs, TextInputHoldsUpTo99Characters) {
    // The lengths stand on both sides of the limit: 99 is the last one kept and 100 the first one
    // refused. Length 0 is kept too, so an empty text is a valid answer here and replaces the old
    // one.
    const struct {
        size_t typed;
        bool kept;
    } cases[] = {{0, true}, {99, true}, {100, false}, {150, false}};
    for (const auto& c : cases) {
        cAnswerRecorder owner;
        auto* dialog = Open(new cDialogPobraniaTekstu(L"Name", L"New name:", L"Old"));
        // Opening the dialog already puts the given text in the result. That is why a refusal or a
        // cancel is later expected to leave "Old" and not an empty string.
        EXPECT_EQ(gTextInputResult, L"Old");
        dialog->SetOwner(&owner);
        auto* edit = static_cast<CDXUTEditBox*>(dialog->FindControl(698, DXUT_CONTROL_EDITBOX));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->HasFocus());
        edit->SetText(std::wstring(c.typed, L'n').c_str());
        Key(*dialog, 13);
        EXPECT_EQ(gTextInputResult, c.kept ? std::wstring(c.typed, L'n') : L"Old") << c.typed;
        EXPECT_EQ(owner.answers, c.kept ? std::vector<int>{699} : std::vector<int>{}) << c.typed;
        // A refused text leaves the dialog open, so the test closes it before the next row. A kept
        // one has closed itself.
        if (!c.kept) CloseTopDialogs(1);
        DestroyRetiredDialogs();
    }
    // This recorder serves both dialogs below, so its answers add up: 700 from the cancel, then
    // 699 from OK, giving {700, 699} at the end.
    cAnswerRecorder owner;
    auto* dialog = Open(new cDialogPobraniaTekstu(L"Name", L"New name:", L"Old"));
    dialog->SetOwner(&owner);
    static_cast<CDXUTEditBox*>(dialog->FindControl(698, DXUT_CONTROL_EDITBOX))->SetText(L"Changed");
    Key(*dialog, 27);
    EXPECT_EQ(gTextInputResult, L"Old") << "cancel keeps the text given";
    EXPECT_EQ(owner.answers, std::vector<int>{700});
    DestroyRetiredDialogs();
    // Enter typed into the focused line answers OK, once.
    dialog = Open(new cDialogPobraniaTekstu(L"Name", L"New name:", L"Old"));
    dialog->SetOwner(&owner);
    auto* edit = static_cast<CDXUTEditBox*>(dialog->FindControl(698, DXUT_CONTROL_EDITBOX));
    edit->SetText(L"Typed");
    // The character goes to the edit box itself and not through the dialog's key handling as in
    // the rows above. Handling Enter in both places would show up as a second 699 in the list.
    edit->HandleWindowMessage(WM_CHAR, 13, 1);
    EXPECT_EQ(gTextInputResult, L"Typed");
    EXPECT_EQ(owner.answers, (std::vector<int>{700, 699}));
    EXPECT_TRUE(gOpenDialogs.empty());
}

// Every text asked for is a name kept in a Windows-1252 file: one the file holds is handed back exactly as
// typed; one it cannot hold is refused as it is typed, the reason in place of the prompt, OK disabled and
// Enter answering nothing, until the text fits again.
TEST_F(AnswerDialogs, ANameOutsideWindows1252IsRefusedAsItIsTyped) {
    LoadEnglishTexts();
    // The rows below compare the prompt with whatever LookupText returns, so a missing or wrong
    // text could match itself. Pinning the wording here first rules that out.
    ASSERT_EQ(std::wstring(gStringBase.LookupText("text_refusal_not_cp1252")),
              L"only the letters of Western European languages fit in the game's files");
    const struct {
        // One foreign letter is enough for a refusal, as in the second row. The euro, trade mark
        // and OE signs lie above U+00FF in Unicode yet have places in Windows-1252, so a test for
        // codes up to 255 would wrongly refuse them.
        const wchar_t* typed;
        const char* refusal;  // nullptr: kept
    } cases[] = {
        {L"\u0141\u00F3d\u017A \u03A9mega", "text_refusal_not_cp1252"},
        {L"Ma\u0142gorzata", "text_refusal_not_cp1252"},
        {L"Panzer \U0001F600", "text_refusal_not_cp1252"},
        {L"Panzer;Lehr", "text_refusal_separator"},
        {L"Zo\u00EB \u00C6lfric \u20AC\u2122 \u0152uvre", nullptr},
        {L"Home Fleet", nullptr},
    };
    for (const auto& c : cases) {
        const bool kept = !c.refusal;
        const std::wstring reason = kept ? L"" : gStringBase.LookupText(c.refusal);
        cAnswerRecorder owner;
        auto* dialog = Open(new cDialogPobraniaTekstu(L"Name", L"New name:", L""));
        dialog->SetOwner(&owner);
        auto* edit = static_cast<CDXUTEditBox*>(dialog->FindControl(698, DXUT_CONTROL_EDITBOX));
        auto* prompt = static_cast<CDXUTStatic*>(dialog->FindControl(697, DXUT_CONTROL_STATIC));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(prompt, nullptr);
        // One message goes out per wchar_t. With the 16-bit wchar_t of Windows the emoji arrives
        // as two surrogate halves, and the next assertion checks that both stay in the line
        // although the name is refused.
        for (const wchar_t* p = c.typed; *p; ++p) edit->HandleWindowMessage(WM_CHAR, static_cast<WPARAM>(*p), 1);
        ASSERT_EQ(std::wstring(edit->GetText()), c.typed) << "typed as it is";
        EXPECT_EQ(std::wstring(prompt->GetText()), kept ? L"New name:" : reason);
        EXPECT_EQ(dialog->FindControlById(699)->IsEnabled(), kept);
        // Set after the dialog has opened, because opening writes the result as well. If Enter is
        // refused, this marker must still be there.
        gTextInputResult = L"before";
        edit->HandleWindowMessage(WM_CHAR, 13, 1);
        if (kept) {
            EXPECT_EQ(gTextInputResult, c.typed);
            EXPECT_EQ(owner.answers, std::vector<int>{699});
            EXPECT_TRUE(gOpenDialogs.empty());
            DestroyRetiredDialogs();
            // A kept name has closed its dialog, so the steps below, which use the controls again,
            // are for refused names.
            continue;
        }
        EXPECT_EQ(gTextInputResult, L"before") << "nothing handed back";
        EXPECT_TRUE(owner.answers.empty());
        ASSERT_EQ(gTopDialog, dialog) << "the dialog stays for the name to be typed again";
        // Back to a name the files hold: the prompt and OK come back.
        edit->SetText(L"Lodz");
        // The letter typed after the replacement makes the edit box handle a character again, now
        // with a text that fits. The prompt and the OK button are then read anew.
        edit->HandleWindowMessage(WM_CHAR, 'a', 1);
        EXPECT_EQ(std::wstring(prompt->GetText()), L"New name:");
        EXPECT_TRUE(dialog->FindControlById(699)->IsEnabled());
        edit->HandleWindowMessage(WM_CHAR, 13, 1);
        EXPECT_EQ(owner.answers, std::vector<int>{699});
        DestroyRetiredDialogs();
    }
}

TEST_F(AnswerDialogs, AListChoiceHandsBackTheChosenRowsInListOrder) {
    // The addresses of these four ints serve as the row data, which makes each row distinct; their
    // values are not read.
    int rows[4] = {};
    const struct {
        const char* what;
        bool multi;
        std::vector<int> select;  // rows selected, in the order clicked
        unsigned key;
        std::vector<void*> result;
        int answer;
    } cases[] = {
        {"single, nothing chosen", false, {}, 13, {}, 727},
        {"single", false, {2}, 13, {&rows[2]}, 727},
        {"multiple, in list order", true, {3, 0, 2}, 13, {&rows[0], &rows[2], &rows[3]}, 727},
        {"cancel", true, {1}, 27, {}, 728},
    };
    for (const auto& c : cases) {
        cAnswerRecorder owner;
        // The result starts with a row that no case expects, so the empty results prove that the
        // dialog clears it. The cancel case even selects that same row 1 and must still hand back
        // nothing.
        gListChoiceResult = {&rows[1]};
        auto* dialog = Open(new cDialogPobraniaListy(L"Fleets", L"Choose:"));
        dialog->SetOwner(&owner);
        CDXUTListBox* list = dialog->List();
        ASSERT_NE(list, nullptr);
        list->SetListStyle(c.multi ? CDXUTListBox::kMultiSelection : 0);
        for (int& row : rows) list->AddRow(L"row", reinterpret_cast<intptr_t>(&row));
        for (int index : c.select) {
            // Multiple selection is a flag on each row and keeps no order of clicking. Rows
            // flagged 3, 0, 2 therefore come back as 0, 2, 3.
            if (c.multi) list->GetItem(index)->selected = true;
            else list->SelectItem(index, false);
        }
        Key(*dialog, c.key);
        EXPECT_EQ(gListChoiceResult, c.result) << c.what;
        // Confirming with nothing chosen still answers 727, so an owner tells it from a cancel,
        // 728, by the id and not by the empty result.
        EXPECT_EQ(owner.answers, std::vector<int>{c.answer}) << c.what;
        DestroyRetiredDialogs();
    }
}

TEST_F(AnswerDialogs, TheEndTurnBoxEndsTheTurnOnceAndRemembersNotToAsk) {
    const struct {
        bool tick;
        unsigned key;
        bool ended;
        const char* stored;  // "InterfaceSettings/ConfirmEndTurn" in Settings.ini afterwards, "" unwritten
    } cases[] = {{true, 13, true, "false"}, {false, 13, true, "true"}, {true, 27, false, ""}, {false, 27, false, ""}};
    for (const auto& c : cases) {
        sCodeGame game;
        // An empty file is written and loaded for each row, so any text found in it afterwards was
        // stored by the box.
        game.folder.Put("Settings.ini", "");
        Settings::Load(L"Settings.ini");
        game->SetCurrentCountry(game->countries.ById(1));
        game->SetState(kGamePlayerTurn);
        cProgramHost host;
        host.ToggleDialog(343);
        ASSERT_NE(gTopDialog, nullptr);
        auto* box = dynamic_cast<cDialogPotwKoncaTury*>(gTopDialog);
        ASSERT_NE(box, nullptr);
        if (c.tick) static_cast<CDXUTCheckBox*>(box->FindControl(707, DXUT_CONTROL_CHECKBOX))->SetCheckedState(true, false, false);
        // True means that the dialog took the key. The same key is sent again at once to show that
        // it is not taken twice and, further down, that one turn was ended and not two.
        EXPECT_TRUE(host.TopDialogTakesKey(c.key, true, false));
        EXPECT_FALSE(host.TopDialogTakesKey(c.key, true, false)) << "closed: the second press reaches the map";
        const auto& calls = game.host->calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), L"computer turn"), c.ended ? 1 : 0);
        EXPECT_EQ(game->GetState(), c.ended ? kGameComputerTurn : kGamePlayerTurn);
        EXPECT_EQ(gSkipEndTurnConfirmation, c.ended && c.tick);
        const std::string ini = std::filesystem::exists("Settings.ini") ? ReadBytes("Settings.ini") : "";
        // The tick means "do not ask again", so the stored value is its opposite: ticked gives
        // "ConfirmEndTurn = false". After Escape the file must stay empty even when the box was
        // ticked.
        if (*c.stored) EXPECT_NE(ini.find(std::string("ConfirmEndTurn = ") + c.stored), std::string::npos) << ini;
        else EXPECT_EQ(ini, "");
        DestroyRetiredDialogs();
        game->EndGame();
    }
    // The settings are global and outlast the game of each row, so they go back to the built-in
    // values for the tests that follow.
    Settings::ResetToBuiltIns();
}

// The same command, 343, opens the box and closes it again. The box is looked up by its own id,
// 701, which differs from the command's number.
TEST_F(AnswerDialogs, ThePanelCommandTogglesTheEndTurnBox) {
    cProgramHost host;
    host.ToggleDialog(343);
    ASSERT_NE(FindOpenDialog(701), nullptr);
    host.ToggleDialog(343);
    EXPECT_EQ(FindOpenDialog(701), nullptr);
}

using NewTurnNotice = DialogFixture;

TEST_F(NewTurnNotice, NamesTheCountryAndClosesOnAReleaseAfterItOpened) {
    sCodeGame game;
    cProgramHost host;
    // The left button is held at (50, 50) before the notice opens. Without this the notice would
    // not be tested against the end of a click that began before it.
    gHint.TrackMouse(true, false, 50, 50);  // the click that leads to the notice is down
    host.OpenNewTurnNotice(1);
    auto* notice = dynamic_cast<cDialogNowejTury*>(gTopDialog);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(static_cast<CDXUTStatic*>(notice->FindControl(733, DXUT_CONTROL_STATIC))->GetText(), L"Arland: your turn");
    EXPECT_NE(notice->FindControlById(732), nullptr);
    const struct {
        const char* what;
        bool left;
        int x;
        bool open;
    } steps[] = {{"a move", false, 60, true}, {"still a move", false, 70, true}, {"a press", true, 70, true},
                 {"its release", false, 70, false}};
    // The release of the opening click was dropped when the notice opened: it comes first, unseen.
    RunQueuedMainThreadJobs();
    // Each step gives the same mouse state to the hint tracker and then to the host. Moves with
    // the button up must not count as a release; the notice closes when a press at 70 is followed
    // by its release.
    for (const auto& s : steps) {
        gHint.TrackMouse(s.left, false, s.x, 50);
        host.TopDialogTakesMouse(s.left, false, false, false, false, 0, s.x, 50);
        EXPECT_EQ(gTopDialog == notice, s.open) << s.what;
    }
}

TEST_F(NewTurnNotice, EnterOrEscapeCloseIt) {
    sCodeGame game;
    // Each key gets its own host and a newly opened notice, here for country 2, because the key
    // before it has closed the last one.
    for (unsigned key : {13u, 27u}) {
        cProgramHost host;
        host.OpenNewTurnNotice(2);
        ASSERT_NE(gTopDialog, nullptr);
        host.TopDialogTakesKey(key, true, false);
        EXPECT_EQ(gTopDialog, nullptr) << key;
        DestroyRetiredDialogs();
    }
}
