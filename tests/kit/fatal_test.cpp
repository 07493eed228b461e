// Fatal errors off the main thread: the test handler throws on every thread, and without it the exit is
// handed to the thread that owns the window. In the program's scope nothing ends the process: the error
// unwinds to the top level, and the log ends with its line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
#include "test_support.h"

namespace {

TEST(FatalOffTheMainThread, TheTestHandlerThrowsOnEveryThread) {
    FatalAsException guard;
    int code = 0;
    std::thread worker([&code] {
        try {
            FatalExit(L"ERROR: broken table", 0);
        } catch (const FatalError& e) {
            code = e.code;
        }
    });
    worker.join();
    EXPECT_EQ(code, 1);
}

// In the child: the worker's fatal error unwinds the worker, and the main thread tears down and exits.
[[noreturn]] void FailOnAWorker() {
    std::thread::id main = std::this_thread::get_id();
    SetFatalTeardown([main] {
        std::fputs(std::this_thread::get_id() == main ? "teardown on the main thread\n"
                                                      : "teardown on another thread\n",
                   stderr);
    });
    std::thread worker([] {
        try {
            FatalExit(L"ERROR: a bad event file", 4);
        } catch (const cWorkerStopped&) {
            std::fputs("worker unwound\n", stderr);
        }
        // Whatever runs on after the unwind, the worker's next wait stops it again.
        try {
            SleepLogged(5, "ai2", 1);
        } catch (const cWorkerStopped&) {
            std::fputs("later waits stop too\n", stderr);
        }
    });
    worker.join();
    if (PendingFatalExitCode() == 4) std::fputs("pending 4\n", stderr);
    RunPendingFatalExit();  // the frame loop's call
    std::fputs("the main thread went on\n", stderr);
    std::_Exit(0);
}

TEST(FatalOffTheMainThreadDeathTest, TheMainThreadTearsDownAndExitsWithTheCode) {
    EXPECT_EXIT(FailOnAWorker(), testing::ExitedWithCode(4),
                "worker unwound\nlater waits stop too\npending 4\nteardown on the main thread\n");
}

TEST(FatalOffTheMainThreadDeathTest, OnTheMainThreadItTearsDownAtOnce) {
    EXPECT_EXIT(
        {
            SetFatalTeardown([] { std::fputs("teardown\n", stderr); });
            FatalExit(L"ERROR: map", 0);
        },
        testing::ExitedWithCode(1), "teardown");
}

// In the child: the log's lines after the fatal one, counted.
void ReportLogEnd(const std::string& path, const std::wstring& last) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    std::wstring text = DecodeUtf16le(bytes);
    std::fputs(text.ends_with(last + L"\r\n") ? "log ends with the error\n" : "log goes on\n", stderr);
}

[[noreturn]] void FailInTheScope() {
    TempDir dir;
    const std::string log = dir / "log.txt";
    gConsole.OpenAt(log);
    {
        cFatalExitScope scope;
        try {
            FatalExit(L"ERROR: a missing table", 0);
        } catch (const cFatalExitUnwind& exit) {
            std::fprintf(stderr, "unwound with %i\n", exit.Code());
        }
    }
    Log(L"Device lost");  // the shutdown's lines stay out of the log
    ReportLogEnd(log, L"ERROR: a missing table");
    std::_Exit(0);
}

[[noreturn]] void FailOnAWorkerInTheScope() {
    TempDir dir;
    const std::string log = dir / "log.txt";
    gConsole.OpenAt(log);
    cFatalExitScope scope;
    std::thread worker([] {
        try {
            FatalExit(L"ERROR: a bad event file", 4);
        } catch (const cWorkerStopped&) {
            std::fputs("worker unwound\n", stderr);
        }
        RunPendingFatalExit();  // not the worker's to run
    });
    worker.join();
    Log(L"a frame's line");
    try {
        RunPendingFatalExit();  // the frame loop's call
        std::fputs("the main thread went on\n", stderr);
    } catch (const cFatalExitUnwind& exit) {
        std::fprintf(stderr, "main unwound with %i\n", exit.Code());
    }
    ReportLogEnd(log, L"ERROR: a bad event file");
    std::_Exit(0);
}

// The log is a file: the error is said on standard error too, first, for whoever started the program.
TEST(FatalInTheProgramDeathTest, OnTheMainThreadItUnwindsToTheTopLevelAndTheLogEndsWithTheError) {
    EXPECT_EXIT(FailInTheScope(), testing::ExitedWithCode(0),
                "^ERROR: a missing table\nunwound with 1\nlog ends with the error\n$");
}

TEST(FatalInTheProgramDeathTest, OnTheWorkerTheMainThreadUnwindsAtItsNextFrame) {
    EXPECT_EXIT(FailOnAWorkerInTheScope(), testing::ExitedWithCode(0),
                "^ERROR: a bad event file\nworker unwound\nmain unwound with 4\nlog ends with the error\n$");
}

}  // namespace
