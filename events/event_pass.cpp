// Firing the scripted events: the search of the end of an impulse, the choice of an option by the player or
// by the computer, and the firing by ID of the developer's tool.
#include <algorithm>

#include "countries/country.h"
#include "events/event_manager.h"
#include "framework/string_base.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/game_lock.h"
#include "kit/helpers.h"

#include "kit/poison.h"

int sEvent::ChooseAiOption() const {
    // The running sums are kept as the file gives them: a missing chance (-1) lowers them.
    long long total = 0;
    for (const sEventOption& option : options) total += option.chanceAI;
    if (total < 1) return -1;
    const int r = RandomRange(1, static_cast<int>(std::min<long long>(total, 2147483647LL)));
    long long before = 0;
    int position = 0;
    for (const sEventOption& option : options) {
        ++position;
        const long long after = before + option.chanceAI;
        if (before < r && r <= after) return position;
        before = after;
    }
    return -1;
}

void sEvent::GetOptionTexts(int n, std::wstring& optionTitle, std::wstring& optionTooltip) const {
    if (n < 1 || static_cast<size_t>(n) > options.size()) return;
    optionTitle = options[static_cast<size_t>(n - 1)].title;
    optionTooltip = options[static_cast<size_t>(n - 1)].tooltip;
}

bool sEvent::ExecuteOption(int n, cEventManager& manager, cGame& game) const {
    if (n < 1 || static_cast<size_t>(n) > options.size()) return false;
    manager.messages.clear();
    for (const sEventEffect& effect : options[static_cast<size_t>(n - 1)].effects) {
        manager.ExecuteEffect(effect, game);
        if (game.afterStepCheck) {
            // The check reads the whole game, which the other thread may be changing.
            GameLockGuard lock(__FILE__, __LINE__);
            game.afterStepCheck(effect.Place());
        }
    }
    return true;
}

bool cEventManager::FindEventToFire(cGame& game) {
    Log(L"NEW ITERATION FOR EVENTS...");
    for (const sEvent& event : events_) {
        const cCountry* country = game.countries.ById(event.countryID);
        if (!country || !country->isActive) continue;
        if (game.info.pbem && event.enableInPbem == 0 && country->pbemPlayer > 0) continue;
        const bool bitKnown = event.eventID >= 0 && static_cast<size_t>(event.eventID) < checkedEvents_.size();
        if (event.oneTimeChecking != 0 && bitKnown && checkedEvents_[static_cast<size_t>(event.eventID)]) continue;
        Log(L"Checking event %d", event.eventID);
        if (bitKnown) checkedEvents_[static_cast<size_t>(event.eventID)] = true;
        if (!event.IsDateInRange(game.info.date, game.constants)) {
            Log(L"Event %i: Current date is outside date range for event", event.eventID);
            Log(L"Event checked with no luck");
            continue;
        }
        if (event.condition.Evaluate(game)) {
            Log(L"Condition for event with ID=%i is true. Firing...", event.eventID);
            firedEvent = event;
            return true;
        }
        Log(L"Condition for event with ID=%i is false.", event.eventID);
        Log(L"Event checked with no luck");
    }
    Log(L"New event search iteration ended with no results");
    return false;
}

bool cEventManager::FireById(int eventId) {
    Log(L"USER FORCED FIRING OF EVENT ID=%i. Searching for this event...", eventId);
    for (const sEvent& event : events_)
        if (event.eventID == eventId) {
            Log(L"Event found! Returning...");
            firedEvent = event;
            return true;
        }
    Log(L"Event was not found!");
    return false;
}

sEventChoiceRequest cEventManager::ChoiceRequest(const cGame& game, const sEvent& event, int computerChoice) const {
    sEventChoiceRequest request;
    request.eventId = event.eventID;
    request.countryId = event.countryID;
    request.title = event.title;
    request.description = event.description;
    request.image = event.image;
    for (const sEventOption& option : event.options) request.options.push_back({option.title, option.tooltip});
    request.pbem = game.info.pbem;
    request.computerChoice = computerChoice;
    return request;
}

bool cEventManager::RunPlayerChoice(cGame& game, const sEvent& event, int option) {
    if (option < 1 || static_cast<size_t>(option) > event.options.size()) {
        Log(L"WARNING: event %i: no option %i to run", event.eventID, option);
        messages.clear();
        return false;
    }
    std::wstring optionTitle, optionTooltip;
    event.GetOptionTexts(option, optionTitle, optionTooltip);
    const cCountry* country = game.countries.ById(event.countryID);
    game.AddReport(kReportEventChoices, event.countryID,
                   Format(L"Event for country %s: %s\n\n%s\n\nChosen option: %s (%s)",
                          country ? country->name : std::wstring(), event.title, event.description, optionTitle,
                          optionTooltip));
    return event.ExecuteOption(option, *this, game);
}

bool cEventManager::RunComputerChoice(cGame& game, const sEvent& event) {
    const int option = event.ChooseAiOption();
    if (option < 1) {
        Log(L"WARNING: event %i has no option the computer can choose; nothing runs", event.eventID);
        messages.clear();
        return false;
    }
    event.ExecuteOption(option, *this, game);
    if (event.visibleByPlayer != 0) {
        std::wstring optionTitle, optionTooltip;
        event.GetOptionTexts(option, optionTitle, optionTooltip);
        const cCountry* country = game.countries.ById(event.countryID);
        const std::wstring text = Format(L"%s in %s went with option %s", country ? country->name : std::wstring(),
                                         event.title, optionTitle);
        for (int id = 1; id <= game.countries.Count(); ++id) game.AddReport(kReportEventChoices, id, text);
    }
    return true;
}

std::vector<sEventMessage> cEventManager::TakeMessages() {
    std::vector<sEventMessage> taken;
    taken.swap(messages);
    return taken;
}

namespace {

// Whether the event's player chooses its option: a human country's visible event, unless an e-mail game
// leaves its events to the computer.
bool PlayerChooses(const cGame& game, const cCountry& country, const sEvent& event) {
    return country.humanControlled && event.visibleByPlayer != 0 && (!game.info.pbem || !game.info.pbemEventsByAI);
}

}  // namespace

void cEventManager::Handle(cGame& game, const sEvent& event) {
    const cCountry* country = game.countries.ById(event.countryID);
    if (!country) {
        Log(L"ERROR: event %i names no country (%i)", event.eventID, event.countryID);
        return;
    }
    if (PlayerChooses(game, *country, event)) {
        // Its player answers it at his own machine, when the game reaches him; the pass ends here and goes on
        // there.
        std::vector<int> checked;
        for (size_t id = 0; id < checkedEvents_.size(); ++id)
            if (checkedEvents_[id]) checked.push_back(static_cast<int>(id));
        if (game.HandEventToItsPlayer(*country, event.eventID, std::move(checked))) return;
        Log(L"Event fired (ID=%i / Title=\"%s\")", event.eventID, event.title);
        // The computer's choice is drawn whatever the host, so one seed plays one game with any player.
        const int answer = game.Host().ChooseEventOption(ChoiceRequest(game, event, event.ChooseAiOption()));
        if (answer == kEventChoiceSavedAndExit) {
            Log(L"The play-by-e-mail game was saved from the event dialog; the program ends");
            throw cWorkerStopped();
        }
        RunPlayerChoice(game, event, answer);
    } else {
        RunComputerChoice(game, event);
    }
    const std::wstring caption = gStringBase.LookupText("information");
    for (const sEventMessage& message : TakeMessages()) {
        if (!game.info.pbem) {
            game.Host().ShowMessageBox(caption, message.text, cGameHost::eMessageIcon::kInformation);
            continue;
        }
        // By e-mail one country's text goes to its player alone, at his machine or at his next load; news
        // goes to the players it concerns (the event's country among them) and is read here all the same.
        if (message.onlyFor != 0) {
            if (const cCountry* reader = game.countries.ById(message.onlyFor)) game.TellPlayerOf(*reader, caption, message.text);
            continue;
        }
        std::vector<const cCountry*> concerned{country};
        for (int id : message.concerned) concerned.push_back(game.countries.ById(id));
        game.TellNews(concerned, caption, message.text);
    }
}

int cEventManager::CheckEvents(cGame& game) {
    Log(L"CHECKING EVENTS...");
    ClearCheckedFlags();
    int firings = 0;
    // A pass handed on from another machine goes on where it stopped there: its event is answered first, and
    // what that machine checked is not checked again (no second roll, no second firing).
    std::vector<int> checkedThere;
    if (const int pending = game.TakeHandedOnEventPass(checkedThere); pending >= 0) {
        for (int id : checkedThere)
            if (static_cast<size_t>(id) < checkedEvents_.size()) checkedEvents_[static_cast<size_t>(id)] = true;
        const auto found = std::find_if(events_.begin(), events_.end(), [&](const sEvent& e) { return e.eventID == pending; });
        if (found == events_.end()) {
            Log(L"WARNING: the event %i handed on with the game is no event of this scenario", pending);
        } else {
            Log(L"Event %i was handed on with the game: it is answered first", pending);
            const sEvent event = *found;
            ++firings;
            Handle(game, event);
            if (game.PbemTurnHandedOn()) {
                Log(L"CHECKING EVENTS FINISHED");
                return firings - 1;
            }
        }
    }
    while (FindEventToFire(game)) {
        ++firings;
        // A copy: the dialog and the effects may fire the manager again.
        const sEvent event = firedEvent;
        Handle(game, event);
        if (game.PbemTurnHandedOn()) {
            --firings;  // it fires at its player's machine
            break;
        }
        if (firings >= kMaxFiringsPerPass) {
            Log(L"WARNING: the events pass stopped after %i firings; the last was event %i", firings, event.eventID);
            break;
        }
    }
    Log(L"CHECKING EVENTS FINISHED");
    return firings;
}

bool cEventManager::FireNow(cGame& game, int eventId) {
    if (!FireById(eventId)) return false;
    const sEvent event = firedEvent;
    const cCountry* country = game.countries.ById(event.countryID);
    if (!country) {
        Log(L"ERROR: event %i names no country (%i)", event.eventID, event.countryID);
        return true;
    }
    // On the main thread: the messages become text dialogs on the stack, never a wait.
    auto showMessages = [this, &game] {
        const std::wstring caption = gStringBase.LookupText("information");
        for (const sEventMessage& message : TakeMessages()) {
            GameLockGuard lock(__FILE__, __LINE__);
            game.Host().OpenTextDialog(caption, message.text);
        }
    };
    if (PlayerChooses(game, *country, event)) {
        Log(L"Event fired (ID=%i / Title=\"%s\")", event.eventID, event.title);
        game.Host().OpenEventDialog(ChoiceRequest(game, event, event.ChooseAiOption()),
                                    [this, &game, event, showMessages](int answer) {
                                        if (answer == kEventChoiceSavedAndExit) return;
                                        RunPlayerChoice(game, event, answer);
                                        showMessages();
                                    });
    } else {
        RunComputerChoice(game, event);
        showMessages();
    }
    return true;
}

std::vector<std::pair<int, int>> cEventManager::AutoEventChoices() const {
    std::vector<std::pair<int, int>> choices;
    int optionId = 0;
    for (const sEvent& event : events_) {
        int best = -2147483647 - 1;
        for (const sEventOption& option : event.options)
            if (option.chanceAI > best) {
                best = option.chanceAI;
                optionId = option.optionID;
            }
        choices.emplace_back(event.eventID, optionId);
    }
    return choices;
}
