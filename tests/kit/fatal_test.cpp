// Fatal errors off the main thread: the test handler throws on every thread, and without it the exit is
// handed to the thread that owns the window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "kit/fatal.h"
#include "kit/game_lock.h"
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

}  // namespace
