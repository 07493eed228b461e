// Plays one movie into the program's window; the callers poll it while they wait.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class cMoviePlayback;

class cVideoPlayer {
public:
    // Takes a reference on the sound device for the movie's sound; with a window, frames are shown in it.
    cVideoPlayer();
    ~cVideoPlayer();
    cVideoPlayer(const cVideoPlayer&) = delete;
    cVideoPlayer& operator=(const cVideoPlayer&) = delete;

    // False (and one log line) when the file is missing or cannot be played; every later call then does
    // nothing.
    bool Open(std::wstring_view path);
    void Play();
    void Stop();
    // Handles the window's input and shows the frame that is due; false once the movie has ended, was
    // stopped or the player closed the window (which also ends it).
    bool IsPlaying();
    // 0..100 (clamped): the sound volume v x 100 - 10000 in hundredths of a decibel.
    void SetVolume(int volume);

    // The result of the last operation: 0 success, below 0 failure.
    int LastResult() const { return result_; }
    int VolumeMillibels() const { return millibels_; }
    const cMoviePlayback* Movie() const { return movie_.get(); }

    // The clock the movies run by, in milliseconds; null restores the steady clock (tests step it).
    static void SetClock(std::function<uint64_t()> clock);

private:
    int result_ = 0;
    int millibels_ = 0;
    bool ownsWindow_ = false;
    std::unique_ptr<cMoviePlayback> movie_;
};
