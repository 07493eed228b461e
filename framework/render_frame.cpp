// One frame at once through the shell's runner, then the frame pause.
#include "framework/render_frame.h"

#include <chrono>

#include "kit/game_lock.h"
#include "platform/app.h"
#include "platform/thread_check.h"
#include "kit/poison.h"

namespace {
FrameRunner gRunner;
bool gRunning = false;
}  // namespace

void SetFrameRunner(FrameRunner runner) { gRunner = std::move(runner); }

void RenderFrame() {
    if (IsMainThread() && !gRunning) {
        // Copied: the frame may replace the runner while it runs.
        if (FrameRunner runner = gRunner) {
            gRunning = true;
            struct sDone {
                ~sDone() { gRunning = false; }
            } done;
            runner();
        }
    }
    SleepFor(std::chrono::milliseconds(FramePause()));
}
