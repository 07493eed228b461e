// Where the end of the impulse meets what other parts of the game fill: the sea battles and the report
// log. Each is one call, so that its owner can take it over whole.
#include "game/game.h"

#include "framework/string_base.h"
#include "game/sea_battle.h"
#include "kit/console.h"

#include "kit/poison.h"

// The sea battles of the impulse; the generator sets state 3 again when every battle is over.
void cGame::StartSeaBattleGeneration() {
    host_->PostInfoMessage(gStringBase.LookupText("please_wait"));
    seaBattleCounts.push_back(GenerateSeaBattles(*this));
}

// A report of the impulse for one country, into the report log.
void cGame::AddReport(int kind, int countryId, std::wstring_view text) {
    sReport report;
    report.kind = kind;
    report.countryId = countryId;
    report.text = text;
    AddReport(report);
}
