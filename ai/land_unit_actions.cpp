// The computer's special orders of land units: the level-up.
#include "ai/country_ai.h"

#include "countries/country.h"
#include "game/game.h"
#include "kit/console.h"
#include "kit/game_lock.h"
#include "units/land_actions.h"
#include "units/unit.h"

#include "kit/poison.h"

bool cCountryAI::AiLevelUpLand(cJednostkaLadowa& unit) {
    cGame& game = AiGame();
    bool centre = false;
    int percent = 0;
    {
        GameLockGuard lock(__FILE__, __LINE__);
        const std::wstring refusal = LandLevelUpRefusal(unit, country ? country->id : 0);
        if (!refusal.empty()) {
            Refused(L"level-up of " + unit.GetName() + L": " + refusal);
            return false;
        }
        percent = LevelUpStrengthPercent(unit);
        if (cCountry* owner = unit.GetOwnerCountry()) owner->ChangeProductionPoints(-static_cast<double>(unit.LevelUpCost()));
        Log(L"[AI]: %s - upgrading %s (level up)", country ? country->name : std::wstring(), unit.GetName());
        centre = unit.spottedLevel > 0 && game.controller.showActions;
    }
    if (centre) CentreOn(unit.column, unit.row);
    Pause("Delay/AIReplacementBefore");
    {
        GameLockGuard lock(__FILE__, __LINE__);
        ++unit.level;
        unit.SetStrengthPercent(percent);
        unit.SetActionPoints(0);
    }
    Pause("Delay/AIReplacementAfter");
    return true;
}
