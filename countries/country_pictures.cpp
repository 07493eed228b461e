// A country's pictures and names: its name and skin, unit sheet, flag, unit-type names and map view.
#include "countries/country.h"

#include <atomic>

#include "countries/no_country_pictures.h"
#include "framework/preferences.h"
#include "kit/helpers.h"
#include "kit/paths.h"

#include "kit/poison.h"

namespace {

std::atomic<TextureHandle> gDefaultFlag = kNoTexture;

std::wstring Cut(std::wstring_view text) {
    return std::wstring(text.substr(0, static_cast<size_t>(cCountry::kNameLength - 1)));
}

// The slot of a unit type's name: types 0-6 in slots 0-6, 20-22 in 7-9, 40-45 in 10-15, 60 in 16.
int UnitTypeSlot(int unitType) {
    if (unitType >= 0 && unitType <= 6) return unitType;
    if (unitType >= 20 && unitType <= 22) return unitType - 13;
    if (unitType >= 40 && unitType <= 45) return unitType - 30;
    if (unitType == 60) return 16;
    return -1;
}

}  // namespace

void SetDefaultFlagTexture(TextureHandle handle) { gDefaultFlag = handle; }

void cCountry::SetName(std::wstring_view text) {
    name = Cut(text);
    skinName = name;
    LoadUnitSkin(gUnitsSkin);
}

void cCountry::SetSkinName(std::wstring_view text) {
    skinName = Cut(text);
    LoadUnitSkin(gUnitsSkin);
}

void cCountry::LoadUnitSkin(std::wstring_view skinFolderName) {
    unitSkinTexture.Reset();
    // Names from data files become path components: a traversal loads nothing.
    // A game read only to be checked looks for no picture at all.
    if (!IsSafeComponent(skinFolderName) || !IsSafeComponent(name) || !CountryPicturesLoadHere()) return;
    std::wstring path = L"data\\gfx\\[UnitsSkin]" + std::wstring(skinFolderName) + L"\\units_" + name + L".png";
    if (FileExists(path)) unitSkinTexture.Reset(LoadCountryTexture(path, eCountryPicture::kUnitSheet));
}

void cCountry::LoadFlag(std::wstring_view scenarioName) {
    flagTexture.Reset();
    if (!IsSafeComponent(name) || !CountryPicturesLoadHere()) return;
    std::wstring path;
    if (IsSafeComponent(scenarioName)) path = L"data\\scenarios\\" + std::wstring(scenarioName) + L"\\Flags\\" + name + L".png";
    if (path.empty() || !FileExists(path)) path = L"data\\gfx\\Flags\\" + name + L".png";
    if (FileExists(path)) flagTexture.Reset(LoadCountryTexture(path, eCountryPicture::kFlag));
}

TextureHandle cCountry::GetFlagTexture() const { return flagTexture.IsSet() ? flagTexture.Get() : gDefaultFlag.load(); }

const std::wstring* cCountry::GetUnitTypeName(int unitType) const {
    static const std::wstring kUnknown = L"Unknown";
    int slot = UnitTypeSlot(unitType);
    if (slot < 0) return &kUnknown;
    return unitTypeNames[slot] ? &*unitTypeNames[slot] : nullptr;
}

void cCountry::SetUnitTypeName(int slot, std::wstring_view text) {
    if (slot < 0 || slot >= kUnitTypeNameSlots) return;
    unitTypeNames[slot] = std::wstring(text);
}
