// Fatal errors as exceptions on the main thread and as the worker's own unwinding on the worker.
#pragma once

#include <atomic>
#include <thread>

#include "kit/fatal.h"
#include "kit/game_lock.h"
#include "test_support.h"

// A fatal error on the main thread throws, as in every test; on the worker it unwinds the worker as the
// program's own exit does, and the code is kept for the main thread to see.
class FatalOnEitherThread {
public:
    FatalOnEitherThread() : main_(std::this_thread::get_id()) {
        previous_ = SetFatalHandler([this](const std::wstring& line, int code) {
            if (std::this_thread::get_id() == main_) throw FatalError(line, code);
            workerCode = code;
            throw cWorkerStopped();
        });
    }
    ~FatalOnEitherThread() { SetFatalHandler(previous_); }
    std::atomic<int> workerCode = 0;

private:
    std::thread::id main_;
    FatalHandler previous_;
};
