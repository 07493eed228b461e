// A thread's log lines dropped for a while.
#pragma once

// For its lifetime, the lines the constructing thread logs are dropped (a save reading itself back would
// repeat a whole load's lines at every save); the other threads log as before.
class cLogQuietScope {
public:
    cLogQuietScope();
    ~cLogQuietScope();
    cLogQuietScope(const cLogQuietScope&) = delete;
    cLogQuietScope& operator=(const cLogQuietScope&) = delete;

private:
    bool previous_;
};
