// The video player: the shipped intro movie plays to its end by a stepped clock; failures cost one line.
#include <gtest/gtest.h>

#include "framework/paths.h"
#include "framework/video_player.h"
#include "platform/video.h"
#include "test_support.h"

namespace {
struct SteppedClock {
    uint64_t now = 5000;
    SteppedClock() {
        cVideoPlayer::SetClock([this] { return now; });
    }
    ~SteppedClock() { cVideoPlayer::SetClock(nullptr); }
};
}  // namespace

TEST(VideoPlayer, TheIntroMoviePlaysToItsEnd) {
    SteppedClock clock;
    cVideoPlayer player;
    std::wstring path = L"" BRV_GAME_DIR "/data/intro.avi";
    ASSERT_TRUE(player.Open(path));
    EXPECT_GT(player.Movie()->Width(), 0);
    player.SetVolume(80);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    int polls = 0;
    while (player.IsPlaying() && polls < 1000) clock.now += 5, ++polls;
    EXPECT_GT(polls, 3000 / 5 - 10);  // three seconds of movie
    EXPECT_LT(polls, 3000 / 5 + 40);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.LastResult(), 0);
}

TEST(VideoPlayer, StopsEarly) {
    SteppedClock clock;
    cVideoPlayer player;
    ASSERT_TRUE(player.Open(L"" BRV_GAME_DIR "/data/credits.avi"));
    player.Play();
    clock.now += 500;
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST(VideoPlayer, MissingOrCorruptMoviesLogOneLineAndDoNothing) {
    TempDir dir;
    WriteBytes(dir / "corrupt.avi", "RIFF\x10\0\0\0AVI LIST junk junk junk");
    std::wstring corrupt = std::wstring(dir.path().wstring()) + L"/corrupt.avi";
    for (std::wstring path : {std::wstring(L"data\\no_such_intro.avi"), corrupt}) {
        CapturedLog log;
        cVideoPlayer player;
        EXPECT_FALSE(player.Open(path));
        player.Play();
        EXPECT_FALSE(player.IsPlaying());
        player.Stop();
        EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"-----Could not open video file: " + path});
    }
    CapturedLog log;
    cVideoPlayer unopened;
    unopened.Play();
    EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"-----Error when trying to play video"});
    EXPECT_FALSE(unopened.IsPlaying());
}

TEST(VideoPlayer, VolumeIsClampedAndGivenInMillibels) {
    cVideoPlayer player;
    struct Case {
        int volume, millibels;
    } cases[] = {{150, 0}, {100, 0}, {50, -5000}, {0, -10000}, {-5, -10000}};
    for (const Case& c : cases) {
        player.SetVolume(c.volume);
        EXPECT_EQ(player.VolumeMillibels(), c.millibels) << c.volume;
    }
}
