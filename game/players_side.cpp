// Whose side each machine shows: the side a game starts from, and the boxes meant for one player alone, shown
// at his machine or kept in an e-mail game's folder until he loads it.
#include "game/game.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "countries/country.h"
#include "game/turn_order.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "units/convoy.h"

#include "kit/poison.h"

namespace {

// A country a player moves: human and not the placeholder that closes each impulse.
bool PlayedBySomeone(const cCountry& country) { return country.humanControlled && country.specialFlags != 1; }

// The place of a country in an impulse's turn order (FindNextCountryToMove's): its group, then the highest
// political strength, then the lowest ID.
std::tuple<int, int, int> TurnOrderPlace(const cCountry& country) {
    return {TurnOrderGroup(country.alliance), -country.politicalStrength, country.id};
}

}  // namespace

void cGame::LoadPbemHandOverFile() { LoadPbemHandOver(folderPattern, countries.Count(), pbemHandOver); }

bool cGame::WritePbemHandOverFile(std::wstring_view folder) const {
    if (info.pbem) return WritePbemHandOver(folder, pbemHandOver);
    return WritePbemHandOver(folder, sPbemHandOver{});
}

cGame::eBoxReader cGame::BoxReaderOf(const cCountry& country) const {
    if (!PlayedBySomeone(country)) return eBoxReader::kNobody;
    if (!info.pbem) return eBoxReader::kHere;
    if (country.pbemPlayer <= 0) return eBoxReader::kNobody;
    // No player known here yet: nobody at this machine may read another's box.
    const int here = pbemPlayerHere_.load();
    return here > 0 && country.pbemPlayer == here ? eBoxReader::kHere : eBoxReader::kKept;
}

void cGame::TellPlayerOf(const cCountry& country, std::wstring_view caption, std::wstring_view text) {
    switch (BoxReaderOf(country)) {
        case eBoxReader::kHere:
            host_->ShowMessageBox(caption, text, cGameHost::eMessageIcon::kInformation);
            break;
        case eBoxReader::kKept: {
            Log(L"A box for %s is kept for its player's next load", country.name);
            GameLockGuard lock(__FILE__, __LINE__);
            sKeptBox box;
            box.countryId = country.id;
            box.caption = caption;
            box.text = text;
            pbemHandOver.kept.push_back(std::move(box));
            break;
        }
        case eBoxReader::kNobody: break;
    }
}

void cGame::TellPlayersOf(const std::vector<const cCountry*>& readers, std::wstring_view caption,
                          std::wstring_view text) {
    std::set<int> told;  // e-mail players, or in a hot-seat game the one screen
    for (const cCountry* country : readers) {
        if (!country || BoxReaderOf(*country) == eBoxReader::kNobody) continue;
        if (!told.insert(info.pbem ? country->pbemPlayer : 0).second) continue;
        TellPlayerOf(*country, caption, text);
    }
}

void cGame::TellNews(const std::vector<const cCountry*>& concerned, std::wstring_view caption, std::wstring_view text) {
    const bool readHere = std::any_of(concerned.begin(), concerned.end(), [this](const cCountry* country) {
        return country && BoxReaderOf(*country) == eBoxReader::kHere;
    });
    TellPlayersOf(concerned, caption, text);
    if (!readHere) host_->ShowMessageBox(caption, text, cGameHost::eMessageIcon::kInformation);
}

void cGame::TellConvoyResultsOf(const cCountry& country) {
    switch (BoxReaderOf(country)) {
        case eBoxReader::kHere: host_->OpenConvoyResults(country.id); break;
        case eBoxReader::kKept: {
            Log(L"The convoy results of %s are kept for its player's next load", country.name);
            GameLockGuard lock(__FILE__, __LINE__);
            const std::vector<sConvoyResult>* results = convoyTable ? convoyTable->ResultsOf(country.id) : nullptr;
            if (!results) break;
            sKeptBox box;
            box.countryId = country.id;
            box.convoyResults = true;
            box.convoys = *results;
            pbemHandOver.kept.push_back(std::move(box));
            break;
        }
        case eBoxReader::kNobody: break;
    }
}

void cGame::ShowKeptBoxes() {
    std::vector<sKeptBox> mine;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        auto& kept = pbemHandOver.kept;
        const auto isMine = [this](const sKeptBox& box) {
            const cCountry* country = countries.ById(box.countryId);
            return country && BoxReaderOf(*country) == eBoxReader::kHere;
        };
        for (const sKeptBox& box : kept)
            if (isMine(box)) mine.push_back(box);
        std::erase_if(kept, isMine);
    }
    for (const sKeptBox& box : mine) {
        if (!box.convoyResults) {
            host_->ShowMessageBox(box.caption, box.text, cGameHost::eMessageIcon::kInformation);
            continue;
        }
        // The dialog copies the country's results as the impulse's end left them; the table then gets back
        // what this machine's impulses left (an impulse may have ended here since).
        std::vector<sConvoyResult> own;
        {
            GameLockGuard lock(__FILE__, __LINE__);
            std::vector<sConvoyResult>* results = convoyTable ? convoyTable->ResultsOf(box.countryId) : nullptr;
            if (!results) continue;
            own = std::exchange(*results, box.convoys);
        }
        host_->OpenConvoyResults(box.countryId);
        GameLockGuard lock(__FILE__, __LINE__);
        if (std::vector<sConvoyResult>* results = convoyTable ? convoyTable->ResultsOf(box.countryId) : nullptr)
            *results = std::move(own);
    }
}

cCountry* cGame::SideShownAtStart(cCountry* current) {
    if (info.pbem) {
        const int here = pbemPlayerHere_.load();
        if (here > 0) {
            if (current && PlayedBySomeone(*current) && current->pbemPlayer == here) return current;
            for (auto& country : countries)
                if (PlayedBySomeone(*country) && country->isActive && country->pbemPlayer == here) return country.get();
            for (auto& country : countries)
                if (PlayedBySomeone(*country) && country->pbemPlayer == here) return country.get();
        }
        // A folder of an older program that does not say whom it was sent to: the player whose turn comes next.
        if (cCountry* next = NextCountry(); next && PlayedBySomeone(*next)) return next;
    }
    if (current && PlayedBySomeone(*current)) return current;
    // The human who moved last: the last in the turn order of those done in this impulse, else (none has
    // moved yet) the last of the impulse before.
    cCountry* last = nullptr;
    cCountry* lastDone = nullptr;
    for (auto& country : countries) {
        if (!PlayedBySomeone(*country) || TurnOrderGroup(country->alliance) < 0) continue;
        if (!last || TurnOrderPlace(*last) < TurnOrderPlace(*country)) last = country.get();
        if (country->finishedTurn && (!lastDone || TurnOrderPlace(*lastDone) < TurnOrderPlace(*country)))
            lastDone = country.get();
    }
    if (lastDone) return lastDone;
    if (last) return last;
    for (auto& country : countries)
        if (PlayedBySomeone(*country)) return country.get();
    return nullptr;
}
