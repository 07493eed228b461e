// Milliseconds and seconds of the program's clocks, with a replaceable source for tests.
#include "platform/clock.h"

#include <chrono>
#include <mutex>

#include "kit/poison.h"

namespace {
// TickMs is derived from GlobalTime, so a source installed by SetClockSource drives both; without
// one, time runs from gStart on the steady clock. The mutex guards gSource.
std::mutex gClockMutex;
std::function<double()> gSource;
const auto gStart = std::chrono::steady_clock::now();

double RealSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - gStart).count();
}
}  // namespace

double GlobalTime() {
    std::function<double()> source;
    {
        // Only the copy is made under the lock, so a source may itself call SetClockSource without
        // deadlock.
        std::lock_guard lock(gClockMutex);
        source = gSource;
    }
    return source ? source() : RealSeconds();
}

// Rounds to the nearest millisecond (1.2346 s gives 1235); narrowing from 64 bits makes it wrap at
// 2^32.
uint32_t TickMs() { return static_cast<uint32_t>(static_cast<uint64_t>(GlobalTime() * 1000.0 + 0.5)); }

void SetClockSource(std::function<double()> seconds) {
    std::lock_guard lock(gClockMutex);
    gSource = std::move(seconds);
}
