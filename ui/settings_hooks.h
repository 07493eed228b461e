// How the settings dialog reloads a skin; tests count the loads instead of loading.
#pragma once

#include <functional>
#include <string>

struct sSkinLoaders {
    std::function<void(const std::wstring& name)> map;    // empty: LoadMapSkin
    std::function<void(const std::wstring& name)> units;  // empty: LoadUnitsSkin
};
extern sSkinLoaders gSkinLoaders;

void ReloadMapSkin(const std::wstring& name);
void ReloadUnitsSkin(const std::wstring& name);
