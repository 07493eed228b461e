// The scripted events of a game: the index of the scenario's event files and their parsed documents.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_players.h"

class TiXmlDocument;

// One per game, created empty after the relations. The events built from the documents, their checking
// and their effects come with the scripted events; for now the manager reads the index and keeps the
// documents.
class cEventManager : public cScriptedEvents {
public:
    cEventManager();
    ~cEventManager() override;
    cEventManager(const cEventManager&) = delete;
    cEventManager& operator=(const cEventManager&) = delete;

    // Logs "Initializing XML events file" and reads data\scenarios\<scenario>\event_files.txt: every line
    // that is not empty and does not begin with ';' names one XML file, relative to the game folder, parsed
    // into a document. No index: a scenario without events. A listed file that lies outside data\, cannot
    // be read or is not well-formed logs "ERROR initializing events from file %s. Exiting..." and ends
    // the program with code 1. The scenario name must be a plain folder name (checked where it is read).
    void InitFromFiles(std::string_view scenarioName) override;
    // Checks every expression and effect of the documents; filled by the scripted events.
    void Validate() override;
    // Builds the events from the documents; filled by the scripted events.
    void LoadAll() override;

    size_t DocumentCount() const { return documents_.size(); }
    // The path of a document as its index line gave it.
    std::string DocumentPath(size_t index) const;

private:
    struct sDeleteDocument {
        void operator()(TiXmlDocument* document) const;
    };
    std::vector<std::unique_ptr<TiXmlDocument, sDeleteDocument>> documents_;
};

// Whether an index line names a file below the game's data folder: a relative path whose first component
// is "data" (any case) and that has no "..", no drive and no empty component.
bool IsEventFileBelowData(std::string_view path);
