// A field of a hex that the checks run after every step read: every write to one, on any map, moves a count on,
// so that those checks walk the map again only when some hex changed since they last did. A hex made anew (or a
// copy read into a local) writes nothing: the map that makes its hexes anew forgets what it gathered itself.
#pragma once

#include <atomic>
#include <cstdint>

// Moves on with every write to a watched field; never goes back.
inline std::atomic<uint64_t> gHexWrites{1};

inline uint64_t HexWrites() { return gHexWrites.load(std::memory_order_relaxed); }

template <class T>
class cWatched {
public:
    cWatched(T value = T{}) : value_(value) {}  // NOLINT(google-explicit-constructor): reads as a T
    cWatched(const cWatched& other) = default;
    cWatched& operator=(const cWatched& other) {
        value_ = other.value_;
        Wrote();
        return *this;
    }
    cWatched& operator=(T value) {
        value_ = value;
        Wrote();
        return *this;
    }
    operator T() const { return value_; }  // NOLINT(google-explicit-constructor)
    T get() const { return value_; }

private:
    static void Wrote() { gHexWrites.fetch_add(1, std::memory_order_relaxed); }
    T value_;
};

// A watched pointer reads as the pointer: members through ->, casts to the derived kinds.
template <class T>
class cWatched<T*> {
public:
    cWatched(T* value = nullptr) : value_(value) {}  // NOLINT(google-explicit-constructor)
    cWatched(const cWatched& other) = default;
    cWatched& operator=(const cWatched& other) {
        value_ = other.value_;
        Wrote();
        return *this;
    }
    cWatched& operator=(T* value) {
        value_ = value;
        Wrote();
        return *this;
    }
    operator T*() const { return value_; }  // NOLINT(google-explicit-constructor)
    template <class U>
    explicit operator U*() const {
        return static_cast<U*>(value_);
    }
    T* operator->() const { return value_; }
    T& operator*() const { return *value_; }
    T* get() const { return value_; }

private:
    static void Wrote() { gHexWrites.fetch_add(1, std::memory_order_relaxed); }
    T* value_;
};
