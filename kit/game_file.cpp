// The one opener of the game's files.
#include "kit/game_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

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

std::string WorkingFolder() {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    return error ? std::string() : here.string();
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

// The game folder a path belongs to (see the header), as named; `ownFolderOnly` when it is only the folder that
// names the file, whose links count for nothing.
fs::path GameFolderOf(const std::string& path, bool& ownFolderOnly) {
    ownFolderOnly = false;
    const fs::path working = WorkingFolder();
    const fs::path named = fs::path(path).lexically_normal();
    if (named.is_relative()) return working;
    const fs::path relative = named.lexically_relative(working);
    if (!relative.empty() && *relative.begin() != "..") return working;
    for (fs::path folder = named.parent_path(); folder.has_relative_path(); folder = folder.parent_path())
        if (HoldsDataFolder(folder)) return folder;
    ownFolderOnly = true;
    return named.parent_path();
}

// The real place lies in the game of the path as named.
bool LiesInTheGame(const std::string& path, const std::string& real) {
    bool ownFolderOnly = false;
    const fs::path game = GameFolderOf(path, ownFolderOnly);
    const std::string gameReal = Canonical(game);
    if (Within(real, gameReal)) return true;
    if (ownFolderOnly) return false;
    // The links the game is set up with: entries of the game folder, of data and of data/scenarios. A part of
    // the game never holds it: a link to the root or to a folder above the game would take in everything.
    for (const fs::path& folder : {game, game / "data", game / "data" / "scenarios"}) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::error_code linkError;
            if (!it->is_symlink(linkError)) continue;
            const std::string part = Canonical(it->path());
            if (!Within(gameReal, part) && Within(real, part)) return true;
        }
    }
    return false;
}

// The file as a place only (O_PATH: nothing is read, a FIFO is not waited on), checked; -1 with the fault when
// refused.
int OpenPlace(const std::string& path, eGameFileFault& fault, std::string& realPlace) {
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
    struct stat info {};
    if (realPlace.empty() || ::fstat(place, &info) != 0)
        fault = eGameFileFault::kUnreadable;
    else if (!LiesInTheGame(path, realPlace))
        fault = eGameFileFault::kOutside;
    else if (S_ISDIR(info.st_mode))
        fault = eGameFileFault::kFolder;
    else if (!S_ISREG(info.st_mode))
        fault = eGameFileFault::kNotPlain;
    if (fault == eGameFileFault::kNone) return place;
    ::close(place);
    return -1;
}

}  // namespace

bool cGameFile::Open(const std::string& path, bool forWriting) {
    Close();
    forWriting_ = forWriting;
    const int place = OpenPlace(path, fault_, realPlace_);
    if (place < 0) {
        if (fault_ == eGameFileFault::kOutside)
            Log(L"ERROR: %s leads outside the game folder (to %s); it is not read", DecodeUtf8(path),
                DecodeUtf8(realPlace_));
        return false;
    }
    // The very file checked, opened for reading through its descriptor.
    const int access = forWriting ? O_RDWR : O_RDONLY;
    fd_ = ::open(DescriptorPath(place).c_str(), access | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT) fd_ = ReopenByName(place, realPlace_, access);
    ::close(place);
    if (fd_ < 0) fault_ = eGameFileFault::kUnreadable;
    return fd_ >= 0;
}

bool cGameFile::ReadAll(std::string& out, uint64_t limit) {
    out.clear();
    if (fd_ < 0) return false;
    // Room for the whole file at once: growing by chunks would copy a save's megabytes over and over.
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && info.st_size > 0) {
        if (static_cast<uint64_t>(info.st_size) > limit) return false;
        out.reserve(static_cast<size_t>(info.st_size));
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

std::FILE* cGameFile::TakeStream() {
    if (fd_ < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd_, forWriting_ ? "r+b" : "rb");
    if (stream) fd_ = -1;
    return stream;
}

void cGameFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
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

eGameFileFault ExamineGameFile(const std::string& path, std::string* realPlace) {
    eGameFileFault fault = eGameFileFault::kNone;
    std::string real;
    const int place = OpenPlace(path, fault, real);
    if (place >= 0) ::close(place);
    if (realPlace) *realPlace = real;
    return fault;
}
