// The music manager: the playlist table, track choice, the specific file, the volume.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <set>

#include "kit/helpers.h"
#include "kit/paths.h"
#include "kit/text_codec.h"
#include "framework/music_manager.h"
#include "framework/preferences.h"
#include "platform/audio.h"
#include "test_support.h"

namespace {


// A game folder of its own as the working directory: data/Music with tracks of 3 seconds (long enough
// to be still playing while a test looks; a test ends a track by stopping every voice).
class MusicFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The old directory is saved before the chdir below, since TearDown needs it to get back.
        ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
        std::filesystem::create_directories(dir_.path() / "data" / "Music");
        // From here on relative paths lead into the temporary folder; the tracks and playlists
        // below, and the table each test writes, depend on it.
        ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) WriteToneWav("data/Music/" + std::string(name), 3000);
        WriteBytes("data/Music/one.txt", "data\\Music\\a.wav\r\n");
        // Two tracks among a comment of each kind and an empty line. The second path differs from
        // the real b.wav in case, so this list also exercises the path lookup.
        WriteBytes("data/Music/two.txt", "# two\r\ndata\\Music\\a.wav\r\n\r\n;x\r\ndata\\music\\B.WAV\r\n");
        WriteBytes("data/Music/three.txt", "data/Music/a.wav\ndata/Music/b.wav\ndata/Music/c.wav\n");
        // The list itself can be read but names a track that was not created, which is a different
        // failure from a list that does not exist.
        WriteBytes("data/Music/broken.txt", "data\\Music\\gone.wav\r\n");
        // Set before a test builds its MusicManager, which takes its starting volume from this
        // global.
        gMusicVolume = 0.5f;
        SeedRandom(7);
    }
    void TearDown() override {
        AudioStopAllForTests();
        // Members are destroyed after TearDown, so the process has left the temporary folder by
        // the time dir_ goes.
        ASSERT_EQ(::chdir(previous_), 0);
    }
    // Call this before constructing the MusicManager: the table is read during construction, and a
    // later write would not be seen.
    void Table(const std::string& text) { WriteBytes("data/Music/playlists.csv", text); }

    TempDir dir_;
    char previous_[4096] = {};
};

}  // namespace

TEST(MusicTable, AcceptsOnlyNumberSemicolonPath) {
    CapturedLog log;
    // The line is split at its first ';', so "2;a;b" gives the path "a;b". A negative number is
    // accepted, one too large for an int is not, and the last line counts without a line end.
    auto entries = MusicManager::ParsePlaylistTable(
        "# header\r\n; note\r\n\r\n1;data\\Music\\one.txt\r\n5;\r\nno separator\r\n;7\r\n2;a;b\r\n1;other.txt\n"
        "x1;bad.txt\r\n-3;neg.txt\r\n99999999999;big.txt\r\n4;last.txt");
    // Both entries numbered 1 are here, in file order: the parser keeps duplicates, and it is the
    // manager that settles them.
    std::vector<std::pair<int, std::string>> expected = {
        {1, "data\\Music\\one.txt"}, {2, "a;b"}, {1, "other.txt"}, {-3, "neg.txt"}, {4, "last.txt"}};
    EXPECT_EQ(entries, expected);
    // "5;" and the line without ';' are skipped silently; a number that is not one gets a WARNING.
    auto lines = log.Lines();
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(log.Contains(L"WARNING: playlist number is not a whole number: x1;bad.txt"));
}

TEST(MusicTable, PlaylistFileLinesAreTakenUnchanged) {
    // Comments and empty lines go, and "\r\n", "\n" and a lone final "\r" are all removed as line
    // ends. The leading blank of " a.ogg" stays, as paths are not trimmed.
    EXPECT_EQ(MusicManager::ParsePlaylistFile("#c\r\n;c\r\n\r\n a.ogg\r\nb.wav\nc.wav\r"),
              (std::vector<std::string>{" a.ogg", "b.wav", "c.wav"}));
}

TEST_F(MusicFolder, DuplicateNumbersKeepTheFirstAndLogBoth) {
    Table("1;data\\Music\\one.txt\r\n2;data\\Music\\two.txt\r\n1;data\\Music\\three.txt\r\n");
    CapturedLog log;
    MusicManager music;
    EXPECT_TRUE(music.HasDevice());
    EXPECT_FLOAT_EQ(music.Volume(), 0.5f);
    EXPECT_EQ(music.Playlists().size(), 2u);
    EXPECT_EQ(music.Playlists().at(1), "data\\Music\\one.txt");
    // Three lines are logged for two playlists kept: the rejected second number 1 is logged like
    // the others, with nothing to mark it as dropped.
    EXPECT_EQ(log.Lines(), (std::vector<std::wstring>{L"playlist_1:_data\\Music\\one.txt",
                                                      L"playlist_2:_data\\Music\\two.txt",
                                                      L"playlist_1:_data\\Music\\three.txt"}));
    // -2 means that no playlist has been selected yet. It differs from the -1 of CurrentTrack,
    // which means that no track is playing from the list.
    EXPECT_EQ(music.CurrentPlaylist(), -2);
    EXPECT_FALSE(music.SelectPlaylist(3));
    music.Update();  // nothing selected: nothing plays
    EXPECT_EQ(AudioVoicesSounding(), 0);
}

TEST_F(MusicFolder, MissingTableLogsTheKeyTextAndSelectsNothing) {
    CapturedLog log;
    MusicManager music;
    EXPECT_TRUE(log.Contains(L"could not open the file data/Music/playlists.csv") ||
                log.Contains(L"error:_could_not_open_file_data/music/playlists.csv"));
    EXPECT_FALSE(music.SelectPlaylist(1));
}

TEST_F(MusicFolder, SelectingTheCurrentPlaylistChangesNothing) {
    Table("2;data\\Music\\two.txt\r\n");
    MusicManager music;
    ASSERT_TRUE(music.SelectPlaylist(2));
    ASSERT_EQ(music.Tracks().size(), 2u);  // the case-blind path "data\music\B.WAV" opens b.wav
    int track = music.CurrentTrack();
    ASSERT_GE(track, 0);
    EXPECT_TRUE(music.Tracks()[track]->IsPlaying());
    EXPECT_FLOAT_EQ(music.Tracks()[track]->Volume(), 0.5f);
    // A playlist track does not loop by itself; Update notices that it has ended and starts the
    // next one.
    EXPECT_FALSE(music.Tracks()[track]->Repeat());
    EXPECT_TRUE(music.SelectPlaylist(2));
    EXPECT_EQ(music.CurrentTrack(), track);
    // A count of 1 shows that the second selection did not restart the track, which an unchanged
    // index alone could not prove.
    EXPECT_EQ(music.Tracks()[track]->PlayCount(), 1);
    music.Update();  // still playing: nothing changes
    EXPECT_EQ(music.CurrentTrack(), track);
}

TEST_F(MusicFolder, OneTrackStartsAgainEachTimeItEnds) {
    Table("1;data\\Music\\one.txt\r\n");
    MusicManager music;
    ASSERT_TRUE(music.SelectPlaylist(1));
    ASSERT_EQ(music.CurrentTrack(), 0);
    for (int i = 0; i < 3; ++i) {
        AudioStopAllForTests();
        music.Update();
        EXPECT_EQ(music.CurrentTrack(), 0);
        EXPECT_TRUE(music.Tracks()[0]->IsPlaying());
    }
    // One start from SelectPlaylist and three from the Update calls in the loop make 4.
    EXPECT_EQ(music.Tracks()[0]->PlayCount(), 4);
}

TEST_F(MusicFolder, NextTrackIsNeverTheSameTrackTwiceInARow) {
    Table("2;data\\Music\\two.txt\r\n3;data\\Music\\three.txt\r\n");
    MusicManager music;
    ASSERT_TRUE(music.SelectPlaylist(2));
    int last = music.CurrentTrack();
    for (int i = 0; i < 6; ++i) {  // two tracks alternate
        AudioStopAllForTests();
        music.Update();
        // With indexes 0 and 1 the other track is 1 - last, so excluding the current track leaves
        // exactly one choice.
        EXPECT_EQ(music.CurrentTrack(), 1 - last);
        last = music.CurrentTrack();
    }
    ASSERT_TRUE(music.SelectPlaylist(3));  // another playlist: old tracks dropped, a new one plays
    EXPECT_EQ(music.Tracks().size(), 3u);
    std::set<int> seen;
    last = music.CurrentTrack();
    // The next index is random, so many rounds are played: each must differ from the one before,
    // and together they must reach all three tracks.
    for (int i = 0; i < 40; ++i) {
        AudioStopAllForTests();
        music.Update();
        EXPECT_NE(music.CurrentTrack(), last);
        last = music.CurrentTrack();
        seen.insert(last);
    }
    EXPECT_EQ(seen.size(), 3u);  // the last track is chosen too
}

TEST_F(MusicFolder, APlaylistWithoutPlayableTracksStaysSilentAndSafe) {
    Table("1;data\\Music\\broken.txt\r\n2;data\\Music\\nothing_here.txt\r\n3;data\\Music\\one.txt\r\n");
    CapturedLog log;
    MusicManager music;
    // A working playlist is started first, so that the silence checked below proves the switch
    // stopped it.
    ASSERT_TRUE(music.SelectPlaylist(3));
    ASSERT_TRUE(music.SelectPlaylist(1));  // the old playlist falls silent, the new one has nothing to play
    EXPECT_TRUE(music.Tracks().empty());
    EXPECT_EQ(music.CurrentTrack(), -1);
    // Selection succeeds even though no track could be opened: the number becomes current and only
    // the track index stays at -1. SelectPlaylist returns false for a number that is not in the
    // table, not for an empty list.
    EXPECT_EQ(music.CurrentPlaylist(), 1);
    music.Update();
    EXPECT_EQ(AudioVoicesSounding(), 0);
    EXPECT_TRUE(log.Contains(L"ERROR: nie udało się otworzyć "
                             L"strumienia audiere do pliku data\\Music\\gone.wav"));
    ASSERT_TRUE(music.SelectPlaylist(2));
    EXPECT_TRUE(log.Contains(L"ERROR: could not open playlist file data\\Music\\nothing_here.txt"));
    music.Update();
    EXPECT_EQ(music.CurrentTrack(), -1);
}

TEST_F(MusicFolder, VolumeZeroMutesAndTheNextVolumeRestores) {
    Table("3;data\\Music\\three.txt\r\n");
    MusicManager music;
    ASSERT_TRUE(music.SelectPlaylist(3));
    music.PlayFile("data\\Music\\c.wav", true);
    music.SetVolume(0.0f);
    // Volume reaches the tracks that are not sounding too, so whichever is chosen next already has
    // the right level.
    for (auto& t : music.Tracks()) EXPECT_EQ(t->Volume(), 0.0f);
    EXPECT_EQ(music.SpecificStream()->Volume(), 0.0f);
    music.SetVolume(0.8f);
    for (auto& t : music.Tracks()) EXPECT_FLOAT_EQ(t->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(music.SpecificStream()->Volume(), 0.8f);
    music.PlayFile("data\\Music\\a.wav", false);  // a file opened later gets the last volume too
    EXPECT_FLOAT_EQ(music.SpecificStream()->Volume(), 0.8f);
}

TEST_F(MusicFolder, PlayFileWithAndWithoutRepeatAndStopping) {
    MusicManager music;
    // Captured only after the manager exists. There is no table in this test, so its construction
    // logs an error that would spoil the exact list of lines below.
    CapturedLog log;
    music.PlayFile("data\\Music\\a.wav", true);
    ASSERT_NE(music.SpecificStream(), nullptr);
    EXPECT_TRUE(music.SpecificStream()->Repeat());
    EXPECT_TRUE(music.SpecificStream()->IsPlaying());
    music.StopFile();
    EXPECT_EQ(music.SpecificStream(), nullptr);
    EXPECT_EQ(AudioVoicesSounding(), 0);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::wstring>{L"MusicManager: Open specific file", L"MusicManager: Set volume",
                                         L"MusicManager: Play specific file", L"MusicManager: Done",
                                         L"MusicManager: Stop specific file",
                                         L"MusicManager: Really stop specific file", L"MusicManager: Done"}));

    music.PlayFile("data\\Music\\b.wav", false);
    EXPECT_FALSE(music.SpecificStream()->Repeat());
    AudioStopAllForTests();  // it has played to its end
    CapturedLog quiet;
    music.StopFile();
    // A stream that has already ended is still let go, but without the "Really stop" line, which
    // is logged only when it was sounding.
    EXPECT_EQ(quiet.Lines(), (std::vector<std::wstring>{L"MusicManager: Stop specific file", L"MusicManager: Done"}));

    CapturedLog missing;
    music.PlayFile("data\\Music\\none.ogg", false);
    EXPECT_EQ(music.SpecificStream(), nullptr);
    // When the file cannot be opened, the volume and play steps are skipped and their lines are
    // missing; "Done" is still logged.
    EXPECT_EQ(missing.Lines(), (std::vector<std::wstring>{L"MusicManager: Open specific file", L"MusicManager: Done"}));
}

TEST_F(MusicFolder, ASecondPlayFilePushesTheFirstOutOfReachButItPlaysOn) {
    MusicManager music;
    music.PlayFile("data\\Music\\a.wav", false);
    // The pointer is only compared, not followed. The manager keeps the first stream as an orphan,
    // so the second cannot have been given the same address.
    cAudioStream* first = music.SpecificStream();
    music.PlayFile("data\\Music\\b.wav", false);
    EXPECT_NE(music.SpecificStream(), first);
    EXPECT_EQ(music.OrphanCount(), 1u);
    music.StopFile();
    // StopFile reaches the current specific stream alone; the orphan ends by itself and is removed
    // by the next Update.
    EXPECT_EQ(AudioVoicesSounding(), 1);  // the first one plays on
    AudioStopAllForTests();
    music.Update();
    EXPECT_EQ(music.OrphanCount(), 0u);  // gone once it has ended
}

// Tracks and sounds are read through the game's opener: one linked out of the game is refused naming it, and a
// FIFO out there (which a decoder would wait on for ever) is never opened.
TEST_F(MusicFolder, ATrackOrSoundLinkedOutOfTheGameIsNotRead) {
    TempDir outside;
    WriteToneWav(outside / "tone.wav", 3000);
    const std::string fifo = outside / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(outside / "tone.wav", "data/Music/out.wav");
    std::filesystem::create_symlink(fifo, "data/Music/pipe.wav");
    WriteBytes("data/Music/out.txt", "data\\Music\\out.wav\r\ndata\\Music\\pipe.wav\r\ndata\\Music\\a.wav\r\n");
    Table("1;data\\Music\\out.txt\r\n");
    // Set up before the manager opens anything, so that an attempt on the FIFO during selection is
    // noticed as well as one from PlayFile or the sound effect.
    FifoWatchdog watchdog(fifo);
    CapturedLog log;
    MusicManager music;
    EXPECT_TRUE(music.SelectPlaylist(1));
    // Refusing the two links does not spoil the list: the third line is still opened.
    EXPECT_EQ(music.Tracks().size(), 1u);  // a.wav only
    for (const char* linked : {"data\\Music\\out.wav", "data\\Music\\pipe.wav"}) {
        SCOPED_TRACE(linked);
        music.PlayFile(linked, false);
        EXPECT_EQ(music.SpecificStream(), nullptr);
        cSoundEffect effect;
        EXPECT_FALSE(effect.Load(ResolvePath(std::string_view(linked))));
    }
    EXPECT_FALSE(watchdog.Waited()) << "the FIFO outside was opened";
    // The message names the link by its resolved relative path, with forward slashes, and the
    // target by its canonical path, which may differ from the path of the temporary folder if that
    // itself passes through a link.
    EXPECT_TRUE(log.Contains(L"ERROR: data/Music/out.wav leads outside the game folder (to " +
                             DecodeUtf8(std::filesystem::canonical(outside / "tone.wav").string()) + L"); it is not read"));
}
