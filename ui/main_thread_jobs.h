// Work the worker hands to the main thread: panel refreshes and the GUI state that only the main thread touches.
#pragma once

#include <cstddef>
#include <functional>

// On the main thread the job runs at once; on any other thread it is queued and runs on the main thread at
// the start of the next frame render, under the game lock, in the order posted. A job reads the panel
// globals when it runs and keeps no pointer to a panel or dialog: a panel may be replaced before then.
void RunOnMainThread(std::function<void()> job);
// Runs the jobs queued so far (the frame loop, on the main thread; elsewhere it does nothing); jobs posted
// meanwhile wait for the next call.
void RunQueuedMainThreadJobs();
size_t QueuedMainThreadJobCount();
