// The scenario list.
#include "ui/scenario_menu.h"

#include <algorithm>

#include "countries/scenario_constants.h"
#include "framework/gui_frame.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "game/game.h"
#include "files/game_folders.h"
#include "game/game_host.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_edit_box.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_labelled.h"
#include "gui/dxut_list_box.h"
#include "gui/dxut_memo.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "ui/game_start.h"
#include "ui/loading_menu.h"
#include "ui/main_menu.h"

#include "kit/poison.h"

// Runs the menu that lists scenarios, saved games and pbem games and starts the chosen one. The
// tab sets listMode_, and FillList then reads the matching folder through AddEntry into the list
// and entries_, with each row's data holding its index in entries_. Selecting a row makes
// ShowSelectedEntry read that folder again and fill the detail boxes; starting one puts the
// loading screen in gCurrentMenu and passes a request to gLoadScenario. The constructor leaves the
// list empty, so FillList must follow it, as OpenScenarioMenu does.
std::function<std::unique_ptr<cGameHost>()> gMakeGameHost;

// The default loader, held in a variable so that it can be replaced. The host comes from
// gMakeGameHost; if that is unset or returns null, a cHeadlessHost takes its place, so the load
// always receives a host.
std::function<void(const sLoadRequest&)> gLoadScenario = [](const sLoadRequest& request) {
    std::unique_ptr<cGameHost> host = gMakeGameHost ? gMakeGameHost() : nullptr;
    if (!host) host = std::make_unique<cHeadlessHost>();
    LoadShowingFailure(request, std::move(host));
};

namespace {

constexpr const wchar_t* kNoValue = L"-";

struct sLabelledBox {
    int valueId;
    int labelId;
    const char* labelKey;
};
constexpr sLabelledBox kBoxes[] = {
    {cScenarioMenu::kAuthor, cScenarioMenu::kAuthorLabel, "scenario_author"},
    {cScenarioMenu::kVersion, cScenarioMenu::kVersionLabel, "scenario_version"},
    {cScenarioMenu::kDuration, cScenarioMenu::kDurationLabel, "scenario_duration"},
};
constexpr sLabelledBox kSaveBoxes[] = {
    {cScenarioMenu::kSaveDate, cScenarioMenu::kSaveDateLabel, "scenario_save_date"},
    {cScenarioMenu::kSaveTurn, cScenarioMenu::kSaveTurnLabel, "scenario_save_turn"},
};

// Any mode other than the two saved ones reads the scenarios folder, which covers kModeNewGame.
eGameFolder FolderOfMode(int mode) {
    switch (mode) {
        case cScenarioMenu::kModeSavedGame:
            return eGameFolder::kSaves;
        case cScenarioMenu::kModePbemGame:
            return eGameFolder::kPbem;
        default:
            return eGameFolder::kScenarios;
    }
}

// A control that is missing or of another type makes the cast null, and the text is then dropped
// without an error.
void SetBoxText(cMenu& menu, int id, const std::wstring& text) {
    if (auto* box = dynamic_cast<CDXUTEditBox*>(menu.FindControlById(id))) box->SetText(text.c_str());
}

void SetMemoText(cMenu& menu, int id, const std::wstring& text) {
    if (auto* memo = dynamic_cast<CDXUTMemo*>(menu.FindControlById(id))) memo->SetText(text.c_str());
}

// The save's own day as the game's calendar showed it, from its date and its scenario's impulses, and its turn.
// A day that cannot be known (no scenario's calendar, no month) is "-", never another day.
std::wstring SavedDayAndTurn(const sFolderListInfo& info) {
    cScenarioConstants constants;
    // The result tells whether the scenario's calendar could be read; without it a day after the
    // first turn cannot be worked out.
    const bool calendar = constants.Load(info.scenarioName, true);
    const sStartDayLabel day = CalendarDayOf(info.saveDate, info.turn, info.displayed, constants);
    // On turn 1 the day stored in the save is enough by itself. A save at turn 1 with a displayed
    // day still shows its date when the scenario is gone, while one at turn 7 shows "-".
    const bool startDay = info.turn == 1 && info.displayed.day > 0;
    // The month is checked in either case, so FormatCalendarDay is only given months 1 to 12.
    const bool known = (calendar || startDay) && day.month >= 1 && day.month <= 12;
    return Format(gStringBase.LookupText("scenario_save_day_%s_turn_%i"),
                  known ? FormatCalendarDay(day.day, day.month, day.year) : std::wstring(kNoValue), info.turn);
}

CDXUTListBox* ListOf(cMenu& menu) { return dynamic_cast<CDXUTListBox*>(menu.FindControlById(cScenarioMenu::kList)); }

}  // namespace

cScenarioMenu::cScenarioMenu() {
    Log(L"----- SinglePlayer Menu -----");
    // The slot is shared under a fixed number, so what it held is released before this menu's
    // wallpaper is loaded.
    gTextureSlots[kWallpaperSlot].Release();
    gTextureSlots[kWallpaperSlot].Load(L"data\\gfx\\wallpaper_scenario.png", 1, 1);

    if (CDXUTStatic* title = CreateLayoutStatic(kTitle, gStringBase.LookupText("scenario_title"))) {
        title->SetTextElement(2);
        title->textFormat = DT_CENTER | DT_VCENTER;
    }
    if (CDXUTTabFrame* tabs = CreateLayoutTabFrame(kTabs)) {
        tabs->AddTab(gStringBase.LookupText("scenario_tab_new_game"), 0, 0, -1);
        tabs->AddTab(gStringBase.LookupText("scenario_tab_load_game"), 1, kSaveDateLabel, kSaveTurn);
        tabs->AddTab(gStringBase.LookupText("scenario_tab_load_pbem_game"), 2, kSaveDateLabel, kSaveTurn);
    }
    Log(L"----- Adding listbox");
    if (CDXUTListBox* list = CreateLayoutListBox(kList, 0)) {
        Log(L"----- Setting columns");
        list->SetColumns(gStringBase.LookupText("scenarios_list_new_game_columns"), {60, 20, 20});
        Log(L"----- Setting columns sort type");
        list->SetColumnSortTypes({LIST_SORT_TEXT, LIST_SORT_LEADING_INT, LIST_SORT_NONE});
        list->SetCellsCut(true);  // the names of scenarios, saves and games come from their folders
    }
    Log(L"----- Adding other GUI components");
    for (const sLabelledBox& box : kBoxes)
        CreateLabelledValueBox(this, box.valueId, kNoValue, nullptr, box.labelId, gStringBase.LookupText(box.labelKey));
    CreateLabelledMemo(this, kDescription, L"", nullptr, kDescriptionLabel,
                       gStringBase.LookupText("scenario_description"));
    CreateLabelledMemo(this, kGoals, L"", nullptr, kGoalsLabel, gStringBase.LookupText("scenario_goals"));
    CreateLabelledValueBox(this, kMapSize, kNoValue, nullptr, kMapSizeLabel,
                           gStringBase.LookupText("scenario_map_size"));

    // The largest square that fits the picture's rectangle, centred in it.
    sLayoutRect place = GuiLayout::Get(kPicture);
    // A place of 300 by 200 at x 10 gives a side of 200 and a picture at x 60, with y unchanged.
    // The lower bound of 0 keeps a negative layout size from reaching the image.
    int side = std::max(0, std::min(place.width, place.height));
    CDXUTImage* picture = nullptr;
    CreateImage(kPicture, gTextureSlots[kPictureSlot].texture, sRect{0, 0, 512, 512},
                place.x + (place.width - side) / 2, place.y + (place.height - side) / 2, side, side, 0, false,
                &picture);
    // Hidden until ShowPicture has loaded a picture for the selected entry.
    if (picture) picture->Show(false);

    for (const sLabelledBox& box : kSaveBoxes) {
        CreateLabelledValueBox(this, box.valueId, kNoValue, nullptr, box.labelId, gStringBase.LookupText(box.labelKey));
        // Shown by the saved-game tabs only.
        for (int id : {box.valueId, box.labelId})
            if (CDXUTControl* control = FindControlById(id)) control->Show(false);
    }
    CreateLayoutButton(kStart, gStringBase.LookupText("scenario_new_game_start"),
                       gStringBase.LookupText("scenario_new_game_start_hint"));
    CreateLayoutButton(kBack, gStringBase.LookupText("scenario_back"), gStringBase.LookupText("scenario_back_hint"));
    // Matches the first tab and the columns set above, so a FillList called before any tab event
    // lists the scenarios.
    listMode_ = kModeNewGame;
    CreateVersionLabel(this);
    SetVisible(true);
    Log(L"----- End");
}

// The row's data leads to the entry, not the row number, because a sorted list no longer has its
// rows in the order of entries_. A missing row or an index outside entries_ gives an empty
// pattern.
const std::wstring& cScenarioMenu::RowPattern(int row) const {
    // The method returns a reference, so the empty result needs an object that outlives the call.
    static const std::wstring kNone;
    CDXUTListBox* list = ListOf(const_cast<cScenarioMenu&>(*this));
    sListRow* item = list ? list->GetItem(row) : nullptr;
    if (!item || item->data < 0 || static_cast<size_t>(item->data) >= entries_.size()) return kNone;
    return entries_[static_cast<size_t>(item->data)].pattern;
}

void cScenarioMenu::FillList() {
    CDXUTListBox* list = ListOf(*this);
    if (!list) return;
    SetMemoText(*this, kDescription, L"");
    SetMemoText(*this, kGoals, L"");
    list->Clear();
    // Cleared together with the list, since the row data are indexes into this vector; clearing
    // only one would leave rows pointing at the wrong entries.
    entries_.clear();

    switch (listMode_) {
        case kModeNewGame:
            Log(L"----- Setting columns");
            list->SetColumns(gStringBase.LookupText("scenarios_list_new_game_columns"), {70, 15, 15});
            Log(L"----- Setting columns sort types");
            list->SetColumnSortTypes({LIST_SORT_TEXT, LIST_SORT_LEADING_INT, LIST_SORT_PRODUCT});
            Log(L"----- done");
            break;
        case kModeSavedGame:
            // The date column holds a whole calendar day and time; its day first, it sorts by no number of its own.
            list->SetColumns(gStringBase.LookupText("scenarios_list_saved_game_columns"), {28, 28, 44});
            list->SetColumnSortTypes({LIST_SORT_TEXT, LIST_SORT_TEXT, LIST_SORT_NONE});
            break;
        default:
            list->SetColumns(gStringBase.LookupText("scenarios_list_saved_pbem_columns"), {28, 28, 44});
            list->SetColumnSortTypes({LIST_SORT_TEXT, LIST_SORT_TEXT, LIST_SORT_NONE});
            break;
    }

    // Row 0 is selected unless the loop finds the entry that was shown last.
    int chosen = 0;
    bool found = false;
    for (const std::wstring& name : ListVisibleFolders(FolderOfMode(listMode_))) {
        // AddEntry can return a key without adding a row, as for a tutorial folder. Comparing the
        // sizes shows whether a row was added, and the size before the call is then that row's
        // number.
        int rowsBefore = list->GetSize();
        std::wstring key = AddEntry(name);
        if (!found && list->GetSize() > rowsBefore && key == gLastScenarioName) {
            chosen = rowsBefore;
            found = true;
        }
    }
    list->SelectItem(chosen, true);
    EnableControlById(kStart, list->GetSize() > 0);
    if (CDXUTControl* start = FindControlById(kStart)) {
        // An empty tab says what would fill it.
        static constexpr const char* kEmptyTabHints[] = {"scenario_start_hint_no_scenarios",
                                                         "scenario_start_hint_no_saved_games",
                                                         "scenario_start_hint_no_pbem_games"};
        // Turns the mode into an index of the hints above, in the same order as the tabs.
        const int tab = listMode_ == kModeNewGame ? 0 : listMode_ == kModeSavedGame ? 1 : 2;
        start->SetHint(gStringBase.LookupText(list->GetSize() > 0 ? "scenario_new_game_start_hint" : kEmptyTabHints[tab]));
    }
    if (list->GetSize() == 0) {
        // Nothing to describe: no details of an entry of another tab stay on show.
        for (int id : {kAuthor, kVersion, kDuration, kMapSize, kSaveDate, kSaveTurn}) SetBoxText(*this, id, kNoValue);
        if (CDXUTControl* picture = FindControlById(kPicture)) picture->Show(false);
    }
}

// Adds one folder as a row and returns the key FillList compares with gLastScenarioName: the
// scenario's name for a new game, the folder name for a save. An empty key means the folder was
// refused or its information was not found.
std::wstring cScenarioMenu::AddEntry(const std::wstring& folderName) {
    Log(L"----- Adding scenario: %s", folderName);
    eGameFolder kind = FolderOfMode(listMode_);
    // A folder name from the disk becomes a path only when it is a plain component.
    if (!IsSafeComponent(folderName)) return {};
    std::wstring pattern = MakeFolderPattern(kind, folderName);
    sFolderListInfo info = ReadFolderListInfo(kind, folderName, gStringBase.GetLanguageCode());
    if (!info.found) return {};
    std::vector<std::wstring> cells;
    std::wstring key;
    if (listMode_ == kModeNewGame) {
        cells = ScenarioListCells(info);
        key = info.name;
    } else {
        cells = SavedGameListCells(folderName, info);
        key = folderName;
    }
    // A folder with this file gets no row, although its key is still returned.
    if (FileExists(PatternFile(pattern, L"tutorial.csv"))) return key;
    CDXUTListBox* list = ListOf(*this);
    if (!list) return key;
    Log(L"-------- Adding");
    // The entry goes in first because the row's data is its index. If AddRow then fails, the entry
    // stays in the vector with no row leading to it.
    entries_.push_back({folderName, pattern});
    // Whole cells: a ';' in a folder or game name must not shift the columns.
    if (FAILED(list->AddRow(L"", static_cast<intptr_t>(entries_.size() - 1)))) return key;
    // The row was added with empty text and gets its finished cells here, so they are not split at
    // separators.
    if (sListRow* row = list->GetItem(list->GetSize() - 1)) row->cells = std::move(cells);
    Log(L"-------- done");
    return key;
}

// Gives null when there is no list, no selection or an index outside entries_, and callers must
// check for it. The pointer leads into entries_, so it must not be kept across a FillList.
const cScenarioMenu::sEntry* cScenarioMenu::SelectedEntry() const {
    CDXUTListBox* list = ListOf(const_cast<cScenarioMenu&>(*this));
    if (!list || list->GetNextSelectedIndex(-1) < 0) return nullptr;
    intptr_t data = list->GetSelectedData();
    if (data < 0 || static_cast<size_t>(data) >= entries_.size()) return nullptr;
    return &entries_[static_cast<size_t>(data)];
}

void cScenarioMenu::ShowSelectedEntry() {
    const sEntry* entry = SelectedEntry();
    if (!entry) return;
    eGameFolder kind = FolderOfMode(listMode_);
    // The folder is read again on each selection, because entries_ keeps only its name and
    // pattern.
    sFolderListInfo info = ReadFolderListInfo(kind, entry->folderName, gStringBase.GetLanguageCode());
    // Remembered so that a later fill of the new-game list can select the same scenario again.
    gLastScenarioName = info.name;
    SetBoxText(*this, kAuthor, info.author);
    SetBoxText(*this, kVersion, info.version);
    SetBoxText(*this, kDuration,
               Format(gStringBase.LookupText("scenario_duration_%s_to_%s_%i_turns"), info.startDate, info.endDate,
                      info.turns));
    SetBoxText(*this, kMapSize, Format(L"%ix%i", info.sizeX, info.sizeY));
    // The save boxes belong to the saved-game tabs, so a scenario leaves them untouched.
    if (listMode_ != kModeNewGame) {
        // A save without the key shows none: never the entry shown before it.
        SetBoxText(*this, kSaveDate, info.hasSaveDate ? SaveDateShown(info.date) : std::wstring(kNoValue));
        SetBoxText(*this, kSaveTurn, info.hasSaveTurn ? SavedDayAndTurn(info) : std::wstring(kNoValue));
    }
    SetMemoText(*this, kDescription, info.description);
    SetMemoText(*this, kGoals, info.objectives);
    ShowPicture(*entry);
}

void cScenarioMenu::ShowPicture(const sEntry& entry) {
    auto* picture = dynamic_cast<CDXUTImage*>(FindControlById(kPicture));
    if (!picture) return;
    // The control is hidden and loses its texture before the slot loads another, so it never draws
    // one the slot has replaced. If the load fails, it simply stays hidden.
    picture->Show(false);
    picture->SetTexture(0);
    cTexture& slot = gTextureSlots[kPictureSlot];
    // A save without a picture of its own shows the one of the scenario it was made from.
    const std::wstring path = ListPicturePath(FolderOfMode(listMode_), entry.folderName);
    // An empty path means no picture was found and is treated as a failed load, without asking the
    // slot to open it.
    const HRESULT loaded = path.empty() ? E_FAIL : slot.Load(path.c_str(), 1, 1);
    if (SUCCEEDED(loaded) && slot.texture) {
        picture->SetTexture(slot.texture);
        picture->SetSourceRect(sRect{0, 0, 512, 512});
        picture->Show(true);
    }
}

void cScenarioMenu::StartSelectedEntry() {
    const sEntry* entry = SelectedEntry();
    if (!entry) return;
    sLoadRequest request;
    // The request is filled in before gCurrentMenu changes, because entry points into this menu's
    // own vector.
    request.folderPattern = entry->pattern;
    // Saved and pbem games start the same way; the pattern alone tells their folders apart.
    request.mode = listMode_ == kModeNewGame ? kStartNewGame : kStartSavedGame;
    // The loading screen retires this one; this screen lives on until the handler has returned.
    gCurrentMenu = new cLoadingMenu(request.mode);
    // Calling an empty std::function throws, so an unset loader is skipped.
    if (gLoadScenario) gLoadScenario(request);
}

void cScenarioMenu::OnGuiEvent(unsigned event, int controlId, CDXUTControl*) {
    switch (controlId) {
        case kTabs:
            if (auto* tabs = dynamic_cast<CDXUTTabFrame*>(FindControlById(kTabs))) {
                static constexpr int kModes[] = {kModeNewGame, kModeSavedGame, kModePbemGame};
                // The clamp keeps the index inside the three modes: a selected tab of -1 counts as
                // the first one.
                listMode_ = kModes[std::clamp(tabs->GetSelectedTab(), 0, 2)];
            }
            // The mode has to be set first, since FillList takes the folder, the columns and the
            // empty-tab hint from it.
            FillList();
            break;
        case kList:
            if (event == EVENT_LISTBOX_SELECTION) {
                Log(L"sp12");
                ShowSelectedEntry();
                Log(L"sp23");
            } else if (event == EVENT_LISTBOX_ITEM_DBLCLK) {
                // Checked here as well as in StartSelectedEntry, because the log line below reads
                // the entry's pattern.
                const sEntry* entry = SelectedEntry();
                if (!entry) break;
                Log(L"sp34");
                Log(Format(gStringBase.LookupText("loading_scenario_from_%s"), entry->pattern));
                StartSelectedEntry();
                Log(L"sp45");
            }
            break;
        case kStart:
            // Tested before the wallpaper is released, so a press with nothing selected leaves the
            // screen as it is.
            if (!SelectedEntry()) break;
            gTextureSlots[kWallpaperSlot].Release();
            StartSelectedEntry();
            break;
        case kBack:
            ReturnToMainMenu();
            break;
        default:
            break;
    }
}

void cScenarioMenu::OnKeyboard(unsigned key, bool keyDown, bool) {
    if (key == VK_ESCAPE && keyDown) ReturnToMainMenu();
}

void cScenarioMenu::OnRender(float elapsed) {
    // Drawn from back to front: the wallpaper, then the frame, then the controls, each covering
    // what came before.
    DrawMenuWallpaper(gTextureSlots[kWallpaperSlot].texture);
    sLayoutRect inner = GuiLayout::Get(kFrameInner), outer = GuiLayout::Get(kFrameOuter);
    DrawSkinnedFrame(inner.x, inner.y, inner.width, inner.height, 6,
                     sIntRect{outer.x, outer.y, outer.width, outer.height});
    Draw(elapsed);
}

void ReturnToMainMenu() {
    // The wallpaper is released here because both ways back, the button and Escape, pass through
    // this function.
    gTextureSlots[cScenarioMenu::kWallpaperSlot].Release();
    gCurrentMenu = new cMainMenu();
}

void OpenScenarioMenu() {
    auto* menu = new cScenarioMenu();
    gCurrentMenu = menu;
    // The menu is already the current one when its list is filled, so anything that the selection
    // sets off finds it in gCurrentMenu.
    menu->FillList();
}
