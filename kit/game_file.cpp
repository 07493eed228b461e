// The one opener of the game's files.
#include "kit/game_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "kit/console.h"
#include "kit/format.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace fs = std::filesystem;

namespace {

// The descriptor's own name under /proc: the place it was opened at, every link followed.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::string RealPlaceOf(int fd) {
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(DescriptorPath(fd).c_str(), buffer, PATH_MAX);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<size_t>(length));
}

// Without /proc: the real place opened by name, never through a link and never waiting, taken only when it is
// the file the place descriptor holds.
int ReopenByName(int place, const std::string& realPlace, int access) {
    const int fd = ::open(realPlace.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {}, checked {};
    if (fd < 0) return -1;
    if (::fstat(fd, &opened) != 0 || ::fstat(place, &checked) != 0 || opened.st_dev != checked.st_dev ||
        opened.st_ino != checked.st_ino || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The working folder as the kernel names it: every link in it already followed, so it is its own real place.
std::string WorkingFolder() {
    char buffer[PATH_MAX + 1];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string Canonical(const fs::path& path) {
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return error ? std::string() : real.string();
}

// The place lies at or below the root (component by component: /a/bc is not below /a/b).
bool Within(const std::string& place, const std::string& root) {
    if (root.empty() || place.size() < root.size() || place.compare(0, root.size(), root) != 0) return false;
    return place.size() == root.size() || root.back() == '/' || place[root.size()] == '/';
}

bool HoldsDataFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "data", error);
}

bool SameNameCaseBlind(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char c, char d) {
               return std::tolower(static_cast<unsigned char>(c)) == std::tolower(static_cast<unsigned char>(d));
           });
}

// The game folder a path belongs to (see the header): as named, its real place, and whether it is only the
// folder that names the file, whose links count for nothing.
struct sGameFolder {
    fs::path named;
    std::string real;
    bool ownFolderOnly = false;
};

sGameFolder GameFolderOf(const std::string& path) {
    // The working folder is asked once and taken as its own real place: no walk through its components.
    const std::string working = WorkingFolder();
    const fs::path named = fs::path(path).lexically_normal();
    if (named.is_relative()) return {working, working, false};
    const fs::path relative = named.lexically_relative(working);
    if (!relative.empty() && *relative.begin() != "..") return {working, working, false};
    for (fs::path folder = named.parent_path(); folder.has_relative_path(); folder = folder.parent_path())
        if (HoldsDataFolder(folder)) return {folder, Canonical(folder), false};
    return {named.parent_path(), Canonical(named.parent_path()), true};
}

// The levels of a game folder whose entries may be links to another copy of the game, and whether such a
// link must keep its name there: the data folder itself, a part of data (graphics, music, scenarios), a
// scenario (under any name).
struct sPartLevel {
    const char* folder;
    const char* copyFolder;  // the folder of the copy the part must lie directly in, below the copy's own
    bool sameName;
};
constexpr sPartLevel kPartLevels[] = {{"", "", true}, {"data", "data", true}, {"data/scenarios", "data/scenarios", false}};

// The folder is a part of another copy of the game at the level's place: directly in the copy's folder of
// that level, the copy holding a data folder.
bool IsPartOfACopy(const fs::path& part, const fs::path& link, const sPartLevel& level) {
    if (level.sameName && !SameNameCaseBlind(part, link)) return false;
    fs::path copy = part.parent_path();
    const fs::path within = level.copyFolder;
    std::vector<fs::path> names(within.begin(), within.end());
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!SameNameCaseBlind(copy, *name)) return false;
        copy = copy.parent_path();
    }
    return HoldsDataFolder(copy);
}

// The real place lies in the game of the path as named.
bool LiesInTheGame(const std::string& path, const std::string& real) {
    const sGameFolder game = GameFolderOf(path);
    if (Within(real, game.real)) return true;
    if (game.ownFolderOnly) return false;
    // The links the game is set up with: folders of another copy of the game linked into the game folder, its
    // data folder or its scenarios folder, each at its own place there. A plain file linked in is never one
    // (a string base, a layout table or a movie from anywhere), nor a folder of no copy (/etc, /dev); and a
    // part of the game never holds it: a link to the root or to a folder above the game would take in
    // everything.
    for (const sPartLevel& level : kPartLevels) {
        std::error_code error;
        for (fs::directory_iterator it(game.named / level.folder, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code linkError;
            if (!it->is_symlink(linkError) || !it->is_directory(linkError)) continue;
            const std::string part = Canonical(it->path());
            if (part.empty() || Within(game.real, part) || !Within(real, part)) continue;
            if (IsPartOfACopy(part, it->path(), level)) return true;
        }
    }
    return false;
}

// What a place must be: a plain file to read, or a folder to list.
enum class eWanted { kFile, kFolder };

// The place only (O_PATH: nothing is read, a FIFO is not waited on, a folder is not listed), checked; -1 with
// the fault when refused. `info` is the place's own.
int OpenPlace(const std::string& path, eWanted wanted, eGameFileFault& fault, std::string& realPlace,
              struct stat& info) {
    fault = eGameFileFault::kNone;
    realPlace.clear();
    const int place = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (place < 0) {
        fault = errno == ENOENT || errno == ENOTDIR || errno == ELOOP ? eGameFileFault::kMissing
                                                                      : eGameFileFault::kUnreadable;
        return -1;
    }
    realPlace = RealPlaceOf(place);
    if (realPlace.empty()) realPlace = Canonical(path);  // no /proc
    if (realPlace.empty() || ::fstat(place, &info) != 0)
        fault = eGameFileFault::kUnreadable;
    else if (!LiesInTheGame(path, realPlace))
        fault = eGameFileFault::kOutside;
    else if (wanted == eWanted::kFolder)
        fault = S_ISDIR(info.st_mode) ? eGameFileFault::kNone : eGameFileFault::kNotPlain;
    else if (S_ISDIR(info.st_mode))
        fault = eGameFileFault::kFolder;
    else if (!S_ISREG(info.st_mode))
        fault = eGameFileFault::kNotPlain;
    if (fault == eGameFileFault::kNone) return place;
    ::close(place);
    return -1;
}

cGameFile::sIdentity IdentityOf(const struct stat& info) {
    auto ns = [](const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), static_cast<int64_t>(info.st_size),
            ns(info.st_mtim), ns(info.st_ctim)};
}

// The bytes handed on on this thread, waiting for their file's next reader, while a scope lives.
struct sHandedOnFile {
    cGameFile::sIdentity identity;
    std::string bytes;
    std::string digest;
};
struct sHandedOn {
    int scopes = 0;
    std::vector<sHandedOnFile> files;
};
thread_local sHandedOn tHandedOn;

bool HandedOnWaits(const cGameFile::sIdentity& identity) {
    for (const sHandedOnFile& file : tHandedOn.files)
        if (file.identity == identity) return true;
    return false;
}

bool TakeHandedOn(const cGameFile::sIdentity& identity, std::string& out, std::string& digest) {
    auto& files = tHandedOn.files;
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (!(it->identity == identity)) continue;
        out = std::move(it->bytes);
        digest = std::move(it->digest);
        files.erase(it);
        return true;
    }
    return false;
}

}  // namespace

cReadOnceScope::cReadOnceScope() { ++tHandedOn.scopes; }

cReadOnceScope::~cReadOnceScope() {
    if (--tHandedOn.scopes == 0) tHandedOn.files.clear();
}

bool cReadOnceScope::Active() { return tHandedOn.scopes > 0; }

void cGameFile::HandOn(std::string&& bytes, std::string digest) const {
    if (tHandedOn.scopes == 0 || identity_.size < 0 || static_cast<uint64_t>(identity_.size) != bytes.size()) return;
    std::string dropped, droppedDigest;
    TakeHandedOn(identity_, dropped, droppedDigest);  // one state of a file is handed on once
    tHandedOn.files.push_back({identity_, std::move(bytes), std::move(digest)});
}

bool cGameFile::Open(const std::string& path, bool forWriting) {
    Close();
    forWriting_ = forWriting;
    struct stat info {};
    const int place = OpenPlace(path, eWanted::kFile, fault_, realPlace_, info);
    identity_ = place >= 0 ? IdentityOf(info) : sIdentity{};
    if (place < 0) {
        if (fault_ == eGameFileFault::kOutside)
            Log(L"ERROR: %s leads outside the game folder (to %s); it is not read", DecodeUtf8(path),
                DecodeUtf8(realPlace_));
        return false;
    }
    place_ = place;
    if (!forWriting && HandedOnWaits(identity_)) return true;
    return OpenChecked();
}

bool cGameFile::OpenChecked() {
    // The very file checked, opened for reading through its descriptor.
    const int access = forWriting_ ? O_RDWR : O_RDONLY;
    fd_ = ::open(DescriptorPath(place_).c_str(), access | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) fd_ = ReopenByName(place_, realPlace_, access);
    ::close(place_);
    place_ = -1;
    if (fd_ < 0) fault_ = eGameFileFault::kUnreadable;
    return fd_ >= 0;
}

bool cGameFile::ReadAll(std::string& out, uint64_t limit) {
    out.clear();
    if (fd_ < 0 && place_ < 0) return false;
    // Bytes handed on for this very state of the file are what was checked: they are not read again.
    handedOnDigest_.clear();
    if (TakeHandedOn(identity_, out, handedOnDigest_)) {
        if (out.size() <= limit) return true;
        out.clear();
        handedOnDigest_.clear();
        return false;
    }
    if (fd_ < 0 && !OpenChecked()) return false;
    // Room for the whole file at once (its size as the place was checked): growing by chunks would copy a
    // save's megabytes over and over.
    if (identity_.size > 0) {
        if (static_cast<uint64_t>(identity_.size) > limit) return false;
        out.reserve(static_cast<size_t>(identity_.size));
    }
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            out.clear();
            return false;
        }
        if (got == 0) return true;
        out.append(chunk, static_cast<size_t>(got));
        // It may have grown since its size was asked.
        if (out.size() > limit) {
            out.clear();
            return false;
        }
    }
}

bool cGameFile::Append(const std::string& bytes) {
    if (fd_ < 0 || !forWriting_) {
        errno = EBADF;
        return false;
    }
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) return false;
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, end + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return false;
    identity_ = IdentityOf(info);
    return true;
}

std::FILE* cGameFile::TakeStream() {
    if (fd_ < 0 && (place_ < 0 || !OpenChecked())) return nullptr;
    std::FILE* stream = ::fdopen(fd_, forWriting_ ? "r+b" : "rb");
    if (stream) fd_ = -1;
    return stream;
}

void cGameFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    if (place_ >= 0) ::close(place_);
    fd_ = -1;
    place_ = -1;
}

std::wstring cGameFile::FaultText() const {
    switch (fault_) {
        case eGameFileFault::kNone: return {};
        case eGameFileFault::kMissing: return L"is missing";
        case eGameFileFault::kFolder: return L"is a folder";
        case eGameFileFault::kNotPlain: return L"is no plain file (a FIFO, a device or a socket)";
        case eGameFileFault::kOutside:
            return Format(L"leads outside the game folder (to %s)", DecodeUtf8(realPlace_));
        case eGameFileFault::kUnreadable: return L"cannot be read";
    }
    return {};
}

bool ReadGameFileBytes(const std::string& path, std::string& out) {
    out.clear();
    cGameFile file;
    return file.Open(path) && file.ReadAll(out);
}

namespace {

eGameFileFault Examine(const std::string& path, eWanted wanted, std::string* realPlace) {
    eGameFileFault fault = eGameFileFault::kNone;
    std::string real;
    struct stat info {};
    const int place = OpenPlace(path, wanted, fault, real, info);
    if (place >= 0) ::close(place);
    if (realPlace) *realPlace = real;
    return fault;
}

}  // namespace

eGameFileFault ExamineGameFile(const std::string& path, std::string* realPlace) {
    return Examine(path, eWanted::kFile, realPlace);
}

eGameFileFault ExamineGameFolder(const std::string& path, std::string* realPlace) {
    return Examine(path, eWanted::kFolder, realPlace);
}
