// The scripted events of a game: the index of the scenario's event files, their parsed documents, the
// expressions and effects found in them and the events built from them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_file.h"
#include "events/event_records.h"
#include "game/game_host.h"
#include "game/game_players.h"

class cCountryList;
class cGame;

// A text an event's effects leave for the players: news, or one country's alone (`onlyFor`, its ID).
struct sEventMessage {
    std::wstring text;
    int onlyFor = 0;
    std::vector<int> concerned;  // news: the countries it is about, whose players read it wherever they play
    bool operator==(const sEventMessage&) const = default;
};

// One per game, created empty after the relations. Loading is InitFromFiles, Validate, LoadAll in that
// order; the documents stay for the whole game (the description export reads them again).
class cEventManager : public cScriptedEvents {
public:
    cEventManager();
    ~cEventManager() override;
    cEventManager(const cEventManager&) = delete;
    cEventManager& operator=(const cEventManager&) = delete;

    // Logs "Initializing XML events file" and reads data\scenarios\<scenario>\event_files.txt: every line
    // that is not empty and does not begin with ';' names one XML file, relative to the game folder, parsed
    // into a document. No index, or one that lists no file: a scenario without events, said in a WARNING.
    // A file listed twice, or a NUL byte in the index, ends the program (code 1) naming the line. A listed
    // file that lies outside data\, is no plain file of at most 16 MB, or does not parse (ParseEventDocument)
    // logs "ERROR initializing events from file %s. Exiting..." and ends the program (code 1) with a line
    // naming the file, the line and the fault. The scenario name must be a plain folder name (checked
    // where it is read).
    void InitFromFiles(std::string_view scenarioName) override;
    // Checks every expression and every effect of the documents, at any depth, inside an event or not;
    // the first invalid one ends the program (code 1) after its messages.
    void Validate() override;
    // Builds the events of every document in order and sizes the checked bits; a missing attribute, a
    // countryID outside 1..countryCount, an event ID outside 0..40000 or given twice, or a date that is no
    // day of the calendar ends the program (code 1).
    void LoadAll(int countryCount) override;
    // The events of one document appended; `highestId` and `lowestId` are raised and lowered to its IDs.
    void LoadEventsFromDocument(const sEventDocument& document, int countryCount, int& highestId, int& lowestId);
    // Clears every checked bit (the start of a checking pass).
    void ClearCheckedFlags();

    // --- Firing ---
    // One search from the first event: the first that may fire now (active country, the e-mail rule, its
    // one-time bit, its dates, its condition) is copied to `firedEvent`; false when none.
    bool FindEventToFire(cGame& game);
    // The first event of the ID copied to `firedEvent` without any test; false when none has it.
    bool FireById(int eventId);
    // Carries out one effect under the game lock: the country effects here, the map, unit and computer-player
    // effects through the world's; the names without behaviour do nothing. A parameter outside its table is
    // refused with an ERROR, nothing changed.
    void ExecuteEffect(const sEventEffect& effect, cGame& game);
    // The pass of the end of an impulse: each fired event chosen by its player or by the computer, its
    // option run and its messages shown. Stops after kMaxFiringsPerPass firings with a WARNING.
    int CheckEvents(cGame& game) override;
    bool FireNow(cGame& game, int eventId) override;
    std::vector<std::pair<int, int>> AutoEventChoices() const override;
    // The event's choice as the dialog gets it; `computerChoice` is the caller's.
    sEventChoiceRequest ChoiceRequest(const cGame& game, const sEvent& event, int computerChoice) const;
    // A player's choice (1..n): the kind-25 report for the event's country, then the option. False when the
    // event has no such option (a WARNING; nothing runs, nothing is reported).
    bool RunPlayerChoice(cGame& game, const sEvent& event, int option);
    // The computer's choice by the options' chances, reported to every country for a visible event. False
    // when no option can be chosen (a WARNING; nothing runs, nothing is reported).
    bool RunComputerChoice(cGame& game, const sEvent& event);
    // The texts the last option's effects left for the player, taken out.
    std::vector<sEventMessage> TakeMessages();

    static constexpr int kMaxFiringsPerPass = 1000;
    // The last fired event (a copy) and the texts the running option's effects leave for the player.
    sEvent firedEvent;
    std::vector<sEventMessage> messages;

    // The description export: one UTF-8 text file per document in `folder`, named after the listed file
    // with ".xml" (any case) replaced by ".txt". A file that cannot be created skips its document with a
    // log line. Returns, per document written, its file name and event count.
    struct sDescribed {
        std::string file;
        int events = 0;
    };
    std::vector<sDescribed> WriteEventDescriptions(const std::string& folder, const cCountryList& countries) const;
    // The events of one document described, as the export writes them.
    std::wstring DescribeDocument(const sEventDocument& document, const cCountryList& countries,
                                  int* events = nullptr) const;

    size_t DocumentCount() const { return documents_.size(); }
    // The path of a document as its index line gave it.
    std::string DocumentPath(size_t index) const;
    // How many events each document gave (LoadAll), in document order.
    const std::vector<int>& EventsPerDocument() const { return eventsPerDocument_; }
    const std::vector<sEvent>& Events() const { return events_; }
    const std::vector<sEventExpression>& Expressions() const { return expressions_; }
    const std::vector<sEventEffect>& Effects() const { return effects_; }
    size_t CheckedBitCount() const { return checkedEvents_.size(); }
    // The WARNING lines of the load (no index, an index without files, a file without events), as logged.
    const std::vector<std::wstring>& LoadWarnings() const { return loadWarnings_; }
    bool IsChecked(int eventId) const;

private:
    void Handle(cGame& game, const sEvent& event);
    std::vector<bool> checkedEvents_;
    std::vector<EventDocumentPtr> documents_;
    std::vector<sEventExpression> expressions_;
    std::vector<sEventEffect> effects_;
    std::vector<sEvent> events_;
    std::vector<int> eventsPerDocument_;
    std::wstring badIdPlace_;  // the file and line of the first event ID outside 0..40000 that LoadAll met
    int badId_ = 0;            // and that ID
    cEventSetCheck setCheck_;  // the IDs LoadAll has met
    std::vector<std::wstring> loadWarnings_;
    void Warn(const std::wstring& line);
};

// Whether this version carries the effect out (the country effects); the others log a WARNING or, for the
// names without behaviour, nothing.
bool IsCarriedOut(std::wstring_view method);
// Whether an index line names a file below the game's data folder: a relative path whose first component
// is "data" (any case) and that has no "..", no drive and no empty component.
bool IsEventFileBelowData(std::string_view path);
// The description file's name for a listed event file: its last component with ".xml" (any case) made
// ".txt", or ".txt" appended.
std::string DescriptionFileName(std::string_view listedPath);
