// Background music: numbered playlists from data/Music/playlists.csv, one specific file, the music volume.
#include "framework/music_manager.h"

#include <charconv>

#include "kit/console.h"
#include "kit/game_file.h"
#include "kit/helpers.h"
#include "kit/paths.h"
#include "framework/preferences.h"
#include "framework/string_base.h"
#include "kit/text_codec.h"
#include "platform/audio.h"

#include "kit/poison.h"

// Plays background music by polling: choosing a playlist opens its files as streams and starts
// one, and the per-frame update draws another at random once that one falls silent. A separate
// slot holds one specific stream beside the playlist; if it is displaced while sounding, it moves
// to a list that is swept as streams end. Paths from the playlists and from callers go through one
// check before anything is opened. The volume is copied from the preferences at construction, so
// they must be loaded first.
MusicManager* gMusicManager = nullptr;

namespace {

constexpr const char* kPlaylistTable = "data/Music/playlists.csv";

// Paths in the playlists are 8-bit text as the data files are, and relative to the game folder: an absolute one
// (which the game's opener would take as a path of its own, outside every game) names nothing.
std::string ResolveDataPath(const std::string& path) {
    // A drive letter counts even without a slash after it, so both "C:a.ogg" and "C:\a.ogg" are
    // refused.
    if (path.starts_with('/') || path.starts_with('\\') || (path.size() > 1 && path[1] == ':')) {
        Log(L"WARNING: %s is not a path relative to the game folder; nothing is read", DecodeCp1252(path));
        return {};
    }
    return ResolvePath(std::wstring_view(DecodeCp1252(path)));
}

// std::from_chars accepts no leading plus, so one is removed first. The end pointer must reach the
// end of the text: "12" and "+12" pass, "12a", " 12" and a number too large for int fail. After a
// failure such as "12a", out may already hold 12.
bool ParseWholeInt(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The empty test has to come first, because front() on an empty view is undefined.
bool IsSkippedLine(std::string_view line) { return line.empty() || line.front() == ';' || line.front() == '#'; }

}  // namespace

std::vector<std::pair<int, std::string>> MusicManager::ParsePlaylistTable(std::string_view text) {
    std::vector<std::pair<int, std::string>> entries;
    for (std::string_view line : SplitLines(text)) {
        if (IsSkippedLine(line)) continue;
        // Only the first ';' separates, so "3;a;b.txt" gives number 3 and path "a;b.txt".
        size_t sep = line.find(';');
        if (sep == std::string_view::npos || sep == 0 || sep + 1 == line.size()) continue;
        int number = 0;
        if (!ParseWholeInt(line.substr(0, sep), number)) {
            Log(L"WARNING: playlist number is not a whole number: %s", DecodeCp1252(line));
            continue;
        }
        entries.emplace_back(number, std::string(line.substr(sep + 1)));
    }
    return entries;
}

std::vector<std::string> MusicManager::ParsePlaylistFile(std::string_view text) {
    std::vector<std::string> paths;
    for (std::string_view line : SplitLines(text))
        if (!IsSkippedLine(line)) paths.emplace_back(line);
    return paths;
}

MusicManager::MusicManager() {
    device_ = AudioAcquire();
    volume_ = gMusicVolume;
    std::string bytes;
    if (!ReadGameFileBytes(ResolvePath(std::string_view(kPlaylistTable)), bytes)) {
        Log(gStringBase.LookupText("error:_could_not_open_file_data/music/playlists.csv"));
        return;
    }
    for (auto& [number, path] : ParsePlaylistTable(bytes)) {
        playlists_.emplace(number, path);  // the first line of a number wins
        Log(gStringBase.LookupText("playlist_%d:_%s"), number, DecodeCp1252(path));
    }
}

// Streams go before the device is released. Left to the members' own destruction, they would
// outlive AudioRelease, since members are destroyed after this body has run.
MusicManager::~MusicManager() {
    tracks_.clear();
    specific_.reset();
    orphans_.clear();
    AudioRelease();
}

// The number is recorded even when the playlist file could not be opened, so asking for it again
// does not retry the file.
bool MusicManager::SelectPlaylist(int number) {
    auto entry = playlists_.find(number);
    if (entry == playlists_.end()) return false;
    if (number == currentPlaylist_) return true;
    LoadPlaylist(entry->second);
    currentPlaylist_ = number;
    return true;
}

void MusicManager::LoadPlaylist(const std::string& path) {
    std::string bytes;
    bool opened = ReadGameFileBytes(ResolveDataPath(path), bytes);
    // The old tracks go whether or not the new file was read, so a failed load ends in silence
    // with no current track.
    tracks_.clear();
    currentTrack_ = -1;
    if (!opened) {
        Log(L"ERROR: could not open playlist file %s", DecodeCp1252(path));
        return;
    }
    for (const std::string& line : ParsePlaylistFile(bytes)) {
        std::unique_ptr<cAudioStream> track = cAudioStream::Open(ResolveDataPath(line));
        if (!track) {
            Log(L"ERROR: nie udało się otworzyć strumienia "
                L"audiere do pliku %s",
                DecodeCp1252(line));
            continue;
        }
        // Update recognises the end of a track by IsPlaying turning false; a repeating track would
        // never hand over to the next.
        track->SetRepeat(false);
        track->SetVolume(volume_);
        tracks_.push_back(std::move(track));
    }
    // A playlist without a playable track stays selected and silent: there is nothing to index.
    if (tracks_.empty()) return;
    int count = static_cast<int>(tracks_.size());
    currentTrack_ = count == 1 ? 0 : RandomRange(0, count - 1);
    tracks_[currentTrack_]->Play();
}

// With two or more tracks the draw is repeated until it differs from current, so no track follows
// itself. The single-track case must return before the loop, which could never end with 0 as the
// only index.
int MusicManager::PickOtherTrack(int current) const {
    int count = static_cast<int>(tracks_.size());
    if (count == 0) return -1;
    if (count == 1) return 0;
    int next;
    do {
        next = RandomRange(0, count - 1);
    } while (next == current);
    return next;
}

void MusicManager::Update() {
    DropEndedOrphans();
    // -2 is the initial value and means that no playlist has been selected.
    if (currentPlaylist_ == -2 || tracks_.empty()) return;
    if (currentTrack_ >= 0 && tracks_[currentTrack_]->IsPlaying()) return;
    // The ended track gives back its decoded samples before the next one starts.
    if (currentTrack_ >= 0) tracks_[currentTrack_]->Stop();
    currentTrack_ = PickOtherTrack(currentTrack_);
    tracks_[currentTrack_]->Play();
}

void MusicManager::SetVolume(float volume) {
    volume_ = volume;
    for (auto& track : tracks_) track->SetVolume(volume);
    if (specific_) specific_->SetVolume(volume);
}

void MusicManager::PlayFile(const std::string& path, bool repeat) {
    DropEndedOrphans();
    Log(L"MusicManager: Open specific file");
    // Opened before the slot is touched, so a file that fails to open leaves the present stream
    // playing.
    std::unique_ptr<cAudioStream> stream = cAudioStream::Open(ResolveDataPath(path));
    if (stream) {
        Log(L"MusicManager: Set volume");
        stream->SetVolume(volume_);
        Log(L"MusicManager: Play specific file");
        stream->SetRepeat(repeat);
        stream->Play();
        // Assigning to the slot destroys the stream it holds, so one that still sounds is moved
        // out first; a silent one is left to be destroyed.
        if (specific_ && specific_->IsPlaying()) orphans_.push_back(std::move(specific_));
        specific_ = std::move(stream);
    }
    Log(L"MusicManager: Done");
}

void MusicManager::StopFile() {
    Log(L"MusicManager: Stop specific file");
    if (specific_) {
        if (specific_->IsPlaying()) {
            Log(L"MusicManager: Really stop specific file");
            specific_->Stop();
        }
        specific_.reset();
    }
    Log(L"MusicManager: Done");
}

void MusicManager::DropEndedOrphans() {
    std::erase_if(orphans_, [](const std::unique_ptr<cAudioStream>& s) { return !s->IsPlaying(); });
}
