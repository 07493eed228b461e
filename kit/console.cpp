// The diagnostic log: ConsoleOut.txt in the game folder, UTF-16LE, one CR LF line per message.
#include "kit/console.h"

#include <fcntl.h>
#include <unistd.h>

#include "kit/paths.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

constinit cConsole gConsole;

cConsole::~cConsole() {
    std::lock_guard lock(busy_);
    if (fd_ >= 0 && !utf8_) ::close(fd_);
    fd_ = -1;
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
    // Under the writers' lock: a line begun before this is whole, none begins after it.
    std::lock_guard lock(busy_);
    enabled_ = false;
}

void cConsole::OpenStandardError() {
    std::lock_guard lock(busy_);
    if (fd_ >= 0 && !utf8_) ::close(fd_);
    opened_ = true;
    utf8_ = true;
    path_.clear();
    fd_ = STDERR_FILENO;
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
    if (fd_ >= 0 && !utf8_) ::close(fd_);
    utf8_ = false;
    opened_ = true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ >= 0 && withBom) {
        [[maybe_unused]] ssize_t n = ::write(fd_, "\xFF\xFE", 2);
    }
}

void cConsole::Write(std::wstring_view text) {
    if (!enabled_) return;
    if (!opened_) Open();
    // One write call per line, so a line is whole in the file even if the process dies right after.
    std::lock_guard lock(busy_);
    if (!enabled_) return;
    std::string bytes;
    if (utf8_) {
        bytes = EncodeUtf8(text);
        bytes += '\n';
    } else {
        bytes = EncodeUtf16le(text);
        bytes.append("\r\0\n\0", 4);
    }
    if (fd_ < 0) return;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;  // a failed write is ignored, as the log must never stop the game
        done += static_cast<size_t>(n);
    }
}
