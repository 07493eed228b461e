// The video player: the shipped intro movie plays to its end by a stepped clock; failures cost one line.
#include <gtest/gtest.h>

#include "kit/paths.h"
#include "kit/text_codec.h"
#include "framework/video_player.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/test_events.h"
#include "platform/video.h"
#include "test_support.h"

namespace {
// Plays movies by a clock that moves only when a test moves it, so timing does not depend on the
// machine. IsPlaying is the pump: each poll compares the clock with the movie, draws into the
// window if there is one, and notices the end or a closed window. The clock is shared by all
// players, so SteppedClock is declared before the player and removes itself after the player is
// gone.
struct SteppedClock {
    uint64_t now = 5000;
    SteppedClock() {
        // The lambda holds this object's address, so the object must stay where it is while
        // installed.
        cVideoPlayer::SetClock([this] { return now; });
    }
    ~SteppedClock() { cVideoPlayer::SetClock(nullptr); }
};
}  // namespace

TEST(VideoPlayer, TheIntroMoviePlaysToItsEnd) {
    SteppedClock clock;
    cVideoPlayer player;
    std::wstring path = DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/intro.avi");
    ASSERT_TRUE(player.Open(path));
    EXPECT_GT(player.Movie()->Width(), 0);
    player.SetVolume(80);
    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    // The limit of 1000 polls ends the loop even if the movie never does.
    int polls = 0;
    while (player.IsPlaying() && polls < 1000) clock.now += 5, ++polls;
    // At 5 ms a poll, 3000 ms take about 600 polls; 591 to 639 are accepted.
    EXPECT_GT(polls, 3000 / 5 - 10);  // three seconds of movie
    EXPECT_LT(polls, 3000 / 5 + 40);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.LastResult(), 0);
}

TEST(VideoPlayer, StopsEarly) {
    SteppedClock clock;
    cVideoPlayer player;
    ASSERT_TRUE(player.Open(DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/credits.avi")));
    player.Play();
    clock.now += 500;
    // Still running after half a second, so it is Stop that ends it below.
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
        // One line for all three calls: Open reports the failure, and Play and Stop after it stay
        // silent.
        EXPECT_EQ(log.Lines(), std::vector<std::wstring>{L"-----Could not open video file: " + path});
    }
    CapturedLog log;
    // Without any Open before it, Play logs a line of its own.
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

TEST(VideoPlayer, FramesFillTheWindowAndClosingTheWindowEndsTheMovie) {
    ASSERT_EQ(CreateAppWindow(L"movie", 320, 180, false), S_OK);
    {
        SteppedClock clock;
        cVideoPlayer player;
        ASSERT_TRUE(player.Open(DecodeUtf8(std::string(BRV_GAME_DIR) + "/data/intro.avi")));
        player.Play();
        // The clock moves after each poll, so the last frame drawn is the one for 1495 ms.
        for (int i = 0; i < 300; ++i, clock.now += 5) ASSERT_TRUE(player.IsPlaying());  // 1.5 s: title shown
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(ReadPixels(sRect{0, 0, 320, 180}, pixels));
        ASSERT_EQ(pixels.size(), 320u * 180u);
        // Pixels are ARGB: shift 16 is red, 8 green and 0 blue.
        auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        // The whole client area is the movie: a sky at the top corners, sea at the bottom, the light title
        // across the middle of the upper third.
        for (uint32_t corner : {pixels[2 * 320 + 2], pixels[2 * 320 + 317]}) EXPECT_GT(channel(corner, 16), 20);
        EXPECT_GT(channel(pixels[170 * 320 + 160], 0), channel(pixels[170 * 320 + 160], 16));
        int light = 0;
        for (int y = 40; y < 80; ++y)
            for (int x = 60; x < 260; ++x)
                if (channel(pixels[y * 320 + x], 16) > 200 && channel(pixels[y * 320 + x], 8) > 190) ++light;
        // The searched area is 200 x 40 = 8000 pixels, of which the letters need to fill only a
        // small part.
        EXPECT_GT(light, 300);
        ASSERT_TRUE(PushSdlWindowEvent("close"));
        EXPECT_FALSE(player.IsPlaying());
        // Asked again, as the end must last beyond the poll that saw the close event.
        EXPECT_FALSE(player.IsPlaying());
    }
    // The inner scope has already destroyed the player, so it is gone before its window.
    DestroyAppWindow();
}
