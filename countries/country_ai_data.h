// The computer opponent's configuration of one country, read from ai_data.csv and changed by events.
#pragma once

#include <array>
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

    // A copy takes every field and every list element; the cities themselves are shared.
    sCountryAiData() = default;
    sCountryAiData(const sCountryAiData&) = default;
    sCountryAiData& operator=(const sCountryAiData&) = default;
    bool operator==(const sCountryAiData&) const = default;
};
