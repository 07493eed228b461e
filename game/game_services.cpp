// The game as the rules' world: the unit world and the map services over the real countries and relations.
#include "game/game.h"

#include "countries/country.h"
#include "framework/preferences.h"
#include "game/game_players.h"
#include "kit/console.h"

#include "kit/poison.h"

int cGame::CurrentCountryId() {
    const cCountry* current = controller.GetCurrentCountry();
    return current ? current->id : 0;
}

int cGame::FogOfWar() { return gFogOfWar; }

void cGame::UnitRemoved(const cUnit& unit) {
    controller.ForgetUnit(&unit);
    for (const auto& player : computerPlayers)
        if (player) player->ForgetUnit(unit);
    Host().FleetsDialogForgetShip(unit);
}

void cGame::FleetRemoved(const cFleet& fleet) { Host().FleetsDialogForgetFleet(fleet); }

void cGame::ShowWarningBox(std::wstring_view caption, std::wstring_view text) {
    host_->ShowMessageBox(caption, text, cGameHost::eMessageIcon::kWarning);
}

cCountry* cGame::CountryById(int countryId) const { return const_cast<cCountryList&>(countries).ById(countryId); }

bool cGame::IsAlliedWith(int countryId, int otherId) const {
    const cCountry* country = countries.ById(countryId);
    if (!country) {
        // The same answer and line as the country's own check gives for a bad second ID.
        if (countryId == 0)
            Log(L"ERROR: Country ID parameter was 0 while checking alliance!");
        else
            Log(L"ERROR: country ID %i names no country (%i countries) while checking alliance!", countryId,
                countries.Count());
        return false;
    }
    return country->IsAlliedWith(countries, otherId);
}

bool cGame::IsAtWar(int countryId, int otherId) const { return relations.IsAtWar(countryId, otherId); }
