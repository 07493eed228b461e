// A folder replaced as a whole: one writer at a time, a hidden sibling of its own, checked writes, synced,
// swapped in with one atomic exchange.
#include "files/save_folder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <system_error>

#include "kit/console.h"
#include "kit/io_failure.h"
#include "kit/game_file.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace fs = std::filesystem;

namespace {

std::wstring Wide(const fs::path& path) { return DecodeUtf8(path.string()); }

std::wstring ErrorText(const std::error_code& error) { return DecodeUtf8(error.message()); }
std::wstring ErrnoText(int error) { return SystemErrorText(error); }

// Says why in the result: the words for the log, the file or folder whose call failed and its error number.
bool Fail(sFolderReplaceResult& result, std::wstring reason, const fs::path& path, int error) {
    result.reason = std::move(reason);
    result.path = Wide(path);
    result.error = error;
    return false;
}

std::wstring Folded(const fs::path& name) {
    std::wstring text = Wide(name);
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Flushes a folder's entries to the disk, so that the swap never publishes a folder whose files are not
// yet named in it.
bool SyncEntries(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Every file directly in the new folder, then the folder itself. The writing of every file is started before
// the first is waited for, so that their data and the blocks that describe them go to the disk together rather
// than once per file; each file's own flush still follows.
bool SyncFolder(const fs::path& folder, sFolderReplaceResult& result) {
    struct sOpenFiles {
        std::vector<std::pair<fs::path, int>> files;
        ~sOpenFiles() {
            for (const auto& file : files) ::close(file.second);
        }
    } open;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int openError = errno;
            return Fail(result, L"cannot flush " + Wide(it->path()) + L": " + ErrnoText(openError), it->path(), openError);
        }
        open.files.emplace_back(it->path(), fd);
        // Only a start: whatever it meets, the flush below meets and tells.
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    if (error) return Fail(result, L"cannot list " + Wide(folder) + L": " + ErrorText(error), folder, error.value());
    for (const auto& [path, fd] : open.files) {
        if (::fsync(fd) != 0) {
            const int syncError = errno;
            return Fail(result, L"cannot flush " + Wide(path) + L": " + ErrnoText(syncError), path, syncError);
        }
    }
    if (!SyncEntries(folder)) {
        const int syncError = errno;
        return Fail(result, L"cannot flush " + Wide(folder) + L": " + ErrnoText(syncError), folder, syncError);
    }
    return true;
}

// The old folder's entries that the new one lacks (names compared case-blind, as the game reads them) are
// linked, or else copied, into the new one.
bool CarryOver(const fs::path& from, const fs::path& to, sFolderReplaceResult& result) {
    std::set<std::wstring> present;
    std::error_code error;
    for (fs::directory_iterator it(to, error), end; !error && it != end; it.increment(error))
        present.insert(Folded(it->path().filename()));
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::path name = it->path().filename();
        if (present.contains(Folded(name))) continue;
        std::error_code step;
        const fs::file_status status = it->symlink_status(step);
        if (!step) {
            if (fs::is_symlink(status)) {
                fs::copy_symlink(it->path(), to / name, step);
            } else if (fs::is_directory(status)) {
                fs::copy(it->path(), to / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks, step);
            } else {
                fs::create_hard_link(it->path(), to / name, step);
                if (step) {
                    step.clear();
                    fs::copy_file(it->path(), to / name, step);
                }
            }
        }
        if (step) return Fail(result, L"cannot keep " + Wide(it->path()) + L": " + ErrorText(step), to / name, step.value());
    }
    if (error) return Fail(result, L"cannot list " + Wide(from) + L": " + ErrorText(error), from, error.value());
    return true;
}

// Whether the name is one of the hidden temporaries of the target: ".<name>.tmp" (an older program's) or
// ".<name>.tmp-<process>-<count>".
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".tmp";
    if (!entry.starts_with(prefix)) return false;
    if (entry.size() == prefix.size()) return true;
    if (entry[prefix.size()] != '-') return false;
    const std::string rest = entry.substr(prefix.size() + 1);
    return !rest.empty() && rest.find_first_not_of("0123456789-") == std::string::npos;
}

// What an interrupted replacement can leave: hidden new folders (removed), or, when it stopped between
// the two renames of the fallback swap, the old folder under its hidden name with no target (put back).
// Runs under the target's lock, so no other writer is using any of them. A leftover that cannot be removed
// stays (each save has its own temporary name): a WARNING, not a failed save.
bool ClearLeftovers(const fs::path& target, const fs::path& previous, sFolderReplaceResult& result) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error)) && fs::is_directory(fs::symlink_status(previous, error))) {
        Log(L"Restoring %s left by an interrupted save", Wide(previous));
        fs::rename(previous, target, error);
        if (error) return Fail(result, L"cannot restore " + Wide(previous) + L": " + ErrorText(error), target, error.value());
    }
    const std::string name = target.filename().string();
    std::vector<fs::path> leftovers;
    if (fs::exists(fs::symlink_status(previous, error))) leftovers.push_back(previous);
    for (fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), error), end;
         !error && it != end; it.increment(error))
        if (IsTemporaryOf(it->path().filename().string(), name)) leftovers.push_back(it->path());
    for (const fs::path& leftover : leftovers) {
        Log(L"Removing %s left by an interrupted save", Wide(leftover));
        std::error_code removeError;
        fs::remove_all(leftover, removeError);
        if (removeError) Log(L"WARNING: %s stays: %s", Wide(leftover), ErrorText(removeError));
    }
    return true;
}

// The inode flags that forbid removing or renaming what carries them, for root too. One statx tells them
// where the file system reports them; otherwise the file is opened and asked.
bool LockedByFlags(const fs::path& path) {
    constexpr uint64_t kLocking = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    struct statx status;
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, 0, &status) == 0 &&
        (status.stx_attributes_mask & kLocking) == kLocking)
        return (status.stx_attributes & kLocking) != 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    int flags = 0;
    const bool locked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    ::close(fd);
    return locked;
}

// Why the folder's entries cannot be added and removed, as an error number; 0 when they can. Its permissions
// (access() also says no for a read-only file system and an immutable folder, whoever asks: EACCES, EROFS) and
// its flags (EPERM, what changing an immutable folder gives).
int FolderWriteError(const fs::path& folder) {
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return errno;
    return LockedByFlags(folder) ? EPERM : 0;
}

// Before anything is written: the swap renames the old folder and then removes it whole, so the parent,
// the old folder and every folder below it must take changes, and no file in it may be immutable or
// append-only. Otherwise the swap would succeed and leave the old save stranded under a hidden name.
bool CheckReplaceable(const fs::path& parent, const fs::path& target, bool replacing, sFolderReplaceResult& result) {
    if (const int error = FolderWriteError(parent); error != 0)
        return Fail(result, L"the folder " + Wide(parent) + L" cannot be changed: " + ErrnoText(error), parent, error);
    if (!replacing) return true;
    if (const int error = FolderWriteError(target); error != 0)
        return Fail(result, L"the save folder " + Wide(target) + L" cannot be replaced (read-only): " + ErrnoText(error),
                    target, error);
    std::error_code error;
    for (fs::recursive_directory_iterator it(target, fs::directory_options::none, error), end; !error && it != end;
         it.increment(error)) {
        // The kind of each entry as its folder's listing tells it: no look at the entry itself.
        std::error_code typeError;
        const bool link = it->is_symlink(typeError);
        const int locked = link                               ? 0
                           : it->is_directory(typeError)      ? FolderWriteError(it->path())
                           : it->is_regular_file(typeError)   ? (LockedByFlags(it->path()) ? EPERM : 0)
                                                              : 0;
        if (locked != 0)
            return Fail(result,
                        L"the save folder " + Wide(target) + L" cannot be replaced: " + Wide(it->path()) +
                            L" is read-only (" + ErrnoText(locked) + L")",
                        it->path(), locked);
    }
    if (error) return Fail(result, L"cannot list " + Wide(target) + L": " + ErrorText(error), target, error.value());
    return true;
}

// One writer at a time for a target: an advisory lock on ".<name>.lock" beside it, held from before the
// leftovers are cleared to after the swap. The holder removes the file before it lets go; a writer that
// locked a file already removed tries again, so two writers never both hold the lock.
class cTargetLock {
public:
    explicit cTargetLock(fs::path path) : path_(std::move(path)) {}
    cTargetLock(const cTargetLock&) = delete;
    cTargetLock& operator=(const cTargetLock&) = delete;
    ~cTargetLock() {
        if (fd_ < 0) return;
        ::unlink(path_.c_str());
        ::close(fd_);
    }

    // False when another writer holds it (`busy`) or the lock file cannot be made.
    bool Take(bool& busy, sFolderReplaceResult& result) {
        busy = false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0) {
                const int openError = errno;
                return Fail(result, L"cannot make " + Wide(path_) + L": " + ErrnoText(openError), path_, openError);
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int lockError = errno;
                ::close(fd);
                busy = lockError == EWOULDBLOCK;
                return Fail(result,
                            busy ? L"another program is saving into this folder"
                                 : L"cannot lock " + Wide(path_) + L": " + ErrnoText(lockError),
                            path_, lockError);
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino) {
                fd_ = fd;
                return true;
            }
            // The previous holder removed this file after we opened it.
            ::close(fd);
        }
        return Fail(result, L"cannot lock " + Wide(path_), path_, 0);
    }

private:
    fs::path path_;
    int fd_ = -1;
};

// A hidden name of the target's own for this save: two writers never share one.
fs::path TemporaryName(const fs::path& parent, const fs::path& name) {
    static std::atomic<unsigned> count{0};
    return parent / ("." + name.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
}

// The old folder's kept file goes beside the target before the folder is removed; a file that cannot be
// kept is removed with it (the next writer writes it whole).
void KeepFile(const fs::path& oldFolder, const fs::path& kept, const std::wstring& name) {
    if (name.empty()) return;
    const fs::path file = oldFolder / fs::path(EncodeUtf8(name));
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(file, error))) fs::rename(file, kept, error);
}

// Puts the new folder in the target's place. With an old folder there, one atomic exchange; where the file
// system cannot exchange, two renames with the old folder parked under its hidden name between them (a
// leftover the next replacement puts back).
bool Swap(const fs::path& temporary, const fs::path& target, const fs::path& previous, bool replacing, bool exchange,
          const fs::path& kept, const std::wstring& keptFile, sFolderReplaceResult& result) {
    std::error_code error;
    if (!replacing) {
        if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
        const int renameError = errno;
        return Fail(result, L"cannot rename " + Wide(temporary) + L" to " + Wide(target) + L": " + ErrnoText(renameError),
                    target, renameError);
    }
    if (exchange) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            // The old folder is under the hidden name now.
            KeepFile(temporary, kept, keptFile);
            fs::remove_all(temporary, error);
            if (error) Log(L"WARNING: the old folder %s stays until the next save: %s", Wide(temporary), ErrorText(error));
            return true;
        }
        const int exchangeError = errno;
        if (exchangeError != EINVAL && exchangeError != ENOSYS && exchangeError != EOPNOTSUPP)
            return Fail(result,
                        L"cannot exchange " + Wide(temporary) + L" and " + Wide(target) + L": " + ErrnoText(exchangeError),
                        target, exchangeError);
    }
    if (::rename(target.c_str(), previous.c_str()) != 0) {
        const int renameError = errno;
        return Fail(result, L"cannot move " + Wide(target) + L" aside: " + ErrnoText(renameError), target, renameError);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        Fail(result, L"cannot rename " + Wide(temporary) + L" to " + Wide(target) + L": " + ErrnoText(renameError), target,
             renameError);
        if (::rename(previous.c_str(), target.c_str()) != 0)
            Log(L"ERROR: the old folder stays as %s until the next save", Wide(previous));
        return false;
    }
    KeepFile(previous, kept, keptFile);
    fs::remove_all(previous, error);
    if (error) Log(L"WARNING: the old folder %s stays until the next save: %s", Wide(previous), ErrorText(error));
    return true;
}

}  // namespace

sFolderReplaceResult ReplaceFolder(const std::wstring& targetName, const std::function<bool(const std::wstring& folder)>& write,
                                   const sFolderReplaceOptions& options) {
    sFolderReplaceResult result;
    const fs::path target = fs::path(ResolvePath(std::wstring_view(targetName))).lexically_normal();
    fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..") {
        Fail(result, L"\"" + targetName + L"\" names no folder", target, 0);
        return result;
    }
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::path temporary = TemporaryName(parent, name);
    const fs::path previous = parent / ("." + name.string() + ".old");
    const fs::path kept = parent / ("." + name.string() + "." + EncodeUtf8(options.keptFile));

    std::error_code error;
    fs::create_directories(parent, error);
    if (error) {
        Fail(result, L"cannot make " + Wide(parent) + L": " + ErrorText(error), parent, error.value());
        return result;
    }
    cTargetLock lock(parent / ("." + name.string() + ".lock"));
    bool busy = false;
    if (!lock.Take(busy, result)) {
        if (busy) result.reason = L"another program is saving into " + Wide(target) + L" at this moment";
        return result;
    }
    if (!ClearLeftovers(target, previous, result)) return result;
    const fs::file_status existing = fs::status(target, error);
    const bool replacing = fs::exists(existing);
    if (replacing && !fs::is_directory(existing)) {
        Fail(result, Wide(target) + L" is not a folder", target, ENOTDIR);
        return result;
    }
    // The old folder's entries are carried over: one linked out of the game would be read from outside it.
    std::string realPlace;
    if (replacing && ExamineGameFolder(target.string(), &realPlace) == eGameFileFault::kOutside) {
        result.reason = Wide(target) + L" leads outside the game folder (to " + DecodeUtf8(realPlace) + L")";
        return result;
    }
    if (!CheckReplaceable(parent, target, replacing, result)) return result;
    if (!fs::create_directory(temporary, error)) {
        Fail(result, L"cannot make " + Wide(temporary) + (error ? L": " + ErrorText(error) : L""), temporary,
             error.value());
        return result;
    }
    // The file kept from the replacement before last is the writer's to extend or to write anew; whatever
    // becomes of this replacement, it is no longer beside the target.
    if (!options.keptFile.empty() && fs::is_regular_file(fs::symlink_status(kept, error)))
        fs::rename(kept, temporary / fs::path(EncodeUtf8(options.keptFile)), error);

    // What the writer reads of the new folder (its seal) waits for whatever reads the folder back before the
    // swap: each file of it is read once.
    std::optional<cReadOnceScope> readOnce;
    if (options.beforeSwap) readOnce.emplace();
    bool ok = false;
    {
        cIoFailureScope writing;
        // Each file the writer makes is new in a folder made just now: its name is looked up nowhere.
        cFreshFolderScope fresh(temporary.string());
        ok = write(Wide(temporary));
        if (!ok) {
            const std::optional<sIoFailure>& failed = writing.First();
            result.reason = L"a file of the save could not be written (see above)";
            if (failed) {
                result.path = failed->path;
                result.error = failed->error;
                result.reason = (failed->writing ? L"a file of the save could not be written: "
                                                 : L"a file of the save could not be read back: ") +
                                failed->path + (failed->error != 0 ? L": " + ErrnoText(failed->error) : L"");
            }
        }
    }
    ok = ok && (!replacing || CarryOver(target, temporary, result));
    ok = ok && SyncFolder(temporary, result);
    if (ok && options.beforeSwap) {
        std::wstring refusal;
        if (!options.beforeSwap(Wide(temporary), refusal)) {
            ok = false;
            result.reason = refusal.empty() ? L"the swap into " + Wide(target) + L" was refused" : refusal;
        }
    }
    ok = ok && Swap(temporary, target, previous, replacing, options.exchange, kept, options.keptFile, result);
    if (!ok) {
        fs::remove_all(temporary, error);
        if (error) Log(L"WARNING: %s stays until the next save: %s", Wide(temporary), ErrorText(error));
        return result;
    }
    // The new name in its folder reaches the disk too.
    if (!SyncEntries(parent)) Log(L"WARNING: cannot flush %s: %s", Wide(parent), ErrnoText(errno));
    result.ok = true;
    return result;
}
