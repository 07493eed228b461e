// The game lock, its traces, and the logged waits.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "kit/console.h"
#include "kit/game_lock.h"
#include "kit/text_codec.h"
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

// The "AC"/"RC" traces on for the scope, as the debug setting turns them on.
struct LockTracing {
    LockTracing() { SetGameLockTracing(true); }
    ~LockTracing() { SetGameLockTracing(false); }
};

TEST(GameLock, DisabledLockDoesNothing) {
    CapturedLog log;
    DestroyGameLock();
    EXPECT_EQ(AcquireGameLock("gra", 10), 0);
    ReleaseGameLock("gra", 11);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(gLockDepth.load(), 0);
}

TEST(GameLock, NestsAndTracesOnlyWhenAsked) {
    const struct {
        bool tracing;
        std::vector<std::wstring> lines;
    } cases[] = {{false, {}}, {true, {L"AC:gra:10", L"RC:gra:12"}}};
    for (const auto& c : cases) {
        SetGameLockTracing(c.tracing);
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
        EXPECT_EQ(log.Lines(), c.lines) << c.tracing;
        SetGameLockTracing(false);
    }
}

TEST(GameLock, UnbalancedReleaseOnlyReports) {
    LockTracing tracing;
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

// A stand-in for the dialog stack: dialogs by serial, with the class names the stack would report.
struct FakeStack {
    std::atomic<uint64_t> openSerial = 0;  // the one open dialog, 0 for none
    const void* openAddress = nullptr;
    std::string className;
    FakeStack() {
        sDialogStackQuery query;
        query.find = [this](const void* address) {
            return address == openAddress && openSerial ? sOpenDialogInfo{openSerial, className} : sOpenDialogInfo{};
        };
        query.isOpen = [this](uint64_t serial) { return serial != 0 && serial == openSerial; };
        SetDialogStackQuery(query);
    }
    ~FakeStack() { SetDialogStackQuery({}); }
};

}  // namespace

TEST(GameLock, WaitForClosedDialogMakesOnePass) {
    FastSleep fast;
    LockTracing tracing;
    CapturedLog log;
    CreateGameLock();
    cDialogTekstowy dialog;
    FakeStack stack;
    stack.openAddress = &dialog;
    stack.className = ClassNameOf(typeid(dialog));
    // Found on the first look under its serial, which is closed by the time it is polled.
    SetDialogStackQuery({[&](const void*) { return sOpenDialogInfo{7, stack.className}; },
                         [](uint64_t) { return false; }});
    EXPECT_EQ(WaitForDialogClosed(static_cast<StubDialog*>(&dialog), "ai2", 77), 0);
    DestroyGameLock();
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
    StubDialog dialog;
    FakeStack stack;
    stack.openAddress = &dialog;
    stack.openSerial = 3;
    std::thread main_thread([&stack] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        GameLockGuard guard("gui", 1);  // the main thread can take the lock while the worker waits
        stack.openSerial = 0;
    });
    auto start = std::chrono::steady_clock::now();
    WaitForDialogClosed(&dialog, "worker", 3);
    auto waited = std::chrono::steady_clock::now() - start;
    main_thread.join();
    DestroyGameLock();
    EXPECT_GE(waited, std::chrono::milliseconds(250));
}

TEST(GameLock, TheWaitFollowsTheSerialNotTheAddress) {
    FastSleep fast;
    CreateGameLock();
    StubDialog storage;  // one address for two dialogs in turn
    FakeStack stack;
    stack.openAddress = &storage;
    stack.openSerial = 1;
    int passes = 0;
    SetSleepFunction([&](std::chrono::milliseconds) {
        if (++passes == 2) stack.openSerial = 2;  // the first is freed, a new one takes its place
        if (passes == 50) stack.openSerial = 0;   // bounds the test when the wait is fooled
    });
    WaitForDialogClosed(&storage, "worker", 4);
    DestroyGameLock();
    EXPECT_EQ(passes, 3) << "the wait went on for the new dialog at the old address";
}

TEST(GameLock, TheOpeningThreadWaitsOnTheSerialItOpened) {
    // Opened, then closed and its address reused before the wait begins: the wait ends after one pass.
    FastSleep fast;
    CreateGameLock();
    StubDialog storage;
    FakeStack stack;
    stack.openAddress = &storage;
    stack.openSerial = 8;
    NoteDialogOpened(&storage, 8, "cDialogTekstowy");
    stack.openSerial = 9;
    CapturedLog log;
    WaitForDialogClosed(&storage, "worker", 5);
    DestroyGameLock();
    EXPECT_EQ(fast.sleeps.load(), 1);
    EXPECT_TRUE(log.Contains(L"WBC:cDialogTekstowy:worker:5"));
}

// Each wait, run while its thread holds the game lock: it must log an ERROR line and return at once.
TEST(GameLock, WaitsRefuseToRunUnderTheLock) {
    struct Case {
        const char* name;
        std::function<int()> wait;
    };
    StubDialog dialog;
    const Case cases[] = {
        {"SleepLogged", [] { SleepLogged(200, "gra_endturn", 12); return 0; }},
        {"WaitForDialogClosed", [&dialog] { return WaitForDialogClosed(&dialog, "ai2", 13); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FastSleep fast;
        FakeStack stack;
        stack.openAddress = &dialog;
        stack.openSerial = 4;  // stays open: a wait that ran would never end but for the bound below
        int passes = 0;
        SetSleepFunction([&](std::chrono::milliseconds) {
            if (++passes == 20) stack.openSerial = 0;
        });
        CreateGameLock();
        AcquireGameLock("gra", 1);
        CapturedLog log;
        int result = c.wait();
        auto lines = log.Lines();
        ReleaseGameLock("gra", 2);
        DestroyGameLock();
        EXPECT_EQ(passes, 0) << "it waited holding the lock";
        if (std::string(c.name) == "WaitForDialogClosed") {
            EXPECT_EQ(result, -1);
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(L"ERROR: " + std::wstring(c.name, c.name + std::strlen(c.name)), 0), 0u)
            << EncodeUtf8(lines[0]);
        EXPECT_EQ(GameLockHeldByThisThread(), 0);
    }
}

// Each wait of the worker notices its owner's stop request and unwinds it; no wait is left running.
TEST(GameLock, TheWorkersWaitsEndOnTheStopRequest) {
    struct Case {
        const char* name;
        std::function<void()> wait;
        const wchar_t* waitingLine;  // logged once the wait is under way
    };
    StubDialog dialog;
    FakeStack stack;
    stack.openAddress = &dialog;
    const Case cases[] = {
        // A long sleep: it must wake at once, not after ten minutes.
        {"SleepLogged", [] { SleepLogged(600000, "ai2", 21); }, L"S: ai2 : 21"},
        {"WaitForDialogClosed", [&dialog] { WaitForDialogClosed(&dialog, "ai2", 22); }, L"WBC:"},
    };
    CreateGameLock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapturedLog log;
        stack.openSerial = 5;  // never closed by anyone
        std::atomic<bool> stopped = false;
        std::atomic<bool> returned = false;
        std::jthread worker([&](std::stop_token stop) {
            cStopScope scope(stop);
            try {
                c.wait();
                returned = true;
            } catch (const cWorkerStopped&) {
                stopped = true;
                ReleaseGameLockOfThisThread();
            }
        });
        while (!returned && !stopped && !log.Contains(c.waitingLine)) std::this_thread::yield();
        worker.request_stop();
        worker.join();
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(returned);
    }
    DestroyGameLock();
    // A thread without a stop scope (the main thread) is never cancelled.
    EXPECT_FALSE(StopRequested());
    EXPECT_NO_THROW(ThrowIfStopRequested());
}

TEST(GameLock, TheWorkersTopLevelReleasesWhatAnUnwoundSectionHeld) {
    CreateGameLock();
    int before = gLockDepth;
    std::jthread worker([](std::stop_token stop) {
        cStopScope scope(stop);
        try {
            AcquireGameLock("ai2", 30);  // a section without a guard, left by the throw below
            ThrowIfStopRequested();
            MarkThisThreadStopping();
            ThrowIfStopRequested();
        } catch (const cWorkerStopped&) {
            EXPECT_EQ(ReleaseGameLockOfThisThread(), 1);
        }
    });
    worker.join();
    EXPECT_EQ(gLockDepth.load(), before);
    // The lock is free again for this thread.
    std::thread([] { GameLockGuard guard(nullptr, 0); }).join();
    DestroyGameLock();
}
