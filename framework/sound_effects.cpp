// The game's sound effects: loaded once at start-up from data\sound, the GUI control sounds played from here.
#include "framework/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/console.h"
#include "kit/paths.h"
#include "framework/preferences.h"
#include "platform/audio.h"

#include "kit/poison.h"

const std::array<const char*, SFX_COUNT> kSoundEffectFiles = {
    "AirStrike.wav",        "StrategicBombardment.wav", "AirToAirCombat.wav",     "AirRecon.wav",
    "InfantryMarching.wav", "TankRolling.wav",          "TruckDriving.wav",       "StrategicDeployLand.wav",
    "LandCombat.wav",       "NuclearAttack.wav",        "ShoreBombardment.wav",   "NavalGun.wav",
    "Paradrop.wav",         "Invasion.wav",             "PlaneFlying.wav",        "drum_roll.wav",
    "Buying.wav",           "ItemClick.wav",            "Scrolling.wav",          "ButtonClick.wav",
    "CheckboxChanged.wav",  "ComboboxChanged.wav",      "EditboxChanged.wav",     "EditboxString.wav",
    "ListboxDoubleClick.wav", "ListboxSelection.wav",   "RadiobuttonChanged.wav", "SliderChanged.wav",
};

std::array<std::unique_ptr<cSoundEffect>, SFX_COUNT> gSoundEffects;

namespace {
bool gHoldsDevice = false;

void DeleteEffects() {
    for (auto& effect : gSoundEffects) effect.reset();
}
}  // namespace

void InitSounds() {
    DeleteEffects();
    // Where the original ended the program without a sound device, the layer falls back to a silent one
    // and logs a WARNING: a machine without sound still plays the game.
    if (!gHoldsDevice) {
        AudioAcquire();
        gHoldsDevice = true;
    }
    for (int i = 0; i < SFX_COUNT; ++i) {
        std::string name = kSoundEffectFiles[i];
        auto effect = std::make_unique<cSoundEffect>();
        if (effect->Load(ResolvePath("data/sound/" + name))) {
            gSoundEffects[i] = std::move(effect);
        } else {
            Log(L"Error while loading %S!", name);
        }
    }
}

void ReleaseSounds() {
    DeleteEffects();
    if (gHoldsDevice) {
        AudioRelease();
        gHoldsDevice = false;
    }
}

int SfxVolumeMillibels() {
    // The preference is a fraction; anything outside 0..1 (or not a number) must not reach the integer.
    double volume = std::clamp(static_cast<double>(gSfxVolume), 0.0, 1.0);
    if (!(volume == volume)) volume = 0.0;
    return static_cast<int>(std::lround(volume * 10000.0 - 10000.0));
}

void PlaySoundEffect(eSoundEffect effect) {
    if (effect < 0 || effect >= SFX_COUNT || !gSoundEffects[effect]) return;
    gSoundEffects[effect]->Play(SfxVolumeMillibels());
}

eSoundEffect GuiEventSound(unsigned int event) {
    switch (event) {
    case 0x101: return SFX_BUTTON_CLICK;
    case 0x201: return SFX_COMBOBOX_CHANGED;
    case 0x301: return SFX_RADIOBUTTON_CHANGED;
    case 0x401: return SFX_CHECKBOX_CHANGED;
    case 0x501: return SFX_SLIDER_CHANGED;
    case 0x601: return SFX_EDITBOX_STRING;
    case 0x602: return SFX_EDITBOX_CHANGED;
    case 0x701: return SFX_LISTBOX_DOUBLE_CLICK;
    case 0x702: return SFX_LISTBOX_SELECTION;
    default: return SFX_COUNT;
    }
}

void PlayGuiEventSound(unsigned int event, int /*controlId*/, const void* control) {
    if (!control) return;
    eSoundEffect effect = GuiEventSound(event);
    if (effect != SFX_COUNT) PlaySoundEffect(effect);
}
