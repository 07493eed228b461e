// The player's preferences and the delay table.
#include "framework/preferences.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kit/console.h"
#include "kit/game_lock.h"
#include "framework/string_base.h"
#include "platform/app.h"

#include "kit/poison.h"

// Fills process-wide preference values from one INI store and writes back through the same store.
// Loading reads each key with a fallback, converts or clamps some of the values, and hands the
// frame pause and the lock tracing to the code that applies them. The store stays in memory
// afterwards, and saving the zoom writes all of it, so a resolution corrected while loading
// reaches the file only then. Resetting undoes both the values and the settings handed on.
cIniFile gSettingsIni;

int gResolutionX = 0;
int gResolutionY = 0;
bool gWindowed = false;
int gFrameDelay = 0;
bool gShowUnit = true;
bool gShowUnitName = true;
std::wstring gUnitsSkin = L"Counters";
bool gDynamicAppearance = true;
std::wstring gMapSkin = L"Normal";
float gZoomLevel = 1.0f;
bool gShowGrid = true;
bool gShowCityName = false;
bool gShowAPLeft = false;
bool gShowWeather = false;
bool gShowSeaZoneName = false;
int gOwnershipMode = 0;
int gMapMode = 0;
// Starting values and the fallbacks for a missing key are separate sets: the border mode starts at
// 2 but becomes 0 when a loaded file lacks the key, and the fog of war goes from 3 to 0 likewise.
// ResetToBuiltIns repeats the starting values, so a change here belongs there too.
int gBorderMode = 2;
bool gShowSeaZonesBorders = true;
uint32_t gBorderColor = 0xFFFFFFFFu;
int gFogOfWar = 3;
bool gShowAlliesActions = true;
int gMinimapOwnershipMode = 0;
bool gSkipEndTurnConfirmation = false;
int gSeaBattleTimeout = 2;
float gMusicVolume = 0.0f;
float gSfxVolume = 0.0f;

// The row order is the index into gDelays, so moving a row changes which delay its readers get.
// The array length is fixed by kDelayCount: a surplus row does not compile, while a lacking one
// would leave a null key for Load to read.
const std::array<sDelaySetting, kDelayCount> DelaySettingsTable = {{
    {"Delay/ControlHint", "delay_control_hint", 157},
    {"Delay/AICombatResult", "delay_ai_combat_result", 160},
    {"Delay/HumanCombatResult", "delay_human_combat_result", 163},
    {"Delay/HumanDeployAfter", "delay_human_deploy_after", 166},
    {"Delay/HumanReconAfter", "delay_human_recon_after", 169},
    {"Delay/AIMoveBefore", "delay_ai_move_before", 116},
    {"Delay/AIMoveBetween", "delay_ai_move_between", 119},
    {"Delay/AIMoveAfter", "delay_ai_move_after", 122},
    {"Delay/AICombatBefore", "delay_ai_combat_before", 125},
    {"Delay/AICombatAfter", "delay_ai_combat_after", 128},
    {"Delay/AIDeployBefore", "delay_ai_deploy_before", 131},
    {"Delay/AIDeployAfter", "delay_ai_deploy_after", 134},
    {"Delay/AIReplacementBefore", "delay_ai_replacement_before", 137},
    {"Delay/AIReplacementAfter", "delay_ai_replacement_after", 140},
    {"Delay/HumanMoveBetween", "delay_human_move_between", 143},
}};

std::array<float, kDelayCount> gDelays = {};

namespace Settings {

// Integer division rounds down: a limit of 60 gives 16 ms, and a limit above 1000 gives 0, the
// same as no limit.
int FrameDelayOf(int fpsLimit) { return fpsLimit > 0 ? static_cast<int>(1000u / static_cast<unsigned>(fpsLimit)) : 0; }

// Each step shifts the colour up one byte and adds the next component: 255, 128, 0, 0 becomes
// 0xFF800000. Unsigned arithmetic makes an overflow wrap instead of being undefined.
uint32_t BorderColorOf(int a, int r, int g, int b) {
    uint32_t color = static_cast<uint32_t>(a);
    color = color * 256u + static_cast<uint32_t>(r);
    color = color * 256u + static_cast<uint32_t>(g);
    return color * 256u + static_cast<uint32_t>(b);
}

// For 1.1 the float is about 1.10000002, so the product is just above 110; taking off 0.001 before
// rounding up gives 110 and not 111. A real fraction still rounds up, 125.5 to 126.
int ZoomPercentOf(float zoomLevel) {
    // A level read as n / 100 in single precision is a hair above n / 100 for some n; plain rounding up
    // would save n + 1 and let the zoom creep on every save.
    double percent = std::ceil(static_cast<double>(zoomLevel) * 100.0 - 1e-3);
    // Converting a double outside the int range is undefined, so both ends are tested before the
    // cast. The test is negated because a comparison with NaN is false.
    if (!(percent > INT_MIN)) return INT_MIN;  // NaN too
    if (percent > INT_MAX) return INT_MAX;
    return static_cast<int>(percent);
}

// The clamp works on the whole number before the division: 150 gives 1.0, -5 gives 0.0 and 35
// gives 0.35.
float VolumeOf(int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f; }

// Even the largest delay, 3600000, is far below 2^24, so a float holds each millisecond value
// exactly.
float DelayOf(int milliseconds) { return static_cast<float>(std::clamp(milliseconds, kMinDelay, kMaxDelay)); }

// A new preference has to be added here as well, or its loaded value survives the reset.
void ResetToBuiltIns() {
    gSettingsIni = cIniFile();
    gResolutionX = 0;
    gResolutionY = 0;
    gWindowed = false;
    gFrameDelay = 0;
    SetFramePause(gFrameDelay);
    gShowUnit = true;
    gShowUnitName = true;
    gUnitsSkin = L"Counters";
    gDynamicAppearance = true;
    gMapSkin = L"Normal";
    gZoomLevel = 1.0f;
    gShowGrid = true;
    gShowCityName = false;
    gShowAPLeft = false;
    gShowWeather = false;
    gShowSeaZoneName = false;
    gOwnershipMode = 0;
    gMapMode = 0;
    gBorderMode = 2;
    gShowSeaZonesBorders = true;
    gBorderColor = 0xFFFFFFFFu;
    gFogOfWar = 3;
    gShowAlliesActions = true;
    gMinimapOwnershipMode = 0;
    gSkipEndTurnConfirmation = false;
    gSeaBattleTimeout = 2;
    gMusicVolume = 0.0f;
    gSfxVolume = 0.0f;
    gDelays.fill(0.0f);
    SetGameLockTracing(false);
}

bool Load(const std::wstring& fileName) {
    Log(L"Loading settings...");
    if (!gSettingsIni.Load(fileName)) {
        // Without the file the built-in screen of 0 x 0 would find no layout and end the program.
        gResolutionX = kDefaultResolutionX;
        gResolutionY = kDefaultResolutionY;
        gWindowed = true;
        return false;
    }
    cIniFile& ini = gSettingsIni;
    // A missing key alone falls back to 1024 or 768. A zero or negative value in either key
    // replaces both, so a usable width is not kept beside a replaced height.
    gResolutionX = ini.GetInteger("Main/ResolutionX", kMissingKeyResolutionX);
    gResolutionY = ini.GetInteger("Main/ResolutionY", kMissingKeyResolutionY);
    if (gResolutionX <= 0 || gResolutionY <= 0) {
        gResolutionX = kDefaultResolutionX;
        gResolutionY = kDefaultResolutionY;
        // The file keeps the screen the game runs at.
        ini.SetInteger("Main/ResolutionX", gResolutionX);
        ini.SetInteger("Main/ResolutionY", gResolutionY);
    }
    // The key is the opposite of the variable: without it, false is read and the game opens in a
    // window.
    gWindowed = !ini.GetBoolean("Main/Fullscreen", false);
    gStringBase.SetLanguageCode(L"ENG");
    gFrameDelay = FrameDelayOf(ini.GetInteger("Main/FPSLimit", 0));
    SetFramePause(gFrameDelay);
    // Read without adding the key: the debug setting is a developer's, never written into the player's file.
    const auto& entries = ini.Entries();
    const auto trace = entries.find("Debug/TraceGameLock");
    // Compares the raw text, so only lower-case "true" or "yes" turns tracing on. Anything else
    // turns it off, even if an earlier load had turned it on.
    SetGameLockTracing(trace != entries.end() && !trace->second.isSection &&
                       (trace->second.value == "true" || trace->second.value == "yes"));
    gShowUnit = ini.GetBoolean("UnitsDisplay/ShowUnit", true);
    gShowUnitName = ini.GetBoolean("UnitsDisplay/ShowName", true);
    gUnitsSkin = ini.GetString("UnitsDisplay/Skin", L"Counters");
    gDynamicAppearance = ini.GetBoolean("UnitsDisplay/DynamicAppearance", true);
    gMapSkin = ini.GetString("MapDisplay/Skin", L"Normal");
    // The file holds whole per cent, so 125 becomes 1.25; SaveZoom turns it back through
    // ZoomPercentOf.
    gZoomLevel = static_cast<float>(ini.GetInteger("MapDisplay/Zoom", 100)) / 100.0f;
    gShowGrid = ini.GetBoolean("MapDisplay/ShowGrid", true);
    gShowCityName = ini.GetBoolean("MapDisplay/ShowCityName", true);
    gShowAPLeft = ini.GetBoolean("MapDisplay/ShowAPLeft", true);
    gShowWeather = ini.GetBoolean("MapDisplay/ShowWeather", true);
    gShowSeaZoneName = ini.GetBoolean("MapDisplay/ShowSeaZoneName", true);
    gOwnershipMode = ini.GetInteger("MapDisplay/OwnershipMode", 0);
    gMapMode = ini.GetInteger("MapDisplay/Mode", 0);
    if (gMapMode > 2) gMapMode = 2;
    gBorderMode = ini.GetInteger("Border/Mode", 0);
    gShowSeaZonesBorders = ini.GetBoolean("Border/ShowSeaZonesBorders", true);
    int a = ini.GetInteger("Border/ColorA", 255);
    int r = ini.GetInteger("Border/ColorR", 255);
    int g = ini.GetInteger("Border/ColorG", 255);
    int b = ini.GetInteger("Border/ColorB", 255);
    gBorderColor = BorderColorOf(a, r, g, b);
    gFogOfWar = ini.GetInteger("Gameplay/FogOfWar", 0);
    gShowAlliesActions = ini.GetBoolean("Gameplay/ShowAlliesActions", true);
    gMinimapOwnershipMode = ini.GetInteger("MinimapDisplay/OwnershipMode", 0);
    // Inverted as well: a missing key reads as true, so the confirmation is still asked for.
    gSkipEndTurnConfirmation = !ini.GetBoolean("InterfaceSettings/ConfirmEndTurn", true);
    gSeaBattleTimeout = ini.GetInteger("InterfaceSettings/SeaBattleTimeout", 2);
    gMusicVolume = VolumeOf(ini.GetInteger("Audio/MusicVolume", 100));
    gSfxVolume = VolumeOf(ini.GetInteger("Audio/SFXVolume", 100));
    for (size_t i = 0; i < kDelayCount; ++i) gDelays[i] = DelayOf(ini.GetInteger(DelaySettingsTable[i].iniKey, 1000));
    return true;
}

// Saves what gZoomLevel holds at this moment, so the caller sets it first. The result reports only
// the write.
bool SaveZoom() {
    gSettingsIni.SetInteger("MapDisplay/Zoom", ZoomPercentOf(gZoomLevel));
    return gSettingsIni.Save();
}

}  // namespace Settings
