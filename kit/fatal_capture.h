// A thread's fatal errors taken as a refusal instead of the end of the program.
#pragma once

#include <string>
#include <utility>

// What FatalExit throws on a thread inside a cFatalCaptureScope: the line it would have ended the program
// with. Not a std::exception, so that no handler of those takes it for an error it could recover from.
class cCapturedFatal {
public:
    explicit cCapturedFatal(std::wstring line) : line_(std::move(line)) {}
    const std::wstring& Line() const { return line_; }

private:
    std::wstring line_;
};

// For its lifetime, a fatal error on the constructing thread neither logs nor ends anything: FatalExit throws
// cCapturedFatal, whatever handler or scope is installed. A save reading itself back refuses with it.
class cFatalCaptureScope {
public:
    cFatalCaptureScope();
    ~cFatalCaptureScope();
    cFatalCaptureScope(const cFatalCaptureScope&) = delete;
    cFatalCaptureScope& operator=(const cFatalCaptureScope&) = delete;

private:
    bool previous_;
};
