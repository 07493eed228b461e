// The computer opponent's configuration of one country, read from ai_data.csv and changed by events.
#pragma once

#include <array>
#include <map>
#include <vector>

class cCity;

struct sCountryAiData {
    struct sTarget {
        int a = 0, b = 0, c = 0;
        bool operator==(const sTarget&) const = default;
    };
    struct sPair {
        int a = 0, b = 0;
        bool operator==(const sPair&) const = default;
    };
    struct sPurchase {
        int count = 99;
        float ratio = -1.0f;
        bool operator==(const sPurchase&) const = default;
    };

    bool makesSeaInvasions = false;
    int maxFrontsForSeaInvasion = 2;
    int currentSeaInvasionTarget = -1;
    std::vector<cCity*> obligatorySeaInvasionTargets;  // ports of the game (not owned)
    std::vector<sTarget> currentTargets;
    std::vector<cCity*> doNotAttackCities;              // not owned
    std::vector<cCity*> extraCitiesToGarrison;          // not owned
    std::vector<sPair> seaZonesToPatrol;
    std::vector<int> purchaseQueue;
    int fortLevelToHoldAtAllCost = 5;
    std::array<int, 5> desiredLandForcesStructure{10, 20, 30, 20, 10};
    std::array<int, 7> desiredTechLevels{1, 1, 1, 1, 1, 1, 0};
    int desiredStrategicMovementPoints = 0;
    std::array<int, 14> newUnitPurchasePreferences{10, 10, 5, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    std::array<sPurchase, 3> newUnitPurchaseData{};
    std::array<int, 3> multipleSideAttackPreferences{5, 3, 4};
    std::array<int, 3> oneSideAttackPreferences{4, 2, 2};
    int allianceEntryPolicy = 0;  // 0 delay the entry, 1 hasten it
    std::vector<int> countriesToPress;
    bool transportsUnitsToFrontsBySea = false;
    float minRatioToPatchFront = 2.5f;
    int maxUnitCountOnFront = 15;
    int maxCoveringUnitDistance = 3;
    int maxSafeMoveCost = 5;
    std::array<float, 2> shoreBombardmentSingleUse{1.0f, 1.0f};  // fractions
    std::array<int, 9> carrierTargetsPriorities{90, 80, 70, 60, 50, 40, 30, 20, 10};
    // The time limit of the invasions, kept with the game so that a load does not start it again: sea node ->
    // the impulse since which invasion fleets have been bound for it without a landing, and sea node -> the
    // impulse from which invasions of targets in it may be planned again.
    std::map<int, int> invasionSeaSince;
    std::map<int, int> invasionSeaRests;

    // A copy takes every field and every list element; the cities themselves are shared.
    sCountryAiData() = default;
    sCountryAiData(const sCountryAiData&) = default;
    sCountryAiData& operator=(const sCountryAiData&) = default;
    bool operator==(const sCountryAiData&) const = default;
};

// The purchase queue's kinds: amphibious and transport points, air and land level-ups, research, new land,
// air and naval units, strategic movement points. Any other value would block every later decision.
enum ePurchaseKind : int {
    kBuyAmphibious = 0,
    kBuyTransport = 1,
    kBuyAirLevelUp = 2,
    kBuyLandLevelUp = 3,
    kBuyResearch = 4,
    kBuyLand = 5,
    kBuyAir = 6,
    kBuyNaval = 7,
    kBuyMovement = 10,
};
inline bool IsPurchaseKind(int value) { return (value >= 0 && value <= 7) || value == 10; }
// Whether the new-unit entry of a kind (0 land, 1 air, 2 naval) names a type of that kind bought this way
// and a cost above 0 (the defaults, type 99 and cost -1, do not).
inline bool IsValidPurchaseData(int kind, const sCountryAiData::sPurchase& entry) {
    const int type = entry.count;
    const bool typeOk = (kind == 0 && type >= 0 && type <= 6) || (kind == 1 && type >= 20 && type <= 22) ||
                        (kind == 2 && type >= 40 && type <= 43);
    return typeOk && entry.ratio > 0.0f;
}
