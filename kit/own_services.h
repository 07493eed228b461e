// The services that name the current game (the game, its unit world, its map and camera services), and a
// thread's own while it works on a game no other thread may see.
#pragma once

#include <atomic>
#include <utility>

// For its lifetime the constructing thread keeps its own current services: what it installs there (a save's
// read-back builds, reads and destroys a game of its own on the worker) is seen by that thread alone, and the
// process's services, which the main thread's frames read without the game lock, neither change nor are read
// by it. Whoever installs a service of its own inside the scope removes it before the scope ends (a game does
// so when it is destroyed).
class cOwnServicesScope {
public:
    cOwnServicesScope();
    ~cOwnServicesScope();
    cOwnServicesScope(const cOwnServicesScope&) = delete;
    cOwnServicesScope& operator=(const cOwnServicesScope&) = delete;

private:
    bool previous_;
};

// Whether this thread keeps its own services now.
bool KeepsOwnServices();

// One current service: the process's, or this thread's own inside a cOwnServicesScope. One slot per type T
// (its thread's own value is a static of the type's slot).
template <class T>
class cServiceSlot {
public:
    T* Get() const { return KeepsOwnServices() ? own_ : shared_.load(); }
    // Installs the value where this thread's services are; returns what was there.
    T* Exchange(T* value) { return KeepsOwnServices() ? std::exchange(own_, value) : shared_.exchange(value); }

private:
    std::atomic<T*> shared_ = nullptr;
    static thread_local T* own_;
};

template <class T>
thread_local T* cServiceSlot<T>::own_ = nullptr;
