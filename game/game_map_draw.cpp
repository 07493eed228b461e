// The game's side of the map drawing: countries, units and orders as the drawing asks for them, the frame's
// map batch, and the scenario's decorations and minimap.
#include "game/game.h"

#include "countries/country.h"
#include "files/country_colours.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "kit/format.h"
#include "map/hex_map.h"
#include "map/map_screen.h"
#include "platform/render.h"
#include "units/unit.h"

#include "kit/poison.h"

void cGame::InstallMapDrawing() {
    previousDrawServices_ = SetMapDrawServices(this);
    // The map's view follows the screen the player chose (its fit zoom is worked out when the map loads).
    if (gResolutionX > 0 && gResolutionY > 0) {
        gMapGlobals.screenWidth = gResolutionX;
        gMapGlobals.screenHeight = gResolutionY;
    }
    // Flags and unit sheets come from the texture store unless something else (a test's recorder) serves them.
    if (CountryTextureLoader previous = SetCountryTextureLoader(nullptr))
        SetCountryTextureLoader(std::move(previous));
    else
        SetCountryTextureLoader([](const std::wstring& path, eCountryPicture) { return LoadTexture(path); });
    if (CountryTextureReleaser previous = SetCountryTextureReleaser(nullptr))
        SetCountryTextureReleaser(std::move(previous));
    else
        SetCountryTextureReleaser([](TextureHandle handle) { ReleaseTexture(handle); });
    gSkinGameHooks.loadEyecandies = [this](const std::wstring&) { LoadMapDecorations(); };
    // A units skin chosen during the game brings each country's own unit sheet and the skin's colours.
    gSkinGameHooks.loadCountryUnitSheets = [this] {
        for (const auto& country : countries) country->LoadUnitSkin(gUnitsSkin);
    };
    gSkinGameHooks.reloadCountryColours = [this](const std::wstring& unitsSkinFolder) {
        ReloadCountryColours(folderPattern, unitsSkinFolder, countries);
    };
}

void cGame::RemoveMapDrawing() {
    if (MapDrawServices() == this) SetMapDrawServices(previousDrawServices_ == this ? nullptr : previousDrawServices_);
    previousDrawServices_ = nullptr;
    gSkinGameHooks.loadEyecandies = nullptr;
    gSkinGameHooks.loadCountryUnitSheets = nullptr;
    gSkinGameHooks.reloadCountryColours = nullptr;
}

ArgbColour cGame::CountryColour(int countryId) const {
    const cCountry* country = CountryById(countryId);
    return country ? country->colors[0] : 0;
}

int cGame::CountryAlliance(int countryId) const {
    const cCountry* country = CountryById(countryId);
    return country ? country->alliance : 0;
}

uint32_t cGame::CountryFlag(int countryId) const {
    const cCountry* country = CountryById(countryId);
    return country ? country->GetFlagTexture() : 0;
}

int cGame::ViewingCountry() const { return controller.viewingCountry ? controller.viewingCountry->id : 0; }

void cGame::DrawUnit(cUnit& unit, float x, float y, float depth, int frame) const {
    if (auto* drawn = dynamic_cast<cJednostka*>(&unit)) drawn->Draw(x, y, depth, frame);
}

void cGame::DrawShipCounter(cUnit& unit, float x, float y, float depth, int) const {
    if (auto* ship = dynamic_cast<cJednostkaMorska*>(&unit)) ship->DrawShipCounter(x, y, depth, false, 0);
}

sHexCoord cGame::UnitHex(const cUnit& unit) const { return {unit.column, unit.row}; }

// Bit d: the player's assault plan against the unit has an attacker in direction d.
unsigned cGame::AssaultDirections(const cUnit& defender) const {
    const cAssaultPlan* plan = controller.assaultPlan.get();
    if (!plan || plan->defender != &defender) return 0u;
    unsigned directions = 0;
    for (int d = 0; d < cAssaultPlan::kSlots; ++d)
        if (plan->attackers[static_cast<size_t>(d)]) directions |= 1u << d;
    return directions;
}

void cGame::DrawMap(float) {
    if (!map || !gSprite) return;
    gMapGlobals.drawMode = gMapMode;
    DrawMapScreen(*map, true);
}

void cGame::RenderMinimap() {
    if (map) map->RenderMinimap();
}

void cGame::LoadMapDecorations() {
    if (!map) return;
    const std::wstring folder = Format(L"data\\scenarios\\%s", info.scenarioName);
    if (!map->LoadEyecandies(folder, &gMapSkin)) map->LoadEyecandies(folder, nullptr);
}

void cGame::LoadMinimap() {
    if (map) map->LoadMinimapImage(Format(L"data\\scenarios\\%s\\minimap.png", info.scenarioName));
}
