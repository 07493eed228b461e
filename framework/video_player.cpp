// Plays one movie into the program's window; the callers poll it while they wait.
#include "framework/video_player.h"

#include <chrono>
#include <string>

#include "kit/console.h"
#include "kit/helpers.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "platform/audio.h"
#include "platform/app.h"
#include "platform/video.h"
#include "platform/video_present.h"

#include "kit/poison.h"

namespace {

// Drives one movie by polling: Open creates the playback, Play starts it at the current clock
// time, and each IsPlaying call pumps the window and then advances the movie to the time now. A
// negative `result_` makes Play, Stop and IsPlaying return at once until a later Open succeeds.
constexpr int kFailed = -1;

// Shared by all players; while it is empty, Now reads the steady clock.
std::function<uint64_t()> gMovieClock;

uint64_t Now() {
    if (gMovieClock) return gMovieClock();
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

void cVideoPlayer::SetClock(std::function<uint64_t()> clock) { gMovieClock = std::move(clock); }

cVideoPlayer::cVideoPlayer() {
    AudioAcquire();
    if (HasAppWindow()) {
        UseWindowForMovies(true);
        ownsWindow_ = true;
    }
}

cVideoPlayer::~cVideoPlayer() {
    // The movie goes first, before the window and the sound device it plays through are given
    // back.
    movie_.reset();
    if (ownsWindow_) UseWindowForMovies(false);
    AudioRelease();
}

bool cVideoPlayer::Open(std::wstring_view path) {
    // The previous movie is dropped even when the new one then fails to open.
    movie_.reset();
    std::string resolved = ResolvePath(path);
    if (!FileExists(path)) {
        result_ = kFailed;
        Log(L"-----Could not open video file: %ls", path);
        return false;
    }
    std::string why;
    movie_ = cMoviePlayback::Open(resolved, &why);
    if (!movie_) {
        result_ = kFailed;
        Log(L"-----Could not open video file: %ls", path);
        return false;
    }
    result_ = 0;
    // Turns the stored volume back into 0..100 and applies it to the new movie: -5000 gives 100 -
    // 50 = 50.
    SetVolume(100 + millibels_ / 100);
    return true;
}

void cVideoPlayer::Play() {
    if (result_ < 0) return;
    if (!movie_) {
        result_ = kFailed;
        Log(L"-----Error when trying to play video");
        return;
    }
    movie_->Start(Now());
}

void cVideoPlayer::Stop() {
    if (result_ < 0 || !movie_) return;
    movie_->Stop();
}

bool cVideoPlayer::IsPlaying() {
    if (result_ < 0 || !movie_) return false;
    if (PumpMovieWindow()) movie_->Stop();  // the player closed the window: the movie is over
    return movie_->Advance(Now());
}

void cVideoPlayer::SetVolume(int volume) {
    if (volume < 0) volume = 0;
    if (volume > 100) volume = 100;
    // 100 gives 0, 50 gives -5000 and 0 gives -10000; the value is kept for a movie opened later.
    millibels_ = volume * 100 - 10000;
    if (movie_) movie_->SetGain(MillibelsToGain(millibels_));
}
