// A thread's own services: what it installs inside its scope it alone sees, and the process's stay as they were.
#include <gtest/gtest.h>

#include <thread>

#include "kit/own_services.h"

namespace {
struct sService {
    int id = 0;
};
cServiceSlot<sService> gSlot;
}  // namespace

TEST(OwnServices, AThreadsOwnServiceIsSeenByItAloneAndTheProcesssStays) {
    sService shared{1}, own{2}, nested{3};
    // The slot is filled before the thread starts, so the null read inside the scope shows that
    // shared is hidden there, not that it was never set.
    gSlot.Exchange(&shared);
    sService* seenInside = nullptr;
    sService* seenInNested = nullptr;
    sService* seenAfterNested = nullptr;
    sService* seenAfter = nullptr;
    std::thread other([&] {
        {
            cOwnServicesScope scope;
            EXPECT_EQ(gSlot.Get(), nullptr) << "a thread's own services begin empty";
            EXPECT_EQ(gSlot.Exchange(&own), nullptr);
            seenInside = gSlot.Get();
            {
                cOwnServicesScope inner;
                gSlot.Exchange(&nested);
                seenInNested = gSlot.Get();
                // A nested scope works on the same thread's services, so own is put back by hand;
                // otherwise nested would still be in the slot when seenAfterNested is read.
                gSlot.Exchange(&own);
            }
            seenAfterNested = gSlot.Get();
            EXPECT_EQ(gSlot.Exchange(nullptr), &own);
        }
        seenAfter = gSlot.Get();
    });
    other.join();
    EXPECT_EQ(seenInside, &own);
    EXPECT_EQ(seenInNested, &nested);
    EXPECT_EQ(seenAfterNested, &own) << "a nested scope is the same thread's services";
    EXPECT_EQ(seenAfter, &shared) << "after its scope the thread sees the process's again";
    EXPECT_EQ(gSlot.Get(), &shared) << "the process's never changed";
    // gSlot is a global that outlives this test, while shared is a local, so the slot must not
    // keep its address.
    gSlot.Exchange(nullptr);
}
