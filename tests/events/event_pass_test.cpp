// Firing the events: the search, the computer's choice, the option texts, the firing by ID, the running of
// an option, and whole passes with the recording host, on the small game built in code.
#include <gtest/gtest.h>

#include "countries/country.h"
#include "events/event_manager.h"
#include "game/developer_orders.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"
#include "tests/events/event_test_game.h"

namespace {

// Builds one condition expression that holds while the flag is less than the value. The fixture
// starts every flag at 0, so FlagBelow(0, -5) is false from the outset, and FlagBelow(0, 3) holds
// until effects have raised flag 0 to 3.
std::string FlagBelow(int flag, int value) {
    return "<expression><leftOperand method=\"Flag.GetValue\" param0=\"" + std::to_string(flag) +
           "\"/><operator value=\"less\"/><rightOperand constValue=\"" + std::to_string(value) + "\"/></expression>";
}

// Carries the listener's finding back to the test. The starting -1 fails the test's check for at
// least 1, so a listener that never ran cannot pass for one that saw the lock held.
int gLockHeldInListener = -1;
void RecordLockHeld() { gLockHeldInListener = GameLockHeldByThisThread(); }

// Reduces log lines to the IDs of the events checked, in log order and with repeats kept. The
// rfind from position 0 is a prefix test, and 15 is the length of "Checking event ", so "Checking
// event 12" gives "12".
std::vector<std::wstring> CheckedIds(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> ids;
    for (const std::wstring& line : lines)
        if (line.rfind(L"Checking event ", 0) == 0) ids.push_back(line.substr(15));
    return ids;
}

}  // namespace

// Each case compares two things: which events the search logged as checked, and which one it
// stopped at. An event that fails on its condition or its dates still has its checking line,
// whereas one passed over for an inactive country or the mail rule has none.
TEST(EventSearch, FindsInListOrderWithBitsCountriesAndMailRules) {
    // The dates are set against the fixture's 1 September 1939 and both ends are inclusive:
    // beginning or ending on the 1st fires, beginning on the 2nd or ending on 31 August does not.
    // The false condition asks for flag 0 below -5 while the flag is 0.
    const struct {
        const char* name;
        std::string events;
        bool pbem;
        std::vector<std::wstring> checked;  // "Checking event" lines of one search
        int fired;                           // -1: none
    } cases[] = {
        {"first true fires first", EventXml(1, 1, 0, 0, "", Option(1, 10)) + EventXml(2, 1, 0, 0, "", Option(1, 10)), false,
         {L"1"}, 1},
        {"false condition goes on", EventXml(1, 1, 0, 0, FlagBelow(0, -5), Option(1, 10)) + EventXml(2, 1, 0, 0, "", Option(1, 10)),
         false, {L"1", L"2"}, 2},
        {"inactive country not checked", EventXml(1, 2, 0, 0, "", Option(1, 10)) + EventXml(2, 1, 0, 0, "", Option(1, 10)), false,
         {L"2"}, 2},
        {"mail game skips a mail player's event", EventXml(1, 1, 0, 0, "", Option(1, 10), "enableInPbem=\"0\"") +
                                                      EventXml(2, 3, 0, 0, "", Option(1, 10), "enableInPbem=\"0\""),
         true, {L"2"}, 2},
        {"mail flag ignored outside mail games", EventXml(1, 1, 0, 0, "", Option(1, 10), "enableInPbem=\"0\""), false, {L"1"}, 1},
        {"begin date today passes", EventXml(1, 1, 0, 0, "", Option(1, 10), "", "<beginDate day=\"1\" month=\"9\" year=\"1939\"/>"),
         false, {L"1"}, 1},
        {"end date today passes", EventXml(1, 1, 0, 0, "", Option(1, 10), "", "<endDate day=\"1\" month=\"9\" year=\"1939\"/>"),
         false, {L"1"}, 1},
        {"begin tomorrow fails", EventXml(1, 1, 0, 0, "", Option(1, 10), "", "<beginDate day=\"2\" month=\"9\" year=\"1939\"/>"),
         false, {L"1"}, -1},
        {"ended yesterday fails", EventXml(1, 1, 0, 0, "", Option(1, 10), "", "<endDate day=\"31\" month=\"8\" year=\"1939\"/>"),
         false, {L"1"}, -1},
    };
    for (const auto& c : cases) {
        EventTestGame g(c.events);
        // These settings hold for every case, so country 2 is the inactive one and country 1 the
        // mail player's throughout. Country 3 gets no mail player, which is why its event with
        // enableInPbem="0" still fires in the mail case.
        g->countries.ById(2)->isActive = false;
        g->countries.ById(1)->pbemPlayer = 1;
        g->info.pbem = c.pbem;
        // Starts the log window after loading and setup, so that Recent returns the lines of this
        // one search.
        g.Mark();
        const bool fired = g.manager().FindEventToFire(*g);
        EXPECT_EQ(CheckedIds(g.Recent()), c.checked) << c.name;
        EXPECT_EQ(fired, c.fired != -1) << c.name;
        // A case that expects no event has no ID to compare, so firedEvent is read only after a
        // successful search.
        if (fired) {
            EXPECT_EQ(g.manager().firedEvent.eventID, c.fired) << c.name;
        }
    }
}

// Event 1 is checked once, event 2 is checked once but not yet within its dates, and event 3 may
// repeat. Repeated searches without clearing stand for one pass and give 1, 3, 3; clearing the
// flags begins a new pass, which gives 1 again.
TEST(EventSearch, OneTimeBitsHoldForAPassAndAreSetOutsideTheDates) {
    EventTestGame g(EventXml(1, 1, 0, 1, "", Option(1, 10)) +
                    EventXml(2, 1, 0, 1, "", Option(1, 10), "", "<beginDate day=\"1\" month=\"1\" year=\"1950\"/>") +
                    EventXml(3, 1, 0, 0, "", Option(1, 10)));
    cEventManager& m = g.manager();
    m.ClearCheckedFlags();
    ASSERT_TRUE(m.FindEventToFire(*g));
    EXPECT_EQ(m.firedEvent.eventID, 1);
    // This search skips event 1, whose bit is set, looks at event 2 and marks it although its
    // dates fail, and so arrives at event 3.
    ASSERT_TRUE(m.FindEventToFire(*g));
    EXPECT_EQ(m.firedEvent.eventID, 3);
    EXPECT_TRUE(m.IsChecked(2));  // checked although outside its dates
    // The repeatable one fires again in the same pass; after clearing, the one-time one again.
    ASSERT_TRUE(m.FindEventToFire(*g));
    EXPECT_EQ(m.firedEvent.eventID, 3);
    m.ClearCheckedFlags();
    ASSERT_TRUE(m.FindEventToFire(*g));
    EXPECT_EQ(m.firedEvent.eventID, 1);
}

TEST(EventChoice, ComputerDrawsByWeightAndNeverAZeroChance) {
    const struct {
        std::vector<int> chances;
        // Weights 30 and 70 should give about 300 and 700 of the 1000 draws, and the bounds allow
        // 70 either way. An option that must not be drawn has 0 for both bounds, and a single
        // option with any positive weight must take all 1000.
        std::vector<int> expectLow;  // per option, least count in 1000 draws
        std::vector<int> expectHigh;
    } cases[] = {
        {{0, 30, 70}, {0, 230, 630}, {0, 370, 770}},
        {{0, 0}, {0, 0}, {0, 0}},
        {{-1, -1}, {0, 0}, {0, 0}},
        {{5}, {1000}, {1000}},
    };
    for (const auto& c : cases) {
        sEvent event;
        for (int chance : c.chances) {
            sEventOption option;
            option.chanceAI = chance;
            event.options.push_back(option);
        }
        // A fixed seed before each case makes its draws independent of the cases before it.
        SeedRandom(12345);
        // ChooseAiOption counts options from 1, so option n is tallied at n - 1; its -1 for "no
        // option can be chosen" goes to the separate counter, as it would be no valid index.
        std::vector<int> counts(c.chances.size() + 1, 0);
        int none = 0;
        for (int k = 0; k < 1000; ++k) {
            const int n = event.ChooseAiOption();
            if (n == -1) ++none;
            else ++counts[static_cast<size_t>(n - 1)];
        }
        for (size_t i = 0; i < c.chances.size(); ++i) {
            EXPECT_GE(counts[i], c.expectLow[i]) << i;
            EXPECT_LE(counts[i], c.expectHigh[i]) << i;
        }
        // True for the cases where no option has a positive chance, {0, 0} and {-1, -1}: there
        // every draw must answer -1. For {0, 30, 70} the last upper bound is 770, so the check is
        // passed over.
        if (c.expectHigh[0] == 0 && c.expectHigh.back() == 0) {
            EXPECT_EQ(none, 1000);
        }
    }
}

TEST(EventChoice, OptionTextsAndFiringById) {
    EventTestGame g(EventXml(4, 1, 1, 0, "", Option(1, 10, "", "First", "Tip one") + Option(2, 10, "", "Second", "Tip two")) +
                    EventXml(5, 3, 1, 0, "", Option(1, 10)));
    const sEvent& event = g.manager().Events()[0];
    // The event has options 1 and 2, so these numbers lie just outside at both ends and below
    // zero. The two texts must come back as they were given, neither cleared nor half replaced.
    for (int n : {0, 3, -1}) {
        std::wstring title = L"keep", tip = L"this";
        event.GetOptionTexts(n, title, tip);
        EXPECT_EQ(title + tip, L"keepthis") << n;
    }
    std::wstring title, tip;
    event.GetOptionTexts(2, title, tip);
    EXPECT_EQ(title + L"|" + tip, L"Second|Tip two");

    g.Mark();
    EXPECT_TRUE(g.manager().FireById(4));
    EXPECT_EQ(g.manager().firedEvent.countryID, 1);
    // An unknown ID returns false and is logged, and the event fired before it stays in place: the
    // country read below is still 1, from event 4.
    EXPECT_FALSE(g.manager().FireById(99));
    EXPECT_TRUE(g.log.Contains(L"Event was not found!"));
    EXPECT_EQ(g.manager().firedEvent.countryID, 1);
}

TEST(EventOption, RunsInOrderUnderTheLockAndKeepsMessagesOnABadNumber) {
    // The option's effects show order and truncation together. Flag 3 is set to 2 and then raised
    // by 2.9 read as 2, giving 4; rounding would give 5, and the reverse order would leave 2. Flag
    // 4 goes from 0 to -2, where rounding down would give -3.
    EventTestGame g(EventXml(1, 1, 0, 0, "",
                             Option(1, 10, Effect("Flag.SetValue", {3, 2}) + Effect("Flag.ChangeValue", {3, 2.9}) +
                                               Effect("Flag.ChangeValue", {4, -2.9}) + Effect("Hex.AddRailroads", {1, 1})) +
                                 Option(2, 10)));
    cEventManager& m = g.manager();
    const sEvent& event = m.Events()[0];
    // An old message is planted to show when the list is emptied: a valid option clears it before
    // its effects run, while the numbers 0 and 3, outside the event's two options, must return
    // false before touching it.
    m.messages = {{.text = L"old", .onlyFor = 0, .concerned = {}}};
    EXPECT_FALSE(event.ExecuteOption(0, m, *g));
    EXPECT_FALSE(event.ExecuteOption(3, m, *g));
    ASSERT_EQ(m.messages.size(), 1u);
    EXPECT_EQ(m.messages[0].text, L"old");
    g.Mark();
    EXPECT_TRUE(event.ExecuteOption(1, m, *g));
    EXPECT_EQ(g->eventFlags[3], 4);   // set, then 2.9 read as 2
    EXPECT_EQ(g->eventFlags[4], -2);  // -2.9 as -2
    EXPECT_TRUE(m.messages.empty());
    EXPECT_TRUE(g.Recent().empty());  // the railroads have no behaviour and say nothing
    EXPECT_TRUE(event.ExecuteOption(2, m, *g));  // an option without effects

    // Every effect takes the game lock itself: the points listener sees it held.
    CreateGameLock();
    // The listener is called from inside the effect, so it sees the lock as the effect holds it.
    // Nothing in this test takes the lock around ExecuteEffect, so a count of 1 or more must come
    // from the manager's own code.
    SetCountryPointsListener(&RecordLockHeld);
    sEventEffect effect;
    effect.method = L"Country.ChangeDiplomaticPoints";
    effect.param[0] = 1;
    effect.param[1] = 3;
    m.ExecuteEffect(effect, *g);
    const int heldInside = gLockHeldInListener;
    // The listener is process-wide, so it is taken off before the checks and cannot be called by a
    // later test.
    SetCountryPointsListener(nullptr);
    // Held inside the effect and back to 0 after it: together the two checks show that the lock is
    // taken and also released.
    EXPECT_GE(heldInside, 1);
    EXPECT_EQ(GameLockHeldByThisThread(), 0);
}

TEST(EventPass, ComputerAndPlayerChoicesReportAndShowTheirMessages) {
    // 1: the human's visible event; 2: the computer's visible one; 3: the computer's hidden one; 4: no
    // chance at all. Each fires once (a one-time check).
    const std::string war = Effect("Country.DeclareWarOnCountry", {2, 3});
    // Event 1's options both have chance 0, which does not matter as a person answers it; event
    // 4's only option has chance 0 too, but there the computer must choose and finds nothing. The
    // checks on flags 1 and 4 rest on that difference.
    EventTestGame g(EventXml(1, 1, 1, 1, "", Option(1, 0, Effect("Flag.SetValue", {1, 1}), "Yes") +
                                                 Option(2, 0, Effect("Flag.SetValue", {1, 2}), "No")) +
                    EventXml(2, 2, 1, 1, "", Option(1, 5, war, "Fight")) +
                    EventXml(3, 2, 0, 1, "", Option(1, 5, Effect("Flag.SetValue", {3, 1}))) +
                    EventXml(4, 2, 1, 1, "", Option(1, 0, Effect("Flag.SetValue", {4, 1}))));
    g.host->eventAnswers = {2};
    int heldDuringChoice = -1;
    // Records the lock while the host is asking the player. It must be 0, because a pass that
    // waited for an answer with the game lock held would keep every other thread from the game;
    // the initial -1 shows whether the question was asked at all.
    g.host->onEventChoice = [&] { heldDuringChoice = GameLockHeldByThisThread(); };
    g->CheckEvents();
    EXPECT_EQ(heldDuringChoice, 0);
    // Event 4 counts as fired although none of its options runs, so the total is 4 and not 3.
    EXPECT_EQ(g->EventFirings(), 4);
    EXPECT_EQ(g->eventFlags[1], 2);
    EXPECT_EQ(g->eventFlags[3], 1);
    EXPECT_EQ(g->eventFlags[4], 0);
    EXPECT_TRUE(g->relations.IsAtWar(2, 3));
    EXPECT_TRUE(g.log.Contains(L"WARNING: event 4 has no option the computer can choose; nothing runs"));
    // Who is told depends on the event: the human's choice goes to its own country, the computer's
    // visible choice to each of the three countries, and the hidden event 3 and the event 4
    // without a choice to nobody.
    std::vector<std::wstring> reports;
    for (const sReport& r : g->reportLog.Reports()) reports.push_back(std::to_wstring(r.countryId) + L":" + r.text);
    EXPECT_EQ(reports, (std::vector<std::wstring>{
                           L"1:Event for country Arland: Event 1\n\nAbout 1\n\nChosen option: No (tip)",
                           L"1:Borvia in Event 2 went with option Fight", L"2:Borvia in Event 2 went with option Fight",
                           L"3:Borvia in Event 2 went with option Fight"}));
    // Keeps just the calls a player would see. There are two, in order: the question for event 1,
    // then one information box after the computer's turn at event 2, whose effect declares a war.
    std::vector<std::wstring> shown;
    for (const std::wstring& call : g.host->calls)
        if (call.rfind(L"event choice", 0) == 0 || call.rfind(L"message box", 0) == 0) shown.push_back(call);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], L"event choice 1");
    EXPECT_EQ(shown[1].rfind(L"message box: Information | ", 0), 0u) << shown[1];
}

TEST(EventPass, MailGamesLeaveEventsToTheComputerOrSaveAndLeave) {
    const std::string events = EventXml(1, 1, 1, 1, "", Option(1, 5, Effect("Flag.SetValue", {1, 7})));
    {
        EventTestGame g(events);
        g->info.pbem = true;
        // With this switch the computer answers even the human country's event: its only option
        // has chance 5, so flag 1 becomes 7 and no question reaches the host.
        g->info.pbemEventsByAI = true;
        g->CheckEvents();
        EXPECT_EQ(g->eventFlags[1], 7);
        EXPECT_EQ(g->reportLog.Reports().size(), 3u);  // the computer's choice told to every country
        EXPECT_EQ(std::count(g.host->calls.begin(), g.host->calls.end(), L"event choice 1"), 0);
    }
    {
        EventTestGame g(events);
        g->info.pbem = true;
        g.host->eventAnswers = {kEventChoiceSavedAndExit};
        // Saving and leaving ends the worker by exception from within the question, before any
        // effect or report. The event is therefore unanswered in the game as it stands, which the
        // flag still at 0 and the empty report log confirm.
        EXPECT_THROW(g->CheckEvents(), cWorkerStopped);
        EXPECT_EQ(g->eventFlags[1], 0);
        EXPECT_TRUE(g->reportLog.Reports().empty());
    }
    {
        EventTestGame g(events);
        g->info.pbem = true;
        g.host->eventAnswers = {1};
        g->CheckEvents();
        EXPECT_EQ(g->eventFlags[1], 7);
        // The end of the turn is asked for only once the worker passes it on.
        g->PassOnEventsChecked();
        // The exchange reads the request and clears it in one step. The second PassOnEventsChecked
        // then has a clean flag to work on and must leave it false: one finished pass asks for one
        // end of turn.
        EXPECT_TRUE(gEndTurnRequested.exchange(false));
        g->PassOnEventsChecked();
        EXPECT_FALSE(gEndTurnRequested.load());
    }
}

// By e-mail a computer's event tells each player what is his: a new doctrine level goes to its country's player
// alone, a declaration is news read here and by the player declared on, wherever he plays.
TEST(EventPass, AMailGameTellsEachPlayerWhatIsHis) {
    // Machine and player are kept apart here: "boxes" counts what is shown at once, "keptFor"
    // lists the countries whose player gets it later. A war on Bob needs both, because the news is
    // shown at Ann's machine and also kept for him.
    const struct {
        const char* what;
        std::string effect;
        int boxes;                   // shown at Ann's machine
        std::vector<int> keptFor;    // kept for the players at other machines
    } cases[] = {
        {"Ann's new doctrine level", Effect("Country.ChangeMonthsToReachWarfareDoctrineLevel", {1, -4}), 1, {}},
        {"Bob's new doctrine level", Effect("Country.ChangeMonthsToReachWarfareDoctrineLevel", {2, -4}), 0, {2}},
        {"a war on Ann", Effect("Country.DeclareWarOnCountry", {3, 1}), 1, {}},
        {"a war on Bob", Effect("Country.DeclareWarOnCountry", {3, 2}), 1, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The event belongs to country 3, which no person plays, so the computer runs it without a
        // question, and being hidden it adds no box about the choice. Any box counted comes from
        // the effect itself.
        EventTestGame g(EventXml(1, 3, 0, 1, "", Option(1, 5, c.effect)));
        g->info.pbem = true;
        g->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
        g->countries.ById(1)->alliance = kAllianceNeutral;
        for (int id : {1, 2}) {
            cCountry& human = *g->countries.ById(id);
            human.humanControlled = true;
            human.pbemPlayer = id;
            // The first countdown of 2 runs out under the effect's -4 and so brings a new level;
            // the others, at 9, would still have 5 left after the same change.
            human.doctrineCountdown = {2, 9, 9, 9, 9};
        }
        ASSERT_FALSE(g->HandEventToItsPlayer(*g->countries.ById(1)));  // Ann's answer names her machine's player
        g->CheckEvents();
        const auto boxes = std::count_if(g.host->calls.begin(), g.host->calls.end(),
                                         [](const std::wstring& call) { return call.starts_with(L"message box: "); });
        EXPECT_EQ(boxes, c.boxes);
        std::vector<int> keptFor;
        for (const sKeptBox& box : g->pbemHandOver.kept) keptFor.push_back(box.countryId);
        EXPECT_EQ(keptFor, c.keptFor);
    }
}

// In an e-mail game the player of an event's country answers it: the first answer given here names this
// machine's player, and an event of a player at another machine sends the game to him, the pass ending there
// (it runs again, from the start, where he loads it).
TEST(EventPass, AMailGameSendsAnEventToThePlayerItBelongsTo) {
    EventTestGame g(EventXml(1, 1, 1, 1, "", Option(1, 5, Effect("Flag.SetValue", {1, 7}))) +
                    EventXml(2, 2, 1, 1, "", Option(1, 5, Effect("Flag.SetValue", {2, 7}))));
    g->info.pbem = true;
    g->info.pbemGameName = L"Mail";
    g->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
    g->countries.ById(1)->pbemPlayer = 1;
    g->countries.ById(2)->pbemPlayer = 2;
    g->countries.ById(2)->humanControlled = true;
    g.host->eventAnswers = {1};
    g->CheckEvents();
    EXPECT_EQ(g->eventFlags[1], 7) << "Arland's event answered here";
    EXPECT_EQ(g->PbemPlayerHere(), 1);
    EXPECT_EQ(g->eventFlags[2], 0) << "Borvia's goes to Bob unanswered";
    EXPECT_EQ(std::count(g.host->calls.begin(), g.host->calls.end(), L"event choice 2"), 0);
    EXPECT_TRUE(g->PbemTurnHandedOn());
    EXPECT_EQ(g->GetState(), kGameEndOfImpulse);
    ASSERT_FALSE(g.host->calls.empty());
    EXPECT_EQ(g.host->calls.back().rfind(L"hand-over box: ", 0), 0u) << g.host->calls.back();
    // Event 2 was found but not answered here, so it is not counted as a firing.
    EXPECT_EQ(g->EventFirings(), 1);
    g->PassOnEventsChecked();
    EXPECT_FALSE(gEndTurnRequested.load()) << "no turn ends at this machine";
}

// The pass handed on goes on at Bob's machine where it stopped at Ann's: Borvia's event is answered first and
// Arland's, checked (and fired) at Ann's, is not checked again, so it neither fires twice nor sends the game
// back to her.
TEST(EventPass, AHandedOnPassGoesOnWhereItStopped) {
    // Every effect adds 1 instead of setting a value, so the flags count the firings: an event run
    // at both machines would leave 2, which a fixed value would hide.
    const std::string events = EventXml(1, 1, 1, 1, "", Option(1, 5, Effect("Flag.ChangeValue", {1, 1}))) +
                               EventXml(2, 2, 1, 1, "", Option(1, 5, Effect("Flag.ChangeValue", {2, 1}))) +
                               EventXml(3, 3, 0, 1, "", Option(1, 5, Effect("Flag.ChangeValue", {3, 1})));
    // Gives both games the same mail setup, so that they differ just in what is carried across:
    // the flags and the hand-over record.
    const auto mail = [](EventTestGame& g) {
        g->info.pbem = true;
        g->info.pbemGameName = L"Mail";
        g->info.pbemPlayers = {{1, L"Ann", L"ann@example.org"}, {2, L"Bob", L"bob@example.org"}};
        g->countries.ById(1)->pbemPlayer = 1;
        g->countries.ById(2)->pbemPlayer = 2;
        g->countries.ById(2)->humanControlled = true;
    };
    sPbemHandOver carried;
    std::vector<int> flags;
    {
        EventTestGame ann(events);
        mail(ann);
        ann.host->eventAnswers = {1};
        ann->CheckEvents();
        ASSERT_TRUE(ann->PbemTurnHandedOn());
        EXPECT_EQ(ann->eventFlags[1], 1);
        EXPECT_EQ(ann->pbemHandOver.addressee, 2);
        // Event 2 is both pending and among the checked ones. The checked mark alone would make
        // the next pass skip it for good, so the pending number is what brings it to Bob for an
        // answer.
        EXPECT_EQ(ann->pbemHandOver.pendingEvent, 2);
        EXPECT_EQ(ann->pbemHandOver.checkedEvents, (std::vector<int>{1, 2}));
        carried = ann->pbemHandOver;
        flags = ann->eventFlags;
    }
    EventTestGame bob(events);
    mail(bob);
    // Flags and hand-over record are copied by hand in place of saving and loading, before
    // CheckEvents reads them.
    bob->eventFlags = flags;
    bob->pbemHandOver = carried;
    bob.host->eventAnswers = {1};
    bob.Mark();
    bob->CheckEvents();
    EXPECT_FALSE(bob->PbemTurnHandedOn()) << "nothing goes back to Ann";
    EXPECT_EQ(bob->PbemPlayerHere(), 2);
    EXPECT_EQ(bob->eventFlags[1], 1) << "Arland's event fired once, at Ann's";
    EXPECT_EQ(bob->eventFlags[2], 1) << "Borvia's answered by Bob";
    EXPECT_EQ(bob->eventFlags[3], 1) << "the pass went on past it";
    // Only event 3 is searched for in the ordinary way: event 1 is already marked and event 2
    // comes straight from the pending number. The two firings counted below are thus events 2 and
    // 3.
    EXPECT_EQ(CheckedIds(bob.Recent()), (std::vector<std::wstring>{L"3"}));
    EXPECT_EQ(bob->pbemHandOver.pendingEvent, -1) << "taken once";
    EXPECT_EQ(bob->EventFirings(), 2);
}

TEST(EventPass, ARepeatingEventStopsAfterAThousandFirings) {
    // Event 9 stands first and fires while flag 0 is 0, 1 and 2, then fails at 3; event 8 has no
    // condition and no one-time check, so it takes the remaining 997 of the 1000 firings. The
    // limit is what ends the pass.
    EventTestGame g(EventXml(9, 2, 0, 0, FlagBelow(0, 3), Option(1, 5, Effect("Flag.ChangeValue", {0, 1}))) +
                    EventXml(8, 2, 0, 0, "", Option(1, 5)));
    g->CheckEvents();
    EXPECT_EQ(g->eventFlags[0], 3);  // the counter fired three times, then the endless one ran on
    EXPECT_EQ(g->EventFirings(), cEventManager::kMaxFiringsPerPass);
    // The number is written out in this text, while the check above uses the constant, so changing
    // the limit means changing this line too.
    EXPECT_TRUE(g.log.Contains(L"WARNING: the events pass stopped after 1000 firings; the last was event 8"));
}

TEST(EventPass, DeveloperFiresAndHandlesAtOnce) {
    // Flag 0 is never below -9 here, so neither event could fire in an ordinary pass: the
    // developer's order goes by the ID and leaves the condition out.
    EventTestGame g(EventXml(5, 1, 1, 1, FlagBelow(0, -9), Option(1, 5, Effect("Flag.SetValue", {2, 1}), "Go")) +
                    EventXml(6, 2, 1, 1, FlagBelow(0, -9), Option(1, 5, Effect("Flag.SetValue", {3, 1}), "Run")));
    g.host->eventAnswers = {1};
    EXPECT_TRUE(DeveloperFireEvent(*g, 5));
    EXPECT_EQ(g->eventFlags[2], 1);
    EXPECT_TRUE(DeveloperFireEvent(*g, 6));
    EXPECT_EQ(g->eventFlags[3], 1);
    // Limited to country 1 because the computer's choice is reported to every country. Within
    // that, the order is the rule: each event's own report comes first, then the line saying that
    // it was fired.
    std::vector<std::wstring> texts;
    for (const sReport& r : g->reportLog.Reports())
        if (r.countryId == 1) texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Event for country Arland: Event 5\n\nAbout 5\n\nChosen option: Go (tip)",
                                                L"Fired event 5", L"Borvia in Event 6 went with option Run",
                                                L"Fired event 6"}));
    // An unknown ID must leave no trace in the reports, not even a "Fired event" line; the refusal
    // appears in the log alone.
    const size_t before = g->reportLog.Reports().size();
    EXPECT_FALSE(DeveloperFireEvent(*g, 77));
    EXPECT_EQ(g->reportLog.Reports().size(), before);
    EXPECT_TRUE(g.log.Contains(L"Event was not found!"));
    EXPECT_EQ(std::count(g.host->calls.begin(), g.host->calls.end(), L"event dialog 5"), 1);
}

TEST(EventPass, NewGameRemembersTheHighestChances) {
    EventTestGame g(EventXml(1, 1, 0, 0, "", Option(1, 10) + Option(2, 30) + Option(3, 30)) + EventXml(2, 1, 0, 0, "", "") +
                    EventXml(3, 1, 0, 0, "", Option(7, -1)) + EventXml(4, 2, 0, 0, "", Option(4, 50)));
    g->InitAutoEventChoices();
    using E = cAutoEventsRepository::sEntry;
    // Each entry pairs an event ID with an option ID. Chances 10, 30, 30 give option 2, so the
    // first of equal highest chances is kept. Event 3 gives 7, the option's ID and not its
    // position, although its chance is -1. Event 2 gets an entry too, without having options.
    EXPECT_EQ(g->autoEvents.Entries(), (std::vector<E>{{1, 2}, {2, 2}, {3, 7}, {4, 4}}));
}
