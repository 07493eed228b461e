// The diagnostic log: ConsoleOut.txt in the game folder, UTF-16LE, one CR LF line per message.
#include "kit/console.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "kit/paths.h"
#include "kit/quiet_log.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

constinit cConsole gConsole;

cConsole::~cConsole() {
    std::lock_guard lock(busy_);
    FlushLocked();
    if (fd_ >= 0 && !utf8_) ::close(fd_);
    fd_ = -1;
    // What later destructors log has nowhere to go.
    enabled_ = false;
}

void cConsole::WatchForks() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The lock is held across the fork, so that the child's copy of it is free and its block is whole.
        pthread_atfork([] { gConsole.busy_.lock(); }, [] { gConsole.busy_.unlock(); },
                       [] {
                           gConsole.pending_.clear();
                           gConsole.busy_.unlock();
                       });
    });
}

void cConsole::Open() {
    std::lock_guard lock(busy_);
    if (opened_) return;
    path_ = ExecutableFolder() + "/ConsoleOut.txt";
    CreateLocked(false);
}

void cConsole::OpenAt(const std::string& path, bool wholeRun) {
    std::lock_guard lock(busy_);
    path_ = path;
    wholeRun_ = wholeRun;
    CreateLocked(false);
    enabled_ = true;
}

void cConsole::Silence() {
    // Under the writers' lock: a line begun before this is whole and written, none begins after it.
    std::lock_guard lock(busy_);
    FlushLocked();
    enabled_ = false;
}

void cConsole::OpenStandardError() {
    std::lock_guard lock(busy_);
    FlushLocked();
    if (fd_ >= 0 && !utf8_) ::close(fd_);
    opened_ = true;
    utf8_ = true;
    path_.clear();
    fd_ = STDERR_FILENO;
    WatchForks();
}

void cConsole::Reopen() {
    std::lock_guard lock(busy_);
    if (utf8_) return;  // standard error is not a file to start over
    if (!enabled_) return;  // silenced behind a fatal error, which must stay in the file
    if (wholeRun_) return;
    if (path_.empty()) path_ = ExecutableFolder() + "/ConsoleOut.txt";
    CreateLocked(true);
}

void cConsole::CreateLocked(bool withBom) {
    // The lines gathered so far belong to the file they were written for.
    FlushLocked();
    if (fd_ >= 0 && !utf8_) ::close(fd_);
    utf8_ = false;
    opened_ = true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ >= 0 && withBom) {
        [[maybe_unused]] ssize_t n = ::write(fd_, "\xFF\xFE", 2);
    }
    WatchForks();
}

namespace {
thread_local bool tQuiet = false;
}  // namespace

cLogQuietScope::cLogQuietScope() : previous_(std::exchange(tQuiet, true)) {}

cLogQuietScope::~cLogQuietScope() { tQuiet = previous_; }

void cConsole::Write(std::wstring_view text) {
    if (!enabled_ || tQuiet) return;
    if (!opened_) Open();
    std::lock_guard lock(busy_);
    if (!enabled_ || fd_ < 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (pending_.empty()) pendingSince_ = now;
    if (utf8_) {
        AppendUtf8(pending_, text);
        pending_ += '\n';
    } else {
        AppendUtf16le(pending_, text);
        pending_.append("\r\0\n\0", 4);
    }
    if (pending_.size() >= kBlockBytes || now - pendingSince_ >= kFlushAfter) FlushLocked();
}

bool cConsole::IsStandardError() const {
    std::lock_guard lock(busy_);
    return utf8_;
}

void cConsole::Flush() {
    std::lock_guard lock(busy_);
    FlushLocked();
}

void cConsole::FlushLocked() {
    if (pending_.empty()) return;
    size_t done = 0;
    while (fd_ >= 0 && done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a failed write is ignored, as the log must never stop the game
        done += static_cast<size_t>(n);
    }
    pending_.clear();
    // One very long line does not keep its memory for the rest of the run.
    if (pending_.capacity() > 4 * kBlockBytes) pending_.shrink_to_fit();
}
