// Work handed to the main thread: at once on the main thread, queued in order from the worker, run there only.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/thread_check.h"
#include "ui/main_thread_jobs.h"

namespace {

TEST(MainThreadJobs, RunAtOnceOnTheMainThreadAndInOrderLaterFromTheWorker) {
    SetMainThread();
    std::vector<std::string> ran;
    RunOnMainThread([&] { ran.push_back("main"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"main"}));
    RunOnMainThread(nullptr);  // nothing to do, nothing queued

    ran.clear();
    std::thread([&] {
        RunOnMainThread([&] { ran.push_back("first"); });
        RunOnMainThread([&] { ran.push_back("second"); });
        RunQueuedMainThreadJobs();  // not the main thread: runs nothing
    }).join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(QueuedMainThreadJobCount(), 2u);
    RunQueuedMainThreadJobs();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(QueuedMainThreadJobCount(), 0u);
}

TEST(MainThreadJobs, JobsPostedWhileTheQueueRunsWaitForTheNextRun) {
    SetMainThread();
    std::vector<std::string> ran;
    std::thread([&] {
        RunOnMainThread([&] {
            ran.push_back("first");
            // The worker keeps posting while the main thread works through the queue.
            std::thread([&] { RunOnMainThread([&] { ran.push_back("later"); }); }).join();
        });
    }).join();
    RunQueuedMainThreadJobs();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    RunQueuedMainThreadJobs();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "later"}));
}

}  // namespace
