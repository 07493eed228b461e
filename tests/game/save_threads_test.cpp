// A save made on the worker (the e-mail hand-over) beside the main thread's frames: the game the save reads
// back is the saving thread's alone, and the main thread only ever meets the game being played.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "framework/game_session.h"
#include "game/game.h"
#include "game/game_players.h"
#include "game/save_game.h"
#include "kit/own_services.h"
#include "kit/text_codec.h"
#include "map/camera.h"
#include "map/map_services.h"
#include "save_test_support.h"
#include "scenario_fixture.h"
#include "units/unit_world.h"

namespace {

// The read-back in progress meets the other thread here: its game makes a computer player for each country.
// The saving thread waits inside the read-back until the other thread has looked this many more times.
constexpr int kLooksPerMeeting = 200;
std::atomic<bool> gInsideReadBack = false;
std::atomic<int> gLooks = 0;
std::atomic<int> gMeetings = 0;
sGamePlayerMakers gRealMakers;

std::unique_ptr<cComputerPlayer> MeetingComputerPlayer() {
    if (KeepsOwnServices()) {
        // Only a read-back's game is built inside its thread's own services.
        const int until = gLooks.load() + kLooksPerMeeting;
        gInsideReadBack = true;
        while (gLooks.load() < until) std::this_thread::yield();
        gInsideReadBack = false;
        ++gMeetings;
    }
    return gRealMakers.computerPlayer();
}

}  // namespace

TEST(SaveThreads, TheOtherThreadMeetsOnlyTheGameBeingPlayedDuringEverySave) {
    UseSaveTexts();
    FixtureFolder fixture;
    cLoadedGame loaded;
    loaded.Load(kFixtureScenario, false);
    cGame* live = &*loaded;
    live->Saves().clock = sLocalTime{2041, 3, 4, 5, 6};
    gRealMakers = GamePlayerMakers();
    SetGamePlayerMakers({MeetingComputerPlayer, gRealMakers.scriptedEvents});

    // The worker saves as the dialog, the autosave and the e-mail hand-over do, twice each.
    std::atomic<bool> done = false;
    std::vector<sSaveResult> results;
    std::thread worker([&] {
        for (int round = 0; round < 2; ++round) {
            results.push_back(live->Saves().Save(L"Dialog", false));
            results.push_back(live->Saves().Autosave(L"autosave"));
            results.push_back(live->Saves().SavePbem(L"Channel war"));
        }
        done = true;
    });
    // What the frame, keyboard and mouse callbacks and the message routing read without the game lock.
    int strangers = 0;
    int duringReadBack = 0;
    while (!done.load()) {
        const bool inside = gInsideReadBack.load();
        cGame* game = CurrentGame();
        if (game != live || UnitWorld() != live || &MapServices() != live || CameraServices() != live ||
            gGame != live)
            ++strangers;
        // The state word of whatever game the callbacks met: a freed one fails under the address sanitizer.
        if (game && gGame && game->GetState() == kGameEnding && gGame->GetState() == kGameEnding) ++strangers;
        if (inside) ++duringReadBack;
        ++gLooks;
    }
    worker.join();
    SetGamePlayerMakers(gRealMakers);

    for (const sSaveResult& result : results) EXPECT_TRUE(result.Saved()) << EncodeUtf8(result.reason);
    EXPECT_EQ(strangers, 0) << "the other thread met a game that is not the one being played";
    // Each read-back builds a computer player for each of the fixture's countries.
    EXPECT_GE(gMeetings.load(), 6);
    EXPECT_GE(duringReadBack, gMeetings.load() * kLooksPerMeeting / 2) << "the other thread looked while each was read";
}
