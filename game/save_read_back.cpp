// A save read back before it replaces the one before it: the load's own readers and checks, into a game that
// lives only for that.
#include "game/save_read_back.h"

#include <memory>
#include <utility>

#include "countries/no_country_pictures.h"
#include "game/game.h"
#include "game/game_host.h"
#include "kit/fatal_capture.h"
#include "kit/own_services.h"
#include "kit/quiet_log.h"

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

}  // namespace

std::wstring ReadBackSave(std::wstring_view folderPattern) {
    // The game is built, read and destroyed inside the thread's own services: no other thread ever meets it.
    cOwnServicesScope own;
    cFatalCaptureScope captured;
    cLogQuietScope quiet;
    cNoCountryPicturesScope noPictures;
    auto owned = std::make_unique<cReadBackHost>();
    const cReadBackHost& host = *owned;
    try {
        // The load's own reading of the folder, and nothing else of the load.
        const cGame game(std::move(owned), folderPattern, kStartSavedGame);
        return host.said;
    } catch (const cCapturedFatal& fatal) {
        return fatal.Line();
    }
}
