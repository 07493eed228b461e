// ai_data.csv: keyword lines per country, applied token by token.
#include "files/ai_data_file.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "countries/country_list.h"
#include "framework/string_base.h"
#include "files/file_fields.h"
#include "files/game_folders.h"
#include "files/table_columns.h"
#include "files/table_writer.h"
#include "kit/console.h"
#include "kit/fatal.h"
#include "kit/line_file.h"
#include "kit/text_codec.h"
#include "map/cities.h"
#include "map/hex_map.h"
#include "map/load_errors.h"
#include "map/sea_graph.h"

#include "kit/poison.h"

namespace {

// Reads and writes the per-country settings of the computer player as semicolon lines, each a
// keyword followed by its values. LoadAiData splits a line into tokens, looks the keyword up in
// kKeys and hands both to a cLineReader, which lives for that one line and stores the values in
// the aiData of the country named by the last Country line. WriteAiData puts the same keywords out
// again, the Country line first in each part because the reader needs it before any value.
// CheckAiDataRanges collects the values that the reader would refuse, numbered as the reader
// numbers them. A new setting therefore needs an enumerator, a table row, a case in ApplyValue, a
// check where its value is limited, and a written line.
enum class eKey {
    Unknown,
    Country,
    MakesSeaInvasions,
    MaxNumberOfFrontsForSeaInvasion,
    DoNotAttackCities,
    FortLevelToHoldAtAllCost,
    ExtraCitiesToGarrison,
    CurrentTargets,
    ObligatorySeaInvasionTargets,
    SeaZonesToPatrol,
    DesiredLandForcesStructure,
    DesiredTechLevels,
    DesiredStrategicMovementPoints,
    NewUnitPurchasePreferences,
    CurrentSeaInvasionTarget,
    MultipleSideAttackPreferences,
    OneSideAttackPreferences,
    AllianceEntryPolicy,
    CountriesToPress,
    TransportsUnitsToFrontsBySea,
    PurchaseQueue,
    NewUnitPurchaseData,
    MinRatioToPatchFront,
    MaxUnitCountOnFront,
    MaxCoveringUnitDistance,
    MaxSafeMoveCost,
    ShoreBombardmentSingleUse,
    CarrierTargetsPriorities,
    InvasionSeaSince,
    InvasionSeaRests,
};

// Ties a key to its word in the file; both directions of lookup go through this one pair, so the
// spelling used in reading and in error texts cannot drift apart.
struct sKeyName {
    eKey key;
    const wchar_t* name;
};

// Unknown has no row here: it is the answer of KeyOf when the search finds nothing.
constexpr sKeyName kKeys[] = {
    {eKey::Country, L"Country"},
    {eKey::MakesSeaInvasions, L"MakesSeaInvasions"},
    {eKey::MaxNumberOfFrontsForSeaInvasion, L"MaxNumberOfFrontsForSeaInvasion"},
    {eKey::DoNotAttackCities, L"DoNotAttackCities"},
    {eKey::FortLevelToHoldAtAllCost, L"FortLevelToHoldAtAllCost"},
    {eKey::ExtraCitiesToGarrison, L"ExtraCitiesToGarrison"},
    {eKey::CurrentTargets, L"CurrentTargets"},
    {eKey::ObligatorySeaInvasionTargets, L"ObligatorySeaInvasionTargets"},
    {eKey::SeaZonesToPatrol, L"SeaZonesToPatrol"},
    {eKey::DesiredLandForcesStructure, L"DesiredLandForcesStructure"},
    {eKey::DesiredTechLevels, L"DesiredTechLevels"},
    {eKey::DesiredStrategicMovementPoints, L"DesiredStrategicMovementPoints"},
    {eKey::NewUnitPurchasePreferences, L"NewUnitPurchasePreferences"},
    {eKey::CurrentSeaInvasionTarget, L"CurrentSeaInvasionTarget"},
    {eKey::MultipleSideAttackPreferences, L"MultipleSideAttackPreferences"},
    {eKey::OneSideAttackPreferences, L"OneSideAttackPreferences"},
    {eKey::AllianceEntryPolicy, L"AllianceEntryPolicy"},
    {eKey::CountriesToPress, L"CountriesToPress"},
    {eKey::TransportsUnitsToFrontsBySea, L"TransportsUnitsToFrontsBySea"},
    {eKey::PurchaseQueue, L"PurchaseQueue"},
    {eKey::NewUnitPurchaseData, L"NewUnitPurchaseData"},
    {eKey::MinRatioToPatchFront, L"MinRatioToPatchFront"},
    {eKey::MaxUnitCountOnFront, L"MaxUnitCountOnFront"},
    {eKey::MaxCoveringUnitDistance, L"MaxCoveringUnitDistance"},
    {eKey::MaxSafeMoveCost, L"MaxSafeMoveCost"},
    {eKey::ShoreBombardmentSingleUse, L"ShoreBombardmentSingleUse"},
    {eKey::CarrierTargetsPriorities, L"CarrierTargetsPriorities"},
    {eKey::InvasionSeaSince, L"InvasionSeaSince"},
    {eKey::InvasionSeaRests, L"InvasionSeaRests"},
};
// Counts the rows of the table, not the enumerators of eKey, so a new key must be added in both
// places and this number raised with them.
static_assert(std::size(kKeys) == 29);

// Goes through the table row by row; a key without a row, such as Unknown, comes out as "?".
std::wstring KeyName(eKey key) {
    for (const sKeyName& k : kKeys)
        if (key == k.key) return k.name;
    return L"?";
}

// The whole word has to match, capitals included; anything else becomes Unknown, which Apply
// reports as an error once the line holds a value.
eKey KeyOf(std::wstring_view word) {
    for (const sKeyName& k : kKeys)
        if (word == k.name) return k.key;
    return eKey::Unknown;
}

// Stores a value in a fixed array by its place in the line, starting over when the line holds more
// values than the array. With N = 4, position 2 goes to index 0, position 5 to index 3, and
// position 6 to index 0 again, replacing the first value.
template <size_t N>
void SetWrapped(std::array<int, N>& values, int position, int value) {
    values[static_cast<size_t>(position - 2) % N] = value;
}

// Applies one line's values, token by token, as the keyword says.
class cLineReader {
public:
    // Keeps references to its arguments, the path included, so they must outlive the reader.
    // LoadAiData builds one per line from locals that do.
    cLineReader(const cMap& map, const cSeaGraph* seaGraph, cCountryList& countries, const std::wstring& path, int line)
        : map_(map), seaGraph_(seaGraph), countries_(countries), path_(path), line_(line) {}

    // Walks the values after the keyword and passes each to ApplyValue with its position. The
    // tokens must hold at least the keyword, since tokens[0] is read at once. The current country
    // is passed by reference because a Country line changes it for the lines that follow.
    void Apply(eKey key, const std::vector<std::wstring>& tokens, cCountry*& current) {
        keyName_ = tokens[0];
        for (size_t i = 1; i < tokens.size(); ++i) {
            // Positions count the keyword as 1, so the first value has position 2. Hence the code
            // below subtracts 2 for an index from 0 and 1 for the number shown in errors, and an
            // even position is the first half of a pair.
            const int position = static_cast<int>(i) + 1;
            const std::wstring& token = tokens[i];
            if (key == eKey::Unknown) {
                // The log keeps its own line; the player reads the whole path.
                Log(Format(L"ERROR: line %i in ai_data.csv has incorrect variable name (%s)!", line_, token));
                LoadError(path_, line_, tokens[0], L"no setting of the computer player has this name");
            }
            // The id is remembered even when ById finds no country, so that a later value can be
            // refused with the number that was given. The Country line itself passes.
            if (key == eKey::Country) {
                currentId_ = Int(token, tokens[0]);
                current = countries_.ById(currentId_);
                haveCountry_ = true;
                continue;
            }
            // Two different mistakes end here: no Country line yet, or one whose id matched
            // nothing. The use of current just below relies on LoadError not returning.
            if (!current) {
                if (!haveCountry_) LoadError(path_, line_, tokens[0], L"a value before any Country line");
                LoadError(path_, line_, tokens[0], Format(L"Country %i names no country", currentId_));
            }
            ApplyValue(key, position, token, current->aiData);
        }
        // A list of pairs or triples ends with a whole entry: a value left over would be lost without a word.
        const size_t values = tokens.size() - 1;
        // Runs after the values have been applied, so a complete entry is already stored when the
        // leftover is found. CurrentTargets with 4 values gives 4 % 3 = 1 and is refused; with 6
        // it passes as two entries. A keyword alone has 0 values and passes too.
        if (const size_t group = GroupSize(key); group > 1 && values % group != 0)
            LoadError(path_, line_, tokens[0],
                      Format(L"the line holds %i value%s, not a whole number of entries of %i values each",
                             static_cast<int>(values), values == 1 ? L"" : L"s", static_cast<int>(group)));
    }

    // Brings in what the reader of the line before knew about the Country lines; without it each
    // new reader would start as if none had been seen.
    void SetCountryState(bool have, int id) {
        haveCountry_ = have;
        currentId_ = id;
    }
    bool HaveCountry() const { return haveCountry_; }
    int CurrentId() const { return currentId_; }

private:
    // The values that make one entry of a list of pairs or triples.
    static size_t GroupSize(eKey key) {
        // These sizes must agree with the way ApplyValue, AddCity and AddSeaImpulse group the
        // positions. Fixed arrays count as 1, the count and ratio pairs of NewUnitPurchaseData
        // among them, so their length is not checked.
        switch (key) {
            case eKey::CurrentTargets: return 3;
            case eKey::InvasionSeaSince:
            case eKey::InvasionSeaRests:
            case eKey::SeaZonesToPatrol:
            case eKey::DoNotAttackCities:
            case eKey::ExtraCitiesToGarrison:
            case eKey::ObligatorySeaInvasionTargets: return 2;
            default: return 1;
        }
    }

    // A sea node of the graph, when the graph is known (the scenario tool reads the file without one).
    int SeaNode(const std::wstring& token, std::wstring_view field) const {
        // The number must be from 1 to kMaxCount in any case; whether the node exists is asked
        // only when a graph was given.
        const int node = RequireInt(token, path_, line_, field, 1, kMaxCount);
        if (seaGraph_ && !seaGraph_->IsValidId(node))
            LoadError(path_, line_, field,
                      Format(L"sea node %i is no node of the sea graph (it has %i)", node, seaGraph_->NodeCount()));
        return node;
    }

    // A whole number of the file; the counts and preferences the computer adds stay far inside int.
    int Int(const std::wstring& token, std::wstring_view field) const {
        return RequireInt(token, path_, line_, field, -kMaxCount, kMaxCount);
    }

    // Tests the bounds before touching the hex, so coordinates off the map give null, the same
    // answer as a hex without a city.
    cCity* CityAt(int column, int row) const {
        return map_.IsInside(column, row) ? map_.GetHex(column, row).city : nullptr;
    }

    // Every two tokens are a hex; its city is appended.
    void AddCity(std::vector<cCity*>& list, int position, const std::wstring& token, bool port) {
        // The column waits in pending_[0] until its row arrives. For "DoNotAttackCities;12;7" the
        // 12 has position 2 and is kept, then the 7 at position 3 completes the hex (12, 7) and
        // its city is looked up.
        if (position % 2 == 0) {
            pending_[0] = Int(token, L"city hex X");
            return;
        }
        const int column = pending_[0], row = Int(token, L"city hex Y");
        cCity* city = CityAt(column, row);
        // An unknown city stops here, before the port test and the append, so the list never
        // receives null from this method.
        if (!city) {
            Log(Format(L"ERROR (ai_data.csv, line %i): There is no city at coords (%i,%i)", line_, column, row));
            LoadError(path_, line_, keyName_, Format(L"there is no city at (%i, %i)", column, row));
        }
        // Asked only for ObligatorySeaInvasionTargets; the other two city lists take inland cities
        // as well.
        if (port && !city->IsPort()) {
            Log(Format(L"ERROR(ai_data.csv, line %i): City at coords (%i, %i) is not a port", line_, column, row));
            LoadError(path_, line_, keyName_,
                      Format(L"the city %s at (%i, %i) is not a port, and this list names ports only", city->GetName(),
                             column, row));
        }
        list.push_back(city);
    }

    // Every two tokens are a sea node and an impulse. The game writes each node once: a node given twice is a
    // hand edit whose one impulse would be lost without a word.
    void AddSeaImpulse(std::map<int, int>& list, int position, const std::wstring& token) {
        // The node is checked against the whole map of the country, which lasts from line to line,
        // so a repeat in a second line with the same keyword is refused as well as one within a
        // line.
        if (position % 2 == 0) {
            const std::wstring field = Format(L"%s value %i", keyName_, position - 1);
            pending_[0] = SeaNode(token, field);
            if (list.count(pending_[0]))
                LoadError(path_, line_, field, Format(L"sea node %i is given twice in this list", pending_[0]));
            return;
        }
        // An impulse may be 0 but not negative, unlike the plain whole numbers read through Int.
        // The node kept in pending_[0] is the one from the position just before.
        list[pending_[0]] = RequireInt(token, path_, line_, Format(L"%s value %i", keyName_, position - 1), 0, kMaxCount);
    }

    // Stores one value in the country's data. Single settings are overwritten when given again,
    // fixed arrays are filled by position, and lists are appended to, so a second line of the same
    // list for the same country extends it.
    void ApplyValue(eKey key, int position, const std::wstring& token, sCountryAiData& ai) {
        // Taken out before the general parsing because these pairs have narrower bounds and an
        // error text of their own.
        if (key == eKey::InvasionSeaSince || key == eKey::InvasionSeaRests) {
            AddSeaImpulse(key == eKey::InvasionSeaSince ? ai.invasionSeaSince : ai.invasionSeaRests, position, token);
            return;
        }
        // The reals of the file are read as such; every other value is a whole number.
        const bool real = key == eKey::MinRatioToPatchFront || key == eKey::ShoreBombardmentSingleUse ||
                          (key == eKey::NewUnitPurchaseData && position % 2 == 1);
        // Numbers the values from 1 after the keyword, the same numbering that cAiDataCheck::Field
        // uses, so both name a place alike.
        const std::wstring field = Format(L"%s value %i", KeyName(key), position - 1);
        // A real must not pass through Int, which asks for a whole number: "0.5" would be refused.
        // So exactly one of value and number is parsed, and the other stays 0.
        const int value = real ? 0 : Int(token, field);
        const float number = real ? NarrowToFloat(RequireReal(token, path_, line_, field, -kMaxReal, kMaxReal)) : 0.0f;
        switch (key) {
            case eKey::MakesSeaInvasions: ai.makesSeaInvasions = value != 0; break;
            case eKey::TransportsUnitsToFrontsBySea: ai.transportsUnitsToFrontsBySea = value != 0; break;
            case eKey::CurrentSeaInvasionTarget: ai.currentSeaInvasionTarget = value; break;
            case eKey::MaxNumberOfFrontsForSeaInvasion: ai.maxFrontsForSeaInvasion = value; break;
            case eKey::FortLevelToHoldAtAllCost: ai.fortLevelToHoldAtAllCost = value; break;
            case eKey::DesiredStrategicMovementPoints: ai.desiredStrategicMovementPoints = value; break;
            case eKey::AllianceEntryPolicy: ai.allianceEntryPolicy = value; break;
            case eKey::MaxUnitCountOnFront: ai.maxUnitCountOnFront = value; break;
            case eKey::MaxCoveringUnitDistance: ai.maxCoveringUnitDistance = value; break;
            case eKey::MaxSafeMoveCost: ai.maxSafeMoveCost = value; break;
            case eKey::MinRatioToPatchFront: ai.minRatioToPatchFront = number; break;
            case eKey::DesiredLandForcesStructure: SetWrapped(ai.desiredLandForcesStructure, position, value); break;
            case eKey::DesiredTechLevels: SetWrapped(ai.desiredTechLevels, position, value); break;
            case eKey::NewUnitPurchasePreferences: SetWrapped(ai.newUnitPurchasePreferences, position, value); break;
            case eKey::MultipleSideAttackPreferences: SetWrapped(ai.multipleSideAttackPreferences, position, value); break;
            case eKey::OneSideAttackPreferences: SetWrapped(ai.oneSideAttackPreferences, position, value); break;
            // Values beyond the end of the array are left out here, where the SetWrapped lists
            // would start over from the first place.
            case eKey::CarrierTargetsPriorities:
                if (position - 2 < static_cast<int>(ai.carrierTargetsPriorities.size()))
                    ai.carrierTargetsPriorities[static_cast<size_t>(position - 2)] = value;
                break;
            case eKey::NewUnitPurchaseData:
                // Three entries of a count and a ratio, at positions 2 to 7. Position 5 gives (5 -
                // 2) / 2 = 1 and is odd, so it is the ratio of entry 1; position 6 gives 2 and is
                // the count of entry 2. Later values are not stored.
                if (position >= 2 && position <= 7) {
                    auto& entry = ai.newUnitPurchaseData[static_cast<size_t>((position - 2) / 2)];
                    if (position % 2 == 0)
                        entry.count = value;
                    else
                        entry.ratio = number;
                }
                break;
            // The file holds per cent and the game a fraction: 25 is stored as 0.25. WriteAiData
            // multiplies by 100 on the way out, so the two factors must be changed together.
            case eKey::ShoreBombardmentSingleUse:
                if (position == 2 || position == 3)
                    ai.shoreBombardmentSingleUse[static_cast<size_t>(position - 2)] =
                        NarrowToFloat(static_cast<double>(number) * 0.01);
                break;
            case eKey::CountriesToPress:
                // The placeholder that closes each impulse joins no alliance: it is pressed by nobody, and presses
                // nobody.
                if (const cCountry* closer = countries_.Closer(); closer && (value == closer->id || currentId_ == closer->id))
                    LoadError(path_, line_, field,
                              Format(L"country %i (%s) closes each impulse: it presses nobody and nobody presses it",
                                     closer->id, closer->name));
                ai.countriesToPress.push_back(value);
                break;
            // A value that is no purchase costs only a warning, and the rest of the queue closes
            // up and keeps its order.
            case eKey::PurchaseQueue:
                if (IsPurchaseKind(value))
                    ai.purchaseQueue.push_back(value);
                else
                    Log(L"WARNING: line %i in ai_data.csv: purchase queue value %i is no purchase; dropped", line_, value);
                break;
            // Three values make one target: positions 2, 3 and 4 fill pending_[0] to pending_[2],
            // and the third one pushes the entry. Position 5 starts the next at index 0.
            case eKey::CurrentTargets:
                pending_[(position - 2) % 3] = value;
                if ((position - 2) % 3 == 2) ai.currentTargets.push_back({pending_[0], pending_[1], pending_[2]});
                break;
            case eKey::SeaZonesToPatrol:
                // Only the first value of a pair is a sea node. SeaNode is called for its check
                // alone, as value already holds the same number; the second value has just the
                // bounds of Int.
                if ((position - 2) % 2 == 0) SeaNode(token, field);
                pending_[(position - 2) % 2] = value;
                if ((position - 2) % 2 == 1) ai.seaZonesToPatrol.push_back({pending_[0], pending_[1]});
                break;
            // The city lists hand over the token, not the value, because AddCity reads it again
            // under the name of the coordinate. Only the last of the three asks for ports.
            case eKey::DoNotAttackCities: AddCity(ai.doNotAttackCities, position, token, false); break;
            case eKey::ExtraCitiesToGarrison: AddCity(ai.extraCitiesToGarrison, position, token, false); break;
            case eKey::ObligatorySeaInvasionTargets: AddCity(ai.obligatorySeaInvasionTargets, position, token, true); break;
            // Nothing arrives here: the sea impulses returned at the top, and Apply deals with
            // Country and Unknown. They are listed in place of a default label, so a compiler that
            // warns about unhandled enumerators can point to a new key without a case.
            case eKey::InvasionSeaSince:
            case eKey::InvasionSeaRests:
            case eKey::Country:
            case eKey::Unknown: break;
        }
    }

    const cMap& map_;
    // Null when the file is read without a sea graph; SeaNode then checks the range alone.
    const cSeaGraph* seaGraph_;
    cCountryList& countries_;
    const std::wstring& path_;
    std::wstring keyName_;  // the setting of the line being read, the field its errors name
    int line_;
    // Tells "no Country line yet" from "a Country line with an unknown id"; in both cases the
    // current country is null.
    bool haveCountry_ = false;
    int currentId_ = 0;
    // Holds the first part of a pair or triple until its last value comes. It starts afresh with
    // each line, so an entry cannot run on from one line to the next.
    int pending_[3] = {0, 0, 0};
};

}  // namespace

// Reads the file from top to bottom, with the country, the flag and the id carried between lines
// out here because the reader lasts for one line. For a saved game it also demands the header line
// and a part for each country; other files may leave countries out.
void LoadAiData(std::wstring_view folderPattern, const cMap& map, const cSeaGraph* seaGraph, cCountryList& countries,
                bool savedGame) {
    const std::wstring path = PatternFile(folderPattern, L"ai_data.csv");
    Log(L"Otwieram plik z danymi AI ze sciezki...");
    Log(path);
    cLineFile file;
    if (!file.Load(path)) FileOpenError(path);
    Log(L"Otwarcie OK");
    if (savedGame) RequireHeaderLine(file, path);
    cCountry* current = nullptr;
    bool haveCountry = false;
    int currentId = 0;
    // One place more than there are countries, so that an id from 1 to Count() is its own index;
    // place 0 stays unused.
    std::vector<bool> seen(static_cast<size_t>(countries.Count()) + 1, false);
    while (file.Next()) {
        if (file.IsComment() || TrimBlanks(file.Line()).empty()) continue;
        // Empty fields keep their places: a value left out is an error, not a shift of the rest.
        std::vector<std::wstring> tokens = file.Fields(true);
        // A closing semicolon leaves one empty field, which is dropped: "PurchaseQueue;3;" reads
        // as one value. Only a single one goes, so in "PurchaseQueue;3;;" an empty value remains
        // and is read as a number. The keyword itself is never dropped.
        if (tokens.size() > 1 && TrimBlanks(tokens.back()).empty()) tokens.pop_back();
        // Marks the country as present for the test after the loop. An id that is no number or out
        // of range is passed over here, which keeps the index within seen; the reader deals with
        // that token itself.
        if (KeyOf(tokens[0]) == eKey::Country && tokens.size() > 1) {
            const std::optional<int> id = StrictInt(tokens[1]);
            if (id && *id >= 1 && *id <= countries.Count()) seen[static_cast<size_t>(*id)] = true;
        }
        cLineReader reader(map, seaGraph, countries, path, static_cast<int>(file.LineNumber()));
        reader.SetCountryState(haveCountry, currentId);
        reader.Apply(KeyOf(tokens[0]), tokens, current);
        // Taken back after the line so that the next reader continues from it; current needs no
        // such copy, being changed through its reference.
        haveCountry = reader.HaveCountry();
        currentId = reader.CurrentId();
    }
    // The save writes every country's part: one that lacks a part was cut short.
    for (int id = 1; savedGame && id <= countries.Count(); ++id)
        if (!seen[static_cast<size_t>(id)]) FatalExit(Format(L"ERROR: %s has no Country line for country %i", path, id), 1);
}

namespace {

// One country's values as the writer writes them, each checked as the reader reads it back.
class cAiDataCheck {
public:
    // Holds references only, and adds to the caller's list, so one list can gather the findings
    // for all countries.
    cAiDataCheck(const cCountryList& countries, const cCountry& country, std::vector<sOutOfRange>& found)
        : countries_(countries), country_(country), found_(found) {}

    // Goes through the values the reader puts limits on and notes each one outside them, carrying
    // on after a finding instead of stopping at the first. The on/off settings are written as 0 or
    // 1 and need no check.
    void Run() {
        const sCountryAiData& ai = country_.aiData;
        Int(eKey::MaxNumberOfFrontsForSeaInvasion, 1, ai.maxFrontsForSeaInvasion);
        Int(eKey::FortLevelToHoldAtAllCost, 1, ai.fortLevelToHoldAtAllCost);
        // Runs on through the whole list, as the places in the line do: the second target holds
        // values 4, 5 and 6. It is set back to 0 before the next list.
        int place = 0;
        for (const auto& t : ai.currentTargets)
            for (int value : {t.a, t.b, t.c}) Int(eKey::CurrentTargets, ++place, value);
        // A city takes two values in the line, so city i starts at value 2 * i + 1: the third one,
        // i = 2, is reported at value 5, its column.
        for (size_t i = 0; i < ai.obligatorySeaInvasionTargets.size(); ++i) {
            const cCity* city = ai.obligatorySeaInvasionTargets[i];
            if (city && !city->IsPort())
                Add(eKey::ObligatorySeaInvasionTargets, static_cast<int>(2 * i + 1),
                    Format(L"country %i: the city %s at (%i, %i) is not a port, and this list names ports only",
                           country_.id, city->GetName(), city->column, city->row));
        }
        place = 0;
        for (const auto& p : ai.seaZonesToPatrol)
            for (int value : {p.a, p.b}) Int(eKey::SeaZonesToPatrol, ++place, value);
        Ints(eKey::DesiredLandForcesStructure, ai.desiredLandForcesStructure);
        Ints(eKey::DesiredTechLevels, ai.desiredTechLevels);
        Int(eKey::DesiredStrategicMovementPoints, 1, ai.desiredStrategicMovementPoints);
        Ints(eKey::NewUnitPurchasePreferences, ai.newUnitPurchasePreferences);
        Int(eKey::CurrentSeaInvasionTarget, 1, ai.currentSeaInvasionTarget);
        Ints(eKey::MultipleSideAttackPreferences, ai.multipleSideAttackPreferences);
        Ints(eKey::OneSideAttackPreferences, ai.oneSideAttackPreferences);
        Int(eKey::AllianceEntryPolicy, 1, ai.allianceEntryPolicy);
        Ints(eKey::CountriesToPress, ai.countriesToPress);
        // The same rule as in ApplyValue, from both sides: the closing country may neither stand
        // in a list nor have one. When there is no such country the test falls away.
        for (size_t i = 0; i < ai.countriesToPress.size(); ++i)
            if (const cCountry* closer = countries_.Closer();
                closer && (ai.countriesToPress[i] == closer->id || country_.id == closer->id))
                Add(eKey::CountriesToPress, static_cast<int>(i) + 1,
                    Format(L"country %i: country %i (%s) closes each impulse: it presses nobody and nobody presses it",
                           country_.id, closer->id, closer->name));
        Ints(eKey::PurchaseQueue, ai.purchaseQueue);
        // Count and ratio alternate in the line: entry 0 has values 1 and 2, entry 2 has values 5
        // and 6.
        for (size_t i = 0; i < ai.newUnitPurchaseData.size(); ++i) {
            Int(eKey::NewUnitPurchaseData, static_cast<int>(2 * i + 1), ai.newUnitPurchaseData[i].count);
            Real(eKey::NewUnitPurchaseData, static_cast<int>(2 * i + 2), ai.newUnitPurchaseData[i].ratio);
        }
        Real(eKey::MinRatioToPatchFront, 1, ai.minRatioToPatchFront);
        Int(eKey::MaxUnitCountOnFront, 1, ai.maxUnitCountOnFront);
        Int(eKey::MaxCoveringUnitDistance, 1, ai.maxCoveringUnitDistance);
        Int(eKey::MaxSafeMoveCost, 1, ai.maxSafeMoveCost);
        // Written as per cent.
        for (size_t i = 0; i < ai.shoreBombardmentSingleUse.size(); ++i)
            Real(eKey::ShoreBombardmentSingleUse, static_cast<int>(i) + 1,
                 static_cast<double>(ai.shoreBombardmentSingleUse[i]) * 100.0);
        // The array is checked at its full length, which is also what WriteInts puts out.
        Ints(eKey::CarrierTargetsPriorities, ai.carrierTargetsPriorities);
        SeaImpulses(eKey::InvasionSeaSince, ai.invasionSeaSince);
        SeaImpulses(eKey::InvasionSeaRests, ai.invasionSeaRests);
    }

private:
    // The field as the reader names it: the keyword and the value's place after it, from 1.
    static std::wstring Field(eKey key, int value) { return Format(L"%s value %i", KeyName(key), value); }

    void Add(eKey key, int value, std::wstring text) { found_.push_back({L"ai_data.csv", Field(key, value), std::move(text)}); }

    // The bounds are those of cLineReader::Int, both ends allowed; if one changes, the other has
    // to follow or a save could be written that does not load.
    void Int(eKey key, int place, int value) {
        if (value < -kMaxCount || value > kMaxCount)
            Add(key, place,
                OutOfRangeLine(Format(L"country %i", country_.id), Field(key, place), eCell::kInt, value, -kMaxCount,
                               kMaxCount));
    }
    void Ints(eKey key, std::span<const int> values) {
        for (size_t i = 0; i < values.size(); ++i) Int(key, static_cast<int>(i) + 1, values[i]);
    }
    // The pairs as the reader takes them: a node from 1 and an impulse from 0.
    void SeaImpulses(eKey key, const std::map<int, int>& values) {
        // Counts over nodes and impulses together, so the second pair is reported as values 3 and
        // 4.
        int place = 0;
        for (const auto& [node, impulse] : values) {
            Bounded(key, ++place, node, 1);
            Bounded(key, ++place, impulse, 0);
        }
    }
    // Like Int but with a lower bound chosen by the caller, since a node of 0 or a negative
    // impulse lies within the general range and would still be refused on reading.
    void Bounded(eKey key, int place, int value, int low) {
        if (value < low || value > kMaxCount)
            Add(key, place,
                OutOfRangeLine(Format(L"country %i", country_.id), Field(key, place), eCell::kInt, value, low, kMaxCount));
    }
    // Takes a double so that the per cent values can be checked after the multiplication, as they
    // will stand in the file, and not as the fraction in memory.
    void Real(eKey key, int place, double value) {
        if (!CellInRange(value, -kMaxReal, kMaxReal))
            Add(key, place,
                OutOfRangeLine(Format(L"country %i", country_.id), Field(key, place), eCell::kFloat, value, -kMaxReal,
                               kMaxReal));
    }

    const cCountryList& countries_;
    const cCountry& country_;
    std::vector<sOutOfRange>& found_;
};

}  // namespace

// Adds to found without clearing it, so findings already in the list are kept.
void CheckAiDataRanges(const cCountryList& countries, std::vector<sOutOfRange>& found) {
    for (const auto& country : countries) cAiDataCheck(countries, *country, found).Run();
}

namespace {

// An empty list gets no line at all, not a bare keyword. Cities at (12, 7) and (3, 4) give the
// keyword followed by ";12;7;3;4", the pairs that AddCity takes apart again.
void WriteCityList(cTableWriter& out, const wchar_t* keyword, const std::vector<cCity*>& cities) {
    if (cities.empty()) return;
    out.Row(L"\n%s", std::wstring(keyword));
    for (const cCity* city : cities) out.Row(L";%i;%i", city->column, city->row);
}

// Serves the fixed arrays and the vectors alike; it continues the line begun by the caller, so the
// keyword must have been written first.
template <class T>
void WriteInts(cTableWriter& out, const T& values) {
    for (int v : values) out.Row(L";%i", v);
}

// A list of sea nodes, each with its impulse; nothing when it is empty.
void WriteSeaImpulses(cTableWriter& out, const wchar_t* keyword, const std::map<int, int>& values) {
    if (values.empty()) return;
    out.Row(L"\n%s", std::wstring(keyword));
    for (const auto& [node, impulse] : values) out.Row(L";%i;%i", node, impulse);
}

}  // namespace

// Returns false when the file cannot be opened, otherwise the result of Close. It checks no value
// itself; CheckAiDataRanges is the place where values outside the reader's limits are found.
bool WriteAiData(std::wstring_view folder, const cCountryList& countries) {
    cTableWriter out;
    if (!out.Open(FileInFolder(folder, L"ai_data.csv"))) return false;
    // No line break follows, because each later line begins with its own. LoadAiData asks for a
    // header line when it reads a saved game.
    out.Write(L"# ai data");
    for (const auto& country : countries) {
        const sCountryAiData& ai = country->aiData;
        // Has to come before the settings of the country: the reader assigns each value to the
        // last Country line and refuses values that have none. It is written even for a country
        // whose lists are all empty, which the test for missing parts on loading depends on.
        out.Row(L"\nCountry;%i", country->id);
        out.Row(L"\nMakesSeaInvasions;%i", ai.makesSeaInvasions ? 1 : 0);
        out.Row(L"\nMaxNumberOfFrontsForSeaInvasion;%i", ai.maxFrontsForSeaInvasion);
        WriteCityList(out, L"DoNotAttackCities", ai.doNotAttackCities);
        out.Row(L"\nFortLevelToHoldAtAllCost;%i", ai.fortLevelToHoldAtAllCost);
        WriteCityList(out, L"ExtraCitiesToGarrison", ai.extraCitiesToGarrison);
        // The lists of varying length are left out when empty, while the fixed arrays are written
        // in full.
        if (!ai.currentTargets.empty()) {
            out.Write(L"\nCurrentTargets");
            for (const auto& t : ai.currentTargets) out.Row(L";%i;%i;%i", t.a, t.b, t.c);
        }
        WriteCityList(out, L"ObligatorySeaInvasionTargets", ai.obligatorySeaInvasionTargets);
        if (!ai.seaZonesToPatrol.empty()) {
            out.Write(L"\nSeaZonesToPatrol");
            for (const auto& p : ai.seaZonesToPatrol) out.Row(L";%i;%i", p.a, p.b);
        }
        out.Write(L"\nDesiredLandForcesStructure");
        WriteInts(out, ai.desiredLandForcesStructure);
        out.Write(L"\nDesiredTechLevels");
        WriteInts(out, ai.desiredTechLevels);
        out.Row(L"\nDesiredStrategicMovementPoints;%i", ai.desiredStrategicMovementPoints);
        out.Write(L"\nNewUnitPurchasePreferences");
        WriteInts(out, ai.newUnitPurchasePreferences);
        out.Row(L"\nCurrentSeaInvasionTarget;%i", ai.currentSeaInvasionTarget);
        // The time limit of the invasions, beside their target (both lines only when not empty):
        // "InvasionSeaSince;node;impulse;..." the sea nodes invasion fleets are bound for, each with the impulse
        // its count of four impulses to land began (the first loading or the last landing);
        // "InvasionSeaRests;node;impulse;..." the seas given up, each with the impulse from which a target
        // there may be chosen again. Nodes from 1, impulses from 0, at most 1 000 000; a save without them
        // (older ones) starts with no count running.
        WriteSeaImpulses(out, L"InvasionSeaSince", ai.invasionSeaSince);
        WriteSeaImpulses(out, L"InvasionSeaRests", ai.invasionSeaRests);
        out.Write(L"\nMultipleSideAttackPreferences");
        WriteInts(out, ai.multipleSideAttackPreferences);
        out.Write(L"\nOneSideAttackPreferences");
        WriteInts(out, ai.oneSideAttackPreferences);
        out.Row(L"\nAllianceEntryPolicy;%i", ai.allianceEntryPolicy);
        if (!ai.countriesToPress.empty()) {
            out.Write(L"\nCountriesToPress");
            WriteInts(out, ai.countriesToPress);
        }
        out.Row(L"\nTransportsUnitsToFrontsBySea;%i", ai.transportsUnitsToFrontsBySea ? 1 : 0);
        if (!ai.purchaseQueue.empty()) {
            out.Write(L"\nPurchaseQueue");
            WriteInts(out, ai.purchaseQueue);
        }
        // The order of count, then ratio, within each entry is what the reader tells apart by even
        // and odd positions.
        out.Write(L"\nNewUnitPurchaseData");
        for (const auto& entry : ai.newUnitPurchaseData)
            out.Row(L";%i;%f", entry.count, static_cast<double>(entry.ratio));
        out.Row(L"\nMinRatioToPatchFront;%f", static_cast<double>(ai.minRatioToPatchFront));
        out.Row(L"\nMaxUnitCountOnFront;%i", ai.maxUnitCountOnFront);
        out.Row(L"\nMaxCoveringUnitDistance;%i", ai.maxCoveringUnitDistance);
        out.Row(L"\nMaxSafeMoveCost;%i", ai.maxSafeMoveCost);
        // Turns the stored fraction back into per cent, 0.25 into 25, so that the factor of 0.01
        // in ApplyValue restores it.
        out.Row(L"\nShoreBombardmentSingleUse;%f;%f", static_cast<double>(ai.shoreBombardmentSingleUse[0]) * 100.0,
                static_cast<double>(ai.shoreBombardmentSingleUse[1]) * 100.0);
        out.Write(L"\nCarrierTargetsPriorities");
        WriteInts(out, ai.carrierTargetsPriorities);
    }
    return out.Close();
}
