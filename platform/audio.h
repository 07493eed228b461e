// The sound device, one-voice sound effects and file streams (WAV, OGG) on SDL2_mixer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The output device is shared by effects, music and movie sound; each user holds one reference.
// Acquiring never fails the program: when no device can be opened, a silent one is opened in its place
// and one WARNING is logged; when not even that works, every sound opens as missing.
bool AudioAcquire();
void AudioRelease();
// True while a device (real or silent) is open.
bool AudioDeviceOpen();
// True when the open device is the silent stand-in.
bool AudioDeviceIsSilent();

// Gain (0..1) of a volume in hundredths of a decibel (0 full, -10000 silence): 10^(mB / 2000).
float MillibelsToGain(int millibels);

int AudioRunQueued();

// One sound effect held in memory with a voice of its own: playing it again while it sounds restarts it
// instead of stacking a second copy.
class cSoundEffect {
public:
    cSoundEffect() = default;
    friend int AudioRunQueued();
    ~cSoundEffect();
    cSoundEffect(const cSoundEffect&) = delete;
    cSoundEffect& operator=(const cSoundEffect&) = delete;

    // Loads a WAV (or any format the mixer reads) from a resolved path through the game's opener
    // (kit/game_file.h); false when it cannot or the file is refused.
    bool Load(const std::string& path);
    bool IsLoaded() const { return chunk_ != nullptr; }
    // Plays once from the start at the volume in hundredths of a decibel, centre pan. Empty: nothing.
    // Asked for on another thread than the device's, the play waits for AudioRunQueued on that thread.
    void Play(int millibels);
    void Stop();
    bool IsSounding() const;
    // The gain of the last Play (tests).
    float LastGain() const { return lastGain_; }

private:
    void PlayNow(int millibels);

    void* chunk_ = nullptr;  // Mix_Chunk
    int channel_ = -1;
    float lastGain_ = 0.0f;
};

// One audio file played as a stream: play, stop, is-playing, repeat, linear volume. Several streams
// sound at once. A stream that is played again after it ended starts from its beginning.
class cAudioStream {
public:
    // Opens the file through the game's opener (format found from its content); null when there is no device
    // or the file is refused or cannot be opened or decoded. Each play reads it through the opener again.
    static std::unique_ptr<cAudioStream> Open(const std::string& path);
    ~cAudioStream();
    cAudioStream(const cAudioStream&) = delete;
    cAudioStream& operator=(const cAudioStream&) = delete;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Applies from the next Play.
    void SetRepeat(bool repeat) { repeat_ = repeat; }
    bool Repeat() const { return repeat_; }
    // 0..1 (values outside are held at the bounds); applies at once.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    const std::string& path() const { return path_; }
    // How many times Play started the stream (tests).
    int PlayCount() const { return plays_; }

private:
    cAudioStream() = default;

    std::string path_;
    void* chunk_ = nullptr;  // Mix_Chunk, decoded at Play and freed at Stop
    int channel_ = -1;
    bool repeat_ = false;
    float volume_ = 1.0f;
    int plays_ = 0;
};

// Plays the effects that other threads asked for (the worker's combat sounds); called on the thread that
// opened the device, once a frame. Returns how many were played.
int AudioRunQueued();
// Effects waiting for AudioRunQueued.
int AudioQueuedCount();

// A source of sound samples mixed into the output beside the effects and streams (movie sound): called on
// the audio thread with interleaved signed 16-bit stereo frames at AudioSampleRate() to fill.
using AudioPullFunction = std::function<void(int16_t* samples, int frames)>;
// Installs the source (replacing any earlier one); null removes it. Main thread only.
void SetAudioPull(AudioPullFunction pull);
int AudioSampleRate();

// Tests: stops every voice, as if the sounds had played to their ends.
void AudioStopAllForTests();
// Tests: the next device open finds no real device.
void AudioFailNextOpenForTests();
// How many voices sound right now.
int AudioVoicesSounding();
