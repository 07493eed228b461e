// The sound effects: the files loaded at start-up, the GUI event table, the effects volume.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include "framework/preferences.h"
#include "framework/sound_effects.h"
#include "platform/audio.h"
#include "test_support.h"

namespace {
// Loads, plays and releases the game's sound effects, once from the real game folder and once from
// an empty one. Effect files are found through the working directory, so a test enters its folder
// with InFolder before InitSounds, and the destructor goes back. The effects and gSfxVolume are
// global, so the loading tests finish with ReleaseSounds.
class InFolder {
public:
    explicit InFolder(const std::string& folder) {
        EXPECT_NE(::getcwd(previous_, sizeof previous_), nullptr);
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~InFolder() { EXPECT_EQ(::chdir(previous_), 0); }

private:
    char previous_[4096] = {};
};
}  // namespace

TEST(SoundEffects, GuiEventsSoundTheirEffects) {
    // SFX_COUNT stands for "no sound": 0x801, 0x100 and 0 have no effect of their own.
    struct Case {
        unsigned event;
        eSoundEffect effect;
    } cases[] = {{0x101, SFX_BUTTON_CLICK},         {0x201, SFX_COMBOBOX_CHANGED},
                 {0x301, SFX_RADIOBUTTON_CHANGED},  {0x401, SFX_CHECKBOX_CHANGED},
                 {0x501, SFX_SLIDER_CHANGED},       {0x601, SFX_EDITBOX_STRING},
                 {0x602, SFX_EDITBOX_CHANGED},      {0x701, SFX_LISTBOX_DOUBLE_CLICK},
                 {0x702, SFX_LISTBOX_SELECTION},    {0x801, SFX_COUNT},
                 {0x100, SFX_COUNT},                {0, SFX_COUNT}};
    for (const Case& c : cases) EXPECT_EQ(GuiEventSound(c.event), c.effect) << std::hex << c.event;
}

TEST(SoundEffects, LoadsEveryShippedEffectAndPlaysGuiSoundsAtTheEffectsVolume) {
    InFolder game(BRV_GAME_DIR);
    CapturedLog log;
    InitSounds();
    EXPECT_TRUE(log.Lines().empty());
    for (int i = 0; i < SFX_COUNT; ++i) EXPECT_NE(gSoundEffects[i], nullptr) << kSoundEffectFiles[i];

    gSfxVolume = 0.5f;
    // The scale is linear in millibels: (0.5 - 1) * 10000 = -5000.
    EXPECT_EQ(SfxVolumeMillibels(), -5000);
    int control = 0;
    PlayGuiEventSound(0x702, 5, nullptr);  // no control: nothing
    EXPECT_EQ(AudioVoicesSounding(), 0);
    PlayGuiEventSound(0x801, 5, &control);  // an event without a sound
    EXPECT_EQ(AudioVoicesSounding(), 0);
    PlayGuiEventSound(0x702, 5, &control);
    // -5000 millibels are -50 dB, and 10^(-50 / 20) = 10^-2.5, a gain of about 0.0032.
    EXPECT_NEAR(gSoundEffects[SFX_LISTBOX_SELECTION]->LastGain(), std::pow(10.0, -2.5), 1e-6);
    // The same effect again restarts its one voice (a long effect, so that it is sure to be sounding).
    PlaySoundEffect(SFX_DRUM_ROLL);
    PlaySoundEffect(SFX_DRUM_ROLL);
    PlaySoundEffect(SFX_DRUM_ROLL);
    EXPECT_TRUE(gSoundEffects[SFX_DRUM_ROLL]->IsSounding());
    // One voice for the drum roll, and one for the list box sound, which may or may not have ended
    // by now.
    EXPECT_LE(AudioVoicesSounding(), 2);
    PlaySoundEffect(SFX_NUCLEAR_ATTACK);
    EXPECT_TRUE(gSoundEffects[SFX_NUCLEAR_ATTACK]->IsSounding());
    gSfxVolume = 1.0f;
    EXPECT_EQ(SfxVolumeMillibels(), 0);
    gSfxVolume = 0.0f;
    EXPECT_EQ(SfxVolumeMillibels(), -10000);
    ReleaseSounds();
    EXPECT_FALSE(AudioDeviceOpen());
}

TEST(SoundEffects, MissingFilesLogTheirLineAndStayEmpty) {
    // Declared before InFolder, so destroyed after it: the process has left the folder by the time
    // TempDir goes.
    TempDir dir;
    InFolder empty(dir.path().string());
    CapturedLog log;
    InitSounds();
    auto lines = log.Lines();
    // One line per effect, in the order of the effect table.
    ASSERT_EQ(lines.size(), static_cast<size_t>(SFX_COUNT));
    EXPECT_EQ(lines[0], L"Error while loading AirStrike.wav!");
    EXPECT_EQ(lines.back(), L"Error while loading SliderChanged.wav!");
    int control = 0;
    PlayGuiEventSound(0x101, 1, &control);  // an empty effect plays nothing
    PlaySoundEffect(SFX_DRUM_ROLL);
    EXPECT_EQ(AudioVoicesSounding(), 0);
    ReleaseSounds();
}
