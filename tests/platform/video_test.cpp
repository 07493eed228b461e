// Movie decoding: our encoder's AVI decodes to the frames drawn, paced by the clock, to its end.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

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

namespace {

// A listening socket on the loopback; a test of a read that must never connect to it fails rather than hangs:
// after ten seconds the watch takes whatever connected and closes it. Connected() stops the watch and says
// whether anything connected.
class ListenerWatchdog {
public:
    ListenerWatchdog() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 8) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            for (int tenth = 0; tenth < 100 && !done_; ++tenth)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            while (!done_) {
                TakePending();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    ~ListenerWatchdog() {
        Connected();
        if (socket_ >= 0) ::close(socket_);
    }
    ListenerWatchdog(const ListenerWatchdog&) = delete;
    ListenerWatchdog& operator=(const ListenerWatchdog&) = delete;

    int Port() const { return port_; }
    bool Connected() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        TakePending();
        return connected_;
    }

private:
    void TakePending() {
        for (int peer; socket_ >= 0 && (peer = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            connected_ = true;
            ::close(peer);
        }
    }

    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> done_ = false;
    std::atomic<bool> connected_ = false;
    std::thread thread_;
};

// Whether anything holds the FIFO open for reading now: a writer's open without waiting fails when nobody does.
bool FifoHasReader(const std::string& fifo) {
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer < 0) return errno != ENXIO;
    ::close(writer);
    return true;
}

}  // namespace

// A movie whose bytes are a playlist names its pieces by path or address: the decoder would open a file outside
// the game as the movie, wait for ever on a FIFO and connect to the network. It is refused at once, and
// nothing it names is opened.
TEST(Movie, AMovieHoldingAPlaylistIsRefusedAndOpensNothingItNames) {
    TempDir outside, folder;
    const std::string movie = EncodeFlatMovie(outside, 3, false);
    const std::string fifo = outside / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ListenerWatchdog listener;
    ASSERT_GT(listener.Port(), 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(listener.Port());
    const struct {
        const char* name;
        std::string piece;  // what the playlist names
    } cases[] = {
        {"a movie outside", "file:" + movie},
        {"a movie outside by its path", movie},
        {"a FIFO outside", "file:" + fifo},
        {"a FIFO outside by its path", fifo},
        {"a network address", address + "/piece.avi"},
        {"a playlist at a network address", address + "/more.m3u8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "playlist.avi";
        WriteBytes(path, "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10.0,\n" +
                             c.piece + "\n#EXT-X-ENDLIST\n");
        FifoWatchdog watchdog(fifo);
        std::string why;
        EXPECT_EQ(cMoviePlayback::Open(path, &why), nullptr);
        EXPECT_EQ(why, "not an AVI movie");
        EXPECT_FALSE(FifoHasReader(fifo)) << "the FIFO outside is held open";
        EXPECT_FALSE(watchdog.Waited()) << "the FIFO outside was opened";
    }
    EXPECT_FALSE(listener.Connected()) << "the movie connected to the network";
    // Our own movie still opens.
    std::filesystem::copy_file(movie, folder / "own.avi");
    EXPECT_NE(cMoviePlayback::Open(folder / "own.avi"), nullptr);
}
