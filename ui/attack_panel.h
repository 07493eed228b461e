// The attack panel: the player's planned assault before it is fought (attackers, defender, strengths,
// modifiers with their factors, and the odds column).
#pragma once

#include <string>
#include <vector>

#include "ui/panel.h"

class cAssaultPlan;

class cAttackPanel : public cPanel {
public:
    // Control ids; each label's hint key is its label key + "_hint".
    enum : int {
        kGroup = 450,
        kFrame = 451,
        kDefenderLabel = 453,
        kDefender = 454,            // memo: the defender's name, wrapped
        kDefenderFlag = 455,
        kDefenceLabel = 456,
        kDefence = 457,
        kDefenceModLabel = 458,
        kDefenceMod = 459,          // hint: its factors
        kDefenceEffectiveLabel = 460,
        kDefenceEffective = 461,
        kAttackersLabel = 463,
        kAttackers = 464,           // memo: one name a line
        kAttackerFlag = 465,
        kAttackLabel = 466,
        kAttack = 467,
        kAttackModLabel = 468,
        kAttackMod = 469,           // hint: its factors
        kAttackEffectiveLabel = 470,
        kAttackEffective = 471,
        kOddsLabel = 472,
        kOdds = 473,
        kLast = 473,
    };

    cAttackPanel();
    // Shows the player controller's current plan. Under the game lock.
    void UpdateAttackOdds();
    bool ShiftControls(int dx, int dy);
    // The text keys the panel looks up from its tables (the English-text check reads them).
    static std::vector<std::string> TextKeys();
    // The plan last shown; null for none.
    const cAssaultPlan* ShownPlan() const { return plan_; }

private:
    const cAssaultPlan* plan_ = nullptr;
};

cAttackPanel* AttackPanel();
