// The settings dialog (six tabs of preferences, each applied at once) and the preferences screen that
// shows it from the main menu.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/display_modes.h"
#include "ui/menu.h"

class cDialogUstawien : public cDialog {
public:
    enum eControl {
        kDialog = 82,              // the dialog's rectangle
        kTabs = 83,                // one page at a time
        kResolutionLabel = 84,
        kResolution = 85,          // the screen sizes with a layout; used at the next start
        kWindowed = 86,            // used at the next start
        kFpsLabel = 87,
        kFps = 88,                 // frame limit, at once
        kUnitsSkinLabel = 90,
        kUnitsSkin = 91,           // the [UnitsSkin] folders
        kDynamicAppearance = 92,
        kShowUnitName = 95,
        kMapSkinLabel = 96,
        kMapSkin = 97,             // the [MapSkin] folders
        kShowGrid = 98,
        kShowWeather = 99,
        kShowCityNames = 100,
        kShowSeaZoneNames = 101,
        kShowApLeft = 102,
        kBorderColourLabel = 103,
        kBorderColour = 104,       // the named colours
        kBorderPreviewFirst = 105, // 105 to 110: the border pieces tinted with the colour
        kBorderPreviewLast = 110,
        kVisibilityLabel = 111,
        kVisibilityValue = 112,
        kVisibility = 113,         // fog-of-war range in hexes, 0 off
        kSeaBattleLabel = 144,
        kSeaBattleValue = 145,
        kSeaBattle = 146,          // sea-battle timeout in seconds
        kShowAlliesActions = 147,
        kSoundLabel = 148,
        kSoundValue = 149,
        kSound = 150,              // 0..20, 5 per cent a step
        kMusicLabel = 151,
        kMusicValue = 152,
        kMusic = 153,
        kConfirmEndTurn = 154,
        kOk = 171,                 // writes Settings.ini and closes
    };
    // Each delay row's slider has its label two ids before it and its value text one before.

    // The display's offer comes from the platform unless given (tests).
    explicit cDialogUstawien(const sDisplayOffer* offer = nullptr);
    void OnGuiEvent(unsigned event, int controlId, CDXUTControl* control) override;

    void UpdateVolumeLabels();
    void UpdateSeaBattleTimeoutLabel();
    void UpdateDelayLabels();
    void UpdateVisibilityLabel();

    // The value texts.
    static std::wstring DelayText(size_t row, float milliseconds);
    static std::wstring VisibilityText(int range);
    static std::wstring VolumeText(float volume);
    static std::wstring SeaBattleTimeoutText(int seconds);
    // Seconds as the delays' rows show them, with the decimals the value needs (up to three).
    static std::wstring SecondsText(double seconds);
    // The stored per cent of a volume slider's position (single-precision, rounded up).
    static int VolumePercentOf(int position);
    // The skin names of the folders data\gfx\<prefix><name>, in name order.
    static std::vector<std::wstring> SkinNames(const std::wstring& prefix);

private:
    void ApplyMapSkin();
    void ApplyBorderColour();
    void ApplyDelay(size_t row, int position);
    void ApplyVolumes();
    void Ok();
    void TintBorderPreviews();

    NamedColourTable colours_{};
};

// The preferences screen of the main menu: its wallpaper, the title and the settings dialog over them.
class cSettingsMenu : public cMenu {
public:
    enum eControl {
        kTitle = 80,
    };
    cSettingsMenu();
    void OnRender(float elapsed) override;
};
