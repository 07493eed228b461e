// A folder replaced as a whole: hidden sibling, checked writes, synced, swapped in with one atomic exchange.
#include "files/save_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "kit/console.h"
#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace fs = std::filesystem;

namespace {

std::wstring Wide(const fs::path& path) { return DecodeUtf8(path.string()); }

std::wstring ErrorText(const std::error_code& error) { return DecodeUtf8(error.message()); }
std::wstring ErrnoText(int error) { return DecodeUtf8(std::strerror(error)); }

std::wstring Folded(const fs::path& name) {
    std::wstring text = Wide(name);
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

// Flushes a file or folder to the disk, so that the swap never publishes a folder whose files are not
// yet written.
bool Sync(const fs::path& path, bool folder) {
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Every file directly in the new folder, then the folder itself.
bool SyncFolder(const fs::path& folder, std::wstring& reason) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && !Sync(it->path(), false)) {
            reason = L"cannot flush " + Wide(it->path()) + L": " + ErrnoText(errno);
            return false;
        }
    }
    if (error) {
        reason = L"cannot list " + Wide(folder) + L": " + ErrorText(error);
        return false;
    }
    if (!Sync(folder, true)) {
        reason = L"cannot flush " + Wide(folder) + L": " + ErrnoText(errno);
        return false;
    }
    return true;
}

// The old folder's entries that the new one lacks (names compared case-blind, as the game reads them) are
// linked, or else copied, into the new one.
bool CarryOver(const fs::path& from, const fs::path& to, std::wstring& reason) {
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
        if (step) {
            reason = L"cannot keep " + Wide(it->path()) + L": " + ErrorText(step);
            return false;
        }
    }
    if (error) {
        reason = L"cannot list " + Wide(from) + L": " + ErrorText(error);
        return false;
    }
    return true;
}

// What an interrupted replacement can leave: the hidden new folder (removed), or, when it stopped between
// the two renames of the fallback swap, the old folder under its hidden name with no target (put back).
bool ClearLeftovers(const fs::path& target, const fs::path& temporary, const fs::path& previous, std::wstring& reason) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error)) && fs::is_directory(fs::symlink_status(previous, error))) {
        Log(L"Restoring %s left by an interrupted save", Wide(previous));
        fs::rename(previous, target, error);
        if (error) {
            reason = L"cannot restore " + Wide(previous) + L": " + ErrorText(error);
            return false;
        }
    }
    for (const fs::path& leftover : {temporary, previous}) {
        if (!fs::exists(fs::symlink_status(leftover, error))) continue;
        Log(L"Removing %s left by an interrupted save", Wide(leftover));
        fs::remove_all(leftover, error);
        if (error) {
            reason = L"cannot remove " + Wide(leftover) + L": " + ErrorText(error);
            return false;
        }
    }
    return true;
}

// Puts the new folder in the target's place. With an old folder there, one atomic exchange; where the file
// system cannot exchange, two renames with the old folder parked under its hidden name between them (a
// leftover the next replacement puts back).
bool Swap(const fs::path& temporary, const fs::path& target, const fs::path& previous, bool replacing, bool exchange,
          std::wstring& reason) {
    std::error_code error;
    if (!replacing) {
        if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
        reason = L"cannot rename " + Wide(temporary) + L" to " + Wide(target) + L": " + ErrnoText(errno);
        return false;
    }
    if (exchange) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            // The old folder is under the hidden name now.
            fs::remove_all(temporary, error);
            if (error) Log(L"WARNING: the old folder %s stays until the next save: %s", Wide(temporary), ErrorText(error));
            return true;
        }
        const int exchangeError = errno;
        if (exchangeError != EINVAL && exchangeError != ENOSYS && exchangeError != EOPNOTSUPP) {
            reason = L"cannot exchange " + Wide(temporary) + L" and " + Wide(target) + L": " + ErrnoText(exchangeError);
            return false;
        }
    }
    if (::rename(target.c_str(), previous.c_str()) != 0) {
        reason = L"cannot move " + Wide(target) + L" aside: " + ErrnoText(errno);
        return false;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        reason = L"cannot rename " + Wide(temporary) + L" to " + Wide(target) + L": " + ErrnoText(errno);
        if (::rename(previous.c_str(), target.c_str()) != 0)
            Log(L"ERROR: the old folder stays as %s until the next save", Wide(previous));
        return false;
    }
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
        result.reason = L"\"" + targetName + L"\" names no folder";
        return result;
    }
    const fs::path parent = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const fs::path temporary = parent / ("." + name.string() + ".tmp");
    const fs::path previous = parent / ("." + name.string() + ".old");

    std::error_code error;
    fs::create_directories(parent, error);
    if (error) {
        result.reason = L"cannot make " + Wide(parent) + L": " + ErrorText(error);
        return result;
    }
    if (!ClearLeftovers(target, temporary, previous, result.reason)) return result;
    const fs::file_status existing = fs::status(target, error);
    const bool replacing = fs::exists(existing);
    if (replacing && !fs::is_directory(existing)) {
        result.reason = Wide(target) + L" is not a folder";
        return result;
    }
    if (!fs::create_directory(temporary, error)) {
        result.reason = L"cannot make " + Wide(temporary) + (error ? L": " + ErrorText(error) : L"");
        return result;
    }

    bool ok = write(Wide(temporary));
    if (!ok) result.reason = L"a file of the save could not be written (see above)";
    ok = ok && (!replacing || CarryOver(target, temporary, result.reason));
    ok = ok && SyncFolder(temporary, result.reason);
    if (ok && options.beforeSwap && !options.beforeSwap()) {
        ok = false;
        result.reason = L"the swap into " + Wide(target) + L" was refused";
    }
    ok = ok && Swap(temporary, target, previous, replacing, options.exchange, result.reason);
    if (!ok) {
        fs::remove_all(temporary, error);
        if (error) Log(L"WARNING: %s stays until the next save: %s", Wide(temporary), ErrorText(error));
        return result;
    }
    // The new name in its folder reaches the disk too.
    if (!Sync(parent, true)) Log(L"WARNING: cannot flush %s: %s", Wide(parent), ErrnoText(errno));
    result.ok = true;
    return result;
}
