// The play-by-e-mail registry: its records on disk, updates in place, damaged files and the first meeting of a game.
#include <gtest/gtest.h>

#include <filesystem>

#include "countries/country.h"
#include "countries/country_list.h"
#include "game/pbem_registry.h"
#include "game/player_controller.h"
#include "game_test_support.h"
#include "kit/text_codec.h"

namespace {

const char kRepo[] = "data/pbem/repo.dat";

// One record as the file must hold it.
std::string RecordBytes(const std::wstring& name, int id) {
    std::string bytes = EncodeUtf16le(name);
    bytes.resize(sPbemRepoRecord::kNameBytes, '\0');
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF);
    return bytes;
}

// Countries 1 (Allies, human, player 3) and 2 (Axis, human, player 7): the Axis moves first.
struct sTwoHumans {
    cCountryList countries;
    cPlayerController controller;
    sTwoHumans() {
        const struct {
            int alliance;
            int player;
        } rows[] = {{kAlliesLeader, 3}, {kAxisLeader, 7}};
        int id = 0;
        for (const auto& row : rows) {
            cCountry record;
            record.id = ++id;
            record.isActive = true;
            record.alliance = row.alliance;
            record.politicalStrength = 5;
            record.humanControlled = true;
            record.pbemPlayer = row.player;
            countries.AppendCopyOf(record);
        }
    }
};

}  // namespace

TEST(PbemRegistry, RecordsAreStoredAppendedAndReplacedInPlace) {
    GameFolder folder;  // no data/pbem yet: the registry makes it
    ASSERT_TRUE(StorePbemGameId(4, L"Channel"));
    EXPECT_EQ(folder.Read(kRepo), RecordBytes(L"Channel", 4)) << "one zero-filled record";

    ASSERT_TRUE(StorePbemGameId(9, L"Biscay"));
    ASSERT_TRUE(StorePbemGameId(2, L"channel"));  // another game: names differ in case
    EXPECT_EQ(folder.Read(kRepo), RecordBytes(L"Channel", 4) + RecordBytes(L"Biscay", 9) + RecordBytes(L"channel", 2));

    ASSERT_TRUE(StorePbemGameId(-6, L"Biscay"));
    EXPECT_EQ(folder.Read(kRepo), RecordBytes(L"Channel", 4) + RecordBytes(L"Biscay", -6) + RecordBytes(L"channel", 2))
        << "replaced in place, the file does not grow";

    sTwoHumans game;
    const struct {
        const wchar_t* name;
        int id;
    } lookups[] = {{L"Channel", 4}, {L"Biscay", -6}, {L"channel", 2}};
    for (const auto& lookup : lookups) EXPECT_EQ(GetPbemGameId(lookup.name, game.controller, game.countries), lookup.id);
}

TEST(PbemRegistry, DamagedFilesAndLongNames) {
    GameFolder folder;
    // A trailing partial record is ignored, and the next record goes after the last whole one.
    std::string unterminated(sPbemRepoRecord::kBytes, 'A');  // a name that fills its field without a terminator
    folder.Put(kRepo, RecordBytes(L"North", 1) + unterminated + std::string(100, '\x7F'));
    ASSERT_TRUE(StorePbemGameId(5, L"South"));
    EXPECT_EQ(folder.Read(kRepo), RecordBytes(L"North", 1) + unterminated + RecordBytes(L"South", 5));
    sTwoHumans game;
    EXPECT_EQ(GetPbemGameId(L"North", game.controller, game.countries), 1);

    // A name beyond 249 characters is kept cut, and the same long name finds it again.
    const std::wstring longName(300, L'x');
    ASSERT_TRUE(StorePbemGameId(8, longName));
    const std::string bytes = folder.Read(kRepo);
    ASSERT_EQ(bytes.size(), 4 * sPbemRepoRecord::kBytes);
    EXPECT_EQ(bytes.substr(3 * sPbemRepoRecord::kBytes), RecordBytes(std::wstring(249, L'x'), 8));
    EXPECT_EQ(GetPbemGameId(longName, game.controller, game.countries), 8);
    // A character beyond the basic plane is not split at the cut.
    const std::wstring astral = std::wstring(248, L'y') + L"\U0001F30A";
    ASSERT_TRUE(StorePbemGameId(6, astral));
    EXPECT_EQ(folder.Read(kRepo).substr(4 * sPbemRepoRecord::kBytes), RecordBytes(std::wstring(248, L'y'), 6));
}

TEST(PbemRegistry, AGameMetForTheFirstTimeTakesTheNextHumansPlayer) {
    GameFolder folder;
    sTwoHumans game;
    // The Axis human moves next: its player is registered and returned.
    EXPECT_EQ(GetPbemGameId(L"Fresh", game.controller, game.countries), 7);
    EXPECT_EQ(folder.Read(kRepo), RecordBytes(L"Fresh", 7));
    EXPECT_EQ(GetPbemGameId(L"Fresh", game.controller, game.countries), 7);

    // Nobody human left to move: 0, and nothing stored.
    for (auto& country : game.countries) country->humanControlled = false;
    EXPECT_EQ(GetPbemGameId(L"Empty", game.controller, game.countries), 0);
    EXPECT_EQ(folder.Read(kRepo), RecordBytes(L"Fresh", 7));
}

TEST(PbemRegistry, ARegistryThatCannotBeOpenedEndsTheProgram) {
    GameFolder folder;
    folder.MakeFolder(kRepo);  // a folder where the file should be
    FatalAsException fatal;
    sTwoHumans game;
    for (int store = 0; store < 2; ++store) {
        try {
            if (store) StorePbemGameId(1, L"Any");
            else GetPbemGameId(L"Any", game.controller, game.countries);
            FAIL() << "an unopenable registry must end the program";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.line, L"ERROR: unable to open repo.dat. Exiting");
            EXPECT_EQ(e.code, 1);
        }
    }
}
