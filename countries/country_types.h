// The small codes of a country's political position and technology, shared by every rule that reads them.
#pragma once

// The alliance code of a country: a member code plus 3 is the leader code of the same alliance.
enum eAlliance : int {
    kAllianceNeutral = 0,
    kAlliesMember = 1,
    kAxisMember = 2,
    kCominternMember = 3,
    kAlliesLeader = 4,
    kAxisLeader = 5,
    kCominternLeader = 6,
};

// Codes 0-2 are the firm orientations, 3-5 the leaning ones; each leans to one alliance.
enum eOrientation : int {
    kFirmDemocracy = 0,
    kNationalistRegime = 1,
    kCommunistRegime = 2,
    kProAllied = 3,
    kProAxis = 4,
    kProCommunist = 5,
};

// The numbers match the member codes of the alliances.
enum eZoneOfInfluence : int {
    kZoneNone = 0,
    kZoneAllied = 1,
    kZoneAxis = 2,
    kZoneComintern = 3,
};

// The index of a country's technology levels, investments and research progress.
enum eTechnology : int {
    kTechArtillery = 0,
    kTechTanks = 1,
    kTechLandDoctrine = 2,
    kTechAircraft = 3,
    kTechSubmarines = 4,
    kTechNavy = 5,
    kTechNuclear = 6,
    kTechnologyCount = 7,
};

// A playing country's political strength (also its place in the turn order); the placeholder that closes each
// impulse alone holds kCloserStrength, below every playing country's, so that it moves last.
constexpr int kMinPoliticalStrength = 0;
constexpr int kMaxPoliticalStrength = 100;
constexpr int kCloserStrength = -1;

// The land-warfare doctrine levels the consts tables have a row for (action points, attack cost): 0-5. A
// scenario may allow higher levels (its highest, row 89); each reaches the tables through DoctrineTableRow.
constexpr int kDoctrineTableLevels = 6;
// The row a doctrine level reads in every table of the land doctrine: a level past the last row reads the last.
constexpr int DoctrineTableRow(int level) {
    return level < 0 ? 0 : level < kDoctrineTableLevels ? level : kDoctrineTableLevels - 1;
}
