// The game lock, its traces, and the logged waits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kit/console.h"
#include "kit/game_lock.h"
#include "test_support.h"

namespace {
struct StubDialog {
    virtual ~StubDialog() = default;
};
struct cDialogTekstowy : StubDialog {};

// Instant sleeps for the scope, counted.
struct FastSleep {
    std::atomic<int> sleeps = 0;
    std::atomic<long> total_ms = 0;
    FastSleep() {
        SetSleepFunction([this](std::chrono::milliseconds d) {
            ++sleeps;
            total_ms += static_cast<long>(d.count());
            std::this_thread::yield();
        });
    }
    ~FastSleep() { SetSleepFunction(nullptr); }
};
}  // namespace

TEST(GameLock, DisabledLockDoesNothing) {
    CapturedLog log;
    DestroyGameLock();
    EXPECT_EQ(AcquireGameLock("gra", 10), 0);
    ReleaseGameLock("gra", 11);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(gLockDepth.load(), 0);
}

TEST(GameLock, NestsAndTraces) {
    CapturedLog log;
    CreateGameLock();
    int before = gLockDepth;
    EXPECT_EQ(AcquireGameLock("gra", 10), before + 1);
    EXPECT_EQ(AcquireGameLock(nullptr, 0), before + 2);  // the frame render leaves no trace
    ReleaseGameLock(nullptr, 0);
    ReleaseGameLock("gra", 12);
    EXPECT_EQ(gLockDepth.load(), before);
    // The lock is free: another thread can take it.
    std::thread other([] {
        AcquireGameLock(nullptr, 0);
        ReleaseGameLock(nullptr, 0);
    });
    other.join();
    DestroyGameLock();
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"AC:gra:10");
    EXPECT_EQ(lines[1], L"RC:gra:12");
}

TEST(GameLock, UnbalancedReleaseOnlyReports) {
    CapturedLog log;
    CreateGameLock();
    ReleaseGameLock("ai2", 5);
    EXPECT_EQ(gLockDepth.load(), 0);
    AcquireGameLock(nullptr, 0);  // still usable
    ReleaseGameLock(nullptr, 0);
    DestroyGameLock();
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], L"LCS przy C<=0");
}

TEST(GameLock, SleepLoggedWarnsOnlyAboveElevenSeconds) {
    FastSleep fast;
    CapturedLog log;
    SleepLogged(11000, "ai2", 44);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], L"S: ai2 : 44 : 11000 ms");
    SleepLogged(11001, "ai2", 45);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1].rfind(L"Oj chyba", 0), 0u);
    EXPECT_EQ(fast.total_ms.load(), 22001);
}

TEST(GameLock, WaitForClosedDialogMakesOnePass) {
    FastSleep fast;
    CapturedLog log;
    CreateGameLock();
    SetDialogOpenQuery([](const void*) { return false; });
    cDialogTekstowy dialog;
    EXPECT_EQ(WaitForDialogClosed(static_cast<StubDialog*>(&dialog), "ai2", 77), 0);
    DestroyGameLock();
    SetDialogOpenQuery(nullptr);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"AC:framework:2385");
    EXPECT_EQ(lines[1], L"RC:framework:2394");
    EXPECT_EQ(lines[2], L"WBC:(anonymous namespace)::cDialogTekstowy:ai2:77");
    EXPECT_EQ(fast.sleeps.load(), 1);
    EXPECT_EQ(fast.total_ms.load(), 100);
}

TEST(GameLock, WaitForDialogReturnsOnceTheOtherThreadClosesIt) {
    CreateGameLock();
    std::atomic<bool> open = true;
    SetDialogOpenQuery([&open](const void*) { return open.load(); });
    StubDialog dialog;
    std::thread main_thread([&open] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        GameLockGuard guard("gui", 1);  // the main thread can take the lock while the worker waits
        open = false;
    });
    auto start = std::chrono::steady_clock::now();
    WaitForDialogClosed(&dialog, "worker", 3);
    auto waited = std::chrono::steady_clock::now() - start;
    main_thread.join();
    DestroyGameLock();
    SetDialogOpenQuery(nullptr);
    EXPECT_GE(waited, std::chrono::milliseconds(250));
}
