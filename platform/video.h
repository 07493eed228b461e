// Movie decoding on FFmpeg: paced video frames into a CPU buffer, the movie's sound into the audio device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sMovieState;

// One opened movie. The caller polls Advance with its clock; the movie's sound (when there is a sound
// device) is fed to the mixer as it is decoded. Main thread only; FFmpeg's own work stays inside Advance.
class cMoviePlayback {
public:
    // Opens the file through the game's opener (kit/game_file.h) and checks it: an AVI container with a video
    // stream whose codec can be decoded; null with a reason otherwise (a refused file: "cannot open the file";
    // other bytes, a playlist among them: "not an AVI movie"). FFmpeg reads that one descriptor and opens
    // nothing else: no other file, device or network address a movie's bytes may name.
    static std::unique_ptr<cMoviePlayback> Open(const std::string& path, std::string* why = nullptr);
    ~cMoviePlayback();
    cMoviePlayback(const cMoviePlayback&) = delete;
    cMoviePlayback& operator=(const cMoviePlayback&) = delete;

    int Width() const;
    int Height() const;
    bool HasSound() const;

    // Starts the movie at the clock time `nowMs` (sound starts feeding).
    void Start(uint64_t nowMs);
    // Decodes up to the clock time `nowMs` and makes the frame due the current one. False once the
    // movie has ended (every frame shown, the sound fed, its last frame's time passed) or was stopped.
    bool Advance(uint64_t nowMs);
    // Ends playback: no more frames, the sound stops at once.
    void Stop();
    bool Running() const;

    // The current frame: ARGB words, Width() x Height(), row after row; empty before the first frame.
    const std::vector<uint32_t>& Frame() const;
    // Grows by one each time a new frame becomes current.
    uint64_t FrameSerial() const;
    // The movie's sound gain, 0..1.
    void SetGain(float gain);
    // Sample frames handed to the mixer so far (tests).
    uint64_t SoundFramesQueued() const;

private:
    cMoviePlayback();
    std::unique_ptr<sMovieState> s_;
};

// Where decoded frames are shown: draws an ARGB frame stretched to the whole client area and shows it.
// Without one, frames are only decoded.
using MovieFramePresenter = std::function<void(const uint32_t* argb, int width, int height)>;
void SetMovieFramePresenter(MovieFramePresenter presenter);
