// Background music: numbered playlists from data/Music/playlists.csv, one specific file, the music volume.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class cAudioStream;

class MusicManager {
public:
    // Takes the sound device, the volume "Audio/MusicVolume" and reads the playlist table.
    MusicManager();
    ~MusicManager();
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // False when the number is not in the table; the current number again changes nothing.
    bool SelectPlaylist(int number);
    // Once per game frame: starts another track when the current one has ended. (The effects the worker
    // asks for are played by the frame loop: PlayQueuedSoundEffects.)
    void Update();
    // The volume of every playlist track and of the specific stream; no clamping here.
    void SetVolume(float volume);
    // Plays one file; the stream it replaces in the slot is not stopped and plays on to its end.
    void PlayFile(const std::string& path, bool repeat);
    void StopFile();

    // State, for the callers' tests.
    bool HasDevice() const { return device_; }
    float Volume() const { return volume_; }
    int CurrentPlaylist() const { return currentPlaylist_; }
    int CurrentTrack() const { return currentTrack_; }
    const std::map<int, std::string>& Playlists() const { return playlists_; }
    const std::vector<std::unique_ptr<cAudioStream>>& Tracks() const { return tracks_; }
    cAudioStream* SpecificStream() const { return specific_.get(); }
    size_t OrphanCount() const { return orphans_.size(); }

    // The accepted entries of a playlist table text: {number, path} in file order, duplicates included.
    static std::vector<std::pair<int, std::string>> ParsePlaylistTable(std::string_view text);
    // The usable lines of a playlist file: the paths of its audio files.
    static std::vector<std::string> ParsePlaylistFile(std::string_view text);

private:
    void LoadPlaylist(const std::string& path);
    int PickOtherTrack(int current) const;
    void DropEndedOrphans();

    bool device_ = false;
    std::vector<std::unique_ptr<cAudioStream>> tracks_;
    int currentTrack_ = -1;
    float volume_ = 0.0f;
    std::map<int, std::string> playlists_;
    int currentPlaylist_ = -2;
    std::unique_ptr<cAudioStream> specific_;
    // Streams pushed out of the slot while sounding: they play on to their end, out of the manager's reach.
    std::vector<std::unique_ptr<cAudioStream>> orphans_;
};

// The one music manager, created at start-up after the preferences; null when it could not be created.
extern MusicManager* gMusicManager;
