// Movie decoding: our encoder's AVI decodes to the frames drawn, paced by the clock, to its end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "platform/audio.h"
#include "platform/video.h"
#include "platform/video_encode.h"
#include "test_support.h"

namespace {

// Frame i is one flat colour: red rising with i, green and blue fixed.
std::string EncodeFlatMovie(const TempDir& dir, int frames, bool sound) {
    sMovieDescription movie;
    movie.width = 64;
    movie.height = 48;
    movie.framesPerSecond = 10;
    movie.frameCount = frames;
    if (sound) movie.sound.assign(static_cast<size_t>(movie.soundRate * frames / 10), 3000);
    std::string path = dir / "flat.avi";
    std::string why;
    EXPECT_TRUE(EncodeAviMovie(path, movie,
                               [](int i, uint8_t* rgb, int pitch) {
                                   for (int y = 0; y < 48; ++y)
                                       for (int x = 0; x < 64; ++x) {
                                           uint8_t* p = rgb + y * pitch + x * 3;
                                           p[0] = static_cast<uint8_t>(20 + 20 * i);
                                           p[1] = 100;
                                           p[2] = 200;
                                       }
                               },
                               &why))
        << why;
    return path;
}

}  // namespace

TEST(Movie, DecodesOurAviFramePaceByPaceToItsEnd) {
    AudioAcquire();
    TempDir dir;
    std::string path = EncodeFlatMovie(dir, 10, true);
    std::string why;
    auto movie = cMoviePlayback::Open(path, &why);
    ASSERT_NE(movie, nullptr) << why;
    EXPECT_EQ(movie->Width(), 64);
    EXPECT_EQ(movie->Height(), 48);
    EXPECT_TRUE(movie->HasSound());
    int presented = 0;
    SetMovieFramePresenter([&](const uint32_t*, int w, int h) {
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 48);
        ++presented;
    });
    EXPECT_FALSE(movie->Advance(0));  // not started
    movie->Start(1000);
    ASSERT_TRUE(movie->Advance(1000));
    EXPECT_EQ(movie->FrameSerial(), 1u);
    ASSERT_EQ(movie->Frame().size(), 64u * 48u);
    uint32_t px = movie->Frame()[24 * 64 + 32];
    EXPECT_EQ(px >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 20, 12);
    EXPECT_NEAR(static_cast<int>((px >> 8) & 0xFF), 100, 12);
    EXPECT_NEAR(static_cast<int>(px & 0xFF), 200, 12);
    ASSERT_TRUE(movie->Advance(1550));  // frame 5 is due at 500 ms
    EXPECT_EQ(movie->FrameSerial(), 6u);
    px = movie->Frame()[24 * 64 + 32];
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 120, 12);
    uint64_t now = 1550;
    int polls = 0;
    while (movie->Advance(now) && polls < 100) now += 40, ++polls;
    EXPECT_FALSE(movie->Running());
    EXPECT_GE(now, 2000u);  // not before the last frame's time has passed
    EXPECT_LE(now, 2100u);
    EXPECT_EQ(movie->FrameSerial(), 10u);
    EXPECT_EQ(presented, 1 + 1 + 4);  // frames that fall due in one step are shown once, as the last of them
    EXPECT_GE(movie->SoundFramesQueued(), static_cast<uint64_t>(AudioSampleRate()) * 9 / 10);
    SetMovieFramePresenter(nullptr);
    movie.reset();
    AudioRelease();
}

TEST(Movie, StopEndsItAtOnce) {
    TempDir dir;
    auto movie = cMoviePlayback::Open(EncodeFlatMovie(dir, 20, false));
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->HasSound());  // no sound device taken: decoded silent
    movie->Start(0);
    EXPECT_TRUE(movie->Advance(100));
    movie->Stop();
    EXPECT_FALSE(movie->Advance(200));
    EXPECT_FALSE(movie->Running());
}

TEST(Movie, MissingCorruptAndTruncatedFilesNeverCrash) {
    TempDir dir;
    std::string good = ReadBytes(EncodeFlatMovie(dir, 10, true));
    EXPECT_EQ(cMoviePlayback::Open(dir / "nothing.avi"), nullptr);
    std::mt19937 random(5);
    for (int i = 0; i < 40; ++i) {
        std::string bytes;
        if (i % 2 == 0) {
            bytes = good.substr(0, random() % good.size());  // truncated
        } else {
            bytes = good;  // damaged in places
            for (int k = 0; k < 30; ++k) bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        WriteBytes(dir / "bad.avi", bytes);
        auto movie = cMoviePlayback::Open(dir / "bad.avi");
        if (!movie) continue;
        movie->Start(0);
        uint64_t now = 0;
        for (int polls = 0; movie->Advance(now) && polls < 200; ++polls) now += 40;
        EXPECT_FALSE(movie->Advance(now + 100000));
    }
    WriteBytes(dir / "noise.avi", std::string(4096, '\x5A'));
    std::string why;
    EXPECT_EQ(cMoviePlayback::Open(dir / "noise.avi", &why), nullptr);
    EXPECT_FALSE(why.empty());
}

// The movie is read through the game's opener: one linked out of its folder is refused, and a FIFO out there
// (which the decoder would wait on for ever) is never opened.
TEST(Movie, AMovieLinkedOutOfItsFolderIsNotRead) {
    TempDir outside, folder;
    const std::string movie = EncodeFlatMovie(outside, 3, false);
    const std::string fifo = outside / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(movie, folder / "linked.avi");
    std::filesystem::create_symlink(fifo, folder / "pipe.avi");
    std::filesystem::copy_file(movie, folder / "own.avi");
    FifoWatchdog watchdog(fifo);
    EXPECT_EQ(cMoviePlayback::Open(folder / "linked.avi"), nullptr);
    EXPECT_EQ(cMoviePlayback::Open(folder / "pipe.avi"), nullptr);
    EXPECT_NE(cMoviePlayback::Open(folder / "own.avi"), nullptr);
    EXPECT_FALSE(watchdog.Waited()) << "the FIFO outside was opened";
}
