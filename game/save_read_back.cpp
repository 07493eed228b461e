// A save read back before it replaces the one before it: the load's own readers and checks, into a game that
// lives only for that.
#include "game/save_read_back.h"

#include <memory>
#include <utility>

#include "countries/no_country_pictures.h"
#include "game/game.h"
#include "game/game_host.h"
#include "game/read_back_mode.h"
#include "kit/fatal_capture.h"
#include "kit/quiet_log.h"
#include "map/hex_map.h"
#include "map/topography.h"

#include "kit/poison.h"

namespace {

// Nothing shows; the first box the load would show (a row it drops, holders it cannot name) is kept: a save
// that makes its load say something does not load as it was written.
class cReadBackHost : public cHeadlessHost {
public:
    void ShowMessageBox(std::wstring_view caption, std::wstring_view text, eMessageIcon) override { Keep(caption, text); }
    void OpenTextDialog(std::wstring_view caption, std::wstring_view text) override { Keep(caption, text); }

    std::wstring said;

private:
    void Keep(std::wstring_view caption, std::wstring_view text) {
        if (said.empty()) said = std::wstring(caption) + L": " + std::wstring(text);
    }
};

// What a saved game's load reads, in its order; what it computes for play is left out.
void ReadSavedGame(cGame& game) {
    game.InitAfterLoad(game.folderPattern);
    game.ResetCitySupplyTables();
    game.LoadCitySupplyFiles();
    game.strategicMovement->Init(game.countries.Count());
    game.LoadTopographyFile();
    game.LoadReportLog();
    game.LoadAutoEvents();
    game.LoadPbemHandOverFile();
}

}  // namespace

std::wstring ReadBackSave(std::wstring_view folderPattern) {
    // The map's reader sets the zoom that fits the screen; the game on screen keeps its own.
    const float zoom = gMapGlobals.currentZoom;
    std::wstring refusal;
    {
        cReadBackMode mode;
        cFatalCaptureScope captured;
        cLogQuietScope quiet;
        cNoCountryPicturesScope noPictures;
        auto owned = std::make_unique<cReadBackHost>();
        const cReadBackHost& host = *owned;
        try {
            std::unique_ptr<cGame> game = std::make_unique<cGame>(std::move(owned), folderPattern, kStartSavedGame);
            ReadSavedGame(*game);
            refusal = host.said;
        } catch (const cCapturedFatal& fatal) {
            refusal = fatal.Line();
        }
    }
    gMapGlobals.currentZoom = zoom;
    return refusal;
}
