// Loading and starting a game in the program.
#include "ui/game_start.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "countries/country.h"
#include "framework/string_base.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "platform/app.h"
#include "ui/dialog.h"
#include "ui/dialog_stack.h"
#include "ui/message_box.h"
#include "ui/program_host.h"

#include "kit/poison.h"

namespace {

// A load's fatal error, carried out of the load to where the player can be told.
struct sLoadFailure {
    std::wstring line;
    int code = 1;
};

// Puts the fatal handler back however the load ends.
class cFatalHandlerScope {
public:
    explicit cFatalHandlerScope(FatalHandler handler) : previous_(SetFatalHandler(std::move(handler))) {}
    ~cFatalHandlerScope() { SetFatalHandler(std::move(previous_)); }
    cFatalHandlerScope(const cFatalHandlerScope&) = delete;
    cFatalHandlerScope& operator=(const cFatalHandlerScope&) = delete;

private:
    FatalHandler previous_;
};

// The game's message box with a load's error; its OK ends the program through the one way out of a fatal
// error, with the error's code and its line last in the log.
class cLoadFailureBox : public cDialogTekstowy {
public:
    cLoadFailureBox(std::wstring_view body, std::wstring_view title, std::wstring line, int code)
        : cDialogTekstowy(body, title), line_(std::move(line)), code_(code) {}
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override {
        cDialogTekstowy::OnGuiEvent(event, controlId, control);
        if (controlId != OkId()) return;
        Log(L"The game could not be loaded: ending with code %i", code_);
        FatalExit(line_, code_);
    }

private:
    std::wstring line_;
    int code_;
};

}  // namespace

void LoadShowingFailure(const sLoadRequest& request, std::unique_ptr<cGameHost> host) {
    // A test's handler, when one is installed, stays in charge of fatal errors.
    FatalHandler installed = SetFatalHandler(nullptr);
    const bool testHandler = static_cast<bool>(installed);
    SetFatalHandler(std::move(installed));
    if (testHandler) {
        LoadNewScenario(request, std::move(host));
        return;
    }
    std::optional<sLoadFailure> failure;
    {
        // The load's own tear-down runs on the way out (the game, its host and panels), as under a test's handler.
        cFatalHandlerScope scope([](const std::wstring& line, int code) { throw sLoadFailure{line, code}; });
        try {
            LoadNewScenario(request, std::move(host));
        } catch (const sLoadFailure& failed) {
            failure = failed;
        }
    }
    if (!failure) return;
    // The panels the failed load built go before the message: nothing of the game outlives it.
    DestroyRetiredDialogs();
    const std::wstring text = failure->line.empty() ? std::wstring(gStringBase.LookupText("load_failed_see_log"))
                                                    : failure->line;
    OpenDialog(new cLoadFailureBox(text, gStringBase.LookupText("load_failed_title"), failure->line, failure->code), 0);
}

void LoadGameInProgram(const sLoadRequest& request) { LoadShowingFailure(request, std::make_unique<cProgramHost>()); }

void StartLoadedGame() {
    cGame* game = CurrentGame();
    if (!game || game->GetState() != kGameLoaded) {
        Log(L"ERROR: no loaded game to start");
        return;
    }
    // Started from the command line, the game skipped the loading screen that starts the worker.
    game->StartAiThread();
    game->StartGame();
}

void StartDemoGame(int playerCountryId) {
    sLoadRequest request;
    request.folderPattern = kDemoScenarioPattern;
    request.mode = kStartNewGame;
    LoadGameInProgram(request);
    cGame* game = CurrentGame();
    if (!game) return;
    if (cCountry* player = game->countries.ById(playerCountryId)) {
        player->humanControlled = true;
        Log(L"Demo game: %s is the player's", player->name);
    }
    StartLoadedGame();
}
