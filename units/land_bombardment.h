// Land units under fire they cannot answer on the ground: bombs from aircraft and carriers, shells from a
// fleet offshore. The factors are open so that the result screens and brv can show them.
#pragma once

class cCombatDraws;
class cJednostkaLadowa;
class cScenarioConstants;
class cUnit;
struct sHex;

// The draws of the strikes (air and carrier bombardment, the ships' shore fire). The game uses the program's
// generator; tests install scripted draws and get the previous source back.
cCombatDraws& StrikeDraws();
cCombatDraws* SetStrikeDraws(cCombatDraws* draws);

// Installs the draws for the strikes and gives the previous ones back when it ends.
class cStrikeDrawsScope {
public:
    explicit cStrikeDrawsScope(cCombatDraws& draws) : previous_(SetStrikeDraws(&draws)) {}
    ~cStrikeDrawsScope() { SetStrikeDraws(previous_); }
    cStrikeDrawsScope(const cStrikeDrawsScope&) = delete;
    cStrikeDrawsScope& operator=(const cStrikeDrawsScope&) = delete;

private:
    cCombatDraws* previous_;
};

// The per-cent factors of one air bombardment of a land unit, as the attack multiplies them.
struct sBombardmentFactors {
    double strength = 0;
    double level = 0;
    double supply = 0;
    double terrain = 0;
    double weather = 0;
    double city = 0;
    double fort = 0;
    double entrenchment = 0;
    // Their product over 100 each, at least 1.
    double Effectiveness() const;
};

// What the last air bombardment of a land unit worked with, for the result screens and brv.
struct sBombardmentRecord {
    sBombardmentFactors factors;
    double defenderLoss = 0;  // strength points
    int defenderPercent = 0;  // of its full strength
    int attackerLoss = 0;     // what the attacker lost: the table's figure, at most its strength
};
const sBombardmentRecord& LastBombardment();

// The factors the attacker (an air unit or a carrier) meets at the defender's hex.
sBombardmentFactors BombardmentFactors(const cJednostkaLadowa& defender, const cUnit& attacker, const sHex& hex);

// Whether the fortification of that level takes away every per cent of a bombardment by the country whose
// constants these are: a scenario that holds such a hex is refused at load.
bool FortStopsBombardment(const cScenarioConstants& constants, int fortLevel);
