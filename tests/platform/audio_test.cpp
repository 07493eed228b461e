// The sound device: millibel gains, the silent stand-in, one voice per effect, streams, a clean exit.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/console.h"
#include "framework/music_manager.h"
#include "framework/sound_effects.h"
#include "platform/audio.h"
#include "platform/audio_encode.h"
#include "test_support.h"

namespace {


// Exercises the sound device with effects, streams and music, using short tones written to
// temporary folders. The device is shared by the whole process, so a test acquires it before
// loading sounds and releases it at the end. Effects asked for on another thread wait in a queue
// until the device's own thread runs it, while streams reach their end in the background and must
// be polled. The last test runs this same program as a child, to see that a real exit succeeds.
int ThreadCount() {
    int n = 0;
    // The kernel lists one entry here for each thread of the process.
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/task")) (void)entry, ++n;
    return n;
}

// Waits (bounded) for a condition that the audio thread brings about.
template <class F>
bool Eventually(F f) {
    // A thousand waits of 5 ms allow at least five seconds before giving up.
    for (int i = 0; i < 1000; ++i) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return f();
}

// Declare this first in a test: locals are destroyed in reverse order, so effects and streams go
// before the device is released.
struct AudioDevice {
    AudioDevice() { AudioAcquire(); }
    ~AudioDevice() { AudioRelease(); }
};

}  // namespace

// The gain is 10 to the power of mb / 2000, so -5000 gives 10 to the -2.5, about 0.00316. Positive
// values are held at full gain.
TEST(Audio, MillibelsBecomeGainOnTheDecibelScale) {
    struct Case {
        int mb;
        float gain;
    } cases[] = {{0, 1.0f}, {100, 1.0f}, {-2000, 0.1f}, {-4000, 0.01f}, {-5000, 0.0031623f}, {-10000, 0.0f},
                 {-20000, 0.0f}};
    for (const Case& c : cases) EXPECT_NEAR(MillibelsToGain(c.mb), c.gain, 1e-5f) << c.mb;
}

TEST(Audio, WithoutADeviceTheGameRunsSilentWithAWarning) {
    CapturedLog log;
    // This affects the next open only, so it has to come before the acquire.
    AudioFailNextOpenForTests();
    ASSERT_TRUE(AudioAcquire());
    EXPECT_TRUE(AudioDeviceIsSilent());
    EXPECT_TRUE(log.Contains(L"WARNING: no audio device could be opened"));
    // Everything works on the silent device: a sound plays and ends.
    TempDir dir;
    WriteToneWav(dir / "a.wav", 30);
    cSoundEffect effect;
    EXPECT_TRUE(effect.Load(dir / "a.wav"));
    effect.Play(0);
    EXPECT_TRUE(effect.IsSounding());
    // Released by hand, while the effect still exists, so that the closed state can be checked.
    AudioRelease();
    EXPECT_FALSE(AudioDeviceOpen());
}

TEST(Audio, AnEffectHasOneVoiceAndRestartsInsteadOfStacking) {
    AudioDevice device;
    TempDir dir;
    WriteToneWav(dir / "long.wav", 2000);
    cSoundEffect effect;
    ASSERT_TRUE(effect.Load(dir / "long.wav"));
    effect.Play(0);
    effect.Play(-2000);
    effect.Play(-2000);
    EXPECT_TRUE(effect.IsSounding());
    // Three plays leave one voice, and its gain is that of the latest call.
    EXPECT_EQ(AudioVoicesSounding(), 1);
    EXPECT_NEAR(effect.LastGain(), 0.1f, 1e-6f);
    effect.Stop();
    EXPECT_FALSE(effect.IsSounding());

    cSoundEffect missing;
    EXPECT_FALSE(missing.Load(dir / "none.wav"));
    missing.Play(0);  // an empty effect does nothing
    EXPECT_EQ(AudioVoicesSounding(), 0);
}

TEST(Audio, EffectsAskedForOnAnotherThreadPlayOnTheDeviceThread) {
    AudioDevice device;
    TempDir dir;
    WriteToneWav(dir / "long.wav", 2000);
    cSoundEffect effect;
    ASSERT_TRUE(effect.Load(dir / "long.wav"));
    std::thread worker([&] {
        effect.Play(-1000);
        EXPECT_EQ(AudioRunQueued(), 0);  // not the device's thread: nothing runs here
    });
    // Joining first guarantees that the request is already queued when the checks below run.
    worker.join();
    EXPECT_FALSE(effect.IsSounding());
    EXPECT_EQ(AudioQueuedCount(), 1);
    EXPECT_EQ(AudioRunQueued(), 1);
    EXPECT_TRUE(effect.IsSounding());
    EXPECT_NEAR(effect.LastGain(), MillibelsToGain(-1000), 1e-6f);
    {
        // The inner scope destroys the effect while its request is still queued. A request left
        // behind would point at a dead object when the queue is next run.
        cSoundEffect gone;
        ASSERT_TRUE(gone.Load(dir / "long.wav"));
        std::thread([&] { gone.Play(0); }).join();
    }
    EXPECT_EQ(AudioQueuedCount(), 0);  // an effect deleted meanwhile leaves nothing behind
}

TEST(Audio, StreamsOpenWavAndOggPlayTogetherAndEnd) {
    AudioDevice device;
    TempDir dir;
    WriteToneWav(dir / "short.wav", 250);
    // The division gives 1102 samples, about 50 ms in one channel.
    std::vector<int16_t> pcm(22050 / 20, 1000);
    std::string why;
    ASSERT_TRUE(EncodeOggVorbis(dir / "short.ogg", pcm, 22050, &why)) << why;
    // The text begins with the Ogg page marker, so looking at the first four bytes is not enough
    // to refuse it.
    WriteBytes(dir / "junk.ogg", "OggS this is not a stream at all");

    EXPECT_EQ(cAudioStream::Open(dir / "missing.wav"), nullptr);
    EXPECT_EQ(cAudioStream::Open(dir / "junk.ogg"), nullptr);
    auto wav = cAudioStream::Open(dir / "short.wav");
    auto ogg = cAudioStream::Open(dir / "short.ogg");
    ASSERT_NE(wav, nullptr);
    ASSERT_NE(ogg, nullptr);
    wav->Play();
    ogg->Play();
    EXPECT_TRUE(wav->IsPlaying());
    EXPECT_TRUE(ogg->IsPlaying());
    EXPECT_TRUE(Eventually([&] { return !wav->IsPlaying() && !ogg->IsPlaying(); }));
    // Played again after its end, a stream starts from its beginning.
    wav->Play();
    EXPECT_TRUE(wav->IsPlaying());
    EXPECT_EQ(wav->PlayCount(), 2);
    // Volume is capped at 1.
    wav->SetVolume(7.0f);
    EXPECT_EQ(wav->Volume(), 1.0f);
    wav->Stop();
    EXPECT_FALSE(wav->IsPlaying());
}

TEST(Audio, ARepeatingStreamKeepsPlayingPastItsEnd) {
    AudioDevice device;
    TempDir dir;
    WriteToneWav(dir / "loop.wav", 20);
    auto loop = cAudioStream::Open(dir / "loop.wav");
    ASSERT_NE(loop, nullptr);
    loop->SetRepeat(true);
    loop->Play();
    // The wait is several times the tone's length, so a stream that did not repeat would have
    // ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_TRUE(loop->IsPlaying());
}

// Run in a child process by the test below: the whole real sound path, then an ordinary exit.
TEST(AudioChild, PlaysAnEffectAndMusicThenExits) {
    if (!std::getenv("BRV_AUDIO_CHILD")) GTEST_SKIP() << "runs as a child of RealAudioPath";
    ASSERT_EQ(::chdir(BRV_GAME_DIR), 0);
    // The baseline must be taken before sound starts, since the final check expects the count to
    // return to it.
    int before = ThreadCount();
    InitSounds();
    ASSERT_NE(gSoundEffects[SFX_BUTTON_CLICK], nullptr);
    PlayGuiEventSound(0x101, 1, &before);
    PlaySoundEffect(SFX_DRUM_ROLL);  // long enough to be still sounding below
    auto* music = new MusicManager();
    music->PlayFile("data\\music\\IntroLogo.wav", false);
    ASSERT_NE(music->SpecificStream(), nullptr);
    EXPECT_TRUE(music->SpecificStream()->IsPlaying());
    EXPECT_TRUE(gSoundEffects[SFX_DRUM_ROLL]->IsSounding());
    EXPECT_TRUE(music->SelectPlaylist(1));
    delete music;
    ReleaseSounds();
    EXPECT_EQ(ThreadCount(), before);
}

TEST(Audio, RealAudioPathExitsCleanlyWithNoThreadLeft) {
    TempDir dir;
    std::string output = dir / "child.txt";
    // The path uses this process's number because "self" inside the command would name the shell
    // or the child. It stays valid while the parent waits.
    std::string command = "BRV_AUDIO_CHILD=1 /proc/" + std::to_string(::getpid()) +
                          "/exe --gtest_filter=AudioChild.PlaysAnEffectAndMusicThenExits > " + output + " 2>&1";
    // A crash during the child's exit also gives a nonzero status, and the child's output is then
    // shown.
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(output);
}
