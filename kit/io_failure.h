// The first file a thread could not read or write, kept with the system's error number for whoever tells why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A file (or folder) that could not be read or written, and the error number of the call that failed (0 when
// no system call said why, as when a file read back differs from what was written).
struct sIoFailure {
    std::wstring path;
    int error = 0;
    bool writing = false;
};

// For its lifetime, the first failure this thread notes is kept here: a writer or reader reports only a
// false, and the save that called it wants to tell the player the disk is full rather than that "a file"
// failed. Scopes nest; a note goes to the innermost one only. Without a scope a note is dropped.
class cIoFailureScope {
public:
    cIoFailureScope();
    ~cIoFailureScope();
    cIoFailureScope(const cIoFailureScope&) = delete;
    cIoFailureScope& operator=(const cIoFailureScope&) = delete;

    const std::optional<sIoFailure>& First() const { return first_; }

private:
    friend void NoteIoFailure(std::wstring_view path, int error, bool writing);
    cIoFailureScope* outer_;
    std::optional<sIoFailure> first_;
};

// Called where the failing call's errno is still its own (before any logging).
void NoteIoFailure(std::wstring_view path, int error, bool writing);
// The system's words for an error number ("No space left on device"); "unknown error" for 0.
std::wstring SystemErrorText(int error);
