// The save dialog over a folder table (odd names, broken Info.ini files, leftovers), saving under a new and
// an existing name, refused and too long names, the longest name's question, and the Ctrl quick save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../game/save_test_support.h"
#include "scenario_fixture.h"
#include "game/map_input.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "kit/format.h"
#include "gui/dxut_list_box.h"
#include "kit/helpers.h"
#include "kit/text_codec.h"
#include "platform/app.h"
#include "platform/test_events.h"
#include "platform/text.h"
#include "prefs_fixture.h"
#include "ui/confirm_dialogs.h"
#include "ui/dialog_zapisu_gry.h"

namespace {

namespace fs = std::filesystem;

class SaveDialog : public PrefsScreens {
protected:
    void SetUp() override {
        PrefsScreens::SetUp();
        UseSaveTexts();
        PutFixture(folder, "data/scenarios/Fixture", false);
        game.Load(MakeFolderPattern(eGameFolder::kScenarios, L"Fixture"), false);
        game->Saves().clock = sLocalTime{2041, 3, 4, 5, 6};
        game->SetState(kGamePlayerTurn);
    }
    void TearDown() override {
        if (window) {
            HoldCtrl(false);
            DestroyAppWindow();
        }
        PrefsScreens::TearDown();
    }
    cDialogZapisuGry* Open() {
        auto* dialog = new cDialogZapisuGry(*game);
        OpenDialog(dialog, 0);
        return dialog;
    }
    std::vector<std::wstring>& calls() { return dynamic_cast<cRecordingHost&>(game->Host()).calls; }
    static CDXUTListBox* List(cDialogZapisuGry* d) {
        return dynamic_cast<CDXUTListBox*>(d->FindControlById(cDialogZapisuGry::kList));
    }
    static CDXUTEditBox* Name(cDialogZapisuGry* d) {
        return dynamic_cast<CDXUTEditBox*>(d->FindControlById(cDialogZapisuGry::kName));
    }
    static std::vector<std::vector<std::wstring>> Rows(cDialogZapisuGry* d) {
        std::vector<std::vector<std::wstring>> rows;
        for (int i = 0; i < List(d)->GetSize(); ++i) rows.push_back(List(d)->GetItem(i)->cells);
        return rows;
    }
    static void SaveAs(cDialogZapisuGry* d, const std::wstring& name) {
        Name(d)->SetText(name.c_str());
        d->OnGuiEvent(EVENT_BUTTON_CLICKED, cDialogZapisuGry::kSave, d->FindControlById(cDialogZapisuGry::kSave));
    }
    static void ClickRow(cDialogZapisuGry* d, const std::wstring& folder) {
        for (int i = 0; i < List(d)->GetSize(); ++i)
            if (List(d)->GetItem(i)->Cell(0) == folder) List(d)->SelectItem(i, false);
        d->OnGuiEvent(EVENT_LISTBOX_SELECTION, cDialogZapisuGry::kList, List(d));
    }
    // The text dialog's caption as the string base has it now (another test may have loaded the English one).
    static std::wstring Caption() { return L"text dialog: " + std::wstring(gStringBase.LookupText("save_game")) + L" | "; }
    static void HoldCtrl(bool down) {
        PushSdlKey("Left Ctrl", down, down ? kTestCtrl : 0);
        PumpMessages();
    }
    void PutSave(const std::string& name, const std::string& info) {
        folder.MakeFolder("data/save/" + name);
        if (!info.empty()) folder.Put("data/save/" + name + "/Info.ini", info);
    }
    cLoadedGame game;
    bool window = false;  // the key state comes from a window's events
};

const char kInfo[] = "[General_ENG]\r\nName=Europe 1941\r\n[Save]\r\nTurn=7\r\nDate=01.02.41 10:00\r\n";

}  // namespace

TEST_F(SaveDialog, TheListShowsEachReadableSaveInNameOrder) {
    const std::string longName(200, 'z');
    // Bytes with no section or key in them: the file reads, and every value takes its default.
    std::string noise;
    SeedRandom(29);
    for (int i = 0; i < 512; ++i) {
        char c = static_cast<char>(RandomRange(1, 255));
        noise += (c == '[' || c == '=' || c == '\n' || c == '\r') ? 'x' : c;
    }
    PutSave("Normal", kInfo);
    PutSave("NoInfo", "");
    PutSave("Noise", noise);
    PutSave("Win 100%", kInfo);
    PutSave("a;b|c", kInfo);
    PutSave(longName, kInfo);
    PutSave(".Normal.saving", kInfo);
    PutSave(".left-over", kInfo);
    folder.Put("data/save/NotAFolder", "x");
    cDialogZapisuGry* dialog = Open();
    const std::vector<std::wstring> europe = {L"Europe 1941", L"7", L"01.02.41 10:00"};
    auto row = [&](const std::wstring& name, std::vector<std::wstring> rest) {
        rest.insert(rest.begin(), name);
        return rest;
    };
    const std::vector<std::vector<std::wstring>> expected = {
        row(L"Noise", {L"Unknown name", L"1", L"--.--.-- --:--"}),
        row(L"Normal", europe),
        row(L"Win 100%", europe),
        row(L"a;b|c", europe),
        row(DecodeUtf8(longName), europe),
    };
    EXPECT_EQ(Rows(dialog), expected);
    EXPECT_EQ(List(dialog)->GetSelectedIndex(), -1) << "nothing selected at first";
    EXPECT_EQ(std::wstring(Name(dialog)->GetText()), gStringBase.LookupText("save_game_default_name"));
    EXPECT_EQ(game->GetState(), kGamePaused) << "the game waits while the dialog is open";

    // A rescan keeps the selected row without its event (which would copy its name into the box).
    List(dialog)->SelectItem(2, false);
    Name(dialog)->SetText(L"typed");
    dialog->ScanSaveFolders();
    EXPECT_EQ(List(dialog)->GetSelectedIndex(), 2);
    EXPECT_EQ(std::wstring(Name(dialog)->GetText()), L"typed");
    ClickRow(dialog, L"a;b|c");
    EXPECT_EQ(std::wstring(Name(dialog)->GetText()), L"a;b|c") << "a click copies the whole folder name";
    for (const std::wstring& call : calls()) EXPECT_EQ(call.find(L"text dialog"), std::wstring::npos) << "a plain click saves nothing";
}

TEST_F(SaveDialog, NewNamesSaveAtOnceExistingOnesAskFirst) {
    cDialogZapisuGry* dialog = Open();
    calls().clear();
    SaveAs(dialog, L"t1");
    EXPECT_EQ(calls(), std::vector<std::wstring>{Caption() + L"saved as <t1>"});
    ASSERT_EQ(Rows(dialog).size(), 1u);
    EXPECT_EQ(Rows(dialog)[0][0], L"t1");
    EXPECT_EQ(gTopDialog, dialog);

    // The same name asks; No leaves every byte of the save as it was.
    const auto before = Snapshot(folder.Path("data/save/t1"));
    game->Saves().clock = sLocalTime{2042, 1, 1, 1, 1};
    calls().clear();
    SaveAs(dialog, L"  t1 ");
    auto* question = dynamic_cast<cDialogPotwierdzenia*>(gTopDialog);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(dialog->OverwritePending());
    question->OnGuiEvent(EVENT_BUTTON_CLICKED, cDialogPotwierdzenia::kNoId, question->FindControlById(cDialogPotwierdzenia::kNoId));
    EXPECT_EQ(gTopDialog, dialog);
    EXPECT_FALSE(dialog->OverwritePending());
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(Snapshot(folder.Path("data/save/t1")), before);

    // Yes saves, tells, and lists.
    SaveAs(dialog, L"t1");
    question = dynamic_cast<cDialogPotwierdzenia*>(gTopDialog);
    ASSERT_NE(question, nullptr);
    question->OnGuiEvent(EVENT_BUTTON_CLICKED, cDialogPotwierdzenia::kYesId, question->FindControlById(cDialogPotwierdzenia::kYesId));
    EXPECT_EQ(calls(), std::vector<std::wstring>{Caption() + L"saved as <t1>"});
    EXPECT_NE(Snapshot(folder.Path("data/save/t1")), before);
    EXPECT_EQ(Rows(dialog).size(), 1u);

    // Blanks beyond ASCII are trimmed as the ASCII ones: a no-break and an ideographic space about t1 name t1.
    calls().clear();
    SaveAs(dialog, L"\u3000t1\u00A0");
    question = dynamic_cast<cDialogPotwierdzenia*>(gTopDialog);
    ASSERT_NE(question, nullptr) << "the save of t1 is not overwritten unasked";
    question->OnGuiEvent(EVENT_BUTTON_CLICKED, cDialogPotwierdzenia::kNoId, question->FindControlById(cDialogPotwierdzenia::kNoId));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(Rows(dialog).size(), 1u);
    EXPECT_EQ(game->GetState(), kGamePaused) << "saving keeps the dialog and the pause";
}

// A save's name is only its folder's, which the disk keeps in UTF-8: a name beyond Windows-1252 is saved,
// listed and asked about exactly as typed, never as question marks.
TEST_F(SaveDialog, ANameOutsideWindows1252IsSavedAndListedExactly) {
    cDialogZapisuGry* dialog = Open();
    const std::wstring names[] = {L"\u0141\u00F3d\u017A \u03A9mega", L"Ma\u0142gorzata \u0416 \U0001F600",
                                  L"Zo\u00EB \u20AC"};
    size_t listed = 0;
    for (const std::wstring& name : names) {
        SCOPED_TRACE(EncodeUtf8(name));
        calls().clear();
        SaveAs(dialog, name);
        EXPECT_EQ(calls(), std::vector<std::wstring>{Caption() + L"saved as <" + name + L">"});
        EXPECT_TRUE(fs::is_directory(folder.Path("data/save/" + EncodeUtf8(name))));
        ++listed;
        const auto rows = Rows(dialog);
        ASSERT_EQ(rows.size(), listed);
        EXPECT_NE(std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row[0] == name; }), rows.end());
        EXPECT_TRUE(game->Saves().FolderExists(name)) << "the same name again asks first";
    }
}

TEST_F(SaveDialog, RefusedAndTooLongNamesAndTheLongestNamesQuestion) {
    cDialogZapisuGry* dialog = Open();
    for (const std::wstring& name :
         {std::wstring(L".."), std::wstring(L"a/b"), std::wstring(L"   "), std::wstring(L"\u00A0\u3000")}) {
        calls().clear();
        SaveAs(dialog, name);
        EXPECT_EQ(gTopDialog, dialog) << "no question for a name the save refuses";
        EXPECT_EQ(calls(), std::vector<std::wstring>{Caption() + L"refused <" + name + L">"});
    }
    // A name of 54 characters saves; a longer one sharing them is refused aloud, never cut onto that save.
    const std::wstring cut(54, L'k');
    calls().clear();
    SaveAs(dialog, cut);
    EXPECT_EQ(calls(), std::vector<std::wstring>{Caption() + L"saved as <" + cut + L">"});
    const auto saved = Snapshot(folder.Path("data/save/" + std::string(54, 'k')));
    calls().clear();
    SaveAs(dialog, cut + L"-longer");
    EXPECT_EQ(gTopDialog, dialog) << "no question for a name too long";
    EXPECT_EQ(calls(), std::vector<std::wstring>{Caption() + L"longer than 54 <" + cut + L"-longer>"});
    EXPECT_EQ(Snapshot(folder.Path("data/save/" + std::string(54, 'k'))), saved);
    // Saving under the 54 characters again asks about that folder.
    SaveAs(dialog, cut);
    auto* question = dynamic_cast<cDialogPotwierdzenia*>(gTopDialog);
    ASSERT_NE(question, nullptr) << "an existing save is never overwritten unasked";
    auto* text = dynamic_cast<CDXUTStatic*>(question->FindControlById(cDialogPotwierdzenia::kTextId));
    ASSERT_NE(text, nullptr);
    // The question names that folder, cut with an ellipsis where the question is narrower than the name (a
    // name without spaces cannot wrap), so that it stays in its frame.
    const std::wstring shown = text->GetText();
    const std::wstring format = gStringBase.LookupText("save_overwrite_question_%s");
    const size_t at = format.find(L"%s");
    ASSERT_NE(at, std::wstring::npos);
    const std::wstring before = format.substr(0, at), after = format.substr(at + 2);
    ASSERT_TRUE(shown.size() >= before.size() + after.size() && shown.starts_with(before) && shown.ends_with(after))
        << EncodeUtf8(shown);
    const std::wstring named = shown.substr(before.size(), shown.size() - before.size() - after.size());
    const bool whole = named == cut;
    const bool cutShort = named.size() > 1 && named.back() == L'\u2026' && cut.starts_with(named.substr(0, named.size() - 1));
    EXPECT_TRUE(whole || cutShort) << EncodeUtf8(named);
    const FontId font = TextFontOf(*question, *text);
    EXPECT_LE(TextWidth(font, L"\"" + named + L"\""), text->GetWidth());
    EXPECT_TRUE(cutShort || TextWidth(font, L"\"" + cut + L"\"") <= text->GetWidth());
    EXPECT_EQ(Rows(dialog).size(), 1u);
}

TEST_F(SaveDialog, CtrlClickSavesAtOnceOnlyWhileCtrlIsHeld) {
    PutSave("Old", kInfo);
    ASSERT_EQ(CreateAppWindow(L"Brinevale test", 320, 240, false), S_OK);
    window = true;
    PumpMessages();
    cDialogZapisuGry* dialog = Open();
    // Ctrl held when the game paused: the map's flag stays set, but the key is up now.
    gCtrlDown = true;
    HoldCtrl(false);
    calls().clear();
    ClickRow(dialog, L"Old");
    EXPECT_EQ(std::wstring(Name(dialog)->GetText()), L"Old");
    EXPECT_FALSE(fs::exists(folder.Path("data/save/Old/units.csv"))) << "no overwrite unasked";
    EXPECT_EQ(gTopDialog, dialog);

    HoldCtrl(true);
    ASSERT_TRUE(IsKeyDown(VK_CONTROL));
    ClickRow(dialog, L"Old");
    EXPECT_GT(Snapshot(folder.Path("data/save/Old")).size(), 1u) << "saved into the row's folder";
    EXPECT_EQ(std::count(calls().begin(), calls().end(), Caption() + L"saved as <Old>"), 0) << "silently";
    EXPECT_EQ(gTopDialog, nullptr);
    EXPECT_EQ(game->GetState(), kGamePlayerTurn);
    gCtrlDown = false;
}

TEST_F(SaveDialog, ExitResumesPlay) {
    cDialogZapisuGry* dialog = Open();
    dialog->OnGuiEvent(EVENT_BUTTON_CLICKED, cDialogZapisuGry::kExit, dialog->FindControlById(cDialogZapisuGry::kExit));
    EXPECT_EQ(gTopDialog, nullptr);
    EXPECT_EQ(game->GetState(), kGamePlayerTurn);
    EXPECT_EQ(calls().back(), L"game input");
}
