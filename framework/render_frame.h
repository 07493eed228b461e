// One complete frame at once, for long work on the main thread that must show its progress (the loader).
#pragma once

#include <functional>

// What runs the frame: the program shell installs its frame loop here (frame move, frame render, present).
using FrameRunner = std::function<void()>;
void SetFrameRunner(FrameRunner runner);

// Runs one frame through the installed runner, then sleeps the frame pause. Callable from inside a message
// handler; a call made while a frame of its own is running draws nothing more. Off the main thread it only
// sleeps.
void RenderFrame();
