// Work the worker hands to the main thread.
#include "ui/main_thread_jobs.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/thread_check.h"

#include "kit/poison.h"

namespace {
std::mutex sJobsLock;
std::deque<std::function<void()>> sJobs;
}  // namespace

void RunOnMainThread(std::function<void()> job) {
    if (!job) return;
    if (IsMainThread()) {
        job();
        return;
    }
    std::lock_guard lock(sJobsLock);
    sJobs.push_back(std::move(job));
}

void RunQueuedMainThreadJobs() {
    if (!IsMainThread()) return;
    // Only what is queued now: a worker that keeps posting cannot hold the frame up.
    std::deque<std::function<void()>> jobs;
    {
        std::lock_guard lock(sJobsLock);
        jobs.swap(sJobs);
    }
    // Run outside the queue's lock: a job may take the game lock.
    for (auto& job : jobs) job();
}

size_t QueuedMainThreadJobCount() {
    std::lock_guard lock(sJobsLock);
    return sJobs.size();
}
