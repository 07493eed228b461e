// A planned land assault: one defender and up to six attackers, its odds, and its resolution.
#pragma once

#include <array>
#include <string>

class cJednostka;
class cUnit;
class cCountry;
struct sCombatResult;

// Where the resolution takes its dice from. The game rolls the thread's generator; tests hand in their
// own draws so that every outcome of a combat can be reached on purpose.
class cCombatDraws {
public:
    virtual ~cCombatDraws() = default;
    // Every integer between a and b with equal chance (RandomRange).
    virtual int Range(int a, int b);
    // A real in [0, 1] (RandomUnit).
    virtual float Unit();
    // Told the dice and the odds column the combat uses, once they are final.
    virtual void Rolled(int attackerDie, int defenderDie, int column) {
        (void)attackerDie;
        (void)defenderDie;
        (void)column;
    }
};

// The plan is a plain value: copying it copies the defender, its hex and the six slots (no unit is owned).
class cAssaultPlan {
public:
    static constexpr int kSlots = 6;

    // Slot i is the attacker standing on the defender's neighbour in direction i. A slot outside 0-5 is
    // ignored.
    void SetAttacker(int slot, cJednostka* unit);
    void ClearAttacker(int slot);
    // Empties the first slot holding the unit; nothing when none does.
    void RemoveAttacker(const cUnit* unit);
    bool IsAttacker(const cUnit* unit) const;
    int CountDirections() const;
    // The owner of the first occupied slot; null when there is none.
    cCountry* AttackerCountry() const;

    // --- Strengths ---
    // The attackers' effective strengths, each across a river side times its owner's river factor.
    double AttackStrength() const;
    // The defender's owner's strength of a defender that is no land unit, else its effective strength.
    double DefenderStrength() const;

    // --- Attack modifiers ---
    double ArmourFactor() const;
    double DirectionsFactor() const;
    double AttackWeatherFactor() const;
    double FortificationFactor() const;
    // fortification x (weather x (directions x armour)), kept in single precision.
    double AttackModifiers() const;

    // --- Defence modifiers ---
    double TerrainFactor() const;
    double CityFactor() const;
    double EntrenchmentFactor() const;
    double DefenceWeatherFactor() const;
    // defence weather x (terrain x city) x entrenchment, kept in single precision.
    double DefenceModifiers() const;

    // The effective attack over the effective defence, truncated: 0 for an attack weaker than 1 to 1, which
    // cannot hurt the defender; above 7 an overrun. A defence of 0 counts as 0.001, as in the resolution.
    int OddsRatio() const;
    // The odds column 1-7 of attack over defence (the ratio within the table's columns).
    int OddsColumn() const;

    // Each commander of an attacker, then the defender's, below his country's cap may gain a point.
    void GainCommanderExperience(cCombatDraws& draws);

    // Fights the assault: losses, overrun, retreat or surrender, experience, the losses matrix and the two
    // reports. False, with nothing but the experience and action points touched, when the plan lacks its
    // defender or every attacker. Runs under the game lock or while the other thread leaves the game alone.
    bool Resolve(sCombatResult& result);
    bool Resolve(sCombatResult& result, cCombatDraws& draws);

    cJednostka* defender = nullptr;  // null once it is destroyed
    int column = -1;                 // the defender's hex
    int row = -1;
    std::array<cJednostka*, kSlots> attackers{};
};

// Why a unit could not join the current country's assault, or empty when it could: it must be a land unit
// of the country with action points left that has not attacked in this impulse.
std::wstring AssaultAttackerRefusal(const cUnit* unit, int countryId);
// Why the current country could not fight this plan, or empty when it could: a defender at war with the
// country, at least one attacker, each standing on the neighbour its slot names and able to join, and with
// two or more attackers a defender not yet attacked in this impulse.
std::wstring AssaultPlanRefusal(const cAssaultPlan& plan, int countryId);

// The six directions' scores of a retreat: for each direction whose neighbour qualifies, the attackers on
// the other sides add 100 opposite, 10 two sides away and 1 next to it. `qualifies` and `attacked` are
// indexed by direction; a direction that does not qualify scores -1.
std::array<int, 6> RetreatScores(const std::array<bool, 6>& qualifies, const std::array<bool, 6>& attacked);
