// The game's sound effects: loaded once at start-up from data\sound, the GUI control sounds played from here.
#pragma once

#include <array>
#include <memory>

class cSoundEffect;

// The effects in the order they are created; the enum value indexes gSoundEffects.
enum eSoundEffect {
    SFX_AIR_STRIKE,
    SFX_STRATEGIC_BOMBARDMENT,
    SFX_AIR_TO_AIR_COMBAT,
    SFX_AIR_RECON,
    SFX_INFANTRY_MARCHING,
    SFX_TANK_ROLLING,
    SFX_TRUCK_DRIVING,
    SFX_STRATEGIC_DEPLOY_LAND,
    SFX_LAND_COMBAT,
    SFX_NUCLEAR_ATTACK,
    SFX_SHORE_BOMBARDMENT,
    SFX_NAVAL_GUN,
    SFX_PARADROP,
    SFX_INVASION,
    SFX_PLANE_FLYING,
    SFX_DRUM_ROLL,
    SFX_BUYING,
    SFX_ITEM_CLICK,
    SFX_SCROLLING,
    SFX_BUTTON_CLICK,
    SFX_CHECKBOX_CHANGED,
    SFX_COMBOBOX_CHANGED,
    SFX_EDITBOX_CHANGED,
    SFX_EDITBOX_STRING,
    SFX_LISTBOX_DOUBLE_CLICK,
    SFX_LISTBOX_SELECTION,
    SFX_RADIOBUTTON_CHANGED,
    SFX_SLIDER_CHANGED,
    SFX_COUNT
};

// The file name of each effect under data\sound.
extern const std::array<const char*, SFX_COUNT> kSoundEffectFiles;

// The loaded effects; an entry is null when its file could not be loaded (playing it does nothing).
extern std::array<std::unique_ptr<cSoundEffect>, SFX_COUNT> gSoundEffects;

// Deletes any effects, takes the sound device (a silent one, with a WARNING, when there is none) and loads
// every effect; a file that fails logs "Error while loading <file>!".
void InitSounds();
// Deletes the effects and gives the sound device back (shutdown).
void ReleaseSounds();

// The effects volume in hundredths of a decibel: "Audio/SFXVolume" (held to 0..1) x 10000 - 10000.
int SfxVolumeMillibels();
// Plays one effect once at the effects volume, its own frequency, centre pan.
void PlaySoundEffect(eSoundEffect effect);

// The effect a GUI control event sounds, or SFX_COUNT for none.
eSoundEffect GuiEventSound(unsigned int event);
// Called by the GUI toolkit for control events the player caused; a null control plays nothing.
void PlayGuiEventSound(unsigned int event, int controlId, const void* control);
