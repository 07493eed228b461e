// The player's preferences: Settings.ini read once at start-up into process-wide values, and the delays.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/ini_file.h"

// The store that holds Settings.ini's text; changed through its setters and written by Settings::SaveZoom.
extern cIniFile gSettingsIni;

// Each value keeps its built-in value until Settings::Load has read a Settings.ini.
extern int gResolutionX;                // "Main/ResolutionX", pixels
extern int gResolutionY;                // "Main/ResolutionY", pixels
extern bool gWindowed;                  // not "Main/Fullscreen"
extern int gFrameDelay;                 // from "Main/FPSLimit": milliseconds from one frame's start to the next
// "Debug/TraceGameLock" (off unless set) turns on the game lock's "AC"/"RC" traces in the log.
extern bool gShowUnit;                  // "UnitsDisplay/ShowUnit"
extern bool gShowUnitName;              // "UnitsDisplay/ShowName"
extern std::wstring gUnitsSkin;         // "UnitsDisplay/Skin"
extern bool gDynamicAppearance;         // "UnitsDisplay/DynamicAppearance"
extern std::wstring gMapSkin;           // "MapDisplay/Skin"
extern float gZoomLevel;                // "MapDisplay/Zoom" / 100: the zoom level chosen by the player
extern bool gShowGrid;                  // "MapDisplay/ShowGrid"
extern bool gShowCityName;              // "MapDisplay/ShowCityName"
extern bool gShowAPLeft;                // "MapDisplay/ShowAPLeft"
extern bool gShowWeather;               // "MapDisplay/ShowWeather"
extern bool gShowSeaZoneName;           // "MapDisplay/ShowSeaZoneName"
extern int gOwnershipMode;              // "MapDisplay/OwnershipMode"
extern int gMapMode;                    // "MapDisplay/Mode", at most 2
extern int gBorderMode;                 // "Border/Mode"
extern bool gShowSeaZonesBorders;       // "Border/ShowSeaZonesBorders"
extern uint32_t gBorderColor;           // ARGB from "Border/ColorA", "Border/ColorR", "Border/ColorG", "Border/ColorB"
extern int gFogOfWar;                   // "Gameplay/FogOfWar"
extern bool gShowAlliesActions;         // "Gameplay/ShowAlliesActions"
extern int gMinimapOwnershipMode;       // "MinimapDisplay/OwnershipMode"
extern bool gSkipEndTurnConfirmation;   // not "InterfaceSettings/ConfirmEndTurn"
extern int gSeaBattleTimeout;           // "InterfaceSettings/SeaBattleTimeout"
extern float gMusicVolume;              // "Audio/MusicVolume" / 100
extern float gSfxVolume;                // "Audio/SFXVolume" / 100

struct sDelaySetting {
    const char* iniKey;
    const char* textKey;  // the label's text
    int controlId;        // the slider; its label is the id - 2, its value text the id - 1
};

constexpr size_t kDelayCount = 15;
extern const std::array<sDelaySetting, kDelayCount> DelaySettingsTable;
// Milliseconds, indexed as DelaySettingsTable.
extern std::array<float, kDelayCount> gDelays;

namespace Settings {

// Reads Settings.ini into the values above; false (and the built-in values, but a usable screen mode)
// when the file cannot be read.
bool Load(const std::wstring& fileName = L"Settings.ini");
// Stores the zoom level in "MapDisplay/Zoom" and writes the whole store; the only writer of Settings.ini.
bool SaveZoom();
// Puts every value back to its built-in value and empties the store (start-up state; tests).
void ResetToBuiltIns();

// The frame delay of a "Main/FPSLimit" value.
int FrameDelayOf(int fpsLimit);
// The ARGB colour of the four border keys, in 32-bit arithmetic (a component above 255 carries).
uint32_t BorderColorOf(int a, int r, int g, int b);
// The "MapDisplay/Zoom" value saved for a zoom level: rounded up, forgiving float error, held to int.
int ZoomPercentOf(float zoomLevel);
// A volume key's per cent as a fraction, held to 0..100 per cent (the players' files may hold anything,
// and the volume is turned into integers further on).
float VolumeOf(int percent);
// A delay key's milliseconds, held to kMinDelay..kMaxDelay: the preferences offer -1 to 20 seconds (-1
// second: wait for a click), and the readers turn a delay into integer milliseconds.
float DelayOf(int milliseconds);
constexpr int kMinDelay = -1000;
constexpr int kMaxDelay = 3600 * 1000;

// Used when Settings.ini is missing or names no usable screen: the window must open somewhere, at the
// screen of our default layout file (data\GUI_1280x720.csv).
constexpr int kDefaultResolutionX = 1280;
constexpr int kDefaultResolutionY = 720;
// The values of the resolution keys when a Settings.ini lacks them.
constexpr int kMissingKeyResolutionX = 1024;
constexpr int kMissingKeyResolutionY = 768;

}  // namespace Settings
