// The human end of turn: the hex occupancy check, the autosave, the play-by-e-mail hand-over and the status hint.
#include "game/human_turn_end.h"

#include "countries/country.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "game/pbem_registry.h"
#include "game/report_log.h"
#include "game/save_game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "map/hex_map.h"
#include "units/unit.h"

#include "kit/poison.h"

// Gives the player the prompt for the current command mode and closes his side of a turn, above
// all by passing an e-mail game to the next player. NotePbemPlayerHere records who plays at this
// machine, and PbemTurnGoesElsewhere compares a country's player with that record. When they
// differ, HandOverPbemTurn stops play, saves the game and tells the player whom it goes to. An
// event may cause the same hand-over: HandEventToItsPlayer first puts the interrupted pass into
// pbemHandOver, and TakeHandedOnEventPass takes it out again. pbemHandOver has to be filled before
// the save starts, and each access to it here holds the game lock.
const char* StatusBarHintKey(int commandMode) {
    // The position in the table is the command mode itself, so a new mode's key must go at its own
    // index.
    static const char* const kKeys[] = {
        "statusbar_hint_no_action",                       // 0
        "statusbar_hint_deploy_land_air_destination_hex",  // 1 deploy land
        "statusbar_hint_deploy_land_air_destination_hex",  // 2 deploy air
        "statusbar_hint_deploy_naval_destination_port",    // 3
        "statusbar_hint_move_destination_hex",             // 4
        "statusbar_hint_strategic_move_destination_hex",   // 5
        "statusbar_hint_paradrop_target_hex",              // 6
        "statusbar_hint_planning_attack",                  // 7
        "statusbar_hint_bombardment_target_hex",           // 8
        "statusbar_hint_air_fight_target_hex",             // 9
        "statusbar_hint_nuclear_bombardment_target_hex",   // 10
        "statusbar_hint_recon_hex",                        // 11
        "statusbar_hint_rebase_destination_hex",           // 12
        "statusbar_hint_fleet_move_destination_hex",       // 13
        "statusbar_hint_convoy_source_port",               // 14
        "statusbar_hint_convoy_destination_port",          // 15
        "statusbar_hint_invasion_target_port",             // 16
        "statusbar_hint_shore_bombardment_hex",            // 17
        "statusbar_hint_recon_from_sea_hex",               // 18
    };
    constexpr int kCount = static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]));
    // The 19 entries cover modes 0 to 18; -1 or 19 falls back to entry 0 instead of reading
    // outside the table.
    return commandMode >= 0 && commandMode < kCount ? kKeys[commandMode] : kKeys[0];
}

// With no unit in the orders dialog the cast yields null, and air bombardment gets its ordinary
// hint from the table.
void cGame::PostStatusBarHint(int commandMode) {
    // A carrier's strike picks its target as a bomber's does: the line says whose planes fly.
    const bool carrierStrike = commandMode == kModeAirBombardment &&
                               dynamic_cast<const cJednostkaMorska*>(controller.Orders().DialogUnit()) != nullptr;
    host_->PostInfoMessage(InfoMessageText(carrierStrike ? gStringBase.LookupText("statusbar_hint_carrier_strike_target_hex")
                                                         : gStringBase.LookupText(StatusBarHintKey(commandMode))));
}

// TellFailure receives the result whether or not the save worked; the caller gets only the yes or
// no.
bool cGame::Autosave() {
    const wchar_t* name = gStringBase.LookupText("autosave");
    const sSaveResult saved = saveGame_->Autosave(name);
    saveGame_->TellFailure(saved, name);
    return saved.Saved();
}

// Only reports and repairs nothing: each hex that fails gets a log line and its own message box.
// CloseHumanTurn calls it after the walking unit has arrived.
void cGame::CheckHexOccupancy() {
    if (!map) return;
    for (int row = 0; row < map->GetHeight(); ++row) {
        for (int column = 0; column < map->GetWidth(); ++column) {
            const sHex& hex = map->GetHex(column, row);
            const cUnit* unit = hex.unit;
            if (!unit) continue;
            std::wstring text, shown;
            // Water is tested first, so a unit on a sea hex is reported for that alone, even if
            // its own position differs too.
            if (hex.IsWater()) {
                text = Format(L"DBGINF: sea hex (%d, %d) is occupied by unit", column, row);
                shown = Format(gStringBase.LookupText("hex_check_sea_hex_%i_%i_holds_a_unit"), column, row);
            } else if (unit->column != column || unit->row != row) {
                const cCountry* owner = CountryById(unit->owner);
                text = Format(L"DBGINF: hex (%d, %d) is occupied by unit %s owned by %s which location field is "
                              L"different: (%d, %d)",
                              column, row, unit->GetName(), owner ? owner->name : std::wstring(L"nobody"), unit->column,
                              unit->row);
                shown = Format(gStringBase.LookupText("hex_check_hex_%i_%i_holds_%s_of_%s_placed_at_%i_%i"), column, row,
                               unit->GetName(), owner ? owner->name : std::wstring(L"-"), unit->column, unit->row);
            } else {
                continue;
            }
            // The log keeps its own line; the player reads the string base's.
            Log(text);
            host_->ShowMessageBox(gStringBase.LookupText("hex_check_title"), shown, cGameHost::eMessageIcon::kWarning);
        }
    }
}

// A senderPlayer of 0, which CloseHumanTurn passes after the placeholder's turn, means that no
// game ID is stored for a sender.
void cGame::HandOverPbemTurn(int senderPlayer, const cCountry& nextHuman) {
    // Whatever comes of the save, nothing more is played here: the worker, if it hands over, idles.
    SetState(kGameEndOfImpulse);
    pbemHandedOn_ = true;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        // Set before SavePbem runs, in a short lock scope of its own that ends before the save.
        pbemHandOver.addressee = nextHuman.pbemPlayer;
    }
    const std::wstring& name = info.pbemGameName;
    const wchar_t* title = gStringBase.LookupText("pbem_turn_end_title");
    // A name from a received Info.ini that is no plain folder name is neither registered nor saved.
    if (IsAcceptableSaveName(name) && senderPlayer > 0) StorePbemGameId(senderPlayer, name);
    if (const sSaveResult saved = saveGame_->SavePbem(name); !saved.Saved()) {
        // The autosave holds the turn: the player can load it and hand the turn over again.
        GameLockGuard lock(__FILE__, __LINE__);
        host_->OpenHandOverBox(title, PbemSaveFailureText(saved, name, info.scenarioName));
        return;
    }
    // If no player has the index, both strings stay empty and the message is shown without name
    // and address.
    std::wstring playerName, email;
    for (const sPbemPlayer& player : info.pbemPlayers)
        if (player.index == nextHuman.pbemPlayer) {
            playerName = player.name;
            email = player.email;
            break;
        }
    const std::wstring text =
        Format(gStringBase.LookupText("pbem_turn_end_message"), name, playerName, email, nextHuman.name);
    GameLockGuard lock(__FILE__, __LINE__);
    host_->OpenHandOverBox(title, text);
}

// A country that fails a condition leaves the earlier record as it was, so a computer's or the
// placeholder's turn does not erase it.
void cGame::NotePbemPlayerHere(const cCountry& country) {
    if (info.pbem && country.humanControlled && country.specialFlags != 1 && country.pbemPlayer > 0)
        pbemPlayerHere_ = country.pbemPlayer;
}

bool cGame::PbemTurnGoesElsewhere(const cCountry& country) const {
    // Read once, so both tests below see the same value. With player 1 here, a country of player 2
    // goes elsewhere; with 0, nobody noted yet, none does.
    const int here = pbemPlayerHere_.load();
    return info.pbem && country.humanControlled && country.specialFlags != 1 && country.pbemPlayer > 0 &&
           here > 0 && country.pbemPlayer != here;
}

// True means the game has been handed on and the event must not be answered here; false leaves it
// to this machine.
bool cGame::HandEventToItsPlayer(const cCountry& country, int eventId, std::vector<int> checkedEvents) {
    if (!PbemTurnGoesElsewhere(country)) {
        // The first answer given here names this machine's player, when no turn here did yet.
        NotePbemPlayerHere(country);
        return false;
    }
    Log(L"The event belongs to %s, played at another machine: the game goes to that player", country.name);
    {
        // His machine goes on with this pass: the event first, nothing checked here checked again.
        GameLockGuard lock(__FILE__, __LINE__);
        pbemHandOver.pendingEvent = eventId;
        // A negative eventId means no event is pending, so the list of checked ones is dropped
        // with it.
        pbemHandOver.checkedEvents = eventId >= 0 ? std::move(checkedEvents) : std::vector<int>{};
    }
    // The sender is above 0 here, since PbemTurnGoesElsewhere is true only once a player has been
    // noted.
    HandOverPbemTurn(pbemPlayerHere_.load(), country);
    return true;
}

// Hands the pending pass out once: a second call returns -1 and an empty list, so the same event
// is not resumed twice.
int cGame::TakeHandedOnEventPass(std::vector<int>& checkedEvents) {
    GameLockGuard lock(__FILE__, __LINE__);
    const int pending = pbemHandOver.pendingEvent;
    checkedEvents = std::move(pbemHandOver.checkedEvents);
    pbemHandOver.pendingEvent = -1;
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pbemHandOver.checkedEvents.clear();
    return pending;
}
