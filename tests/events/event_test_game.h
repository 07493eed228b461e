// The small game built in code with events read from an XML text, for the tests of firing and effects.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>

#include "events/event_manager.h"
#include "game/map_input.h"
#include "tests/game/game_fixture.h"

// One effect element; parameters from param0.
inline std::string Effect(const std::string& method, std::initializer_list<double> params) {
    std::string text = "<effect method=\"" + method + "\"";
    int k = 0;
    for (double p : params) {
        std::ostringstream value;
        value << p;
        text += " param" + std::to_string(k++) + "=\"" + value.str() + "\"";
    }
    return text + "/>";
}

inline std::string Option(int id, int chance, const std::string& effects = "", const std::string& title = "",
                          const std::string& tooltip = "tip") {
    return "<option optionID=\"" + std::to_string(id) + "\" chanceAI=\"" + std::to_string(chance) + "\"><description>" +
           title + "</description><tooltip>" + tooltip + "</tooltip><effects>" + effects + "</effects></option>";
}

// An event "Event <id>" described "About <id>"; an empty condition holds.
inline std::string EventXml(int id, int country, int visible, int oneTime, const std::string& condition,
                            const std::string& options, const std::string& attributes = "",
                            const std::string& dates = "") {
    return "<event eventID=\"" + std::to_string(id) + "\" countryID=\"" + std::to_string(country) +
           "\" visibleByPlayer=\"" + std::to_string(visible) + "\" oneTimeChecking=\"" + std::to_string(oneTime) + "\" " +
           attributes + "><title>Event " + std::to_string(id) + "</title><description>About " + std::to_string(id) +
           "</description>" + dates + "<condition><and>" + condition + "</and></condition><options>" + options +
           "</options></event>\n";
}

// The code game (1 Arland, Allies leader and human; 2 Borvia, Axis leader; 3 the placeholder) at impulse 1 of
// September 1939, its flags cleared, with the events of the text as its manager.
struct EventTestGame : sCodeGame {
    CapturedLog log;
    FatalAsException fatal;

    explicit EventTestGame(const std::string& events) {
        LoadEnglishTexts();
        cGame& g = **this;
        g.eventFlags.assign(cGame::kEventFlagCount, 0);
        g.info.date = sGameDate{1, 9, 1939};
        // The effects are tried on country 3 as on any neutral: here no country closes the impulses (no turn is
        // played), and every country researches up to the shipped scenario's highest levels (consts row 89).
        g.countries.ById(3)->politicalStrength = 1;
        g.countries.SetCloser(0);
        for (auto& country : g.countries)
            for (int t = 0; t < kTechnologyCount; ++t) country->constants.SetInt(855 + t, t == kTechNuclear ? 3 : 5);
        folder.Put("data/scenarios/S/a.xml", "<?xml version=\"1.0\"?>\n<scenarioEvents>\n" + events + "</scenarioEvents>\n");
        folder.Put("data/scenarios/S/event_files.txt", "data\\scenarios\\S\\a.xml\r\n");
        auto events_ = std::make_unique<cEventManager>();
        events_->InitFromFiles("S");
        events_->Validate();
        events_->LoadAll(g.countries.Count());
        g.eventManager = std::move(events_);
        gEndTurnRequested = false;
        Mark();
    }
    // The log lines written since the last mark.
    void Mark() { mark = log.Lines().size(); }
    std::vector<std::wstring> Recent() const {
        const std::vector<std::wstring> lines = log.Lines();
        return std::vector<std::wstring>(lines.begin() + static_cast<long>(std::min(mark, lines.size())), lines.end());
    }
    size_t mark = 0;
    cEventManager& manager() { return static_cast<cEventManager&>(*game->eventManager); }
};
