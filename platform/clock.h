// Milliseconds and seconds of the program's clocks, with a replaceable source for tests.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since start, wrapping like the multimedia timer.
uint32_t TickMs();
// Monotonic seconds since start (caret blink, scroll repeat, restore times).
double GlobalTime();

// The map's animations (blinking markers) take a step whenever TickMs() passes a multiple of this; the frame
// loop at rest wakes for those steps.
constexpr uint32_t kAnimationStepMs = 100;

// Replaces the clock behind both (seconds); an empty function puts the real clock back.
void SetClockSource(std::function<double()> seconds);
